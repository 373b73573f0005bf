/*
 * Builds the six-tab settings dialog and carries values between its widgets and their stores. The
 * constructor only lays out the pages; FormShow fills the first tab, the hours, the duration and
 * the lists at each opening, while PaginasChange fills the folder and backup tabs as they are
 * entered. Handlers keep no configuration object: they make a TConfiguracion for the job at hand.
 * Filling a widget must not pass for a user's change, so loads rely on signal blockers, the flag
 * cargando_ or signals that only a click emits. The professional's fields go through
 * TEnlaceDeCampo links and are stored in CerrarClick.
 */
#include "Seteos.h"

#include "CajaDeCarpeta.h"
#include "Campos.h"
#include "Configuracion.h"
#include "EnlaceDeCampo.h"
#include "ErrorDePrelvo.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"
#include "SelectorDeHora.h"
#include "Teclas.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position of a title is the id of its radio button and the number that DuracionClick stores,
// so "30 minutos" is 2. Reordering the titles would change the meaning of what is already stored.
const QStringList TitulosDeDuracion = {QStringLiteral("15 minutos"), QStringLiteral("20 minutos"),
                                       QStringLiteral("30 minutos"), QStringLiteral("60 minutos")};
// Here too the position is the stored number. The last one, 2, is also written out as a literal in
// cargarCopia and OpcionesDeCopiaClick, which must follow if the titles move.
const QStringList TitulosDeCopia = {QStringLiteral("Recordar hacer copia de seguridad"),
                                    QStringLiteral("Hacer copia de seguridad sin avisar"),
                                    QStringLiteral("No hacer copia de seguridad")};

// The buddy ties the label to its box, which lets assistive tools name the box after it. The box
// must therefore exist before its label is made.
QLabel* etiqueta(const QString& texto, QWidget* caja, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setBuddy(caja);
    return l;
}

} // namespace

// The module is kept by reference and must outlive the dialog. No setting is read here, so the
// widgets hold nothing useful until FormShow has run.
TSeteos::TSeteos(TModulo& modulo, const QString& carpetaDelSistema, const QString& carpetaWindows,
                 QWidget* padre)
    : TDialogo(padre), modulo_(modulo), carpetaDelSistema_(carpetaDelSistema),
      carpetaWindows_(carpetaWindows)
{
    setObjectName(QStringLiteral("Seteos"));
    setWindowTitle(QStringLiteral("Seteos del sistema"));
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here remain. The fixed-size hint goes with the setFixedSize call below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    Paginas->addTab(crearPaginaProfesional(), QStringLiteral("Profesional"));
    Paginas->addTab(crearPaginaTurnos(), QStringLiteral("Turnos"));
    Paginas->addTab(crearPaginaListas(), QStringLiteral("Listas"));
    Paginas->addTab(crearPaginaCarpetas(), QStringLiteral("Carpetas"));
    auto* odontograma = new QWidget;
    odontograma->setObjectName(QStringLiteral("tsOdontograma"));
    Paginas->addTab(odontograma, QStringLiteral("Odontograma"));
    Paginas->addTab(crearPaginaCopia(), QStringLiteral("Copia de seguridad"));
    // Connected after the tabs are in: QTabWidget emits currentChanged when it gets its first tab,
    // and PaginasChange would be called while the dialog is still being built.
    connect(Paginas, &QTabWidget::currentChanged, this, &TSeteos::PaginasChange);

    bCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bCerrar->setObjectName(QStringLiteral("bCerrar"));
    // Enter anywhere that does not use the key itself presses this button, and so stores the
    // professional's data.
    bCerrar->setDefault(true);
    connect(bCerrar, &QPushButton::clicked, this, &TSeteos::CerrarClick);

    auto* banda = new QHBoxLayout;
    banda->addStretch();
    banda->addWidget(bCerrar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Paginas);
    columna->addLayout(banda);
    setFixedSize(560, 440);
}

QWidget* TSeteos::crearPaginaProfesional()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsProfesional"));
    TDataSource* fuente = modulo_.dProfesional;

    // Makes a display box tied to one field. The lambdas of this function capture by reference,
    // which holds because they are called only before it returns.
    auto mostrado = [&](const QString& nombre, QLatin1StringView campo) {
        auto* e = new QLineEdit(pagina);
        e->setObjectName(nombre);
        e->setReadOnly(true);
        // Read-only alone would still let Tab stop here; without focus the keyboard goes straight
        // to the boxes that can be edited.
        e->setFocusPolicy(Qt::NoFocus);
        QFont letra = e->font();
        letra.setBold(true);
        letra.setItalic(true);
        letra.setPointSizeF(letra.pointSizeF() * 1.3);
        e->setFont(letra);
        // A sunken panel, as a value that is shown and not typed.
        e->setStyleSheet(QStringLiteral("QLineEdit { border: 2px inset palette(mid); "
                                        "background: palette(window); }"));
        // The link is handed the dialog, not the page, and its pointer is not kept: FormShow finds
        // the links again with findChildren, which reaches only objects owned below the dialog.
        new TEnlaceDeCampo(e, fuente, QString(campo), this);
        return e;
    };
    eProfesional = mostrado(QStringLiteral("eProfesional"), Campos::Profesional::Profesional);
    eMatricula = mostrado(QStringLiteral("eMatricula"), Campos::Profesional::Matricula);

    auto* arriba = new QGridLayout;
    arriba->addWidget(etiqueta(QStringLiteral("Profesional:"), eProfesional, pagina), 0, 0);
    arriba->addWidget(eProfesional, 0, 1);
    arriba->addWidget(etiqueta(QStringLiteral("Matrícula nro.:"), eMatricula, pagina), 1, 0);
    arriba->addWidget(eMatricula, 1, 1);

    PaginasProfesional = new QTabWidget(pagina);
    PaginasProfesional->setObjectName(QStringLiteral("PaginasProfesional"));
    // Puts a label in the given column and its edit box in the next, so one pair uses two columns.
    // Localidad, at row 1 and column 2, has its label in column 2 and its box in column 3.
    auto enlazada = [&](QWidget* padre, QGridLayout* rejilla, int fila, int columna,
                        const QString& texto, const QString& nombre, QLatin1StringView campo) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(nombre);
        new TEnlaceDeCampo(e, fuente, QString(campo), this);
        rejilla->addWidget(etiqueta(texto, e, padre), fila, columna);
        rejilla->addWidget(e, fila, columna + 1);
        return e;
    };
    using namespace Campos::Profesional;
    auto* domicilio = new QWidget;
    domicilio->setObjectName(QStringLiteral("tsDomicilio"));
    auto* d = new QGridLayout(domicilio);
    eCalle = enlazada(domicilio, d, 0, 0, QStringLiteral("Calle"), QStringLiteral("eCalle"), Calle);
    eNro = enlazada(domicilio, d, 1, 0, QStringLiteral("Nro."), QStringLiteral("eNro"), Nro);
    ePiso = enlazada(domicilio, d, 2, 0, QStringLiteral("Piso"), QStringLiteral("ePiso"), Piso);
    eDpto = enlazada(domicilio, d, 3, 0, QStringLiteral("Dpto."), QStringLiteral("eDpto"), Dpto);
    eCP = enlazada(domicilio, d, 0, 2, QStringLiteral("C.P."), QStringLiteral("eCP"), CP);
    eLocalidad = enlazada(domicilio, d, 1, 2, QStringLiteral("Localidad"),
                          QStringLiteral("eLocalidad"), Localidad);
    eProvincia = enlazada(domicilio, d, 2, 2, QStringLiteral("Provincia"),
                          QStringLiteral("eProvincia"), Provincia);
    ePais = enlazada(domicilio, d, 3, 2, QStringLiteral("Pais"), QStringLiteral("ePais"), Pais);
    // Row 4 is empty and takes the spare height, which keeps the four rows of boxes together at
    // the top.
    d->setRowStretch(4, 1);
    PaginasProfesional->addTab(domicilio, QStringLiteral("Domicilio"));

    auto* comunicaciones = new QWidget;
    comunicaciones->setObjectName(QStringLiteral("tsComunicaciones"));
    auto* c = new QGridLayout(comunicaciones);
    eTelefono = enlazada(comunicaciones, c, 0, 0, QStringLiteral("Teléfono"),
                         QStringLiteral("eTelefono"), Telefono);
    eFax = enlazada(comunicaciones, c, 1, 0, QStringLiteral("Fax"), QStringLiteral("eFax"), Fax);
    eCelular = enlazada(comunicaciones, c, 2, 0, QStringLiteral("Celular"),
                        QStringLiteral("eCelular"), Celular);
    eEmail = enlazada(comunicaciones, c, 3, 0, QStringLiteral("Correo electrónico"),
                      QStringLiteral("eEmail"), Email);
    c->setRowStretch(4, 1);
    PaginasProfesional->addTab(comunicaciones, QStringLiteral("Comunicaciones"));

    auto* columna = new QVBoxLayout(pagina);
    columna->addLayout(arriba);
    columna->addWidget(PaginasProfesional, 1);
    return pagina;
}

QWidget* TSeteos::crearPaginaTurnos()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsTurnos"));

    auto* grupoDias = new QGroupBox(QStringLiteral(" Días "), pagina);
    grupoDias->setObjectName(QStringLiteral("gbDias"));
    auto* columnaDias = new QVBoxLayout(grupoDias);
    Dias = new QButtonGroup(this);
    // The button id is the index in DiasDeHorario; DiasClick uses it to get back the name of the
    // day.
    for (int i = 0; i < int(DiasDeHorario.size()); ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(DiasDeHorario[size_t(i)]), grupoDias);
        r->setObjectName(QStringLiteral("rbDia%1").arg(i));
        Dias->addButton(r, i);
        columnaDias->addWidget(r);
    }
    // idClicked comes from a click and not from setChecked, so FormShow has to call DiasClick
    // itself after checking a day.
    connect(Dias, &QButtonGroup::idClicked, this, &TSeteos::DiasClick);
    Teclas::TabALaOpcionMarcada(Dias);

    // Two groups of two limits; each limit is an hour and a minute box.
    auto grupoDeLimites = [&](const QString& titulo, const QString& nombre, int primero) {
        // Limits are numbered from 1 across both groups: `primero` is 1 for the morning (limits 1
        // and 2) and 3 for the afternoon (3 and 4).
        auto* grupo = new QGroupBox(titulo, pagina);
        grupo->setObjectName(nombre);
        auto* rejilla = new QGridLayout(grupo);
        for (int n = primero; n < primero + 2; ++n) {
            auto* hora = new TSelectorDeHora(TSelectorDeHora::Parte::Hora, grupo);
            hora->setObjectName(QStringLiteral("eHora%1").arg(n));
            auto* minuto = new TSelectorDeHora(TSelectorDeHora::Parte::Minuto, grupo);
            minuto->setObjectName(QStringLiteral("eMinuto%1").arg(n));
            // Odd limits open a period and even ones close it. Limit 3 gives row 0, "Desde:" and
            // index 2 in Horas and Minutos; limit 4 gives row 1, "Hasta:" and index 3.
            const int fila = n - primero;
            rejilla->addWidget(
                etiqueta(n % 2 == 1 ? QStringLiteral("Desde:") : QStringLiteral("Hasta:"), hora,
                         grupo),
                fila, 0);
            rejilla->addWidget(hora, fila, 1);
            rejilla->addWidget(etiqueta(QStringLiteral(":"), minuto, grupo), fila, 2);
            rejilla->addWidget(minuto, fila, 3);
            // The labels repeat in both groups, and ":" names nothing.
            const QString limite = n % 2 == 1 ? QStringLiteral("Desde:") : QStringLiteral("Hasta:");
            // The titles carry spaces for the look of the frame, so they are trimmed first. Limit
            // 1 ends up with the hour name "Desde: hora de la mañana".
            const QString deLa = QStringLiteral(" de la ") + titulo.trimmed().toLower();
            hora->setAccessibleName(limite + QStringLiteral(" hora") + deLa);
            minuto->setAccessibleName(limite + QStringLiteral(" minutos") + deLa);
            Horas[size_t(n - 1)] = hora;
            Minutos[size_t(n - 1)] = minuto;
            // The limit number is captured by value, since the loop variable is gone when the
            // signal arrives. valueChanged also fires on setValue, hence the blockers in
            // LeerLimite.
            connect(hora, &QSpinBox::valueChanged, this, [this, n] { HoraClick(n); });
            connect(minuto, &QSpinBox::valueChanged, this, [this, n] { MinutoClick(n); });
        }
        rejilla->setColumnStretch(4, 1);
        return grupo;
    };
    auto* manana = grupoDeLimites(QStringLiteral(" Mañana "), QStringLiteral("gbManana"), 1);
    auto* tarde = grupoDeLimites(QStringLiteral(" Tarde "), QStringLiteral("gbTarde"), 3);

    auto* grupoDuracion = new QGroupBox(QStringLiteral(" Duración del turno "), pagina);
    grupoDuracion->setObjectName(QStringLiteral("gbDuracion"));
    auto* filaDuracion = new QHBoxLayout(grupoDuracion);
    Duracion = new QButtonGroup(this);
    // As with the days, the id is the index; FormShow looks the button up by the number that
    // TConfiguracion gives.
    for (int i = 0; i < TitulosDeDuracion.size(); ++i) {
        auto* r = new QRadioButton(TitulosDeDuracion[i], grupoDuracion);
        r->setObjectName(QStringLiteral("rbDuracion%1").arg(i));
        Duracion->addButton(r, i);
        filaDuracion->addWidget(r);
    }
    connect(Duracion, &QButtonGroup::idClicked, this, &TSeteos::DuracionClick);
    Teclas::TabALaOpcionMarcada(Duracion);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(manana);
    derecha->addWidget(tarde);
    derecha->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(grupoDias);
    arriba->addLayout(derecha, 1);
    auto* columna = new QVBoxLayout(pagina);
    columna->addLayout(arriba, 1);
    columna->addWidget(grupoDuracion);
    return pagina;
}

QWidget* TSeteos::crearPaginaListas()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsListas"));
    ListasDisponibles = new QListWidget(pagina);
    ListasDisponibles->setObjectName(QStringLiteral("ListasDisponibles"));
    // A list does not read its label.
    ListasDisponibles->setAccessibleName(QStringLiteral("Listas disponibles"));
    ListasDisponibles->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows follow the order of ListasDeOpciones, and the row number is what RutaLista later gets.
    // Sorting the widget would pair titles with the wrong files.
    for (const DefinicionDeLista& lista : ListasDeOpciones)
        ListasDisponibles->addItem(QString::fromUtf8(lista.titulo));
    ElementosDeLaLista = new QPlainTextEdit(pagina);
    ElementosDeLaLista->setObjectName(QStringLiteral("ElementosDeLaLista"));
    ElementosDeLaLista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, a line on screen is exactly one item, however long it is.
    ElementosDeLaLista->setLineWrapMode(QPlainTextEdit::NoWrap);
    // One item a line: a tab in an item is never wanted.
    Teclas::TabSaleDelMemo(ElementosDeLaLista);
    ActualizarLista = new QPushButton(QStringLiteral("Actualizar lista"), pagina);
    ActualizarLista->setObjectName(QStringLiteral("ActualizarLista"));
    // An auto-default button takes over Enter when it has the focus; switched off, Enter stays
    // with bCerrar.
    ActualizarLista->setAutoDefault(false);

    // The row sent with the signal is dropped: ListasDisponiblesClick asks the widget for it, so
    // that FormShow can call the same method.
    connect(ListasDisponibles, &QListWidget::currentRowChanged, this,
            [this] { ListasDisponiblesClick(); });
    // setPlainText emits textChanged as well; cargando_ tells a load from the user's typing. An
    // enabled button thus means that the editor may differ from the stored list.
    connect(ElementosDeLaLista, &QPlainTextEdit::textChanged, this, [this] {
        if (!cargando_) ActualizarLista->setEnabled(true);
    });
    connect(ActualizarLista, &QPushButton::clicked, this, &TSeteos::ActualizarListaClick);

    auto* rejilla = new QGridLayout(pagina);
    rejilla->addWidget(etiqueta(QStringLiteral("Listas disponibles"), ListasDisponibles, pagina), 0,
                       0);
    rejilla->addWidget(ListasDisponibles, 1, 0);
    rejilla->addWidget(
        etiqueta(QStringLiteral("Elementos de la lista seleccionada"), ElementosDeLaLista, pagina),
        0, 1);
    rejilla->addWidget(ElementosDeLaLista, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(ActualizarLista);
    rejilla->addLayout(botones, 2, 1);
    rejilla->setColumnStretch(1, 1);
    return pagina;
}

QWidget* TSeteos::crearPaginaCarpetas()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsCarpetas"));
    PaginasCarpetas = new QTabWidget(pagina);
    PaginasCarpetas->setObjectName(QStringLiteral("PaginasCarpetas"));
    // Builds one sub-page of four boxes and fills `cajas`. The place of a box in that array
    // decides which setting it reads and writes.
    auto paginaDe = [&](const QString& titulo, const QString& prefijo,
                        std::array<TCajaDeCarpeta*, 4>& cajas) {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("ts") + titulo);
        auto* rejilla = new QGridLayout(p);
        // Plain joining works because the system folder ends with a separator. `titulo` is at once
        // the tab text, part of the object name and this folder's name, so a new tab text would
        // also change the folder.
        const QString media = carpetaDelSistema_ + titulo;
        for (int i = 0; i < 4; ++i) {
            auto* caja =
                new TCajaDeCarpeta(p, prefijo + QString::number(i + 1),
                                   QStringLiteral("Seleccione carpeta"), [media] { return media; });
            cajas[size_t(i)] = caja;
            rejilla->addWidget(etiqueta(QStringLiteral("Carpeta:"), caja->Caja, p), i, 0);
            // Four boxes with one label: each told by its number.
            caja->Caja->setAccessibleName(QStringLiteral("Carpeta: %1").arg(i + 1));
            rejilla->addWidget(caja->Caja, i, 1);
            rejilla->addWidget(caja->Boton, i, 2);
            // Entering the box reads the stored folder again; leaving it or choosing a folder
            // writes the one shown. The pointer is captured by value because the signals come long
            // after this loop.
            connect(caja, &TCajaDeCarpeta::Entrada, this, [this, caja] { cargarCarpeta(caja); });
            connect(caja, &TCajaDeCarpeta::Salida, this, [this, caja] { escribirCarpeta(caja); });
            connect(caja, &TCajaDeCarpeta::Elegida, this, [this, caja] { escribirCarpeta(caja); });
        }
        rejilla->setRowStretch(4, 1);
        PaginasCarpetas->addTab(p, titulo);
    };
    paginaDe(QStringLiteral("Imagenes"), QStringLiteral("iCarpeta"), iCarpeta);
    paginaDe(QStringLiteral("Videos"), QStringLiteral("vCarpeta"), vCarpeta);
    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(PaginasCarpetas);
    return pagina;
}

QWidget* TSeteos::crearPaginaCopia()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsCopiaDeSeguridad"));
    auto* grupo = new QGroupBox(QStringLiteral(" Opciones de la copia de seguridad "), pagina);
    grupo->setObjectName(QStringLiteral("gbOpcionesDeCopia"));
    auto* columnaGrupo = new QVBoxLayout(grupo);
    OpcionesDeCopia = new QButtonGroup(this);
    for (int i = 0; i < TitulosDeCopia.size(); ++i) {
        auto* r = new QRadioButton(TitulosDeCopia[i], grupo);
        r->setObjectName(QStringLiteral("rbCopia%1").arg(i));
        OpcionesDeCopia->addButton(r, i);
        columnaGrupo->addWidget(r);
    }
    connect(OpcionesDeCopia, &QButtonGroup::idClicked, this, &TSeteos::OpcionesDeCopiaClick);
    Teclas::TabALaOpcionMarcada(OpcionesDeCopia);

    DirectorioDeCopia = new TCajaDeCarpeta(
        pagina, QStringLiteral("DirectorioDeCopia"),
        QStringLiteral("Indique la carpeta en donde hacer la copia de seguridad"),
        [this] { return carpetaDelSistema_; });
    connect(DirectorioDeCopia, &TCajaDeCarpeta::Entrada, this,
            [this] { cargarCarpeta(DirectorioDeCopia); });
    connect(DirectorioDeCopia, &TCajaDeCarpeta::Salida, this,
            [this] { escribirCarpeta(DirectorioDeCopia); });
    connect(DirectorioDeCopia, &TCajaDeCarpeta::Elegida, this,
            [this] { escribirCarpeta(DirectorioDeCopia); });

    auto* fila = new QHBoxLayout;
    fila->addWidget(DirectorioDeCopia->Caja, 1);
    fila->addWidget(DirectorioDeCopia->Boton);
    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(grupo);
    columna->addWidget(
        etiqueta(QStringLiteral("Hacer copia de seguridad en:"), DirectorioDeCopia->Caja, pagina));
    columna->addLayout(fila);
    columna->addStretch();
    return pagina;
}

void TSeteos::showEvent(QShowEvent* evento)
{
    // Each opening starts afresh; the window coming back from the desktop
    // (restored, uncovered) keeps what the user was doing.
    if (!evento->spontaneous()) FormShow();
    // FormShow has already run on a fresh opening, so the base class handles the event with the
    // widgets filled.
    TDialogo::showEvent(evento);
}

// Puts the dialog in its opening state: first day, first tabs, the ListaDirecciones list and
// stored values. Nothing is written by it, as each load below avoids the signals that lead to a
// write.
void TSeteos::FormShow()
{
    Dias->button(0)->setChecked(true);
    DiasClick(0);
    {
        // Stops the group's own signals while the stored duration is checked. Duracion() must give
        // an id from 0 to 3, because button() returns null for an id it does not know.
        const QSignalBlocker bloqueo(Duracion);
        Duracion->button(TConfiguracion(carpetaDelSistema_, carpetaWindows_).Duracion())
            ->setChecked(true);
    }
    {
        // The row change would load the list through the signal, and only if the row really
        // changed. Blocking it and calling ListasDisponiblesClick below loads the list exactly
        // once, on the first opening and on later ones.
        const QSignalBlocker bloqueo(ListasDisponibles);
        ListasDisponibles->setCurrentRow(ListaDirecciones);
    }
    // Minus one means that no list is in the editor; ActualizarListaClick then refuses to store
    // anything.
    listaMostrada_ = -1;
    ListasDisponiblesClick();
    // Starting on the first tab also matters for loading: the folder and backup tabs can then be
    // reached only by a change of tab, which is what makes PaginasChange read them.
    Paginas->setCurrentIndex(0);
    PaginasProfesional->setCurrentIndex(0);
    // Makes every link show its field again, so edits left in the boxes by an earlier opening do
    // not linger.
    for (TEnlaceDeCampo* enlace : findChildren<TEnlaceDeCampo*>())
        enlace->Mostrar();
}

void TSeteos::PaginasChange(int pagina)
{
    // The page is told by object name and not by index, so tabs can be reordered freely, but
    // renaming one of these objects would stop its load.
    const QString nombre = Paginas->widget(pagina)->objectName();
    if (nombre == QLatin1String("tsTurnos")) {
        for (size_t i = 0; i < Horas.size(); ++i) {
            // A spin box given the value it already has emits no valueChanged, so nothing is
            // written; it only redoes its text from the value.
            Horas[i]->setValue(Horas[i]->value());
            Minutos[i]->setValue(Minutos[i]->value());
        }
    } else if (nombre == QLatin1String("tsCarpetas")) {
        PaginasCarpetas->setCurrentIndex(0);
        cargarCarpetas();
    } else if (nombre == QLatin1String("tsCopiaDeSeguridad")) {
        cargarCopia();
    }
}

void TSeteos::DiasClick(int dia)
{
    // Set before the loop because LeerLimite reads the hours of DiaSeleccionado. The same text
    // tells HoraClick and MinutoClick which day to write.
    DiaSeleccionado = QString::fromUtf8(DiasDeHorario[size_t(dia)]);
    for (int limite = 1; limite <= 4; ++limite)
        LeerLimite(limite);
}

void TSeteos::LeerLimite(int limite)
{
    const TConfiguracion configuracion(carpetaDelSistema_, carpetaWindows_);
    TSelectorDeHora* hora = Horas[size_t(limite - 1)];
    TSelectorDeHora* minuto = Minutos[size_t(limite - 1)];
    // Without the blockers, setValue would call HoraClick and MinutoClick and write back what was
    // just read. The boxes also clamp to their range: a minute of 58 would show as 55, and the
    // stored number would stay untouched.
    const QSignalBlocker bloqueoHora(hora);
    const QSignalBlocker bloqueoMinuto(minuto);
    hora->setValue(configuracion.Hora(DiaSeleccionado, limite));
    minuto->setValue(configuracion.Minuto(DiaSeleccionado, limite));
}

void TSeteos::HoraClick(int limite)
{
    // Runs at each change of value, not when the box is left. Typing 12 over 08 stores hour 1 and
    // then hour 12.
    const int valor = Horas[size_t(limite - 1)]->value();
    Protegido([&] {
        TConfiguracion(carpetaDelSistema_, carpetaWindows_)
            .EscribirHora(DiaSeleccionado, limite, valor);
    });
}

void TSeteos::MinutoClick(int limite)
{
    // Here a first digit that is no multiple of five is held back by the box's validate: typing 35
    // stores only 35, since 3 alone never becomes the value.
    const int valor = Minutos[size_t(limite - 1)]->value();
    Protegido([&] {
        TConfiguracion(carpetaDelSistema_, carpetaWindows_)
            .EscribirMinuto(DiaSeleccionado, limite, valor);
    });
}

void TSeteos::DuracionClick(int indice)
{
    // What is passed is the position of the option and not its length: "60 minutos" goes as 3.
    Protegido(
        [&] { TConfiguracion(carpetaDelSistema_, carpetaWindows_).EscribirDuracion(indice); });
}

void TSeteos::ListasDisponiblesClick()
{
    // The current row is -1 when no list is chosen; the editor and listaMostrada_ then stay as
    // they are.
    const int fila = ListasDisponibles->currentRow();
    if (fila < 0) return;
    // Choosing another list drops the edits of the one shown, unasked.
    listaMostrada_ = fila;
    const QStringList items =
        CargarListaSinError(TConfiguracion(carpetaDelSistema_, carpetaWindows_).RutaLista(fila));
    // Raised around setPlainText only, so that the textChanged it causes is not taken for an edit.
    cargando_ = true;
    ElementosDeLaLista->setPlainText(items.join(u'\n'));
    cargando_ = false;
    // What is shown is now what was read, so there is nothing to store until the user types.
    ActualizarLista->setEnabled(false);
}

void TSeteos::ActualizarListaClick()
{
    // The list to write is the one the text was loaded from, kept in listaMostrada_, and not
    // whatever row is current.
    if (listaMostrada_ < 0) return;
    // The empty case is apart because splitting an empty text gives one empty item. A final line
    // break counts too: "A", "B" and a break after it give three items, the last one empty.
    const QString texto = ElementosDeLaLista->toPlainText();
    // The editor's lines as they stand; an empty editor is an empty list.
    const QStringList items = texto.isEmpty() ? QStringList() : texto.split(u'\n');
    const QString ruta =
        TConfiguracion(carpetaDelSistema_, carpetaWindows_).RutaLista(listaMostrada_);
    // The button goes off only when the list was stored; after a failure it stays on for another
    // try.
    if (Protegido([&] { GuardarLista(ruta, items); })) ActualizarLista->setEnabled(false);
}

void TSeteos::cargarCarpeta(TCajaDeCarpeta* caja)
{
    // The box is found by comparing pointers, and the settings count from 1: vCarpeta[2] shows
    // CarpetaDeVideos(3). A box that is in neither array nor DirectorioDeCopia is left alone.
    const TConfiguracion configuracion(carpetaDelSistema_, carpetaWindows_);
    for (int i = 0; i < 4; ++i) {
        if (caja == iCarpeta[size_t(i)]) caja->PonerCarpeta(configuracion.CarpetaDeImagenes(i + 1));
        if (caja == vCarpeta[size_t(i)]) caja->PonerCarpeta(configuracion.CarpetaDeVideos(i + 1));
    }
    if (caja == DirectorioDeCopia) caja->PonerCarpeta(configuracion.CarpetaDeCopia());
}

void TSeteos::escribirCarpeta(TCajaDeCarpeta* caja)
{
    const QString carpeta = caja->Carpeta();
    // A folder the file cannot take (its name has characters the file's
    // code page lacks) is not left on screen: the box shows what is stored.
    const bool escrita = Protegido([&] {
        // The same pairing as in cargarCarpeta, in the other direction. The two must change
        // together, or a box would show one setting and write another.
        TConfiguracion configuracion(carpetaDelSistema_, carpetaWindows_);
        for (int i = 0; i < 4; ++i) {
            if (caja == iCarpeta[size_t(i)])
                configuracion.EscribirCarpetaDeImagenes(i + 1, carpeta);
            if (caja == vCarpeta[size_t(i)]) configuracion.EscribirCarpetaDeVideos(i + 1, carpeta);
        }
        if (caja == DirectorioDeCopia) configuracion.EscribirCarpetaDeCopia(carpeta);
    });
    // Done outside Protegido, once its result is known; the reload replaces the rejected text.
    if (!escrita) cargarCarpeta(caja);
}

void TSeteos::cargarCarpetas()
{
    // Both sub-pages are filled now, because moving between them has no handler that would load
    // the second.
    for (TCajaDeCarpeta* caja : iCarpeta)
        cargarCarpeta(caja);
    for (TCajaDeCarpeta* caja : vCarpeta)
        cargarCarpeta(caja);
}

void TSeteos::cargarCopia()
{
    cargarCarpeta(DirectorioDeCopia);
    const int opcion = TConfiguracion(carpetaDelSistema_, carpetaWindows_).Copia();
    // Checking by code emits no idClicked, so the option is not written back. It must be from 0 to
    // 2, the ids in the group.
    OpcionesDeCopia->button(opcion)->setChecked(true);
    // Option 2 makes no backup, so its folder cannot be changed meanwhile; the folder's value
    // stays shown.
    DirectorioDeCopia->setEnabled(opcion != 2);
}

void TSeteos::OpcionesDeCopiaClick(int opcion)
{
    Protegido([&] { TConfiguracion(carpetaDelSistema_, carpetaWindows_).EscribirCopia(opcion); });
    // Repeats the rule of cargarCopia, as a click does not reload the page.
    DirectorioDeCopia->setEnabled(opcion != 2);
}

void TSeteos::CerrarClick()
{
    TDataSet* profesional = modulo_.tProfesional;
    // With no edit open there is nothing to store and the dialog just closes.
    if (profesional->EnEdicion()) {
        try {
            // An edit that was opened without changing anything is cancelled, which ends it
            // without a write.
            if (profesional->Modificado())
                profesional->Grabar();
            else
                profesional->Cancelar();
        } catch (const ErrorDePrelvo& e) {
            // The changes stay on screen, to try again.
            TOperador::Actual().Error(
                QStringLiteral("Se ha producido un error al intentar grabar los datos del "
                               "profesional: %1")
                    .arg(e.mensaje()));
            // Leaving before accept() is what keeps the dialog open.
            return;
        }
    }
    accept();
}

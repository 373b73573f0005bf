/*
 * Runs the patients panel: the list with its search box on the left, and on the right the patient
 * card, whose boxes are bound to tPacientes through dPacientes. Agregar, Modificar and Eliminar
 * act on that table; the first two put a row in edit and then open the card with habilitarFicha.
 * While AgregandoPaciente is set, leaving the birth date and later the member number turns the
 * card to its next page, and the second of these ends that mode. Preparar reloads the document
 * types and clears the search.
 */
#include "PanelDatosPacientes.h"

#include "BorradoDePaciente.h"
#include "BorrarPaciente.h"
#include "BusquedaDePacientes.h"
#include "CajaDeFecha.h"
#include "CajaDeOpciones.h"
#include "EnlaceDeBusqueda.h"
#include "EnlaceDeCampo.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeBaseDeDatos.h"
#include "FilasDelPaciente.h"
#include "Formatos.h"
#include "ListaDeOpciones.h"
#include "ModeloDeDataSet.h"
#include "Modulo.h"
#include "Operador.h"
#include "PaginaDomicilios.h"
#include "PaginasEnFilas.h"
#include "Protegido.h"
#include "Teclas.h"
#include "Utilidades.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString MensajePacienteBloqueado =
    QStringLiteral("El registro del paciente esta siendo usado por otro usuario");
const QString MensajePacienteEliminado =
    QStringLiteral("El registro del paciente ha sido eliminado por otro usuario");
const QString MensajeSinPacientes =
    QStringLiteral("No existen registros de Pacientes para modificar");
const QString MensajeSinPacientesParaEliminar =
    QStringLiteral("No existen registros de Pacientes para eliminar");

QLabel* panelHundido(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumHeight(21);
    return l;
}

} // namespace

// The pages are built first because they create the boxes; only then can the bindings and
// connections below take the pointers. The clock in reloj_ serves the age and the check for dates
// to come.
TPanelDatosPacientes::TPanelDatosPacientes(TModulo& modulo, TCargarDireccion& direccion,
                                           TCargarComunicacion& comunicacion,
                                           TBorrarPaciente& borrar,
                                           const QString& carpetaDelSistema, QWidget* padre)
    : TPanelDeTrabajo({"AgregarPaciente", "ModificarPaciente", "EliminarPaciente", nullptr}, padre),
      modulo_(modulo), borrar_(borrar), carpetaDelSistema_(carpetaDelSistema),
      reloj_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("pDatosPacientes"));

    // Left: the list and the search.
    GrillaPacientes = new QTableView(this);
    GrillaPacientes->setObjectName(QStringLiteral("GrillaPacientes"));
    GrillaPacientes->setAccessibleName(QStringLiteral("Pacientes"));
    auto* modelo =
        new TModeloDeDataSet(modulo_.tPacientes, {QString(Campos::Pacientes::Paciente)}, this);
    modelo->EstablecerTitulos({QStringLiteral("Nombre del Paciente")});
    modelo->EstablecerAlineaciones({Qt::AlignCenter});
    modelo->EstablecerMensajeDeEliminada(MensajePacienteEliminado);
    EnlazarGrilla(GrillaPacientes, modelo);
    GrillaPacientes->setColumnWidth(0, 303);
    auto* etiquetaBuscar = new QLabel(QStringLiteral("Buscar (apellido, nombre):"), this);
    PacienteBuscado = new QLineEdit(this);
    PacienteBuscado->setObjectName(QStringLiteral("PacienteBuscado"));
    PacienteBuscado->setMaxLength(25);
    etiquetaBuscar->setBuddy(PacienteBuscado);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(GrillaPacientes, 1);
    izquierda->addWidget(etiquetaBuscar);
    izquierda->addWidget(PacienteBuscado);

    // Right: the card.
    // Every tab in view, on as many rows as it takes.
    PaginasPacientes = new TPaginasEnFilas(this);
    PaginasPacientes->setObjectName(QStringLiteral("PaginasPacientes"));
    PaginasPacientes->setAccessibleName(QStringLiteral("Ficha del paciente"));
    PaginasPacientes->setFixedWidth(340);
    // The order of the tabs is relied on by index: 0 Paciente, 1 Datos generales, 2 Domicilios, 3
    // Observaciones, 4 Contraindicaciones, 5 Consultas. The widget(n) calls below, habilitarFicha
    // and the page turning in siguientePagina all need it.
    PaginasPacientes->addTab(paginaPaciente(), QStringLiteral("Paciente"));
    PaginasPacientes->addTab(paginaDatos(), QStringLiteral("Datos generales"));
    Domicilios = new TPaginaDomicilios(modulo_, *modulo_.tPacientes, direccion, comunicacion);
    Domicilios->setObjectName(QStringLiteral("tsPacientesComunicaciones"));
    PaginasPacientes->addTab(Domicilios, QStringLiteral("Domicilios y teléfonos"));
    PaginasPacientes->addTab(paginaMemo(dbObservaciones, QStringLiteral("dbObservaciones"),
                                        QStringLiteral("Observaciones")),
                             QStringLiteral("Observaciones"));
    PaginasPacientes->addTab(paginaMemo(dbContraindicaciones,
                                        QStringLiteral("dbContraindicaciones"),
                                        QStringLiteral("Contraindicaciones")),
                             QStringLiteral("Contraindicaciones"));
    PaginasPacientes->addTab(paginaConsultas(), QStringLiteral("Consultas"));
    PaginasPacientes->widget(0)->setObjectName(QStringLiteral("tsPacientes"));
    PaginasPacientes->widget(1)->setObjectName(QStringLiteral("tsPacientesDatos"));
    PaginasPacientes->widget(3)->setObjectName(QStringLiteral("tsPacientesObservaciones"));
    PaginasPacientes->widget(4)->setObjectName(QStringLiteral("tsPacientesContraindicaciones"));
    PaginasPacientes->widget(5)->setObjectName(QStringLiteral("tsPacientesConsultas"));
    // The first two pages can be looked at; their boxes take input only
    // after "Agregar" or "Modificar".
    PaginasPacientes->widget(0)->setEnabled(false);
    PaginasPacientes->widget(1)->setEnabled(false);

    auto* fila = new QHBoxLayout(this);
    // The main window shows all but the panel's rightmost 10 pixels.
    fila->setContentsMargins(4, 4, 14, 4);
    fila->addLayout(izquierda, 1);
    fila->addWidget(PaginasPacientes);

    // Every box follows the selected patient and writes what is typed into it.
    TDataSource* d = modulo_.dPacientes;
    using namespace Campos::Pacientes;
    // Pairs each box with its field of the patient. dbObraSocial is not among them because its
    // choices come from another table, and it gets a binding of another class after the loop.
    const QList<QPair<QWidget*, QLatin1StringView>> enlaces{
        {dbApellido, Apellido},
        {dbNombre, Nombre},
        {dbFechaDeNacimiento, FechaDeNacimiento},
        {pAlta, FechaDeAlta},
        {dbTipoDeDocumento, TipoDeDocumento},
        {dbNroDeDocumento, NroDeDocumento},
        {dbNroAfiliado, NroAfiliado},
        {dbObservaciones, Observaciones},
        {dbContraindicaciones, Contraindicaciones}};
    for (const auto& [control, campo] : enlaces) {
        auto* e = new TEnlaceDeCampo(control, d, QString(campo), this);
        e->EstablecerMensajeDeBloqueo(MensajePacienteBloqueado);
    }
    auto* obraSocial =
        new TEnlaceDeBusqueda(dbObraSocial, d, QString(ObraSocial), modulo_.tObrasSociales,
                              QString(Campos::ObrasSociales::Control),
                              QString(Campos::ObrasSociales::ObraSocial), -1, this);
    obraSocial->EstablecerMensajeDeBloqueo(MensajePacienteBloqueado);
    // The age follows the date, whoever changed it.
    connect(d, &TDataSource::DatosCambiados, this, [this](TCampo* campo) {
        // A null campo names no single field, so the age is worked out again in that case too.
        if (!campo || campo->Nombre() == FechaDeNacimiento) mostrarEdad();
    });
    mostrarEdad();

    // Each change of the text, by typing or by code, starts a search; Preparar makes use of this.
    connect(PacienteBuscado, &QLineEdit::textChanged, this,
            &TPanelDatosPacientes::PacienteBuscadoChange);
    foco_.Vigilar(dbNroAfiliado, {}, [this] { dbNroAfiliadoExit(foco_.Motivo()); });
    // A day chosen on the calendar is a date given.
    connect(dbFechaDeNacimiento->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { dbFechaDeNacimientoExit(true); });
    connect(ActivarConsultaDeTurnos, &QCheckBox::toggled, this,
            &TPanelDatosPacientes::ActivarConsultaDeTurnosClick);
}

QWidget* TPanelDatosPacientes::paginaPaciente()
{
    auto* pagina = new QWidget;
    auto* forma = new QFormLayout(pagina);
    forma->setRowWrapPolicy(QFormLayout::WrapAllRows);
    dbApellido = new QLineEdit(pagina);
    dbApellido->setObjectName(QStringLiteral("dbApellido"));
    dbNombre = new QLineEdit(pagina);
    dbNombre->setObjectName(QStringLiteral("dbNombre"));
    auto* fecha = new TCajaDeFecha(pagina);
    dbFechaDeNacimiento = fecha;
    dbFechaDeNacimiento->setObjectName(QStringLiteral("dbFechaDeNacimiento"));
    // Left with its date settled (a date not whole was refused by then).
    connect(fecha, &TCajaDeFecha::Dejada, this,
            [this](Qt::FocusReason motivo) { dbFechaDeNacimientoExit(true, motivo); });
    dbFechaDeNacimiento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Must come before calendarWidget() below, which returns null while the calendar popup is off.
    dbFechaDeNacimiento->setCalendarPopup(true);
    // A patient without a birth date shows the box empty (the binding shows
    // the lowest date for none).
    dbFechaDeNacimiento->setMinimumDate(QDate(1800, 1, 1));
    // Qt shows this text instead of the lowest date, and treats an empty text as no special text
    // at all, so a blank is used; otherwise a patient without a date would read 01/01/1800.
    dbFechaDeNacimiento->setSpecialValueText(QStringLiteral(" "));
    QCalendarWidget* calendario = dbFechaDeNacimiento->calendarWidget();
    calendario->setFirstDayOfWeek(Qt::Sunday);
    calendario->setWindowTitle(QStringLiteral("Seleccione la fecha de nacimiento"));
    calendario->setAccessibleName(QStringLiteral("Seleccione la fecha de nacimiento"));
    pEdad = panelHundido(pagina, QStringLiteral("pEdad"));
    pAlta = panelHundido(pagina, QStringLiteral("pAlta"));
    forma->addRow(QStringLiteral("Apellido:"), dbApellido);
    forma->addRow(QStringLiteral("Nombres:"), dbNombre);
    forma->addRow(QStringLiteral("Fecha de nacimiento:"), dbFechaDeNacimiento);
    forma->addRow(QStringLiteral("Edad:"), pEdad);
    forma->addRow(QStringLiteral("Fecha de alta:"), pAlta);
    return pagina;
}

QWidget* TPanelDatosPacientes::paginaDatos()
{
    auto* pagina = new QWidget;
    auto* documento = new QGroupBox(QStringLiteral(" Documento "), pagina);
    auto* formaDocumento = new QFormLayout(documento);
    auto* tipo = new TCajaDeOpciones(documento);
    tipo->setObjectName(QStringLiteral("dbTipoDeDocumento"));
    dbTipoDeDocumento = tipo;
    // The pattern below takes digits or nothing, so the box can be emptied again; 012 is accepted
    // with its leading zero.
    dbNroDeDocumento = new QLineEdit(documento);
    dbNroDeDocumento->setObjectName(QStringLiteral("dbNroDeDocumento"));
    // Whole numbers only.
    dbNroDeDocumento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    formaDocumento->addRow(QStringLiteral("Tipo:"), dbTipoDeDocumento);
    // Combo boxes would be named by the text they hold.
    dbTipoDeDocumento->setAccessibleName(QStringLiteral("Tipo:"));
    formaDocumento->addRow(QStringLiteral("Nro.:"), dbNroDeDocumento);
    // Two boxes read "Nro.:": each told by its group.
    dbNroDeDocumento->setAccessibleName(QStringLiteral("Nro.: de documento"));

    auto* obra = new QGroupBox(QStringLiteral(" Obra social "), pagina);
    auto* formaObra = new QFormLayout(obra);
    dbObraSocial = new QComboBox(obra);
    dbObraSocial->setObjectName(QStringLiteral("dbObraSocial"));
    dbNroAfiliado = new QLineEdit(obra);
    dbNroAfiliado->setObjectName(QStringLiteral("dbNroAfiliado"));
    formaObra->addRow(QStringLiteral("Nombre:"), dbObraSocial);
    dbObraSocial->setAccessibleName(QStringLiteral("Nombre:"));
    formaObra->addRow(QStringLiteral("Nro.:"), dbNroAfiliado);
    dbNroAfiliado->setAccessibleName(QStringLiteral("Nro.: de afiliado"));

    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(documento);
    columna->addWidget(obra);
    columna->addStretch();
    return pagina;
}

QWidget* TPanelDatosPacientes::paginaMemo(QPlainTextEdit*& memo, const QString& nombre,
                                          const QString& titulo)
{
    auto* pagina = new QWidget;
    // Sets the caller's pointer: the constructor passes dbObservaciones or dbContraindicaciones,
    // which have no box until this has run.
    memo = new QPlainTextEdit(pagina);
    memo->setObjectName(nombre);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Teclas::TabSaleDelMemo(memo);
    // The page's caption is its label.
    memo->setAccessibleName(titulo);
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(memo);
    return pagina;
}

QWidget* TPanelDatosPacientes::paginaConsultas()
{
    auto* pagina = new QWidget;
    ActivarConsultaDeTurnos = new QCheckBox(QStringLiteral("Activar consulta de turnos"), pagina);
    ActivarConsultaDeTurnos->setObjectName(QStringLiteral("ActivarConsultaDeTurnos"));
    GrillaConsultaDeTurnos = new QTableView(pagina);
    GrillaConsultaDeTurnos->setObjectName(QStringLiteral("GrillaConsultaDeTurnos"));
    GrillaConsultaDeTurnos->setAccessibleName(QStringLiteral("Consultas"));
    using namespace Campos::Turnos;
    auto* modelo = new TModeloDeDataSet(
        modulo_.qTurnos, {QString(Fecha), QString(Hora), QString(Turno), QString(Estado)}, this);
    modelo->EstablecerAlineaciones(
        {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter});
    EnlazarGrilla(GrillaConsultaDeTurnos, modelo);
    // One width per field of the model above, in the same order; a fifth field would need a longer
    // array and loop. They add up to 296 pixels, within the card's 340.
    const int anchos[] = {70, 56, 70, 100};
    for (int i = 0; i < 4; ++i)
        GrillaConsultaDeTurnos->setColumnWidth(i, anchos[i]);
    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(ActivarConsultaDeTurnos);
    columna->addWidget(GrillaConsultaDeTurnos, 1);
    return pagina;
}

void TPanelDatosPacientes::PacienteBuscadoChange(const QString& texto)
{
    // An empty text is passed on as well; Preparar counts on that to put the list on its first
    // patient.
    Protegido([&] { BuscarPaciente(*modulo_.tPacientes, texto); });
}

void TPanelDatosPacientes::mostrarEdad()
{
    // Reads the date from the box and not from the table, so the age also follows a date typed but
    // not yet stored. Tomorrow's date reads as a future one; the lowest date, an invalid one or no
    // patient gives a blank; today or a past date gives the age.
    const QDate nacimiento = dbFechaDeNacimiento->date();
    const bool hay = modulo_.tPacientes->Activo() &&
                     (modulo_.tPacientes->TieneFila() || modulo_.tPacientes->EnEdicion());
    // No date has no age; a date to come says so.
    if (hay && futura(nacimiento))
        pEdad->setText(QStringLiteral(" fecha futura"));
    else if (!hay || !legible(nacimiento))
        pEdad->setText(QStringLiteral(" "));
    else
        pEdad->setText(u' ' + EdadEnTexto(nacimiento, reloj_()));
}

bool TPanelDatosPacientes::legible(const QDate& nacimiento) const
{
    // The lowest date stands for no date, so it is excluded: 01/01/1800 fails and 02/01/1800
    // passes. Today passes as well; anything later belongs to futura, and no date satisfies both.
    return nacimiento.isValid() && nacimiento > dbFechaDeNacimiento->minimumDate() &&
           nacimiento <= reloj_().date();
}

bool TPanelDatosPacientes::futura(const QDate& nacimiento) const
{
    return nacimiento.isValid() && nacimiento > dbFechaDeNacimiento->minimumDate() &&
           nacimiento > reloj_().date();
}

void TPanelDatosPacientes::dbFechaDeNacimientoExit(bool alSalir, Qt::FocusReason motivo)
{
    // The age is refreshed in any case; the question and the page turn are only for alSalir. The
    // constructor's connections come here with it set when a day is clicked on the calendar, and
    // paginaPaciente's when the box is left.
    mostrarEdad();
    if (!alSalir) return;
    TTabla& t = *modulo_.tPacientes;
    if (!t.Activo() || !(t.TieneFila() || t.EnEdicion())) return;
    const QDate fecha = dbFechaDeNacimiento->date();
    bool dada = legible(fecha);
    if (futura(fecha)) {
        // The patient's Control and the date form the key of the question. Leaving the box again
        // with the same pair does not ask a second time but reuses confirmada_; another date or
        // another patient asks anew.
        const std::pair<int, QDate> esta{t.Campo(Campos::Pacientes::Control).ComoEntero(), fecha};
        if (preguntada_ != esta) {
            // Noted before the question opens, so that the box losing the focus to it does not ask
            // the same thing twice.
            preguntada_ = esta;
            confirmada_ = TOperador::Actual().Pregunta(
                QStringLiteral("La fecha de nacimiento ") + Formatos::TextoDeFecha(fecha) +
                    QStringLiteral(" es posterior a la fecha de hoy. ¿Es correcta?"),
                false);
            // Back to the box to correct it, once the focus has settled where it went.
            if (!confirmada_)
                QTimer::singleShot(0, dbFechaDeNacimiento, [caja = dbFechaDeNacimiento] {
                    caja->setFocus(Qt::OtherFocusReason);
                });
        }
        // A future date counts as given only with a Yes; after a No the card stays on its page.
        dada = confirmada_;
    }
    if (dada && AgregandoPaciente) siguientePagina(motivo);
}

void TPanelDatosPacientes::dbNroAfiliadoExit(Qt::FocusReason motivo)
{
    if (!AgregandoPaciente) return;
    // From Datos generales, index 1, this goes to Domicilios, index 2. Clearing the flag ends the
    // guided filling, so later exits from either box leave the pages alone.
    siguientePagina(motivo);
    AgregandoPaciente = false;
}

void TPanelDatosPacientes::siguientePagina(Qt::FocusReason motivo)
{
    // Wraps at the end: with six pages, 0 goes to 1 and 5 goes to (5 + 1) % 6 = 0.
    PaginasPacientes->setCurrentIndex((PaginasPacientes->currentIndex() + 1) %
                                      PaginasPacientes->count());
    // Tab chose the next control while the new page was still hidden: it
    // goes on in the page just shown, once the focus has settled where Tab
    // took it. The focus left in the page just hidden goes there too.
    QTimer::singleShot(0, this, [this, motivo] {
        // Two cases move the focus: it was left on a box of the hidden page, or Tab carried it out
        // of the card to another control of the same window. A click elsewhere in the window is
        // respected, and nothing is done when no widget has the focus or it is in another window.
        QWidget* foco = QApplication::focusWidget();
        const bool oculto = foco && PaginasPacientes->isAncestorOf(foco) && !foco->isVisible();
        const bool fuera =
            foco && !PaginasPacientes->isAncestorOf(foco) && window()->isAncestorOf(foco);
        if (oculto || (motivo == Qt::TabFocusReason && fuera)) enfocarPagina();
    });
}

void TPanelDatosPacientes::enfocarPagina()
{
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // pagina. The first box inside the page that is enabled, visible and reachable by Tab gets the
    // focus; if there is none, the focus stays where it was.
    QWidget* pagina = PaginasPacientes->currentWidget();
    for (QWidget* w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain())
        if (pagina->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisible() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void TPanelDatosPacientes::habilitarFicha()
{
    // Enabling comes before setFocus, since a disabled box cannot take the focus. Callers get here
    // with the row already in edit, so what is typed has a row to go to.
    PaginasPacientes->widget(0)->setEnabled(true);
    PaginasPacientes->widget(1)->setEnabled(true);
    PaginasPacientes->setCurrentIndex(0);
    dbApellido->setFocus();
}

void TPanelDatosPacientes::ActivarConsultaDeTurnosClick()
{
    Protegido([&] {
        if (ActivarConsultaDeTurnos->isChecked())
            modulo_.qTurnos->Abrir();
        else
            modulo_.qTurnos->Cerrar();
    });
}

bool TPanelDatosPacientes::nuevoEnBlanco() const
{
    const TTabla& t = *modulo_.tPacientes;
    using namespace Campos::Pacientes;
    // A negative agregado_ rules out a match; the Control check makes sure the current row is the
    // patient added last and not another blank one. Names made of spaces alone count as empty
    // because of trimmed.
    return agregado_ >= 0 && t.Activo() && (t.TieneFila() || t.EnEdicion()) &&
           t.Campo(Control).ComoEntero() == agregado_ &&
           t.Campo(Apellido).ComoTexto().trimmed().isEmpty() &&
           t.Campo(Nombre).ComoTexto().trimmed().isEmpty();
}

void TPanelDatosPacientes::Agregar()
{
    TTabla& t = *modulo_.tPacientes;
    // The blank patient added last and still unnamed is the one to complete:
    // a second click stores no second blank patient.
    if (nuevoEnBlanco()) {
        try {
            // The row may still be in edit from the first click, and then Editar is not called
            // again.
            if (!t.EnEdicion()) t.Editar();
            AgregandoPaciente = true;
            habilitarFicha();
            return;
        } catch (const ErrorDeBaseDeDatos&) {
            // Held or removed by another copy meanwhile: a new one is added.
        }
    }
    AgregandoPaciente = true;
    try {
        // The blank patient is stored at once and completed in place. A
        // patient being edited whose changes cannot be stored now stays on
        // the card, in edit, for the next try.
        t.AgregarYGrabar();
        // Noted before Editar: if the edit cannot start, the blank patient is already stored, and
        // the next click on Agregar finds it by this number instead of adding another.
        agregado_ = t.Campo(Campos::Pacientes::Control).ComoEntero();
        t.Editar();
    } catch (const ErrorDeBaseDeDatos& e) {
        // Without this, leaving the birth date box would turn the pages although no patient is
        // being added.
        AgregandoPaciente = false;
        TOperador::Actual().Error(e.mensaje());
        return;
    }
    habilitarFicha();
}

void TPanelDatosPacientes::Modificar()
{
    TTabla& t = *modulo_.tPacientes;
    AgregandoPaciente = false;
    if (!t.Activo() || t.Vacio()) {
        TOperador::Actual().Aviso(MensajeSinPacientes);
        return;
    }
    try {
        t.Editar();
    } catch (const ErrorDeBaseDeDatos& e) {
        // A missing record and a busy one get different notices; any database failure other than
        // RegistroInexistente is told as the record being in use, and the card is not opened in
        // either case.
        if (e.tipo() == ErrorDeBaseDeDatos::Tipo::RegistroInexistente) {
            // Gone from the store: the list drops it, nothing is written back.
            TOperador::Actual().Aviso(MensajePacienteEliminado);
            Protegido([&] { t.Refrescar(); });
        } else {
            TOperador::Actual().Aviso(MensajePacienteBloqueado);
        }
        return;
    }
    habilitarFicha();
}

void TPanelDatosPacientes::Eliminar()
{
    TTabla& t = *modulo_.tPacientes;
    AgregandoPaciente = false;
    if (!t.Activo() || t.Vacio()) {
        TOperador::Actual().Aviso(MensajeSinPacientesParaEliminar);
        return;
    }
    // What was typed into the card is kept until the user says otherwise.
    if (!Protegido([&] {
            if (t.EnEdicion()) t.Grabar();
        }))
        return;
    // Asked after storing, so the name shown includes the changes just made. A refusal deletes
    // nothing, but those changes remain stored.
    if (!borrar_.Confirmar(t.Campo(Campos::Pacientes::Paciente).ComoTexto())) return;
    Protegido([&] { EliminarDatosDelPaciente(modulo_); });
}

QString TPanelDatosPacientes::SeleccionActiva() const
{
    return SeleccionDelPaciente(modulo_);
}

void TPanelDatosPacientes::Preparar()
{
    Protegido([&] {
        // The file is read before the combo is cleared, so if reading throws the old types remain.
        QStringList tipos =
            CargarLista(carpetaDelSistema_ + QStringLiteral("Datos/TiposDeDocumento.Txt"));
        tipos.sort(Qt::CaseInsensitive);
        // clear and addItems change the text in the box, which is bound to the patient's field;
        // what it held is saved here and put back.
        const QString texto = dbTipoDeDocumento->currentText();
        dbTipoDeDocumento->clear();
        dbTipoDeDocumento->addItems(tipos);
        dbTipoDeDocumento->setEditText(texto);
    });
    // Emptied, and the list stands on the first patient.
    const bool vacia = PacienteBuscado->text().isEmpty();
    PacienteBuscado->clear();
    if (vacia) PacienteBuscadoChange(QString());
}

void TPanelDatosPacientes::AbrirCabecera()
{
    PaginasPacientes->setCurrentIndex(0);
}

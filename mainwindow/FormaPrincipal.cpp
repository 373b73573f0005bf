/*
 * Lays out the main window, with a toolbar on top, a navigation bar at the left and a work area
 * where one panel shows at a time, and routes clicks and keys to the right panel. The constructor
 * builds the frame only; Enlazar supplies the data module and the dialogs and creates the panels,
 * and has to run before the first show, which loads the opening view. Navigation looks up a
 * button's caption in botones_ to get a header and view number, then looks that pair up in vistas_
 * to get the panel. Toolbar commands go through despachar to the panel chosen by the open header
 * and VistaActiva.
 */
#include "FormaPrincipal.h"

#include "AcercaDe.h"
#include "BarraDeNavegacion.h"
#include "CerrarCaja.h"
#include "CopiarSistema.h"
#include "Dialogo.h"
#include "Directorio.h"
#include "Formatos.h"
#include "Iconos.h"
#include "ImagenesDePacientes.h"
#include "ImprimirCaja.h"
#include "Letras.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelCaja.h"
#include "PanelDatosPacientes.h"
#include "PanelDirectorio.h"
#include "PanelHistoriaPacientes.h"
#include "PanelImagenesPacientes.h"
#include "PanelTurnos.h"
#include "PanelesProvisorios.h"
#include "ReporteCaja.h"
#include "Seteos.h"
#include "Teclas.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int AnchoDeVentana = 790;
constexpr int AltoDeVentana = 569;
constexpr int AltoDeBarraDeHerramientas = 69;
constexpr int AnchoDeNavegacion = 120;
constexpr int AltoDeTrabajo = AltoDeVentana - AltoDeBarraDeHerramientas; // 500
constexpr int AnchoDeTrabajo = AnchoDeVentana - AnchoDeNavegacion;       // 670
constexpr int AltoDeLeyenda = 27;

// These texts are both the visible captions and the lookup keys in botones_ and vistas_, so a
// header's caption and its panel registrations must use the same constant. Turnos also names the
// button under its header.
const QString Turnos = QStringLiteral("Turnos");
const QString Pacientes = QStringLiteral("Pacientes");
const QString Caja = QStringLiteral("Caja");
const QString Directorios = QStringLiteral("Directorios");

} // namespace

TFormaPrincipal::TFormaPrincipal(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("FormaPrincipal"));
    // System menu and minimise only: the size is fixed and there is no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(AnchoDeVentana, AltoDeVentana);
    setFont(Letras::DeVentana());
    setWindowIcon(Iconos::DelPrograma());

    crearBarraDeHerramientas();
    crearBarraDeNavegacion();
    crearAreaDeTrabajo();
}

void TFormaPrincipal::crearBarraDeHerramientas()
{
    BarraDeHerramientas = new QFrame(this);
    BarraDeHerramientas->setObjectName(QStringLiteral("BarraDeHerramientas"));
    BarraDeHerramientas->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BarraDeHerramientas->setGeometry(0, 0, AnchoDeVentana, AltoDeBarraDeHerramientas);

    // Buttons are 80 wide and set by their left edge: the left group runs from 5 to 405 and the
    // right one from 625 to 785, which leaves 5 pixels at each end of the 790.
    auto boton = [this](const QString& nombre, int izquierda, const QString& titulo,
                        const QString& ayuda, const QString& icono,
                        void (TFormaPrincipal::*alPulsar)()) {
        auto* b = new QToolButton(BarraDeHerramientas);
        b->setObjectName(nombre);
        b->setGeometry(izquierda, 2, 80, 65);
        b->setText(titulo);
        b->setToolTip(ayuda);
        b->setIcon(Iconos::DelTema(icono));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        // Pressing a toolbar button leaves the focus where it was (the day
        // notes are saved only when the focus leaves them).
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, alPulsar);
        return b;
    };
    using F = TFormaPrincipal;
    sbAgregar = boton(QStringLiteral("sbAgregar"), 5, QStringLiteral("Agregar"),
                      QStringLiteral("Agregar elemento"), QStringLiteral("document-new"),
                      &F::sbAgregarClick);
    sbModificar = boton(QStringLiteral("sbModificar"), 85, QStringLiteral("Modificar"),
                        QStringLiteral("Modificar elemento"),
                        QStringLiteral("accessories-text-editor"), &F::sbModificarClick);
    sbImprimir = boton(QStringLiteral("sbImprimir"), 165, QStringLiteral("Imprimir"),
                       QStringLiteral("Imprimir elemento"), QStringLiteral("document-print"),
                       &F::sbImprimirClick);
    sbEliminar = boton(QStringLiteral("sbEliminar"), 245, QStringLiteral("Eliminar"),
                       QStringLiteral("Eliminar elemento"), QStringLiteral("edit-delete"),
                       &F::sbEliminarClick);
    sbCerrar = boton(QStringLiteral("sbCerrar"), 325, QStringLiteral("Cerrar"),
                     QStringLiteral("Cerrar el sistema"), QStringLiteral("system-log-out"),
                     &F::CerrarSistemaClick);
    sbSeteos = boton(QStringLiteral("sbSeteos"), 625, QStringLiteral("Seteos"),
                     QStringLiteral("Seteos del sistema"), QStringLiteral("preferences-system"),
                     &F::sbSeteosClick);
    sbAcercaDe = boton(QStringLiteral("sbAcercaDe"), 705, QStringLiteral("Acerca de"), QString(),
                       QStringLiteral("help-about"), &F::sbAcercaDeClick);

    // The keys a desktop user tries first; Delete stays a box's own.
    using Teclas::Asignar;
    Asignar(sbAgregar, {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N)});
    Asignar(sbModificar, {QKeySequence(Qt::Key_F2)});
    Asignar(sbEliminar, {QKeySequence(Qt::Key_Delete)}, Teclas::TAlcance::FueraDeCajasDeTexto);
    Asignar(sbImprimir, {QKeySequence(Qt::CTRL | Qt::Key_P)});
    Asignar(sbCerrar, {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    Asignar(sbSeteos, {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    Asignar(sbAcercaDe, {QKeySequence(Qt::Key_F1)});
}

void TFormaPrincipal::crearBarraDeNavegacion()
{
    mxOutlookBar1 = new TBarraDeNavegacion(this);
    mxOutlookBar1->setObjectName(QStringLiteral("mxOutlookBar1"));
    mxOutlookBar1->setGeometry(0, AltoDeBarraDeHerramientas, AnchoDeNavegacion, AltoDeTrabajo);

    Header1 = mxOutlookBar1->AgregarCabecera(QStringLiteral("Header1"), Turnos);
    Header2 = mxOutlookBar1->AgregarCabecera(QStringLiteral("Header2"), Pacientes);
    Header3 = mxOutlookBar1->AgregarCabecera(QStringLiteral("Header3"), Caja);
    Header4 = mxOutlookBar1->AgregarCabecera(QStringLiteral("Header4"), Directorios);
    // Adds a button and records its caption with its header and view number. Views are numbered in
    // the order of these calls, so moving a call changes which panel its button opens.
    auto boton = [this](QPushButton* cabecera, const QString& nombre, const QString& titulo,
                        const QString& icono, void (TFormaPrincipal::*alPulsar)()) {
        QToolButton* b =
            mxOutlookBar1->AgregarBoton(cabecera, nombre, titulo, Iconos::DelTema(icono));
        // The directory buttons pass no method here and connect a lambda of their own, because
        // they need their caption when clicked.
        if (alPulsar) connect(b, &QToolButton::clicked, this, alPulsar);
        // The view a button shows is its place under its header.
        int vista = 1;
        // For "Historia", "Datos" is already recorded under Pacientes, so the count goes from 1 to
        // 2, the number its panel is registered with in crearPaneles.
        for (const TVista& v : std::as_const(botones_))
            if (v.cabecera == cabecera->text()) ++vista;
        // The caption alone is the key, so no two buttons may share one, even under different
        // headers.
        botones_.insert(titulo, {cabecera->text(), vista});
        return b;
    };
    using F = TFormaPrincipal;
    Button1 = boton(Header1, QStringLiteral("Button1"), Turnos, QStringLiteral("x-office-calendar"),
                    &F::Button1Click);
    Button2 = boton(Header2, QStringLiteral("Button2"), QStringLiteral("Datos"),
                    QStringLiteral("x-office-address-book"), &F::Button2Click);
    Button3 = boton(Header2, QStringLiteral("Button3"), QStringLiteral("Historia"),
                    QStringLiteral("x-office-document"), &F::Button3Click);
    Button6 = boton(Header2, QStringLiteral("Button6"), QStringLiteral("Imagenes"),
                    QStringLiteral("image-x-generic"), &F::Button6Click);
    Button4 = boton(Header3, QStringLiteral("Button4"), QStringLiteral("Movimientos"),
                    QStringLiteral("accessories-calculator"), &F::Button4Click);
    Button5 = boton(Header3, QStringLiteral("Button5"), QStringLiteral("Cierre"),
                    QStringLiteral("changes-prevent"), &F::Button5Click);
    // One button per directory, each showing its own panel.
    const QList<QPair<QString, QString>> directorios{
        {QStringLiteral("Laboratorios"), QStringLiteral("applications-science")},
        {QStringLiteral("Obras sociales"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("Proveedores"), QStringLiteral("system-file-manager")},
        {QStringLiteral("Tarjetas"), QStringLiteral("x-office-spreadsheet")}};
    // The order of the list gives Laboratorios view 1, Obras sociales 2, Proveedores 3 and
    // Tarjetas 4. The directory panels in crearPaneles are registered with these same numbers.
    for (const auto& [titulo, icono] : directorios) {
        QToolButton* b =
            boton(Header4, QStringLiteral("Button%1").arg(7 + BotonesDeDirectorios.size()), titulo,
                  icono, nullptr);
        // The caption is captured by value, since the list it comes from is gone by the time of
        // the click.
        connect(b, &QToolButton::clicked, this, [this, titulo] {
            CambiarCabecera();
            Outlook1ItemClick(titulo);
        });
        BotonesDeDirectorios << b;
    }

    // Alt and the header's initial opens it on its first view; Ctrl and a
    // digit, in the order of the buttons, shows a view whatever is open.
    const QList<QPair<QPushButton*, Qt::Key>> iniciales{
        {Header1, Qt::Key_T}, {Header2, Qt::Key_P}, {Header3, Qt::Key_C}, {Header4, Qt::Key_D}};
    for (const auto& [cabecera, inicial] : iniciales)
        Teclas::Asignar(cabecera, {QKeySequence(Qt::ALT | inicial)}, [this, cabecera] {
            // The header has to be open first: CambiarCabecera works on whichever header the bar
            // reports as open.
            abrirCabecera(cabecera);
            CambiarCabecera();
        });
    const QList<QToolButton*> vistas =
        QList<QToolButton*>{Button1, Button2, Button3, Button6, Button4, Button5} +
        BotonesDeDirectorios;
    for (int i = 0; i < vistas.size(); ++i) {
        QToolButton* vista = vistas[i];
        QPushButton* cabecera = mxOutlookBar1->CabeceraDe(vista);
        // The first view (i = 0) gets Ctrl+1, and the tenth (i = 9) gets Ctrl+0 through the
        // remainder. The six buttons and four directories use up all ten digits; an eleventh view
        // would repeat Ctrl+1.
        Teclas::Asignar(vista, {QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + (i + 1) % 10))},
                        [this, cabecera, vista] {
                            // The click handlers read the open header, so it must be the view's
                            // own before the button is clicked.
                            abrirCabecera(cabecera);
                            vista->click();
                        });
    }

    // Opening a header by a click changes no view; only the toolbar commands
    // and the caption-bar rule of the data module follow it.
    connect(mxOutlookBar1, &TBarraDeNavegacion::CabeceraAbierta, this,
            [this](const QString& cabecera) {
                // The module is null until Enlazar, while the bar already exists from the
                // constructor.
                if (modulo_) modulo_->EstablecerCabeceraActiva(cabecera);
            });
}

void TFormaPrincipal::crearAreaDeTrabajo()
{
    AreaDeTrabajo = new QWidget(this);
    AreaDeTrabajo->setObjectName(QStringLiteral("AreaDeTrabajo"));
    AreaDeTrabajo->setGeometry(AnchoDeNavegacion, AltoDeBarraDeHerramientas, AnchoDeTrabajo,
                               AltoDeTrabajo);

    auto leyenda = [this](const QString& nombre, int arriba) {
        auto* l = new QLabel(AreaDeTrabajo);
        l->setObjectName(nombre);
        l->setGeometry(0, arriba, AnchoDeTrabajo, AltoDeLeyenda);
        l->setFont(Letras::DeLeyenda());
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A label does not paint its background by default; without this the grey set in the
        // palette would not show behind the white text.
        l->setAutoFillBackground(true);
        QPalette colores = l->palette();
        colores.setColor(QPalette::Window, QColor(128, 128, 128));
        colores.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(colores);
        return l;
    };
    Titulo = leyenda(QStringLiteral("Titulo"), 0);
    SeleccionActiva = leyenda(QStringLiteral("SeleccionActiva"), AltoDeLeyenda);
}

// The module and dialogs are stored before the panels are made, because crearPaneles takes the
// dialogs from dialogos_. The module is kept as a plain pointer and must outlive its use by this
// window. The last step tells it the header that is open from the start, for which the bar emitted
// no signal.
void TFormaPrincipal::Enlazar(TModulo& modulo, const TDialogos& dialogos)
{
    modulo_ = &modulo;
    dialogos_ = dialogos;
    crearPaneles(modulo);
    if (dialogos_.AboutBox) dialogos_.AboutBox->MostrarTeclas(ListaDeTeclas());
    // The current patient speaks through the caption bar too (the data
    // module says when).
    connect(&modulo, &TModulo::SeleccionActivaCambiada, SeleccionActiva, &QLabel::setText);
    modulo.EstablecerCabeceraActiva(CabeceraActiva());
}

// The panel constructors receive dereferenced dialogs, so those pointers must already be set.
// ImprimirCaja is used only inside a lambda, so building the panels does not create that deferred
// dialog.
void TFormaPrincipal::crearPaneles(TModulo& modulo)
{
    // In the order a change of view hides them.
    pTurnos =
        AgregarPanel(new TPanelTurnos(modulo, *dialogos_.CargarTurno, modulo.CarpetaDelPrograma()),
                     {{Turnos, 1}});
    pTurnos->EstablecerReporte(dialogos_.ReporteTurnos);
    pDatosPacientes = AgregarPanel(
        new TPanelDatosPacientes(modulo, *dialogos_.CargarDireccion, *dialogos_.CargarComunicacion,
                                 *dialogos_.BorrarPaciente, modulo.CarpetaDelPrograma()),
        {{Pacientes, 1}});
    pHistoriaPacientes =
        AgregarPanel(new TPanelHistoriaPacientes(modulo, *dialogos_.NuevaHC), {{Pacientes, 2}});
    pOdontogramaPacientes = AgregarPanel(new TPanelVacio(QStringLiteral("pOdontogramaPacientes")));
    pOdontogramaPacientes->setFrameStyle(QFrame::Box | QFrame::Plain);
    pImagenesPacientes = AgregarPanel(
        new TPanelImagenesPacientes(modulo, *dialogos_.CargarImagenes, modulo.CarpetaDelPrograma()),
        {{Pacientes, 3}});
    auto conLeyenda = [this](const char* leyenda) {
        const QString texto = QString::fromLatin1(leyenda);
        return AgregarPanel(new TPanelVacio(u'p' + texto, {}, texto));
    };
    pCtaCtePacientes = conLeyenda("CtaCtePacientes");
    // The second argument is the view number, and it must match the place of the directory's
    // button in crearBarraDeNavegacion.
    auto directorio = [&](const TDirectorio& d, int vista) {
        return AgregarPanel(new TPanelDirectorio(modulo, d, *dialogos_.CargarDireccion,
                                                 *dialogos_.CargarComunicacion),
                            {{Directorios, vista}});
    };
    auto* caja = new TPanelCaja(modulo, *dialogos_.CargarCaja, *dialogos_.CerrarCaja);
    // One panel serves both "Movimientos" (view 1) and "Cierre" (view 2); it learns which one is
    // wanted from the number passed to MostrarVista.
    pMovimientosCaja = AgregarPanel(caja, {{Caja, 1}, {Caja, 2}});
    caja->EstablecerImpresion([this] { dialogos_.ImprimirCaja->exec(); });
    // The closing dialog prints the day it shows closed; the preview shows
    // over it, the dialog stays open beneath.
    dialogos_.CerrarCaja->EstablecerImpresion(
        [this] { dialogos_.ReporteCaja->Previsualizar(dialogos_.CerrarCaja->Mostrado().fecha); });
    pDatosLaboratorios = directorio(TDirectorio::Laboratorios(modulo), 1);
    pPedidosLaboratorios = conLeyenda("PedidosLaboratorios");
    pCtaCteLaboratorios = conLeyenda("CtaCteLaboratorios");
    pDatosObrasSociales = directorio(TDirectorio::ObrasSociales(modulo), 2);
    pLiquidacionesObrasSociales = conLeyenda("LiquidacionesObrasSociales");
    pCtaCteObrasSociales = conLeyenda("CtaCteObrasSociales");
    pDatosProveedores = directorio(TDirectorio::Proveedores(modulo), 3);
    pCtaCteProveedores = conLeyenda("CtaCteProveedores");
    pDatosTarjetas = directorio(TDirectorio::Tarjetas(modulo), 4);
    pLiquidacionesTarjetas = conLeyenda("LiquidacionesTarjetas");
    pCtaCteTarjetas = conLeyenda("CtaCteTarjetas");
}

// Makes the work area the panel's parent, so Qt deletes it along with the window, and files it
// under each view it serves. The explicit hide matters: a child that was never hidden would appear
// as soon as the window is shown.
void TFormaPrincipal::registrar(TPanelDeTrabajo* panel, const QList<TVista>& vistas)
{
    panel->setParent(AreaDeTrabajo);
    panel->hide();
    paneles_ << panel;
    for (const TVista& v : vistas)
        vistas_.insert({v.cabecera, v.vista}, panel);
    // What the panel is about shows in the caption bar as soon as it changes;
    // a double click on its grids is the toolbar's command.
    connect(panel, &TPanelDeTrabajo::SeleccionActivaCambiada, SeleccionActiva, &QLabel::setText);
    // The request goes to despachar, which picks the panel by the open header, not by which panel
    // sent the signal.
    connect(panel, &TPanelDeTrabajo::ComandoPedido, this, &TFormaPrincipal::despachar);
}

// Reads the keys back from the buttons, so the about box follows whatever was assigned when the
// bars were built. Each toolbar button gets a row of its own, while headers and views are joined
// into one row per group, such as "Abrir Turnos, Pacientes, Caja, Directorios".
QList<QPair<QString, QString>> TFormaPrincipal::ListaDeTeclas() const
{
    QList<QPair<QString, QString>> filas;
    for (QToolButton* b :
         {sbAgregar, sbModificar, sbEliminar, sbImprimir, sbSeteos, sbAcercaDe, sbCerrar})
        filas.append({Teclas::Texto(Teclas::De(b)), b->text()});
    // The headers and the views, each group in one row.
    auto grupo = [&filas](const QList<QAbstractButton*>& botones, const QString& que) {
        QStringList teclas, titulos;
        for (QAbstractButton* b : botones) {
            teclas << Teclas::Texto(Teclas::De(b));
            titulos << b->text();
        }
        filas.append({teclas.join(QStringLiteral(", ")), que + titulos.join(QStringLiteral(", "))});
    };
    grupo({Header1, Header2, Header3, Header4}, QStringLiteral("Abrir "));
    // Button6 comes before Button4 to match the order in which the Ctrl digits were given out.
    QList<QAbstractButton*> vistas{Button1, Button2, Button3, Button6, Button4, Button5};
    for (QToolButton* b : BotonesDeDirectorios)
        vistas << b;
    grupo(vistas, QStringLiteral("Ver "));
    return filas;
}

// Returns null when no panel is registered for the pair; callers test for it.
TPanelDeTrabajo* TFormaPrincipal::panelDe(const QString& cabecera, int vista) const
{
    return vistas_.value({cabecera, vista});
}

// Commands follow the open header, which may differ from the view on screen after a plain click on
// a header. With "Imagenes" (view 3) showing and Turnos then opened, the pair Turnos and 3 has no
// panel, so the command goes to view 1 of Turnos.
TPanelDeTrabajo* TFormaPrincipal::PanelDeLosComandos() const
{
    const QString cabecera = CabeceraActiva();
    if (TPanelDeTrabajo* panel = panelDe(cabecera, VistaActiva)) return panel;
    // Under a header with one view ("Turnos") the view number plays no part.
    return panelDe(cabecera, 1);
}

QString TFormaPrincipal::CabeceraActiva() const
{
    return mxOutlookBar1->TituloAbierto();
}

// Qt sends a show event each time the window is shown, so the flag limits centring and loading to
// the first one.
void TFormaPrincipal::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    CentrarEnLaPantalla(this);
    FormShow();
}

// Runs once, on the first show. Without a module it does nothing, which is why Enlazar has to come
// earlier.
void TFormaPrincipal::FormShow()
{
    if (!modulo_) return;
    CarpetaDelSistema = modulo_->CarpetaDelPrograma();
    // A program folder that cannot take the media folders is reported, and
    // the day book still opens: only the images screen needs them.
    for (const TTipoDeImagen tipo : {TTipoDeImagen::Foto, TTipoDeImagen::Video})
        if (!CrearCarpetaDeMedios(CarpetaDelSistema, tipo))
            TOperador::Actual().Error(QStringLiteral("No se puede crear la carpeta %1")
                                          .arg(CarpetaDeMedios(CarpetaDelSistema, tipo)));

    TTabla* profesional = modulo_->tProfesional;
    // The field is read only when the table is open and has a row; otherwise the title ends after
    // its fixed part.
    const QString nombre = profesional->Activo() && !profesional->Vacio()
                               ? profesional->Campo(Campos::Profesional::Profesional).ComoTexto()
                               : QString();
    setWindowTitle(QStringLiteral("Consultorio Odontológico ") + nombre);

    // Header1 is normally open already, so the bar emits nothing here, but abrirCabecera still
    // passes the header on to the module before the first view is shown.
    abrirCabecera(Header1);
    Button1Click();
    // Today's day book, the patient card's lists and search, the directory
    // pages: each panel prepares what it shows from the start.
    for (TPanelDeTrabajo* panel : paneles_)
        panel->Preparar();
}

// Abrir emits no signal when the header is already open, so the module is told here directly. When
// the header does change, it hears the same value twice.
void TFormaPrincipal::abrirCabecera(QPushButton* cabecera)
{
    mxOutlookBar1->Abrir(cabecera);
    if (modulo_) modulo_->EstablecerCabeceraActiva(CabeceraActiva());
}

// Goes through the header change again for the header already open, which brings back its first
// view and its caption.
void TFormaPrincipal::CambiarCabecera()
{
    Outlook1TabChange(CabeceraActiva());
}

// The argument serves only for the caption; the view and panel come from the header the bar
// reports as open.
void TFormaPrincipal::Outlook1TabChange(const QString& cabecera)
{
    // The header's name is the fallback: it stays unless the panel has a text of its own further
    // down.
    SeleccionActiva->setText(u' ' + cabecera);
    const QString abierta = CabeceraActiva();
    // The header's first view, then what that view's panel is about.
    for (auto it = botones_.cbegin(); it != botones_.cend(); ++it)
        if (it->cabecera == abierta && it->vista == 1) Outlook1ItemClick(it.key());
    if (TPanelDeTrabajo* panel = panelDe(abierta, 1)) {
        // The panel is told its header was opened before it is asked for its text. Only a null
        // string keeps the caption as it is; an empty one that is not null clears it.
        panel->AbrirCabecera();
        if (const QString texto = panel->SeleccionActiva(); !texto.isNull())
            SeleccionActiva->setText(texto);
    }
}

// Shows the view that belongs to a button's caption. All panels are hidden first, so at most one
// is visible afterwards. An unknown caption still changes the title but leaves VistaActiva alone
// and the work area without a panel.
void TFormaPrincipal::Outlook1ItemClick(const QString& boton)
{
    for (QWidget* panel : paneles_)
        panel->hide();
    const QString cabecera = CabeceraActiva();
    // Under Turnos the title is just " Turnos"; elsewhere the header comes first, as in "
    // Pacientes - Datos".
    Titulo->setText(cabecera == Turnos ? u' ' + boton
                                       : u' ' + cabecera + QStringLiteral(" - ") + boton);

    const auto it = botones_.constFind(boton);
    if (it == botones_.cend()) return;
    VistaActiva = it->vista;
    if (TPanelDeTrabajo* panel = panelDe(it->cabecera, it->vista)) {
        // The panel is placed and made visible before it prepares the view and takes the focus, as
        // a hidden widget cannot hold the keyboard focus.
        UbicarPanel(panel);
        panel->MostrarVista(it->vista);
        // The focus follows the view: it never stays in a panel just hidden.
        panel->Enfocar();
    }
}

void TFormaPrincipal::UbicarPanel(QWidget* panel)
{
    // A panel is 10 pixels wider than the work area; its right edge is cut off.
    panel->setGeometry(QRect(QPoint(0, 2 * AltoDeLeyenda), TPanelDeTrabajo::Tamano));
    panel->show();
}

// Like the other view buttons, this works in two steps: CambiarCabecera shows the header's first
// view and refreshes the caption bar, then Outlook1ItemClick shows the button's own view. Here
// both steps lead to the same view.
void TFormaPrincipal::Button1Click()
{
    CambiarCabecera();
    Outlook1ItemClick(Turnos);
}

void TFormaPrincipal::Button2Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Datos"));
}

// The first step passes through "Datos", the first view under this header, before "Historia"
// replaces it.
void TFormaPrincipal::Button3Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Historia"));
}

void TFormaPrincipal::Button6Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Imagenes"));
}

void TFormaPrincipal::Button4Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Movimientos"));
}

// The panel is the same as for "Movimientos": it is hidden and shown again, this time with view
// number 2.
void TFormaPrincipal::Button5Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Cierre"));
}

void TFormaPrincipal::sbAgregarClick()
{
    despachar(TComando::Agregar);
}
void TFormaPrincipal::sbModificarClick()
{
    despachar(TComando::Modificar);
}
void TFormaPrincipal::sbEliminarClick()
{
    despachar(TComando::Eliminar);
}
void TFormaPrincipal::sbImprimirClick()
{
    despachar(TComando::Imprimir);
}

// Common path for the toolbar and for requests coming from the panels. A panel answers an empty
// name for a command it has no action for, and nothing happens. The signal goes out before the
// command runs, so listeners hear of it even if the command opens a dialog that waits for the
// user.
void TFormaPrincipal::despachar(TComando comando)
{
    TPanelDeTrabajo* panel = PanelDeLosComandos();
    if (!panel) return;
    const QString nombre = panel->Rama(comando);
    if (nombre.isEmpty()) return;
    emit RamaEjecutada(nombre);
    panel->Ejecutar(comando);
}

void TFormaPrincipal::rama(const char* nombre)
{
    emit RamaEjecutada(QString::fromLatin1(nombre));
}

// The name announced is this function's own, taken from __func__, so renaming the function changes
// what listeners receive.
void TFormaPrincipal::MostrarSeteos()
{
    rama(__func__);
    // The test only asks whether the dialog exists or can be made; the arrow then creates it on
    // first use.
    if (dialogos_.Seteos) dialogos_.Seteos->exec();
}

// True means closing may go on, which is also the answer when there is no backup dialog.
bool TFormaPrincipal::ProponerCopiaDeSeguridad()
{
    rama(__func__);
    return !dialogos_.CopiarSistema || dialogos_.CopiarSistema->ProponerCopiaDeSeguridad();
}

// Goes through close() so that the button meets the same questions in closeEvent as the window
// frame's own close button.
void TFormaPrincipal::CerrarSistemaClick()
{
    close();
}

void TFormaPrincipal::sbSeteosClick()
{
    MostrarSeteos();
}

void TFormaPrincipal::sbAcercaDeClick()
{
    if (dialogos_.AboutBox) dialogos_.AboutBox->exec();
}

// Closing passes three gates in order: the user confirms, pending edits are stored, and the backup
// is proposed. Ignoring the event at any of them keeps the window open. Storing must come before
// the backup, or the copy would lack the latest edits.
void TFormaPrincipal::closeEvent(QCloseEvent* evento)
{
    if (!TOperador::Actual().Pregunta(
            QStringLiteral("¿Esta seguro que desea cerrar el sistema?"))) {
        evento->ignore();
        return;
    }
    // What is still being typed belongs in the backup. What could not be
    // stored stays on screen unless the user chooses to lose it.
    if (modulo_ && !modulo_->GrabarEdicionesPendientes() &&
        !TOperador::Actual().Pregunta(
            QStringLiteral("Lo que estaba editando no se pudo grabar y sigue en pantalla. ¿Desea "
                           "cerrar el sistema de todos modos? Se perderá lo que no se grabó."),
            false)) {
        // The backup has not been proposed at this point, so going back to the unsaved edits
        // leaves no copy made without them.
        evento->ignore();
        return;
    }
    // A backup without asking that could not be made keeps the program open;
    // leaving again tries again.
    if (!ProponerCopiaDeSeguridad()) {
        evento->ignore();
        return;
    }
    evento->accept();
}

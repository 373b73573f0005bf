#include "FormaPrincipal.h"

#include "AcercaDe.h"
#include "BarraDeNavegacion.h"
#include "Configuracion.h"
#include "CopiarSistema.h"
#include "Formatos.h"
#include "Iconos.h"
#include "Letras.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelTurnos.h"
#include "ReporteTurnos.h"
#include "Seteos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr int AnchoDeVentana = 790;
constexpr int AltoDeVentana = 569;
constexpr int AltoDeBarraDeHerramientas = 69;
constexpr int AnchoDeNavegacion = 120;
constexpr int AltoDeTrabajo = AltoDeVentana - AltoDeBarraDeHerramientas; // 500
constexpr int AnchoDeTrabajo = AnchoDeVentana - AnchoDeNavegacion;       // 670
constexpr int AltoDeLeyenda = 27;

const QString Turnos = QStringLiteral("Turnos");
const QString Pacientes = QStringLiteral("Pacientes");
const QString Caja = QStringLiteral("Caja");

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
}

void TFormaPrincipal::crearBarraDeNavegacion()
{
    mxOutlookBar1 = new TBarraDeNavegacion(this);
    mxOutlookBar1->setObjectName(QStringLiteral("mxOutlookBar1"));
    mxOutlookBar1->setGeometry(0, AltoDeBarraDeHerramientas, AnchoDeNavegacion, AltoDeTrabajo);

    Header1 = mxOutlookBar1->AgregarCabecera(QStringLiteral("Header1"), Turnos);
    Header2 = mxOutlookBar1->AgregarCabecera(QStringLiteral("Header2"), Pacientes);
    Header3 = mxOutlookBar1->AgregarCabecera(QStringLiteral("Header3"), Caja);
    auto boton = [this](QPushButton* cabecera, const QString& nombre, const QString& titulo,
                        const QString& icono, void (TFormaPrincipal::*alPulsar)()) {
        QToolButton* b =
            mxOutlookBar1->AgregarBoton(cabecera, nombre, titulo, Iconos::DelTema(icono));
        connect(b, &QToolButton::clicked, this, alPulsar);
        return b;
    };
    using F = TFormaPrincipal;
    Button1 = boton(Header1, QStringLiteral("Button1"), Turnos, QStringLiteral("x-office-calendar"),
                    &F::Button1Click);
    Button2 = boton(Header2, QStringLiteral("Button2"), QStringLiteral("Datos"),
                    QStringLiteral("x-office-address-book"), &F::Button2Click);
    Button3 = boton(Header2, QStringLiteral("Button3"), QStringLiteral("Historia"),
                    QStringLiteral("x-office-document"), &F::Button3Click);
    Button4 = boton(Header3, QStringLiteral("Button4"), QStringLiteral("Movimientos"),
                    QStringLiteral("accessories-calculator"), &F::Button4Click);
    Button5 = boton(Header3, QStringLiteral("Button5"), QStringLiteral("Cierre"),
                    QStringLiteral("changes-prevent"), &F::Button5Click);

    // Opening a header by a click changes no view; only the toolbar commands
    // and the caption-bar rule of the data module follow it.
    connect(mxOutlookBar1, &TBarraDeNavegacion::CabeceraAbierta, this,
            [this](const QString& cabecera) {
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
        l->setAutoFillBackground(true);
        QPalette colores = l->palette();
        colores.setColor(QPalette::Window, QColor(128, 128, 128));
        colores.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(colores);
        return l;
    };
    Titulo = leyenda(QStringLiteral("Titulo"), 0);
    SeleccionActiva = leyenda(QStringLiteral("SeleccionActiva"), AltoDeLeyenda);

    // The screens of patients, cash and directories come with their own parts
    // of the program; until then their panels are empty.
    pDatosPacientes = crearPanel(QStringLiteral("pDatosPacientes"));
    pHistoriaPacientes = crearPanel(QStringLiteral("pHistoriaPacientes"));
    pOdontogramaPacientes = crearPanel(QStringLiteral("pOdontogramaPacientes"));
    pOdontogramaPacientes->setFrameStyle(QFrame::Box | QFrame::Plain);
    pImagenesPacientes = crearPanel(QStringLiteral("pImagenesPacientes"));
    pCtaCtePacientes =
        crearPanel(QStringLiteral("pCtaCtePacientes"), QStringLiteral("CtaCtePacientes"));
    pMovimientosCaja = crearPanel(QStringLiteral("pMovimientosCaja"));
    pDatosLaboratorios = crearPanel(QStringLiteral("pDatosLaboratorios"));
    pPedidosLaboratorios =
        crearPanel(QStringLiteral("pPedidosLaboratorios"), QStringLiteral("PedidosLaboratorios"));
    pCtaCteLaboratorios =
        crearPanel(QStringLiteral("pCtaCteLaboratorios"), QStringLiteral("CtaCteLaboratorios"));
    pDatosObrasSociales = crearPanel(QStringLiteral("pDatosObrasSociales"));
    pLiquidacionesObrasSociales = crearPanel(QStringLiteral("pLiquidacionesObrasSociales"),
                                             QStringLiteral("LiquidacionesObrasSociales"));
    pCtaCteObrasSociales =
        crearPanel(QStringLiteral("pCtaCteObrasSociales"), QStringLiteral("CtaCteObrasSociales"));
    pDatosProveedores = crearPanel(QStringLiteral("pDatosProveedores"));
    pCtaCteProveedores =
        crearPanel(QStringLiteral("pCtaCteProveedores"), QStringLiteral("CtaCteProveedores"));
    pDatosTarjetas = crearPanel(QStringLiteral("pDatosTarjetas"));
    pLiquidacionesTarjetas = crearPanel(QStringLiteral("pLiquidacionesTarjetas"),
                                        QStringLiteral("LiquidacionesTarjetas"));
    pCtaCteTarjetas =
        crearPanel(QStringLiteral("pCtaCteTarjetas"), QStringLiteral("CtaCteTarjetas"));
}

QFrame* TFormaPrincipal::crearPanel(const QString& nombre, const QString& leyenda)
{
    auto* panel = new QFrame(AreaDeTrabajo);
    panel->setObjectName(nombre);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    if (!leyenda.isEmpty()) {
        auto* l = new QLabel(leyenda, panel);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(0, 0, 680, 446);
    }
    panel->hide();
    return panel;
}

void TFormaPrincipal::Enlazar(TModulo& modulo, TCargarTurno& cargarTurno, TAboutBox& aboutBox)
{
    modulo_ = &modulo;
    aboutBox_ = &aboutBox;
    pTurnos = new TPanelTurnos(modulo, cargarTurno, modulo.CarpetaDelPrograma(), AreaDeTrabajo);
    pTurnos->setObjectName(QStringLiteral("pTurnos"));
    pTurnos->hide();
    // The day book's date and the current patient both speak through the caption bar.
    connect(pTurnos, &TPanelTurnos::SeleccionActivaCambiada, SeleccionActiva, &QLabel::setText);
    connect(&modulo, &TModulo::SeleccionActivaCambiada, SeleccionActiva, &QLabel::setText);
    modulo.EstablecerCabeceraActiva(CabeceraActiva());
}

void TFormaPrincipal::EnlazarReportes(TReporteTurnos& reporteTurnos)
{
    reporteTurnos_ = &reporteTurnos;
}

void TFormaPrincipal::EnlazarSeteos(TSeteos& seteos, TCopiarSistema& copiarSistema)
{
    seteos_ = &seteos;
    copiarSistema_ = &copiarSistema;
}

QString TFormaPrincipal::CabeceraActiva() const
{
    return mxOutlookBar1->TituloAbierto();
}

QList<QWidget*> TFormaPrincipal::PanelesDeTrabajo() const
{
    QList<QWidget*> paneles;
    if (pTurnos) paneles << pTurnos;
    paneles << pDatosPacientes << pHistoriaPacientes << pOdontogramaPacientes << pImagenesPacientes
            << pCtaCtePacientes << pMovimientosCaja << pDatosLaboratorios << pPedidosLaboratorios
            << pCtaCteLaboratorios << pDatosObrasSociales << pLiquidacionesObrasSociales
            << pCtaCteObrasSociales << pDatosProveedores << pCtaCteProveedores << pDatosTarjetas
            << pLiquidacionesTarjetas << pCtaCteTarjetas;
    return paneles;
}

void TFormaPrincipal::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    if (QScreen* pantalla = screen()) {
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    FormShow();
}

void TFormaPrincipal::FormShow()
{
    if (!modulo_) return;
    CarpetaDelSistema = modulo_->CarpetaDelPrograma();
    // A program folder that cannot take the media folders is reported, and
    // the day book still opens: only the images screen needs them.
    for (const QString& media : {QStringLiteral("Imagenes"), QStringLiteral("Videos")})
        if (!QDir().mkpath(CarpetaDelSistema + media))
            TOperador::Actual().Error(
                QStringLiteral("No se puede crear la carpeta %1%2").arg(CarpetaDelSistema, media));

    TTabla* profesional = modulo_->tProfesional;
    const QString nombre = profesional->Activo() && !profesional->Vacio()
                               ? profesional->Campo(Campos::Profesional::Profesional).ComoTexto()
                               : QString();
    setWindowTitle(QStringLiteral("Consultorio Odontológico ") + nombre);

    abrirCabecera(Header1);
    Button1Click();
    pTurnos->MostrarHoy();
    pTurnos->ResaltarNuevos->setChecked(TConfiguracion(CarpetaDelSistema).PacientesNuevos());
    // The document kinds of the patient card, the patient search and the
    // directory pages are prepared here too once their screens exist.
}

void TFormaPrincipal::abrirCabecera(QPushButton* cabecera)
{
    mxOutlookBar1->Abrir(cabecera);
    if (modulo_) modulo_->EstablecerCabeceraActiva(CabeceraActiva());
}

void TFormaPrincipal::CambiarCabecera()
{
    Outlook1TabChange(CabeceraActiva());
}

void TFormaPrincipal::Outlook1TabChange(const QString& cabecera)
{
    SeleccionActiva->setText(u' ' + cabecera);
    const QString abierta = CabeceraActiva();
    if (abierta == Turnos) {
        Outlook1ItemClick(Turnos);
        if (pTurnos) {
            SeleccionActiva->setText(pTurnos->TextoDeSeleccion());
            pTurnos->ArmarTurnosDelDia();
        }
    } else if (abierta == Pacientes) {
        Outlook1ItemClick(QStringLiteral("Datos"));
        if (modulo_ && modulo_->tPacientes->Activo())
            SeleccionActiva->setText(
                u' ' + modulo_->tPacientes->Campo(Campos::Pacientes::Paciente).ComoTexto());
        // The patient card opens on its first page once it exists.
    } else if (abierta == Caja) {
        Outlook1ItemClick(QStringLiteral("Movimientos"));
        if (!modulo_) return;
        TTabla* cierres = modulo_->tCierreDeCaja;
        QString ultimo = QStringLiteral("No existen registros");
        if (cierres->Activo() && !cierres->Vacio()) {
            cierres->Ultimo();
            ultimo =
                Formatos::TextoDeFecha(cierres->Campo(Campos::CierresDeCaja::Fecha).ComoFecha());
        }
        SeleccionActiva->setText(QStringLiteral(" Fecha del último cierre: ") + ultimo);
        TTabla* caja = modulo_->tCaja;
        if (caja->Activo() && !caja->Vacio()) caja->Ultimo();
    }
}

void TFormaPrincipal::Outlook1ItemClick(const QString& boton)
{
    for (QWidget* panel : PanelesDeTrabajo())
        panel->hide();
    const QString cabecera = CabeceraActiva();
    Titulo->setText(cabecera == Turnos ? u' ' + boton
                                       : u' ' + cabecera + QStringLiteral(" - ") + boton);

    if (boton == Turnos) {
        if (pTurnos) UbicarPanel(pTurnos);
        VistaActiva = 1;
        if (pTurnos) pTurnos->ArmarTurnosDelDia();
    } else if (boton == QLatin1String("Datos")) {
        VistaActiva = 1;
        UbicarPanel(pDatosPacientes);
    } else if (boton == QLatin1String("Historia")) {
        VistaActiva = 2;
        UbicarPanel(pHistoriaPacientes);
    } else if (boton == QLatin1String("Movimientos")) {
        VistaActiva = 1;
        UbicarPanel(pMovimientosCaja);
    } else if (boton == QLatin1String("Cierre")) {
        VistaActiva = 2;
        UbicarPanel(pMovimientosCaja);
        MostrarCierreDeCaja();
    }
}

void TFormaPrincipal::UbicarPanel(QWidget* panel)
{
    // A panel is 10 pixels wider than the work area; its right edge is cut off.
    panel->setGeometry(0, 2 * AltoDeLeyenda, 680, 446);
    panel->show();
}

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

void TFormaPrincipal::Button3Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Historia"));
}

void TFormaPrincipal::Button4Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Movimientos"));
}

void TFormaPrincipal::Button5Click()
{
    CambiarCabecera();
    Outlook1ItemClick(QStringLiteral("Cierre"));
}

void TFormaPrincipal::sbAgregarClick()
{
    despachar(Comando::Agregar);
}
void TFormaPrincipal::sbModificarClick()
{
    despachar(Comando::Modificar);
}
void TFormaPrincipal::sbEliminarClick()
{
    despachar(Comando::Eliminar);
}
void TFormaPrincipal::sbImprimirClick()
{
    despachar(Comando::Imprimir);
}

void TFormaPrincipal::despachar(Comando comando)
{
    using Rama = void (TFormaPrincipal::*)();
    struct Ramas
    {
        Rama turnos, datosDePaciente, historia, caja;
    };
    // One row per command: what it does under "Turnos", under "Pacientes" in
    // its first and second view, and under "Caja" (either view).
    using F = TFormaPrincipal;
    static constexpr Ramas tabla[] = {
        {&F::AgregarTurno, &F::AgregarPaciente, &F::AgregarHistoria, &F::AgregarMovimientoDeCaja},
        {&F::ModificarTurno, &F::ModificarPaciente, &F::ModificarHistoria,
         &F::ModificarMovimientoDeCaja},
        {&F::AnularTurno, &F::EliminarPaciente, &F::EliminarHistoria, &F::EliminarMovimientoDeCaja},
        {&F::ImprimirTurnos, nullptr, nullptr, &F::ImprimirCaja},
    };
    const Ramas& fila = tabla[int(comando)];
    const QString cabecera = CabeceraActiva();
    Rama elegida = nullptr;
    if (cabecera == Turnos)
        elegida = fila.turnos;
    else if (cabecera == Pacientes)
        elegida = VistaActiva == 1   ? fila.datosDePaciente
                  : VistaActiva == 2 ? fila.historia
                                     : nullptr;
    else if (cabecera == Caja)
        elegida = fila.caja;
    if (elegida) (this->*elegida)();
}

void TFormaPrincipal::rama(const char* nombre)
{
    emit RamaEjecutada(QString::fromLatin1(nombre));
}

void TFormaPrincipal::AgregarTurno()
{
    rama(__func__);
    if (pTurnos) pTurnos->Agregar();
}

void TFormaPrincipal::ModificarTurno()
{
    rama(__func__);
    if (pTurnos) pTurnos->Modificar();
}

void TFormaPrincipal::AnularTurno()
{
    rama(__func__);
    if (pTurnos) pTurnos->Eliminar();
}

void TFormaPrincipal::ImprimirTurnos()
{
    rama(__func__);
    if (pTurnos && reporteTurnos_) reporteTurnos_->Previsualizar(*pTurnos);
}
// The patient record screen comes with the patients subsystem.
void TFormaPrincipal::AgregarPaciente()
{
    rama(__func__);
}
// The patient record screen comes with the patients subsystem.
void TFormaPrincipal::ModificarPaciente()
{
    rama(__func__);
}
// The patient deletion dialog comes with the patients subsystem.
void TFormaPrincipal::EliminarPaciente()
{
    rama(__func__);
}
// The clinical history screen comes with the patients subsystem.
void TFormaPrincipal::AgregarHistoria()
{
    rama(__func__);
}
// The clinical history screen comes with the patients subsystem.
void TFormaPrincipal::ModificarHistoria()
{
    rama(__func__);
}
// The clinical history screen comes with the patients subsystem.
void TFormaPrincipal::EliminarHistoria()
{
    rama(__func__);
}
// The cash movement editor comes with the cash subsystem.
void TFormaPrincipal::AgregarMovimientoDeCaja()
{
    rama(__func__);
}
// The cash movement editor comes with the cash subsystem.
void TFormaPrincipal::ModificarMovimientoDeCaja()
{
    rama(__func__);
}
// The cash movement screen comes with the cash subsystem.
void TFormaPrincipal::EliminarMovimientoDeCaja()
{
    rama(__func__);
}
// The cash report dialog comes with the cash subsystem.
void TFormaPrincipal::ImprimirCaja()
{
    rama(__func__);
}
// The daily closing comes with the cash subsystem.
void TFormaPrincipal::MostrarCierreDeCaja()
{
    rama(__func__);
}
void TFormaPrincipal::MostrarSeteos()
{
    rama(__func__);
    if (seteos_) seteos_->exec();
}

bool TFormaPrincipal::ProponerCopiaDeSeguridad()
{
    rama(__func__);
    return !copiarSistema_ || copiarSistema_->ProponerCopiaDeSeguridad();
}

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
    if (aboutBox_) aboutBox_->exec();
}

void TFormaPrincipal::closeEvent(QCloseEvent* evento)
{
    if (!TOperador::Actual().Pregunta(
            QStringLiteral("¿Esta seguro que desea cerrar el sistema?"))) {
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

/*
 * Shows an owner's addresses above its communications and runs the add, change, delete and
 * make-default operations on both. The two lists share one set of private methods; the menu
 * handlers only pick the TDetalles, the texts and the dialog. An operation first runs preparar,
 * then checks that the rows it needs exist, then asks or shows the dialog where it has one, and
 * does its writing inside protegido, which handles failures. Two constructors lead to one: the
 * short one fills TDetallesDePagina with a patient's tables and names, and the long one builds the
 * widgets, menus and connections from it.
 */
#include "PaginaDomicilios.h"

#include "CargarComunicacion.h"
#include "CargarDireccion.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeBaseDeDatos.h"
#include "ModeloDeDataSet.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Told in two cases: after an address is added and AgregarDetalle returns true, and after the user
// makes an address the default from the menu. The communication text below is used the same way.
const QString MensajeDomicilioPredeterminado =
    QStringLiteral("El domicilio ha sido incorporado como predeterminado");
const QString MensajeComunicacionPredeterminada =
    QStringLiteral("La comunicación ha sido incorporada como predeterminada");
const QString PreguntaDomicilio =
    QStringLiteral("¿Esta seguro que desea eliminar el registro de domicilio del paciente?");
const QString PreguntaComunicacion =
    QStringLiteral("¿Esta seguro que desea eliminar el registro de comunicación del paciente?");

constexpr int AltoMinimo = 100;
constexpr int AltoMaximo = 280;

// A sunken panel with its caption bar over a borderless list without titles.
QFrame* panelConLista(const QString& titulo, QTableView* grilla, QWidget* padre)
{
    auto* panel = new QFrame(padre);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* barra = new QLabel(titulo, panel);
    barra->setFixedHeight(20);
    barra->setAutoFillBackground(true);
    QPalette menu = barra->palette();
    menu.setColor(QPalette::Window, menu.color(QPalette::Button));
    barra->setPalette(menu);
    barra->setBuddy(grilla);
    grilla->setParent(panel);
    grilla->setFrameShape(QFrame::NoFrame);
    grilla->horizontalHeader()->hide();
    grilla->setAccessibleName(titulo);
    grilla->setToolTip(QStringLiteral("Cliquee con el boton derecho para \n"
                                      "desplegar el menu de opciones de la lista"));
    // With this policy a right click only emits customContextMenuRequested; the page's constructor
    // connects that to the popup of the matching menu.
    grilla->setContextMenuPolicy(Qt::CustomContextMenu);
    // A row at least, whatever its scroll bars would ask: on the patient
    // card, under two rows of tabs, the addresses may still take 280 pixels.
    grilla->setMinimumHeight(grilla->verticalHeader()->defaultSectionSize());
    auto* columna = new QVBoxLayout(panel);
    columna->setContentsMargins(1, 1, 1, 1);
    columna->setSpacing(0);
    columna->addWidget(barra);
    columna->addWidget(grilla, 1);
    return panel;
}

// Builds the four-item menu of one list and hands the actions back through the pointers. Object
// names join prefix and suffix, so pmd and Agregar give pmdAgregar. Agregar has to stay the first
// action, because popup leaves the first one enabled and switches the others.
QMenu* menuDeLista(QWidget* padre, const QString& nombre, const QString& prefijo, QAction** agregar,
                   QAction** modificar, QAction** eliminar, QAction** predeterminado)
{
    auto* m = new QMenu(padre);
    m->setObjectName(nombre);
    auto accion = [&](const char* sufijo, const QString& titulo, const QString& icono) {
        QAction* a = m->addAction(titulo);
        a->setObjectName(prefijo + QLatin1String(sufijo));
        if (!icono.isEmpty()) a->setIcon(QIcon::fromTheme(icono));
        return a;
    };
    *agregar = accion("Agregar", QStringLiteral("Agregar"), QStringLiteral("list-add"));
    *modificar =
        accion("Modificar", QStringLiteral("Modificar"), QStringLiteral("accessories-text-editor"));
    *eliminar = accion("Eliminar", QStringLiteral("Eliminar"), QStringLiteral("list-remove"));
    m->addSeparator();
    *predeterminado = accion("Predeterminado", QStringLiteral("Predeterminado"), QString());
    return m;
}

} // namespace

bool spPacientesCanResize(int nuevoAlto)
{
    // Both ends count: 100 and 280 are taken, 99 and 281 are not.
    return nuevoAlto >= AltoMinimo && nuevoAlto <= AltoMaximo;
}

TDetallesDePagina TDetallesDePagina::DePaciente(TModulo& modulo)
{
    // The values are matched to the struct's fields by position. The last nine are all texts, so
    // swapping two would still compile and put a name or a question in the wrong place.
    return {DireccionesDe(modulo),
            ComunicacionesDe(modulo),
            PreguntaDomicilio,
            PreguntaComunicacion,
            QStringLiteral("GrillaDirecciones"),
            QStringLiteral("GrillaComunicaciones"),
            QStringLiteral("spPacientes"),
            QStringLiteral("pmDirecciones"),
            QStringLiteral("pmd"),
            QStringLiteral("pmComunicar"),
            QStringLiteral("pmc")};
}

TPaginaDomicilios::TPaginaDomicilios(TModulo& modulo, TDataSet& propietario,
                                     TCargarDireccion& direccion, TCargarComunicacion& comunicacion,
                                     QWidget* padre)
    : TPaginaDomicilios(modulo, propietario, TDetallesDePagina::DePaciente(modulo), direccion,
                        comunicacion, padre)
{
}

// The operations work on direcciones_ and comunicaciones_, while detalles_ serves for the names
// and the questions. The module, the owner's dataset and both dialogs are held by reference and
// not owned, so they must outlive the page.
TPaginaDomicilios::TPaginaDomicilios(TModulo& modulo, TDataSet& propietario,
                                     const TDetallesDePagina& detalles, TCargarDireccion& direccion,
                                     TCargarComunicacion& comunicacion, QWidget* padre)
    : QWidget(padre), modulo_(modulo), propietario_(propietario), direccion_(direccion),
      comunicacion_(comunicacion), detalles_(detalles), direcciones_(detalles.direcciones),
      comunicaciones_(detalles.comunicaciones)
{
    GrillaDirecciones = new QTableView;
    GrillaDirecciones->setObjectName(detalles_.grillaDirecciones);
    auto* modeloDirecciones = new TModeloDeDataSet(
        direcciones_.tabla,
        {QString(Campos::Direcciones::Tipo), QString(Campos::Direcciones::Direccion)}, this);
    modeloDirecciones->EstablecerAlineaciones({Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter});
    EnlazarGrilla(GrillaDirecciones, modeloDirecciones);
    GrillaDirecciones->setColumnWidth(0, 70);
    GrillaDirecciones->setColumnWidth(1, 243);

    GrillaComunicaciones = new QTableView;
    GrillaComunicaciones->setObjectName(detalles_.grillaComunicaciones);
    auto* modeloComunicaciones =
        new TModeloDeDataSet(comunicaciones_.tabla,
                             {QString(Campos::Comunicar::Tipo), QString(Campos::Comunicar::Detalle),
                              QString(Campos::Comunicar::Otros)},
                             this);
    modeloComunicaciones->EstablecerAlineaciones(
        {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter});
    EnlazarGrilla(GrillaComunicaciones, modeloComunicaciones);
    GrillaComunicaciones->setColumnWidth(0, 70);
    GrillaComunicaciones->setColumnWidth(1, 172);
    GrillaComunicaciones->setColumnWidth(2, 70);

    spPacientes = new QSplitter(Qt::Vertical, this);
    spPacientes->setObjectName(detalles_.separador);
    spPacientes->setHandleWidth(3);
    spPacientes->setChildrenCollapsible(false);
    PanelDirecciones = panelConLista(QStringLiteral("Domicilios"), GrillaDirecciones, spPacientes);
    // The splitter's check, as heights the splitter itself keeps to.
    PanelDirecciones->setMinimumHeight(AltoMinimo);
    PanelDirecciones->setMaximumHeight(AltoMaximo);
    auto* panelComunicaciones =
        panelConLista(QStringLiteral("Comunicaciones"), GrillaComunicaciones, spPacientes);
    // The order fixes the indexes used below: addresses are 0 and communications 1, so the stretch
    // factor gives extra height to the communications, and handle(1) is the bar between the two.
    spPacientes->addWidget(PanelDirecciones);
    spPacientes->addWidget(panelComunicaciones);
    spPacientes->setStretchFactor(1, 1);
    spPacientes->setSizes({AltoMinimo, 300});
    QPalette resalte = spPacientes->palette();
    resalte.setColor(QPalette::Window, resalte.color(QPalette::Highlight));
    spPacientes->handle(1)->setPalette(resalte);
    spPacientes->handle(1)->setAutoFillBackground(true);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(2, 2, 2, 2);
    columna->addWidget(spPacientes);

    pmDirecciones = menuDeLista(this, detalles_.menuDirecciones, detalles_.prefijoDirecciones,
                                &pmdAgregar, &pmdModificar, &pmdEliminar, &pmdPredeterminado);
    pmComunicar = menuDeLista(this, detalles_.menuComunicar, detalles_.prefijoComunicar,
                              &pmcAgregar, &pmcModificar, &pmcEliminar, &pmcPredeterminado);
    // aboutToShow comes before the menu is drawn, so the items are enabled or disabled for the
    // current row by the time they are seen.
    connect(pmDirecciones, &QMenu::aboutToShow, this, &TPaginaDomicilios::pmDireccionesPopup);
    connect(pmComunicar, &QMenu::aboutToShow, this, &TPaginaDomicilios::pmComunicarPopup);
    connect(pmdAgregar, &QAction::triggered, this, &TPaginaDomicilios::pmdAgregarClick);
    connect(pmdModificar, &QAction::triggered, this, &TPaginaDomicilios::pmdModificarClick);
    connect(pmdEliminar, &QAction::triggered, this, &TPaginaDomicilios::pmdEliminarClick);
    connect(pmdPredeterminado, &QAction::triggered, this,
            &TPaginaDomicilios::pmdPredeterminadoClick);
    connect(pmcAgregar, &QAction::triggered, this, &TPaginaDomicilios::pmcAgregarClick);
    connect(pmcModificar, &QAction::triggered, this, &TPaginaDomicilios::pmcModificarClick);
    connect(pmcEliminar, &QAction::triggered, this, &TPaginaDomicilios::pmcEliminarClick);
    connect(pmcPredeterminado, &QAction::triggered, this,
            &TPaginaDomicilios::pmcPredeterminadoClick);
    // For a scroll area the point comes in the viewport's coordinates, hence the mapping through
    // the viewport and not the view.
    connect(GrillaDirecciones, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmDirecciones->popup(GrillaDirecciones->viewport()->mapToGlobal(p));
    });
    connect(GrillaComunicaciones, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) {
                pmComunicar->popup(GrillaComunicaciones->viewport()->mapToGlobal(p));
            });
}

bool TPaginaDomicilios::protegido(const std::function<void()>& accion, bool* reintentable)
{
    // The tables stay as they were; an owner another copy removed leaves the
    // list it was shown in.
    return Protegido(accion, [this, reintentable](const ErrorDePrelvo& e) {
        // An error that is not from the database is not worth a retry here: reintentable becomes
        // false. It is written only on failure, so callers set its first value.
        const auto* deLaBase = dynamic_cast<const ErrorDeBaseDeDatos*>(&e);
        if (reintentable) *reintentable = deLaBase && GrabacionReintentable(*deLaBase);
        // The owner's list is read again in one case: a database error saying the record does not
        // exist, while the owner is not being edited. Other failures leave the list as it is.
        if (!deLaBase || deLaBase->tipo() != ErrorDeBaseDeDatos::Tipo::RegistroInexistente ||
            propietario_.EnEdicion())
            return;
        try {
            propietario_.Refrescar();
        } catch (const ErrorDeBaseDeDatos&) {
        }
    });
}

void TPaginaDomicilios::preparar()
{
    // With no preparation set this does nothing. The result is ignored, so the callers go on after
    // a failed preparation and rely on their own row checks.
    if (preparar_) protegido(preparar_);
}

void TPaginaDomicilios::popup(QMenu* menu, const TDetalles& d)
{
    // preparar may change which rows the list holds, so hay is worked out after it. Adding needs
    // no detail row and its item stays enabled; the rest need an owner row, an open detail table
    // and a current row in it.
    preparar();
    const bool hay = propietario_.TieneFila() && d.tabla->Activo() && d.tabla->TieneFila();
    const QList<QAction*> acciones = menu->actions();
    for (QAction* a : acciones)
        if (a != acciones.first()) a->setEnabled(hay);
}

void TPaginaDomicilios::pmDireccionesPopup()
{
    popup(pmDirecciones, direcciones_);
}

void TPaginaDomicilios::pmComunicarPopup()
{
    popup(pmComunicar, comunicaciones_);
}

TValoresDeDetalle TPaginaDomicilios::valoresDeLaFila(const TDetalles& d,
                                                     const TValoresDeDetalle& campos) const
{
    // Only the names in campos are used; their values are ignored. If campos holds Tipo with an
    // old text, the result holds Tipo with the text of the current row.
    TValoresDeDetalle v;
    for (const auto& c : campos)
        v.append({c.first, d.tabla->Campo(c.first).ComoTexto()});
    return v;
}

void TPaginaDomicilios::agregar(const TDetalles& d, const QString& mensaje,
                                const TValoresDeDetalle& propuestos, bool esDireccion)
{
    preparar();
    if (!propietario_.TieneFila()) return;
    TCargarDetalle& dialogo = esDireccion ? static_cast<TCargarDetalle&>(direccion_)
                                          : static_cast<TCargarDetalle&>(comunicacion_);
    dialogo.PonerValores(propuestos);
    // The lambda asks the dialog for its values at each try, so a second showing stores what was
    // corrected. The notice comes only if AgregarDetalle returns true and has not thrown.
    grabarDelDialogo(dialogo, [&] {
        if (AgregarDetalle(d, propietario_, dialogo.Valores())) TOperador::Actual().Aviso(mensaje);
    });
}

void TPaginaDomicilios::grabarDelDialogo(TCargarDetalle& dialogo,
                                         const std::function<void()>& grabar)
{
    // The boxes keep what was typed from one showing to the next.
    while (dialogo.exec() == QDialog::Accepted) {
        // Starts false on every pass and turns true only through protegido. The loop ends on
        // success, on a failure that no retry can cure, or when the dialog is cancelled; otherwise
        // the dialog opens again.
        bool reintentable = false;
        if (protegido(grabar, &reintentable) || !reintentable) return;
    }
}

void TPaginaDomicilios::pmdAgregarClick()
{
    // A new address proposes the practice's own town.
    TValoresDeDetalle propuestos;
    // With the practice's table closed or without a row, propuestos stays empty and the dialog
    // gets no proposed values.
    const TTabla* p = modulo_.tProfesional;
    if (p->Activo() && p->TieneFila()) {
        using namespace Campos::Profesional;
        for (QLatin1StringView campo : {CP, Localidad, Provincia, Pais})
            propuestos.append({campo, p->Campo(campo).ComoTexto()});
    }
    agregar(direcciones_, MensajeDomicilioPredeterminado, propuestos, true);
}

void TPaginaDomicilios::pmcAgregarClick()
{
    agregar(comunicaciones_, MensajeComunicacionPredeterminada, {}, false);
}

void TPaginaDomicilios::modificar(const TDetalles& d, bool esDireccion)
{
    preparar();
    if (!propietario_.TieneFila() || !d.tabla->TieneFila()) return;
    TCargarDetalle& dialogo = esDireccion ? static_cast<TCargarDetalle&>(direccion_)
                                          : static_cast<TCargarDetalle&>(comunicacion_);
    // The dialog's own values serve as the list of fields to read from the row, so modificar needs
    // no field names for either kind of detail.
    dialogo.PonerValores(valoresDeLaFila(d, dialogo.Valores()));
    grabarDelDialogo(dialogo, [&] { ModificarDetalle(d, dialogo.Valores()); });
}

void TPaginaDomicilios::pmdModificarClick()
{
    modificar(direcciones_, true);
}

void TPaginaDomicilios::pmcModificarClick()
{
    modificar(comunicaciones_, false);
}

void TPaginaDomicilios::eliminar(const TDetalles& d, const QString& pregunta)
{
    preparar();
    if (!propietario_.TieneFila() || !d.tabla->TieneFila()) return;
    // Asked outside protegido and before any write: a No leaves the row alone.
    if (!TOperador::Actual().Pregunta(pregunta)) return;
    protegido([&] { EliminarDetalle(d); });
}

void TPaginaDomicilios::pmdEliminarClick()
{
    eliminar(direcciones_, detalles_.preguntaDomicilio);
}

void TPaginaDomicilios::pmcEliminarClick()
{
    eliminar(comunicaciones_, detalles_.preguntaComunicacion);
}

void TPaginaDomicilios::predeterminado(const TDetalles& d, const QString& mensaje)
{
    preparar();
    if (!propietario_.TieneFila() || !d.tabla->TieneFila()) return;
    protegido([&] {
        HacerPredeterminado(d, propietario_);
        // Inside the protected action, so the notice is skipped when HacerPredeterminado throws.
        TOperador::Actual().Aviso(mensaje);
    });
}

void TPaginaDomicilios::pmdPredeterminadoClick()
{
    predeterminado(direcciones_, MensajeDomicilioPredeterminado);
}

void TPaginaDomicilios::pmcPredeterminadoClick()
{
    predeterminado(comunicaciones_, MensajeComunicacionPredeterminada);
}

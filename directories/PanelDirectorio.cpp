/*
 * Builds and runs the work panel that the directories share, with what differs between them read
 * from its copy of the TDirectorio. The list, the search box and the data boxes act on one table
 * of the module, and typed changes are stored by grabarEntrada when a box is left, before a search
 * and when the panel is hidden. The address and communication queries belong to the module and
 * follow one directory at a time, so ligarConsultas points them at this one when their page comes
 * into view. Agregar remembers the number of the blank entry it stored, so a second call returns
 * to it.
 */
#include "PanelDirectorio.h"

#include "Campos.h"
#include "DetallesDePropietario.h"
#include "Directorios.h"
#include "EnlaceDeCampo.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeBaseDeDatos.h"
#include "ModeloDeDataSet.h"
#include "Modulo.h"
#include "Operador.h"
#include "PaginaDomicilios.h"
#include "Protegido.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

TDetallesDePagina detallesDe(TModulo& modulo, const TDirectorio& d)
{
    // These values are positional: the two kinds of detail, their delete questions, then the
    // control names, so their order must match the members of TDetallesDePagina.
    return {DireccionesDeConsulta(modulo),
            ComunicacionesDeConsulta(modulo),
            QStringLiteral("¿Esta seguro que desea eliminar el registro de domicilio?"),
            QStringLiteral("¿Esta seguro que desea eliminar el registro de comunicación?"),
            d.grillaDirecciones,
            d.grillaComunicar,
            d.separador,
            QStringLiteral("pmgDirecciones"),
            QStringLiteral("pmdg"),
            QStringLiteral("pmgComunicar"),
            QStringLiteral("pmcg")};
}

} // namespace

TPanelDirectorio::TPanelDirectorio(TModulo& modulo, const TDirectorio& directorio,
                                   TCargarDireccion& direccion, TCargarComunicacion& comunicacion,
                                   QWidget* padre)
    : TPanelDeTrabajo(directorio.ramas, padre), modulo_(modulo), directorio_(directorio)
{
    setObjectName(directorio_.panel);

    // Left: the list and the search.
    Grilla = new QTableView(this);
    Grilla->setObjectName(directorio_.grilla);
    Grilla->setAccessibleName(directorio_.tituloDeColumna);
    Grilla->setFixedWidth(324);
    auto* modelo =
        new TModeloDeDataSet(directorio_.tabla, {QString(directorio_.campoNombre)}, this);
    modelo->EstablecerTitulos({directorio_.tituloDeColumna});
    modelo->EstablecerAlineaciones({Qt::AlignCenter});
    modelo->EstablecerMensajeDeEliminada(
        QStringLiteral("El registro %1 ha sido eliminado por otro usuario")
            .arg(directorio_.delRegistro));
    EnlazarGrilla(Grilla, modelo);
    Grilla->setColumnWidth(0, 300);
    auto* etiquetaBuscar = new QLabel(QStringLiteral("Buscar:"), this);
    Buscar = new QLineEdit(this);
    Buscar->setObjectName(directorio_.buscar);
    Buscar->setMaxLength(50);
    Buscar->setFixedWidth(324);
    etiquetaBuscar->setBuddy(Buscar);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Grilla, 1);
    izquierda->addWidget(etiquetaBuscar);
    izquierda->addWidget(Buscar);

    // Right: the entry's general data and its addresses and communications.
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(directorio_.paginas);
    Paginas->setFixedSize(340, 435);
    auto* generales = new QWidget;
    generales->setObjectName(QStringLiteral("tsDatosGenerales"));
    auto* forma = new QFormLayout(generales);
    forma->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (const TDirectorio::TCaja& c : std::as_const(directorio_.cajas)) {
        auto* caja = new QLineEdit(generales);
        caja->setObjectName(c.nombre);
        forma->addRow(c.etiqueta, caja);
        // The box is bound to the data source, not to the table, so it shows whichever entry is
        // current. The two messages are for an entry in use by, or deleted by, another user.
        auto* enlace = new TEnlaceDeCampo(caja, directorio_.fuente, QString(c.campo), this);
        enlace->EstablecerMensajeDeBloqueo(QStringLiteral("El registro %1 esta siendo usado por "
                                                          "otro usuario")
                                               .arg(directorio_.delRegistro));
        enlace->EstablecerMensajeDeEliminado(
            QStringLiteral("El registro %1 ha sido eliminado por otro usuario")
                .arg(directorio_.delRegistro));
        connect(caja, &QLineEdit::editingFinished, this, &TPanelDirectorio::grabarEntrada);
        Cajas << caja;
    }
    Paginas->addTab(generales, QStringLiteral("Datos generales"));
    Domicilios = new TPaginaDomicilios(modulo_, *directorio_.tabla,
                                       detallesDe(modulo_, directorio_), direccion, comunicacion);
    Domicilios->setObjectName(QStringLiteral("tsDomicilios"));
    // The page runs this callback to have both queries on this directory's entry; it captures the
    // panel itself, so it must not be called after the panel is gone.
    Domicilios->EstablecerPreparacion([this] { ligarConsultas(); });
    Paginas->addTab(Domicilios, QStringLiteral("Domicilios y teléfonos"));
    // The addresses page is chosen before the signal is connected, so building the panel does not
    // run PaginasChange and opens no query.
    Paginas->setCurrentIndex(1);
    connect(Paginas, &QTabWidget::currentChanged, this, &TPanelDirectorio::PaginasChange);

    auto* fila = new QHBoxLayout(this);
    // The main window shows all but the panel's rightmost 10 pixels: the
    // list (324), the gap and the page control (340) end at 670.
    fila->setContentsMargins(4, 4, 14, 4);
    // The widths add up as 4 + 324 + 2 + 340 = 670; the right margin of 14 is the usual 4 plus the
    // 10 pixels out of view.
    fila->setSpacing(2);
    fila->addLayout(izquierda);
    fila->addWidget(Paginas, 0, Qt::AlignTop);

    connect(Buscar, &QLineEdit::textChanged, this, &TPanelDirectorio::BuscarChange);
    // The pages offer something only while there is an entry.
    connect(directorio_.tabla, &TDataSet::ConjuntoCambiado, this,
            &TPanelDirectorio::habilitarPaginas);
    // A hidden panel stays silent, so changes in its table do not replace the selection text of
    // the directory in view.
    connect(directorio_.fuente, &TDataSource::DatosCambiados, this, [this] {
        if (isVisible()) emit SeleccionActivaCambiada(SeleccionActiva());
    });
    habilitarPaginas();
}

void TPanelDirectorio::habilitarPaginas()
{
    TTabla& t = *directorio_.tabla;
    // A closed table disables the pages. With an open one, either a current row or an edit in
    // progress is enough.
    Paginas->setEnabled(t.Activo() && (t.TieneFila() || t.EnEdicion()));
}

void TPanelDirectorio::BuscarChange(const QString& texto)
{
    // The pending edit is stored first because the search moves the table to another entry.
    Protegido([&] {
        grabarEntrada();
        Directorios::BuscarEntrada(*directorio_.tabla, texto);
    });
}

void TPanelDirectorio::ligarConsultas()
{
    for (TConsulta* q : {modulo_.qDirecciones, modulo_.qComunicar}) {
        // A query already open on this source is left alone. After a change from suppliers to
        // laboratories the source differs, so each query is closed, given the new source and
        // opened again; the source is changed only while the query is closed.
        if (q->FuenteDeParametros() == directorio_.fuente && q->Activo()) continue;
        q->Cerrar();
        q->EstablecerFuenteDeParametros(directorio_.fuente);
        q->Abrir();
    }
}

void TPanelDirectorio::PaginasChange(int pagina)
{
    // Page 1 is the addresses page; page 0 shows only the entry's own fields and needs no query.
    if (pagina == 1) Protegido([this] { ligarConsultas(); });
}

void TPanelDirectorio::MostrarVista(int vista)
{
    Q_UNUSED(vista);
    // The lists on the page in view show this directory's rows at once.
    if (Paginas->currentIndex() == 1) Protegido([this] { ligarConsultas(); });
    // Each directory of the header is about its own entry.
    emit SeleccionActivaCambiada(SeleccionActiva());
}

// Does nothing unless the table is in edit, so its several callers may run it one after another.
// Database errors are reported here and not passed on; a caller that needs to know whether the
// entry was stored has to look at EnEdicion afterwards, as Agregar does.
void TPanelDirectorio::grabarEntrada()
{
    TTabla& t = *directorio_.tabla;
    if (!t.EnEdicion()) return;
    try {
        t.Grabar();
    } catch (const ErrorDeBaseDeDatos& e) {
        if (e.tipo() != ErrorDeBaseDeDatos::Tipo::RegistroInexistente) {
            TOperador::Actual().Error(
                QStringLiteral("Se ha producido un error al intentar grabar el registro %1: %2")
                    .arg(directorio_.delRegistro, e.mensaje()));
            // The table is not cancelled here, so what was typed is kept for another try.
            return;
        }
        // Removed by another copy while it was being named: nothing to keep.
        TOperador::Actual().Aviso(
            QStringLiteral("El registro %1 ha sido eliminado por otro usuario")
                .arg(directorio_.delRegistro));
        // The edit is dropped before the table is read again, since the row it belonged to no
        // longer exists.
        Protegido([&] {
            t.Cancelar();
            t.Refrescar();
        });
    }
}

void TPanelDirectorio::hideEvent(QHideEvent* evento)
{
    // What was typed is there for the other screens (the insurer of a
    // patient's card) as soon as this one is left.
    grabarEntrada();
    TPanelDeTrabajo::hideEvent(evento);
}

bool TPanelDirectorio::nuevaEnBlanco() const
{
    const TTabla& t = *directorio_.tabla;
    // The order of the tests matters: the fields are read only once the table is known to be open
    // with a row or an edit. The Control name is taken from the laboratories for whichever table
    // the panel has, so each of them needs a field so named. With agregada_ at 12, row 12 with
    // only spaces for a name counts as blank; once named "Norte" it does not.
    return agregada_ >= 0 && t.Activo() && (t.TieneFila() || t.EnEdicion()) &&
           t.Campo(Campos::Laboratorios::Control).ComoEntero() == agregada_ &&
           t.Campo(directorio_.campoNombre).ComoTexto().trimmed().isEmpty();
}

void TPanelDirectorio::Agregar()
{
    TTabla& t = *directorio_.tabla;
    // The blank entry added last and still unnamed is the one to name: a
    // second click stores no second blank entry.
    const bool enBlanco = nuevaEnBlanco();
    if (!enBlanco && t.EnEdicion()) {
        // An entry whose name cannot be stored now stays in edit, as typed.
        grabarEntrada();
        if (t.EnEdicion()) return;
    }
    try {
        if (enBlanco) {
            // The blank entry may have left edit since it was added, for instance when its empty
            // name box lost the focus, so edit is entered again only if needed.
            if (!t.EnEdicion()) t.Editar();
        } else {
            // The blank entry is stored at once, with its number, and named in place.
            t.AgregarYGrabar();
            // The number is read after the entry is stored and before it is edited; nuevaEnBlanco
            // later compares the current row with it.
            agregada_ = t.Campo(Campos::Laboratorios::Control).ComoEntero();
            t.Editar();
        }
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(
            QStringLiteral("Se ha producido un error al intentar grabar el registro %1: %2")
                .arg(directorio_.delRegistro, e.mensaje()));
        return;
    }
    // With the first entry of an empty directory the pages are still disabled, and a disabled box
    // cannot take the focus, so they are enabled and the general page is shown before the focus is
    // set.
    habilitarPaginas();
    Paginas->setCurrentIndex(0);
    Cajas.first()->setFocus();
}

void TPanelDirectorio::Eliminar()
{
    TTabla& t = *directorio_.tabla;
    if (!t.Activo() || t.Vacio()) {
        TOperador::Actual().Aviso(
            QStringLiteral("No existen registros de %1 para eliminar").arg(directorio_.plural));
        return;
    }
    const QString nombre = t.Campo(directorio_.campoNombre).ComoTexto().trimmed();
    // Both values go in with a single arg call, so a name containing "%1" is not itself filled in.
    // An entry named Norte gives: el registro del laboratorio "Norte" con sus domicilios; an
    // unnamed one reads "sin nombre".
    if (!TOperador::Actual().Pregunta(
            QStringLiteral("¿Esta seguro que desea eliminar el registro %1 %2 con sus domicilios "
                           "y comunicaciones?")
                .arg(directorio_.delRegistro,
                     nombre.isEmpty() ? QStringLiteral("sin nombre") : u'"' + nombre + u'"')))
        return;
    // No outcome returns early: after a success or any error caught here, the pages, the detail
    // lists and the selection text are brought up to date below.
    try {
        Directorios::EliminarEntrada(modulo_, t);
    } catch (const Directorios::ErrorDeDirectorio& e) {
        TOperador::Actual().Aviso(e.mensaje());
    } catch (const ErrorDeBaseDeDatos& e) {
        using T = ErrorDeBaseDeDatos::Tipo;
        if (e.tipo() == T::RegistroInexistente)
            TOperador::Actual().Aviso(
                QStringLiteral("El registro %1 ha sido eliminado por otro usuario")
                    .arg(directorio_.delRegistro));
        else if (e.tipo() == T::RegistroBloqueado)
            TOperador::Actual().Aviso(
                QStringLiteral("Se ha producido un error al intentar eliminar el registro %1: el "
                               "registro o uno de sus domicilios o comunicaciones esta siendo "
                               "usado por otro usuario. No se eliminó nada.")
                    .arg(directorio_.delRegistro));
        else
            TOperador::Actual().Error(
                QStringLiteral("Se ha producido un error al intentar eliminar el registro %1: %2")
                    .arg(directorio_.delRegistro, e.mensaje()));
    }
    habilitarPaginas();
    // The rows listed may be gone with the entry.
    if (modulo_.qDirecciones->FuenteDeParametros() == directorio_.fuente &&
        modulo_.qDirecciones->Activo() && modulo_.qComunicar->Activo())
        Protegido([this] {
            modulo_.qDirecciones->Refrescar();
            modulo_.qComunicar->Refrescar();
        });
    emit SeleccionActivaCambiada(SeleccionActiva());
}

QString TPanelDirectorio::SeleccionActiva() const
{
    const TTabla* t = directorio_.tabla;
    // A lone space stands for a closed or empty table, which keeps the field from being read
    // without a row.
    if (!t->Activo() || t->Vacio()) return QStringLiteral(" ");
    return u' ' + t->Campo(directorio_.campoNombre).ComoTexto();
}

void TPanelDirectorio::Preparar()
{
    // Clearing the box emits textChanged only if it held text. With "lab" in it the signal runs
    // BuscarChange; when it was already empty the search is called directly, so the list is
    // repositioned either way.
    const bool vacia = Buscar->text().isEmpty();
    Buscar->clear();
    if (vacia) BuscarChange(QString());
    habilitarPaginas();
}

/*
 * Lists the selected patient's dated history entries in a grid and shows the text of the current
 * one in a memo beside it. Saving hangs on the focus: entering the memo puts the row of
 * modulo_.tHC in edit through dbHCtextoEnter, and leaving it stores the row through dbHCtextoExit.
 * Agregar, once it has stored a blank entry, and Modificar both end in enfocarTexto, which brings
 * the user to that same path. rechazado_ carries a refusal from the enter handler to the exit
 * handler, and entradas_ tells enfocarTexto whether the enter handler has already run.
 */
#include "PanelHistoriaPacientes.h"

#include "EnlaceDeCampo.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeBaseDeDatos.h"
#include "FilasDelPaciente.h"
#include "ModeloDeDataSet.h"
#include "Modulo.h"
#include "NuevaHC.h"
#include "Operador.h"
#include "Teclas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString SinEntradasParaModificar =
    QStringLiteral("No existen registros de Historias Clinicas para modificar");
const QString SinEntradasParaEliminar =
    QStringLiteral("No existen registros de Historias Clinicas para eliminar");
const QString SinEntradaAlEntrar =
    QStringLiteral("No existe registro de Historia Clinica para modificar");
const QString PreguntaEliminar =
    QStringLiteral("¿Esta seguro que desea eliminar el registro de Historia Clinica?");
const QString ErrorAlEliminar =
    QStringLiteral("Se ha producido un error al intentar eliminar el registro de Historia Clinica");
const QString ErrorAlGrabar =
    QStringLiteral("Se ha producido un error al intentar grabar el registro de Historia Clinica");
const QString EntradaBloqueada =
    QStringLiteral("El registro de Historia Clinica esta siendo usado por otro usuario");

} // namespace

TPanelHistoriaPacientes::TPanelHistoriaPacientes(TModulo& modulo, TNuevaHC& nueva, QWidget* padre)
    : TPanelDeTrabajo({"AgregarHistoria", "ModificarHistoria", "EliminarHistoria", nullptr}, padre),
      modulo_(modulo), nueva_(nueva)
{
    setObjectName(QStringLiteral("pHistoriaPacientes"));

    GrillaHC = new QTableView(this);
    GrillaHC->setObjectName(QStringLiteral("GrillaHC"));
    GrillaHC->setAccessibleName(QStringLiteral("Historias Clínicas"));
    GrillaHC->setFixedWidth(210);
    auto* modelo =
        new TModeloDeDataSet(modulo_.tHC, {QString(Campos::HistoriasClinicas::FechaHora)}, this);
    modelo->EstablecerTitulos({QStringLiteral("Fecha y hora")});
    modelo->EstablecerAlineaciones({Qt::AlignCenter});
    EnlazarGrilla(GrillaHC, modelo);
    // Of the grid's fixed 210 pixels, 190 go to the only column; the other 20 are left for the
    // frame and a scroll bar.
    GrillaHC->setColumnWidth(0, 190);

    dbHCtexto = new QPlainTextEdit(this);
    dbHCtexto->setObjectName(QStringLiteral("dbHCtexto"));
    dbHCtexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An entry may be laid out in columns: Ctrl+Tab types a tab.
    Teclas::TabSaleDelMemo(dbHCtexto, Teclas::TTabuladores::ConTabuladores);
    auto* etiqueta = new QLabel(QStringLiteral("Texto:"), this);
    etiqueta->setBuddy(dbHCtexto);
    auto* enlace =
        new TEnlaceDeCampo(dbHCtexto, modulo_.dHC, QString(Campos::HistoriasClinicas::Texto), this);
    // The same words dbHCtextoEnter uses, so a locked entry reads the same whether the link or the
    // handler meets it.
    enlace->EstablecerMensajeDeBloqueo(EntradaBloqueada);
    foco_.Vigilar(
        dbHCtexto, [this] { dbHCtextoEnter(); }, [this] { dbHCtextoExit(); });

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(4, 4, 14, 4);
    fila->addWidget(GrillaHC);
    auto* columna = new QVBoxLayout;
    columna->addWidget(etiqueta);
    columna->addWidget(dbHCtexto, 1);
    fila->addLayout(columna, 1);

    // A double click or Enter is the toolbar's "Modificar", dispatched as the toolbar does.
    PedirConLaGrilla(GrillaHC, TComando::Modificar);
}

// The tests run in this order and stop at the first that holds, so Vacio is asked only of an open
// table with a patient selected.
bool TPanelHistoriaPacientes::sinEntradas() const
{
    const TTabla* t = modulo_.tHC;
    return !t->Activo() || !modulo_.tPacientes->TieneFila() || t->Vacio();
}

QString TPanelHistoriaPacientes::SeleccionActiva() const
{
    return SeleccionDelPaciente(modulo_);
}

void TPanelHistoriaPacientes::Agregar()
{
    // Without a patient there is no Control to tie the new entry to.
    if (!modulo_.tPacientes->TieneFila()) return;
    if (nueva_.exec() != QDialog::Accepted) return;
    TTabla& t = *modulo_.tHC;
    try {
        // Appended and stored with an empty text; the text is written next.
        // An entry whose text could not be stored stays in edit.
        t.AgregarYGrabar([&] {
            t.Campo(Campos::HistoriasClinicas::Control)
                .AsignarEntero(modulo_.tPacientes->Campo(Campos::Pacientes::Control).ComoEntero());
            t.Campo(Campos::HistoriasClinicas::Fecha).AsignarFechaHora(nueva_.Momento());
            t.Campo(Campos::HistoriasClinicas::Texto).AsignarTexto(QString());
        });
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
        // Going on to enfocarTexto after a failed insert would open whichever entry is current as
        // if it were the new one.
        return;
    }
    enfocarTexto();
}

void TPanelHistoriaPacientes::enfocarTexto()
{
    // The focus entering the box starts the edit. A box that has it already,
    // or a window not active yet (a dialog just closed), gets no focus
    // event now: the edit starts here instead.
    const int antes = entradas_;
    dbHCtexto->setFocus(Qt::OtherFocusReason);
    // If entradas_ was 3 and the focus change ran the handler, it is now 4 and nothing is left to
    // do; if it is still 3, the handler is called by hand. Either way the edit starts once.
    if (entradas_ == antes) dbHCtextoEnter();
}

void TPanelHistoriaPacientes::Modificar()
{
    if (sinEntradas()) {
        TOperador::Actual().Aviso(SinEntradasParaModificar);
        return;
    }
    enfocarTexto();
}

void TPanelHistoriaPacientes::Eliminar()
{
    if (sinEntradas()) {
        TOperador::Actual().Aviso(SinEntradasParaEliminar);
        return;
    }
    EliminarConPregunta(*modulo_.tHC, PreguntaEliminar, ErrorAlEliminar);
}

void TPanelHistoriaPacientes::dbHCtextoEnter()
{
    // Counted before any refusal, so enfocarTexto does not call the handler again and repeat the
    // warning.
    ++entradas_;
    rechazado_ = false;
    if (sinEntradas()) {
        TOperador::Actual().Aviso(SinEntradaAlEntrar);
        // Set before the focus goes to the grid, because that move takes it from the memo and
        // leads to dbHCtextoExit.
        rechazado_ = true;
        GrillaHC->setFocus();
        return;
    }
    try {
        modulo_.tHC->Editar();
    } catch (const ErrorDeBaseDeDatos&) {
        // Set ahead of both the message and the focus change, so an exit caused by either finds
        // the refusal noted.
        rechazado_ = true;
        TOperador::Actual().Aviso(EntradaBloqueada);
        GrillaHC->setFocus();
    }
}

void TPanelHistoriaPacientes::dbHCtextoExit()
{
    // A refused entry began no edit here, so there is nothing to store.
    if (rechazado_) return;
    GrabarEdicion(*modulo_.tHC, ErrorAlGrabar);
}

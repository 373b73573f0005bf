/*
 * Runs the commands of the cash book on the current row of modulo_.tCaja, which AbrirCabecera
 * opens and positions. Adding, changing and deleting first check that the date concerned is not
 * closed, then let the operator fill in or confirm, and write through CajaDiaria. Errors of the
 * checks go through Protegido and stop the command; errors of a write are sorted here into those
 * that end it and those that bring the editor back with the typed values. The caption's closing
 * date is read from the database each time it is asked for, and sent again after the closing
 * dialog or a change made elsewhere.
 */
#include "PanelCaja.h"

#include "AnchoDeImporte.h"
#include "CajaDeImporte.h"
#include "CajaDiaria.h"
#include "CargarCaja.h"
#include "CerrarCaja.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeBaseDeDatos.h"
#include "Formatos.h"
#include "ModeloDeCaja.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString MensajeMovimientoBloqueado =
    QStringLiteral("El movimiento de caja esta siendo usado por otro usuario");
const QString MensajeSinRegistrosParaModificar =
    QStringLiteral("No existen registros de Caja para modificar");
const QString MensajeSinRegistrosParaEliminar =
    QStringLiteral("No existen registros de Caja para eliminar");
const QString PreguntaEliminar =
    QStringLiteral("¿Esta seguro que desea eliminar el registro de Caja?");
const QString MensajeErrorAlEliminar =
    QStringLiteral("Se ha producido un error al intentar eliminar el registro de Caja");

} // namespace

// The four command names go to the base panel. The clock starts as the system date and is called
// at each use, so a panel left open past midnight adds on the new day.
TPanelCaja::TPanelCaja(TModulo& modulo, TCargarCaja& editor, TCerrarCaja& cierre, QWidget* padre)
    : TPanelDeTrabajo({"AgregarMovimientoDeCaja", "ModificarMovimientoDeCaja",
                       "EliminarMovimientoDeCaja", "ImprimirCaja"},
                      padre),
      modulo_(modulo), editor_(editor), cierre_(cierre), hoy_([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("pMovimientosCaja"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Changes from other workstations arrive with a table name, which seguirCierres filters.
    connect(&modulo_, &TModulo::OtrosPuestosCambiaron, this, &TPanelCaja::seguirCierres);

    GrillaCaja = new QTableView(this);
    GrillaCaja->setObjectName(QStringLiteral("GrillaCaja"));
    GrillaCaja->setAccessibleName(QStringLiteral("Movimientos de caja"));
    GrillaCaja->setShowGrid(true);
    GrillaCaja->verticalHeader()->hide();
    // The model must be linked to the grid before widths are set, as a view without a model has no
    // columns to size.
    modelo_ = new TModeloDeCaja(modulo_.tCaja, this);
    EnlazarGrilla(GrillaCaja, modelo_);
    for (int i = 0; i < int(std::size(TModeloDeCaja::Anchos)); ++i)
        GrillaCaja->setColumnWidth(i, TModeloDeCaja::Anchos[i]);
    // Entries and exits hold the largest amount whole.
    for (int i : {3, 4})
        AnchoDeImporte(GrillaCaja, i, TModeloDeCaja::Anchos[i],
                       Formatos::TextoDeImporte(CajaDiaria::ImporteMaximo));

    auto* columna = new QVBoxLayout(this);
    // The main window shows all but the panel's rightmost 10 pixels.
    columna->setContentsMargins(4, 4, 12, 4);
    columna->addWidget(GrillaCaja);

    // A double click or Enter is the toolbar's "Modificar".
    PedirConLaGrilla(GrillaCaja, TComando::Modificar);
}

// Checks today's date before the editor opens, so nothing is typed for a day already closed. If
// the check itself fails, the command ends there.
void TPanelCaja::Agregar()
{
    FechaDeCaja = hoy_();
    bool cerrada = false;
    if (!Protegido([&] { cerrada = CajaDiaria::FechaCerrada(modulo_.Base(), FechaDeCaja); }))
        return;
    if (cerrada) {
        TOperador::Actual().Aviso(CajaDiaria::MensajeAgregarEnFechaCerrada);
        return;
    }
    CargarMovimientoDeCaja(TCargaDeMovimiento::Agregar);
}

void TPanelCaja::Modificar()
{
    TTabla& caja = *modulo_.tCaja;
    if (!caja.Activo() || caja.Vacio()) {
        TOperador::Actual().Aviso(MensajeSinRegistrosParaModificar);
        return;
    }
    // The row's date can be read only after the test above has found a current row.
    if (fechaCerrada(caja, CajaDiaria::MensajeModificarEnFechaCerrada)) return;
    CargarMovimientoDeCaja(TCargaDeMovimiento::Modificar);
}

void TPanelCaja::Eliminar()
{
    TTabla& caja = *modulo_.tCaja;
    if (!caja.Activo() || caja.Vacio()) {
        TOperador::Actual().Aviso(MensajeSinRegistrosParaEliminar);
        return;
    }
    if (fechaCerrada(caja, CajaDiaria::MensajeEliminarEnFechaCerrada)) return;
    if (!TOperador::Actual().Pregunta(PreguntaEliminar, false)) return;
    // The check and the question take time, so the deletion can still be refused; that refusal
    // carries its own text, while other failures get the general one.
    try {
        CajaDiaria::EliminarMovimiento(caja);
    } catch (const CajaDiaria::ErrorDeCaja& e) {
        // Closed on another workstation since the check above.
        TOperador::Actual().Aviso(e.mensaje());
    } catch (const ErrorDePrelvo&) {
        TOperador::Actual().Aviso(MensajeErrorAlEliminar);
    }
}

// True means "do not touch", which covers both a closed date and a failed check, so callers need
// only return. The message is shown only for a date known to be closed.
bool TPanelCaja::fechaCerrada(const TTabla& caja, const QString& mensaje)
{
    const QDate fecha = caja.Campo(Campos::MovimientosDeCaja::Fecha).ComoFecha();
    bool cerrada = false;
    // A date that cannot be checked is not touched either.
    if (!Protegido([&] { cerrada = CajaDiaria::FechaCerrada(modulo_.Base(), fecha); })) return true;
    if (cerrada) TOperador::Actual().Aviso(mensaje);
    return cerrada;
}

void TPanelCaja::Imprimir()
{
    if (imprimir_) imprimir_();
}

// Adding and changing differ in when the table is touched: a new movement reaches it only once
// accepted, whereas an existing row is put in edit state before the editor opens and must be
// released on every way out.
void TPanelCaja::CargarMovimientoDeCaja(TCargaDeMovimiento carga)
{
    FechaDeCaja = hoy_();
    TTabla& caja = *modulo_.tCaja;
    if (carga == TCargaDeMovimiento::Agregar) {
        // A movement accepted but not stored (the connection lost, the disk
        // full) is shown again as typed until it is stored or given up.
        for (std::optional<CajaDiaria::TMovimiento> nuevo = editor_.Agregar(FechaDeCaja); nuevo;
             nuevo = editor_.Editar(*nuevo)) {
            // Success and final refusals return from inside the loop; only a retryable database
            // error falls through to the loop step, which shows the same values again. An empty
            // result from the editor ends the loop with nothing stored.
            try {
                CajaDiaria::AgregarMovimiento(caja, *modulo_.tControl, *nuevo);
                return;
            } catch (const CajaDiaria::ErrorDeCaja& e) {
                TOperador::Actual().Aviso(e.mensaje());
                return;
            } catch (const ErrorDeBaseDeDatos& e) {
                TOperador::Actual().Error(e.mensaje());
                if (!GrabacionReintentable(e)) return;
            } catch (const ErrorDePrelvo& e) {
                TOperador::Actual().Error(e.mensaje());
                return;
            }
        }
        return;
    }
    try {
        // The row is taken before the editor opens, so a row that cannot be edited is reported
        // before the operator types.
        caja.Editar();
    } catch (const ErrorDeBaseDeDatos&) {
        TOperador::Actual().Aviso(MensajeMovimientoBloqueado);
        return;
    }
    using namespace Campos::MovimientosDeCaja;
    // The initial values follow the order date, patient, detail, amount and are read from the row
    // just taken.
    std::optional<CajaDiaria::TMovimiento> cambiado =
        editor_.Editar({caja.Campo(Fecha).ComoFecha(), caja.Campo(Paciente).ComoTexto(),
                        caja.Campo(Detalle).ComoTexto(), caja.Campo(Importe).ComoFlotante()});
    for (; cambiado; cambiado = editor_.Editar(*cambiado)) {
        try {
            // A change whose write was undone left the row: it is taken again.
            if (!caja.EnEdicion()) caja.Editar();
            CajaDiaria::ModificarMovimiento(caja, *cambiado);
            // Each break leads to the release below, so the ways out share one clean-up.
            break;
        } catch (const CajaDiaria::ErrorDeCaja& e) {
            TOperador::Actual().Aviso(e.mensaje());
            break;
        } catch (const ErrorDeBaseDeDatos& e) {
            if (!GrabacionReintentable(e)) {
                TOperador::Actual().Aviso(MensajeMovimientoBloqueado);
                break;
            }
            // The one handler without a break: the editor opens again on the values in `cambiado`,
            // not on those of the row.
            TOperador::Actual().Error(e.mensaje());
        } catch (const ErrorDePrelvo&) {
            TOperador::Actual().Aviso(MensajeMovimientoBloqueado);
            break;
        }
    }
    // Whatever was refused or given up, no lock is left behind.
    if (caja.EnEdicion()) {
        // An error while cancelling is swallowed, so it does not escape from a command that is
        // already ending.
        try {
            caja.Cancelar();
        } catch (const ErrorDePrelvo&) {
        }
    }
}

// exec() returns once the dialog is dismissed. The caption is sent whatever the outcome, without
// asking whether a day was closed.
void TPanelCaja::MostrarCierreDeCaja()
{
    cierre_.exec();
    emit SeleccionActivaCambiada(SeleccionActiva());
}

QString TPanelCaja::SeleccionActiva() const
{
    QString ultimo = QStringLiteral("No existen registros");
    Protegido([&] { ultimo = textoDelUltimoCierre(); });
    return QStringLiteral(" Fecha del último cierre: ") + ultimo;
}

QString TPanelCaja::textoDelUltimoCierre() const
{
    if (const std::optional<QDate> f = CajaDiaria::FechaDelUltimoCierre(modulo_.Base()))
        return Formatos::TextoDeFecha(*f);
    return QStringLiteral("No existen registros");
}

// Skips hidden panels and changes to tables other than the closings, so the database is read only
// when the caption could differ.
void TPanelCaja::seguirCierres(const QString& tabla)
{
    if (!isVisible() || !TModulo::CambioEn(tabla, *modulo_.tCierreDeCaja)) return;
    // Not the user's to answer now: the caption stays, the next change reads again.
    try {
        emit SeleccionActivaCambiada(QStringLiteral(" Fecha del último cierre: ") +
                                     textoDelUltimoCierre());
    } catch (const ErrorDePrelvo&) {
    }
}

void TPanelCaja::AbrirCabecera()
{
    // One Protegido covers both tables: an error on the closings leaves the cash table as it was.
    Protegido([this] {
        for (TTabla* t : {modulo_.tCierreDeCaja, modulo_.tCaja}) {
            if (!t->Activo()) t->Abrir();
            // What other workstations stored shows too.
            t->Refrescar();
            // Moving to the last row comes after the refresh, so that rows just brought in count
            // too. An empty table has no row to go to.
            if (!t->Vacio()) t->Ultimo();
        }
    });
}

void TPanelCaja::MostrarVista(int vista)
{
    // Only view 2 acts here; other numbers leave the panel as it is.
    if (vista == 2) MostrarCierreDeCaja();
}

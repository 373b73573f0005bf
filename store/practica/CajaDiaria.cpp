/*
 * Keeps the daily cash book: movements with signed amounts, and one closing per date that fixes
 * the day's totals and carries the balance forward. Amounts are stored as decimal numbers but
 * added and compared as whole cents. Reads select a date through a range of order keys. Each write
 * opens a transaction, reserves the closings table, checks the dates against the closings and only
 * then changes a row, so a day cannot be closed by another seat between the check and the change.
 */
#include "CajaDiaria.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "ClaveDeOrden.h"
#include "Formatos.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <cmath>
#include <limits>

namespace CajaDiaria {

const QString MensajeAgregarEnFechaCerrada =
    QStringLiteral("No puede ingresar registros a una Caja con fecha cerrada");
const QString MensajeModificarEnFechaCerrada =
    QStringLiteral("No puede modificar registros de Caja con fecha ya cerrada");
const QString MensajeEliminarEnFechaCerrada =
    QStringLiteral("No puede eliminar registros de Caja con fechas ya cerradas");
const QString MensajeImporteInvalido =
    QStringLiteral("El importe debe ser un número de hasta 1.000.000.000 con dos decimales");
const QString MensajeCierreDesactualizado =
    QStringLiteral("Los movimientos del día cambiaron desde que se calculó el cierre. "
                   "Se muestran los nuevos importes: verifíquelos y cierre la Caja nuevamente");
const QString MensajeCierreExistente =
    QStringLiteral("La Caja de ese día ya fue cerrada desde otro puesto");

namespace {

const DefTabla& movimientos()
{
    return Definiciones::Tabla(Tablas::MovimientosDeCaja);
}

const DefTabla& cierres()
{
    return Definiciones::Tabla(Tablas::CierresDeCaja);
}

// The keys of a date's rows in a table ordered by date first: [desde, hasta).
QPair<QString, QString> rangoDeFecha(const QDate& fecha)
{
    // The prefix holds the date alone, so rows of that date fall in the range whatever the later
    // parts of their key are.
    const QString desde = ClaveDeOrden::Prefijo({TipoCampo::Fecha}, {fecha});
    return {desde, ClaveDeOrden::Sucesor(desde)};
}

QString columnaDeOrden(const DefTabla& def)
{
    // The date ranges and the search for the latest closing rely on the first order of the table
    // starting with the date; putting another order first would make them select the wrong rows.
    return TBaseDeDatos::Id(def.ordenes.first().columnaClave());
}

qint64 centavosDe(const QVariant& v)
{
    return v.isNull() ? 0 : ACentavos(v.toDouble());
}

// The stored closing of a date, read by its key.
std::optional<TCierre> leerCierre(TBaseDeDatos& base, const QString& condicion,
                                  const QVariantList& parametros)
{
    using namespace Campos::CierresDeCaja;
    const DefTabla& def = cierres();
    std::optional<TCierre> cierre;
    // The condition becomes part of the SQL text, so it may hold only fixed SQL and column names;
    // values go in parametros. The order of the columns here fixes the positions read below.
    base.Leer(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 %9 LIMIT 1")
                  .arg(TBaseDeDatos::Id(Fecha), TBaseDeDatos::Id(SaldoInicial),
                       TBaseDeDatos::Id(Entradas), TBaseDeDatos::Id(CantidadDeEntradas),
                       TBaseDeDatos::Id(Salidas), TBaseDeDatos::Id(CantidadDeSalidas),
                       TBaseDeDatos::Id(SaldoFinal), TBaseDeDatos::Id(def.nombre), condicion),
              parametros, [&](const TLectorDeFilas& f) {
                  TCierre c;
                  c.fecha = base.DeValorSql(TipoCampo::Fecha, f.Valor(0)).toDate();
                  // Set only for a row found in the table; this is how a caller tells a saved
                  // closing from one that was just calculated.
                  c.cerrada = true;
                  c.saldoInicial = centavosDe(f.Valor(1));
                  c.entradas = centavosDe(f.Valor(2));
                  c.cantidadDeEntradas = f.Valor(3).toInt();
                  c.salidas = centavosDe(f.Valor(4));
                  c.cantidadDeSalidas = f.Valor(5).toInt();
                  c.saldoFinal = centavosDe(f.Valor(6));
                  cierre = c;
              });
    return cierre;
}

std::optional<TCierre> cierreDe(TBaseDeDatos& base, const QDate& fecha)
{
    const auto [desde, hasta] = rangoDeFecha(fecha);
    const QString col = columnaDeOrden(cierres());
    return leerCierre(base, QStringLiteral("WHERE %1 >= ? AND %1 < ?").arg(col), {desde, hasta});
}

std::optional<TCierre> ultimoCierre(TBaseDeDatos& base)
{
    // Descending order with the LIMIT 1 of leerCierre gives the closing with the latest date,
    // which need not be the last one entered.
    return leerCierre(base, QStringLiteral("ORDER BY %1 DESC").arg(columnaDeOrden(cierres())), {});
}

// Inside a write transaction: the closings stay as read until it ends.
void reservarCierres(TBaseDeDatos& base)
{
    base.ReservarTabla(cierres());
}

void exigirImporte(double importe)
{
    if (!ImporteAceptable(importe))
        throw ErrorDeCaja(ErrorDeCaja::Tipo::ImporteInvalido, MensajeImporteInvalido);
}

// The date of the movement `caja` stands on, as stored now.
QDate fechaAlmacenada(TTabla& caja)
{
    // Read from the table and not from the dataset's fields: during an edit those may already hold
    // a new date, and the closed-day check must judge the day the movement belongs to now.
    QVector<QVariant> almacenados;
    const DefTabla& def = caja.Definicion();
    if (!caja.Base().LeerFila(def, caja.FilaActual().id, almacenados))
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("El movimiento de caja ya no existe"));
    return almacenados.value(def.indiceCampo(Campos::MovimientosDeCaja::Fecha)).toDate();
}

} // namespace

qint64 ACentavos(double importe)
{
    // Rounds to the nearest cent because the product can fall just short: 0.29 * 100 gives
    // 28.999999999999996, which truncation would turn into 28 instead of 29. A value that is not
    // finite has no defined result here, so new amounts pass through ImporteAceptable first.
    return std::llround(importe * 100.0);
}

double DeCentavos(qint64 centavos)
{
    return double(centavos) / 100.0;
}

QString MensajeFechaNoPosterior(const QDate& ultimoCierre)
{
    return QStringLiteral("La Fecha del movimiento debe ser mayor a la \r\nFecha del último "
                          "cierre realizado: ") +
           Formatos::TextoDeFecha(ultimoCierre);
}

QString MensajeCierreFuturo(const QDate& fecha)
{
    return QStringLiteral("La fecha de cierre ") + Formatos::TextoDeFecha(fecha) +
           QStringLiteral(" es posterior a hoy. Cerrar la Caja de una fecha futura impediría "
                          "ingresar movimientos de hoy y de los días anteriores.");
}

bool ImporteAceptable(double importe)
{
    // The limit applies to the size, not the sign, because negative amounts are the money paid
    // out. Zero is accepted too, though TotalesDelDia counts it neither as an entry nor as an
    // outflow.
    return std::isfinite(importe) && std::fabs(importe) <= ImporteMaximo;
}

std::optional<QDate> FechaDelUltimoCierre(TBaseDeDatos& base)
{
    const std::optional<TCierre> c = ultimoCierre(base);
    if (!c) return std::nullopt;
    return c->fecha;
}

bool FechaCerrada(TBaseDeDatos& base, const QDate& fecha)
{
    return cierreDe(base, fecha).has_value();
}

void ExigirPosteriorAlUltimoCierre(TBaseDeDatos& base, const QDate& fecha)
{
    const std::optional<QDate> ultimo = FechaDelUltimoCierre(base);
    // Strictly later: with the last closing on the 10th, the 10th is refused and the 11th
    // accepted. Earlier days are refused even if they were never closed themselves, since their
    // money would not be in the balance already carried forward. Before the first closing there is
    // no limit.
    if (ultimo && !(fecha > *ultimo))
        throw ErrorDeCaja(ErrorDeCaja::Tipo::FechaNoPosterior, MensajeFechaNoPosterior(*ultimo));
}

TTotalesDelDia TotalesDelDia(TBaseDeDatos& base, const QDate& fecha)
{
    // Each amount is rounded to cents before it is added, so that totals
    // are whole cents whatever an older version stored.
    const QString importe = TBaseDeDatos::Id(Campos::MovimientosDeCaja::Importe);
    // Adding integers avoids the drift of binary fractions: three movements of 0.10 add up as 10 +
    // 10 + 10 = 30 cents exactly.
    const QString centavos = QStringLiteral("CAST(ROUND(%1 * 100) AS BIGINT)").arg(importe);
    const auto [desde, hasta] = rangoDeFecha(fecha);
    TTotalesDelDia t;
    // A CASE without ELSE gives NULL, which SUM and COUNT skip, so one pass separates both signs.
    // SUM over nothing is NULL, hence the COALESCE for a day without movements.
    base.Leer(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN %1 > 0 THEN %2 END), 0), "
                             "COUNT(CASE WHEN %1 > 0 THEN 1 END), "
                             "COALESCE(SUM(CASE WHEN %1 < 0 THEN %2 END), 0), "
                             "COUNT(CASE WHEN %1 < 0 THEN 1 END) "
                             "FROM %3 WHERE %4 >= ? AND %4 < ?")
                  .arg(importe, centavos, TBaseDeDatos::Id(movimientos().nombre),
                       columnaDeOrden(movimientos())),
              {desde, hasta}, [&](const TLectorDeFilas& f) {
                  t.entradas = f.Valor(0).toLongLong();
                  t.cantidadDeEntradas = f.Valor(1).toInt();
                  // Outflows are stored negative but reported positive: a sum of -5000 becomes
                  // 5000, which CalcularCierre then subtracts.
                  t.salidas = -f.Valor(2).toLongLong();
                  t.cantidadDeSalidas = f.Valor(3).toInt();
              });
    return t;
}

std::optional<TCierre> CierreDe(TBaseDeDatos& base, const QDate& fecha)
{
    return cierreDe(base, fecha);
}

QVector<TMovimientoDelDia> MovimientosDelDia(TBaseDeDatos& base, const QDate& fecha)
{
    using namespace Campos::MovimientosDeCaja;
    const auto [desde, hasta] = rangoDeFecha(fecha);
    // The table's order is date, then record number: within a date, the
    // order in which the movements were entered.
    const QString orden = columnaDeOrden(movimientos());
    QVector<TMovimientoDelDia> filas;
    base.Leer(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 >= ? AND %6 < ? "
                             "ORDER BY %6, %7")
                  .arg(TBaseDeDatos::Id(Control), TBaseDeDatos::Id(Paciente),
                       TBaseDeDatos::Id(Detalle), TBaseDeDatos::Id(Importe),
                       TBaseDeDatos::Id(movimientos().nombre), orden,
                       TBaseDeDatos::Id(QStringLiteral("IdFila"))),
              {desde, hasta}, [&](const TLectorDeFilas& f) {
                  // The amount keeps its sign here, unlike the outflow total of TotalesDelDia.
                  filas.append({f.Valor(0).toInt(), f.Valor(1).toString(), f.Valor(2).toString(),
                                centavosDe(f.Valor(3))});
              });
    return filas;
}

QVector<QDate> MesesConCierres(TBaseDeDatos& base)
{
    // Only the dates, in their order: a practice keeps a few hundred
    // closings a year.
    QVector<QDate> meses;
    base.Leer(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                  .arg(TBaseDeDatos::Id(Campos::CierresDeCaja::Fecha),
                       TBaseDeDatos::Id(cierres().nombre), columnaDeOrden(cierres())),
              {}, [&](const TLectorDeFilas& f) {
                  const QDate d = base.DeValorSql(TipoCampo::Fecha, f.Valor(0)).toDate();
                  const QDate mes(d.year(), d.month(), 1);
                  // Dates arrive in ascending order, so comparing with the last month is enough to
                  // drop repeats: 5 March, 6 March and 1 April give March and April. Without the
                  // ORDER BY a month could appear twice.
                  if (meses.isEmpty() || meses.last() != mes) meses.append(mes);
              });
    return meses;
}

namespace {

qint64 promedio(qint64 total, int cantidad)
{
    // A period without closings averages to zero instead of dividing by zero.
    if (cantidad <= 0) return 0;
    const qint64 mitad = cantidad / 2;
    // Integer division truncates toward zero, so half the divisor is added first to round to the
    // nearest cent: 200 / 3 becomes (200 + 1) / 3 = 67. Negative totals are turned positive and
    // back so that they round alike, -200 / 3 giving -67.
    return total >= 0 ? (total + mitad) / cantidad : -((-total + mitad) / cantidad);
}

} // namespace

TResumenDePeriodo ResumenDePeriodo(TBaseDeDatos& base, const QDate& desde, const QDate& hasta)
{
    TResumenDePeriodo r;
    // An invalid or reversed period returns the empty summary without touching the database.
    if (!desde.isValid() || !hasta.isValid() || desde > hasta) return r;
    using namespace Campos::CierresDeCaja;
    const QString entradas = TBaseDeDatos::Id(Entradas);
    const QString salidas = TBaseDeDatos::Id(Salidas);
    // Summed in cents, so that totals and averages agree to the cent.
    auto centavos = [](const QString& c) {
        return QStringLiteral("COALESCE(SUM(CAST(ROUND(%1 * 100) AS BIGINT)), 0)").arg(c);
    };
    const QString col = columnaDeOrden(cierres());
    // The range runs from the first key of desde to just past the last key of hasta, so both days
    // are included and equal dates cover a single day.
    base.Leer(
        QStringLiteral("SELECT COUNT(*), %1, %2 FROM %3 WHERE %4 >= ? AND %4 < ?")
            .arg(centavos(entradas), centavos(salidas), TBaseDeDatos::Id(cierres().nombre), col),
        {rangoDeFecha(desde).first, rangoDeFecha(hasta).second}, [&](const TLectorDeFilas& f) {
            r.cierres = f.Valor(0).toInt();
            r.entradas = f.Valor(1).toLongLong();
            r.salidas = f.Valor(2).toLongLong();
        });
    r.promedioDeEntradas = promedio(r.entradas, r.cierres);
    r.promedioDeSalidas = promedio(r.salidas, r.cierres);
    return r;
}

TCierre CalcularCierre(TBaseDeDatos& base, const QDate& fecha)
{
    // A closed day is answered as it was saved and never recalculated, so its figures stay the
    // ones the user accepted.
    if (std::optional<TCierre> guardado = cierreDe(base, fecha)) return *guardado;
    TCierre c;
    c.fecha = fecha;
    // The opening balance is the final balance of the latest closing; days without a closing in
    // between add nothing to it.
    if (const std::optional<TCierre> ultimo = ultimoCierre(base))
        c.saldoInicial = ultimo->saldoFinal;
    const TTotalesDelDia t = TotalesDelDia(base, fecha);
    c.entradas = t.entradas;
    c.cantidadDeEntradas = t.cantidadDeEntradas;
    c.salidas = t.salidas;
    c.cantidadDeSalidas = t.cantidadDeSalidas;
    // For example, 10000 cents carried over, 2500 in and 700 out leave 11800.
    c.saldoFinal = c.saldoInicial + c.entradas - c.salidas;
    return c;
}

TCierre GrabarCierre(TBaseDeDatos& base, const TCierre& mostrado, TCierre* actual, const QDate& hoy)
{
    // A closing dated ahead would make ExigirPosteriorAlUltimoCierre refuse every movement up to
    // that date, today's included.
    if (mostrado.fecha > hoy)
        throw ErrorDeCaja(ErrorDeCaja::Tipo::CierreFuturo, MensajeCierreFuturo(mostrado.fecha));
    TTransaccion transaccion(base);
    // Must come before the checks below: two seats closing the same day could otherwise both find
    // it open. Movements changed through the functions below reserve the same table, so the totals
    // cannot shift between the recalculation and the insertion either.
    reservarCierres(base);
    if (FechaCerrada(base, mostrado.fecha)) {
        // The caller, if it passed actual, receives the closing saved by the other seat to show in
        // place of its own. It is filled before the throw, since nothing is returned.
        if (actual) *actual = CalcularCierre(base, mostrado.fecha);
        throw ErrorDeCaja(ErrorDeCaja::Tipo::CierreExistente, MensajeCierreExistente);
    }
    const TCierre ahora = CalcularCierre(base, mostrado.fecha);
    TCierre visto = mostrado;
    // The day is known to be unsaved at this point, so the flag is cleared to keep it from being
    // what makes the two differ; the comparison is about the figures the user saw.
    visto.cerrada = false;
    if (ahora != visto) {
        if (actual) *actual = ahora;
        throw ErrorDeCaja(ErrorDeCaja::Tipo::CierreDesactualizado, MensajeCierreDesactualizado);
    }
    // The counts are small integers in the table.
    constexpr int maximo = std::numeric_limits<qint16>::max();
    // A count of 32767 is still saved; 32768 stops the closing before any row is written.
    if (ahora.cantidadDeEntradas > maximo || ahora.cantidadDeSalidas > maximo)
        throw ErrorDeBaseDeDatos(
            QStringLiteral("El día tiene más de %1 entradas o salidas de caja").arg(maximo));
    using namespace Campos::CierresDeCaja;
    const DefTabla& def = cierres();
    // Cells are placed by the index the definition gives each field, so the order of the
    // assignments does not matter; a stored field not assigned here stays null.
    QVector<QVariant> fila(def.almacenados().size());
    fila[def.indiceCampo(Fecha)] = ahora.fecha;
    fila[def.indiceCampo(SaldoInicial)] = DeCentavos(ahora.saldoInicial);
    fila[def.indiceCampo(SaldoFinal)] = DeCentavos(ahora.saldoFinal);
    fila[def.indiceCampo(Entradas)] = DeCentavos(ahora.entradas);
    fila[def.indiceCampo(CantidadDeEntradas)] = ahora.cantidadDeEntradas;
    fila[def.indiceCampo(Salidas)] = DeCentavos(ahora.salidas);
    fila[def.indiceCampo(CantidadDeSalidas)] = ahora.cantidadDeSalidas;
    base.InsertarFila(def, fila);
    transaccion.Confirmar();
    TCierre grabado = ahora;
    // Marked closed only once the commit has succeeded.
    grabado.cerrada = true;
    return grabado;
}

int AgregarMovimiento(TTabla& caja, TTabla& control, const TMovimiento& m)
{
    // Checked before the transaction starts, so a bad amount neither reserves the closings nor
    // uses up a number.
    exigirImporte(m.importe);
    TBaseDeDatos& base = caja.Base();
    try {
        TTransaccion transaccion(base);
        reservarCierres(base);
        ExigirPosteriorAlUltimoCierre(base, m.fecha);
        // Asked for after the date check, so a refused date takes no number.
        const int numero = SiguienteControl(control, TipoDeNumero::Control);
        if (!caja.Activo()) caja.Abrir();
        // The values go by position. Passing the amount through cents stores it rounded: 12.346
        // becomes 1235 cents and is kept as 12.35.
        caja.AgregarConValores(
            {numero, m.fecha, m.paciente, m.detalle, DeCentavos(ACentavos(m.importe))});
        transaccion.Confirmar();
        return numero;
    } catch (const ErrorDeCaja&) {
        // This error comes from the date check, before the table has been touched, so there is
        // nothing to read again.
        throw;
    } catch (...) {
        // The row the table shows may be one the transaction took back.
        try {
            // A failure while rereading is swallowed so that the caller gets the error that
            // stopped the write, not this later one.
            if (caja.Activo()) caja.Refrescar();
        } catch (...) {
        }
        throw;
    }
}

void ModificarMovimiento(TTabla& caja, const TMovimiento& m)
{
    exigirImporte(m.importe);
    TBaseDeDatos& base = caja.Base();
    try {
        TTransaccion transaccion(base);
        reservarCierres(base);
        // The day the movement leaves is checked as well as the one it goes to, because taking a
        // row out of a closed day would make its saved totals false.
        if (FechaCerrada(base, fechaAlmacenada(caja)))
            throw ErrorDeCaja(ErrorDeCaja::Tipo::FechaCerrada, MensajeModificarEnFechaCerrada);
        // Stricter than the check above: with closings on the 10th and the 12th, a movement stored
        // on the 11th passes the first test, but its new date must be the 13th or later, even if
        // the user changed only the detail.
        ExigirPosteriorAlUltimoCierre(base, m.fecha);
        using namespace Campos::MovimientosDeCaja;
        caja.Campo(Fecha).AsignarFecha(m.fecha);
        caja.Campo(Paciente).AsignarTexto(m.paciente);
        caja.Campo(Detalle).AsignarTexto(m.detalle);
        caja.Campo(Importe).AsignarFlotante(DeCentavos(ACentavos(m.importe)));
        caja.Grabar();
        transaccion.Confirmar();
    } catch (...) {
        // Posted, then undone with the transaction (the commit failed): the
        // row shows what is stored again. A row still in edit keeps what
        // was typed.
        try {
            if (caja.Activo() && !caja.EnEdicion()) caja.Refrescar();
        } catch (...) {
        }
        throw;
    }
}

void EliminarMovimiento(TTabla& caja)
{
    TBaseDeDatos& base = caja.Base();
    TTransaccion transaccion(base);
    reservarCierres(base);
    // Only the movement's own day matters here: one on an unclosed day may be deleted even when a
    // later day is closed. The check runs under the reservation, so that day cannot be closed
    // before the row is gone.
    if (FechaCerrada(base, fechaAlmacenada(caja)))
        throw ErrorDeCaja(ErrorDeCaja::Tipo::FechaCerrada, MensajeEliminarEnFechaCerrada);
    caja.Eliminar();
    transaccion.Confirmar();
}

} // namespace CajaDiaria

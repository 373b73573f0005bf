// The day totals of the till: entries and exits of one date, with their
// counts, three ways, each pair doing the same work on both sides: a totals
// query through the store's query object on the order key's range, the same
// query on the date column (which has an index of its own), and the date's
// movements walked row by row and summed here (what a screen that walks the
// table does).

#include "Consulta.h"
#include "Contexto.h"
#include "Definiciones.h"
#include "Intercalado.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <benchmark/benchmark.h>

namespace {

// Times the day's totals for dates taken in turn from the context's list, with a store side and an
// engine side for each measure. The two query measures share SumasSql and differ in their WHERE
// clause, while the walking measure adds the amounts in C++ by the same sign rules. Statements,
// tables and field references are set up before the timed loops and reused, so each pass pays for
// binding, running and reading. recorrer and sumar also serve VerificarTotalesDeCaja, which checks
// on a few dates that table, query and stored closing agree.
const QString Caja = QStringLiteral("MovimientosDeCaja");

// Exits are held as positive sums, as SumasSql gives them. The member order matters to whoever
// fills this with braces: both sums come first, then both counts, which is not the column order of
// the queries.
struct TTotales
{
    double entradas = 0, salidas = 0;
    int cantidadDeEntradas = 0, cantidadDeSalidas = 0;
};

// Written for both engines (SQLite's TOTAL is not the server's).
const char* SumasSql =
    "SELECT COALESCE(SUM(CASE WHEN \"Importe\" > 0 THEN \"Importe\" END), 0) AS Entradas, "
    "COUNT(CASE WHEN \"Importe\" > 0 THEN 1 END) AS CantidadDeEntradas, "
    "COALESCE(SUM(CASE WHEN \"Importe\" < 0 THEN -\"Importe\" END), 0) AS Salidas, "
    "COUNT(CASE WHEN \"Importe\" < 0 THEN 1 END) AS CantidadDeSalidas "
    "FROM \"MovimientosDeCaja\" ";

// The date's movements walked through the table object.
TTotales recorrer(TTabla& t, TCampo& importe, const QDate& fecha)
{
    // The same date at both ends narrows the table to that day. The loop starts without a call to
    // Primero, so it counts on the range leaving the table on its first row.
    t.EstablecerRango({fecha}, {fecha});
    TTotales r;
    while (!t.FinDeDatos()) {
        // The field reference follows the table's current row, so the amount has to be read again
        // after every Siguiente.
        const double v = importe.ComoFlotante();
        if (v > 0) {
            r.entradas += v;
            ++r.cantidadDeEntradas;
        } else if (v < 0) {
            // Subtracting a negative amount makes the total grow: amounts of 100, -30 and 0 give
            // entries 100 with count 1 and exits 30 with count 1. A zero counts on neither side,
            // as in the CASE conditions of SumasSql.
            r.salidas -= v;
            ++r.cantidadDeSalidas;
        }
        t.Siguiente();
    }
    return r;
}

// Needs a statement made from sumasPorClave: two positional parameters, and the four result
// columns in the order of SumasSql.
TTotales sumar(TSentenciaCruda& q, const QDate& fecha)
{
    // The date's key is the lower bound, included, and its successor the upper bound, excluded.
    // Together they take in the keys that begin with this date, whatever follows it in them.
    const QByteArray desde = ClaveDe(Caja, {fecha});
    q.Texto(1, desde);
    q.Texto(2, SucesorDe(desde));
    TTotales r;
    // A totals query without GROUP BY yields one row even when no movement matches, and COALESCE
    // turns its empty sums into 0.
    if (q.Paso()) {
        r.entradas = q.ColumnaReal(0);
        r.cantidadDeEntradas = int(q.ColumnaEntera(1));
        r.salidas = q.ColumnaReal(2);
        r.cantidadDeSalidas = int(q.ColumnaEntera(3));
    }
    // The statement is bound again for the next date, so it must be reset once its row has been
    // read.
    q.Reiniciar();
    return r;
}

// Both %1 marks are filled by the one argument, the key column. The two question marks are bound
// by position in sumar, lower bound first.
QString sumasPorClave()
{
    return QString::fromLatin1(SumasSql) +
           QStringLiteral("WHERE \"%1\" >= ? AND \"%1\" < ?").arg(ColumnaClaveDe(Caja));
}

// Takes a single parameter, the date as ISO text, so sumar, which binds two, cannot run it.
QString sumasPorFecha()
{
    return QString::fromLatin1(SumasSql) + QStringLiteral("WHERE \"Fecha\" = ?");
}

// Names and order repeat the aliases of SumasSql. Reading Campo(0) as the entries depends on that
// order, so a column added to the SQL needs its field here in the same place.
QList<DefCampo> camposDeTotales()
{
    return {{QStringLiteral("Entradas"), TipoCampo::Moneda},
            {QStringLiteral("CantidadDeEntradas"), TipoCampo::Entero},
            {QStringLiteral("Salidas"), TipoCampo::Moneda},
            {QStringLiteral("CantidadDeSalidas"), TipoCampo::Entero}};
}

// The totals query through the store's query object; `porClave` on the
// order key's range, else on the date.
void consultaPrelvo(benchmark::State& estado, bool porClave)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    const QString sql = QString::fromLatin1(SumasSql) +
                        (porClave ? QStringLiteral("WHERE \"%1\" >= :Desde AND \"%1\" < :Hasta")
                                        .arg(ColumnaClaveDe(Caja))
                                  : QStringLiteral("WHERE \"Fecha\" = :Fecha"));
    // Built once, outside the timed loop. An iteration sets the parameters, opens, reads and
    // closes.
    TConsulta q(Contexto().Base(), QStringLiteral("qTotales"), sql, camposDeTotales());
    size_t i = 0;
    for (auto _ : estado) {
        // Goes round the dates: with three of them the passes use 0, 1, 2, 0 and so on. The list
        // must not be empty, since its size is the divisor.
        const QDate fecha = fechas[i++ % fechas.size()];
        if (porClave) {
            // The key bounds are worked out inside the timed loop here and in sumar, so both sides
            // carry that cost.
            const QByteArray desde = ClaveDe(Caja, {fecha});
            q.EstablecerParametro(QStringLiteral("Desde"), QString::fromUtf8(desde));
            q.EstablecerParametro(QStringLiteral("Hasta"), QString::fromUtf8(SucesorDe(desde)));
        } else {
            q.EstablecerParametro(QStringLiteral("Fecha"), fecha);
        }
        q.Abrir();
        benchmark::DoNotOptimize(q.Campo(0).ComoFlotante());
        // Closed on every pass so that the next Abrir runs the query again with the new
        // parameters.
        q.Cerrar();
    }
}

// The branch inside the loop must match the statement chosen above it, since the two texts take
// different parameters. By key the work goes through sumar; by date just the first column is read,
// as consultaPrelvo does.
void consultaMotor(benchmark::State& estado, bool porClave)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    TSentenciaCruda q(Contexto().Crudo(), porClave ? sumasPorClave() : sumasPorFecha());
    size_t i = 0;
    for (auto _ : estado) {
        const QDate fecha = fechas[i++ % fechas.size()];
        if (porClave) {
            benchmark::DoNotOptimize(sumar(q, fecha));
        } else {
            q.Texto(1, fecha.toString(Qt::ISODate).toUtf8());
            double entradas = 0;
            if (q.Paso()) entradas = q.ColumnaReal(0);
            q.Reiniciar();
            benchmark::DoNotOptimize(entradas);
        }
    }
}

void recorrerPrelvo(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    TTabla t(Contexto().Base(), QStringLiteral("MovimientosDeCaja.db"));
    // Opening the table and finding the field stay outside the timing, which covers setting the
    // range and walking its rows.
    t.Abrir();
    TCampo& importe = t.Campo(Campos::MovimientosDeCaja::Importe);
    size_t i = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(recorrer(t, importe, fechas[i++ % fechas.size()]));
}

// The same rows and columns the table object reads, in its order, summed here.
void recorrerMotor(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    const QString clave = QStringLiteral("t.\"%1\"").arg(ColumnaClaveDe(Caja));
    TSentenciaCruda q(Contexto().Crudo(),
                      QStringLiteral("SELECT %1 FROM \"MovimientosDeCaja\" t WHERE %2 >= ? AND "
                                     "%2 < ? ORDER BY %2, t.\"IdFila\"")
                          .arg(ColumnasDe(Caja), clave));
    // After the row id and the key come the stored fields.
    int columnaImporte = 2;
    // Counts the stored fields that precede Importe: with two before it, the column is 2 + 2 = 4.
    // The definition must contain Importe, or the count ends past the last column.
    for (const DefCampo* c : Definiciones::Tabla(Caja).almacenados()) {
        if (c->nombre == QLatin1String("Importe")) break;
        ++columnaImporte;
    }
    size_t i = 0;
    for (auto _ : estado) {
        const QByteArray desde = ClaveDe(Caja, {fechas[i++ % fechas.size()]});
        q.Texto(1, desde);
        q.Texto(2, SucesorDe(desde));
        TTotales r;
        // Gathers what Tocar returns for each row. Handing the sum to DoNotOptimize keeps the
        // compiler from dropping those reads as unused.
        std::uint64_t suma = 0;
        while (q.Paso()) {
            suma += q.Tocar();
            const double v = q.ColumnaReal(columnaImporte);
            if (v > 0) {
                r.entradas += v;
                ++r.cantidadDeEntradas;
            } else if (v < 0) {
                r.salidas -= v;
                ++r.cantidadDeSalidas;
            }
        }
        q.Reiniciar();
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(suma);
    }
}

} // namespace

// Returns an empty string when the three sources agree, or a message about the first date on which
// they do not. The context must hold at least eight dates with movements.
QString VerificarTotalesDeCaja()
{
    TTabla t(Contexto().Base(), QStringLiteral("MovimientosDeCaja.db"));
    t.Abrir();
    TCampo& importe = t.Campo(Campos::MovimientosDeCaja::Importe);
    TSentenciaCruda q(Contexto().Crudo(), sumasPorClave());
    // A third source besides the walk and the query: the totals stored in the date's closing row.
    TSentenciaCruda cierre(
        Contexto().Crudo(),
        QStringLiteral("SELECT \"Entradas\", \"CantidadDeEntradas\", \"Salidas\", "
                       "\"CantidadDeSalidas\" FROM \"CierresDeCaja\" WHERE \"Fecha\" = ?"));
    for (size_t i = 0; i < 8; ++i) {
        const QDate fecha = Contexto().fechasConMovimientos[i];
        const TTotales a = recorrer(t, importe, fecha);
        const TTotales b = sumar(q, fecha);
        cierre.Texto(1, fecha.toString(Qt::ISODate));
        TTotales c;
        // The columns alternate sum and count, while TTotales wants the sums first, hence the
        // order 0, 2, 1, 3. Without a closing row c stays at zero and the comparison fails.
        if (cierre.Paso())
            c = {cierre.ColumnaReal(0), cierre.ColumnaReal(2), int(cierre.ColumnaEntera(1)),
                 int(cierre.ColumnaEntera(3))};
        cierre.Reiniciar();
        // The sums are compared exactly, with no tolerance. Requiring at least one entry keeps a
        // date where everything reads as zero from passing as a match.
        auto iguales = [](const TTotales& x, const TTotales& y) {
            return x.entradas == y.entradas && x.salidas == y.salidas &&
                   x.cantidadDeEntradas == y.cantidadDeEntradas &&
                   x.cantidadDeSalidas == y.cantidadDeSalidas && x.cantidadDeEntradas > 0;
        };
        if (!iguales(a, b) || !iguales(b, c))
            return QStringLiteral("los totales del %1 no coinciden: tabla %2 (%3), consulta %4 "
                                  "(%5), cierre %6 (%7)")
                .arg(fecha.toString(Qt::ISODate))
                .arg(a.entradas, 0, 'f', 2)
                .arg(a.cantidadDeEntradas)
                .arg(b.entradas, 0, 'f', 2)
                .arg(b.cantidadDeEntradas)
                .arg(c.entradas, 0, 'f', 2)
                .arg(c.cantidadDeEntradas);
    }
    return {};
}

// The flag in the lambdas picks the WHERE clause, so one pair of functions serves two measures.
// Each description is given under the same name as its pair.
void RegistrarPruebasDeCaja()
{
    using benchmark::State;
    RegistrarPar(
        "TotalesDelDia", [](State& e) { consultaPrelvo(e, true); },
        [](State& e) { consultaMotor(e, true); });
    DescribirPar("TotalesDelDia", "las sumas y cantidades de entradas y salidas de una fecha, una "
                                  "consulta de totales sobre el rango de la clave de orden: por "
                                  "el objeto de consulta del almacén y en el motor, el mismo SQL");
    RegistrarPar(
        "TotalesDelDiaPorFecha", [](State& e) { consultaPrelvo(e, false); },
        [](State& e) { consultaMotor(e, false); });
    DescribirPar("TotalesDelDiaPorFecha",
                 "la misma consulta sobre la columna Fecha, que tiene su propio índice");
    RegistrarPar("RecorrerMovimientosDelDia", recorrerPrelvo, recorrerMotor);
    DescribirPar("RecorrerMovimientosDelDia",
                 "los movimientos de una fecha recorridos fila por fila y sumados aquí: la tabla "
                 "con un rango de la fecha y Siguiente, frente a las mismas filas y columnas "
                 "leídas del motor en el mismo orden");
}

// The cash book at a million movements, each pair doing the same work on
// both sides: the day's totals in cents by the engine in one query; a day
// closed (its closing checked, worked out and stored in one write
// transaction, then undone so every iteration finds the day open); a
// movement added with its closed-date check and its record number (undone
// likewise); and the cash panel opened on its last movement with the rows a
// grid shows read.

#include "CajaDiaria.h"
#include "Campos.h"
#include "Contexto.h"
#include "GeneradorDePractica.h"
#include "Intercalado.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <benchmark/benchmark.h>

namespace {

// Times CajaDiaria and TTabla against hand-written SQL that reaches the same rows through the raw
// engine connection. Both sides work on the practice held by Contexto(), so the writing ones run
// inside a transaction undone in each pass and leave the tables as they found them. The engine
// sides prepare their statements before the loop and then, in each pass, bind, step, copy the
// columns out and reset, in that order. RegistrarPruebasDelCierre joins the two sides under one
// name and attaches the description that the closing summary prints.
const QString Caja = QStringLiteral("MovimientosDeCaja");
const QString Cierres = QStringLiteral("CierresDeCaja");

// The rows a grid of the cash panel shows at once.
constexpr int FilasVisibles = 20;

// The same text the store sends, in whole cents.
const char* TotalesSql =
    "SELECT COALESCE(SUM(CASE WHEN \"Importe\" > 0 THEN CAST(ROUND(\"Importe\" * 100) AS BIGINT) "
    "END), 0), COUNT(CASE WHEN \"Importe\" > 0 THEN 1 END), "
    "COALESCE(SUM(CASE WHEN \"Importe\" < 0 THEN CAST(ROUND(\"Importe\" * 100) AS BIGINT) END), "
    "0), "
    "COUNT(CASE WHEN \"Importe\" < 0 THEN 1 END) FROM \"MovimientosDeCaja\" ";

// Picks one date through the key column instead of "Fecha". The first parameter is the date's key,
// included, and the second its successor, excluded; arg() fills both %1 with the same column name.
QString totalesSql()
{
    return QString::fromLatin1(TotalesSql) +
           QStringLiteral("WHERE \"%1\" >= ? AND \"%1\" < ?").arg(ColumnaClaveDe(Caja));
}

// On SQLite, IMMEDIATE takes the write lock at the start, so a transaction that reads first and
// writes later can't fail on turning into a writer because another connection committed in
// between. PostgreSQL has no such form and gets a plain BEGIN.
const char* inicio()
{
    return Contexto().enPostgres ? "BEGIN" : "BEGIN IMMEDIATE";
}

// The first open date: the day after the generated closings.
QDate diaAbierto()
{
    return GeneradorDePractica::UltimoDia().addDays(1);
}

void totalesPrelvo(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    size_t i = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            CajaDiaria::TotalesDelDia(Contexto().Base(), fechas[i++ % fechas.size()]));
}

void totalesMotor(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    TSentenciaCruda q(Contexto().Crudo(), totalesSql());
    size_t i = 0;
    for (auto _ : estado) {
        // The index wraps round the list: with 3 dates the passes take 0, 1, 2, 0, 1 and so on,
        // however many iterations the library asks for.
        const QByteArray desde = ClaveDe(Caja, {fechas[i++ % fechas.size()]});
        q.Texto(1, desde);
        q.Texto(2, SucesorDe(desde));
        std::int64_t r[4] = {};
        if (q.Paso())
            for (int c = 0; c < 4; ++c)
                r[c] = q.ColumnaEntera(c);
        // A stepped statement has to be reset before the next pass can bind it again; the four
        // values are already copied into r by now.
        q.Reiniciar();
        benchmark::DoNotOptimize(r);
    }
}

void cerrarPrelvo(benchmark::State& estado)
{
    TBaseDeDatos& base = Contexto().Base();
    const QDate dia = diaAbierto();
    for (auto _ : estado) {
        // Lives for one pass and undoes the stored closing when it goes out of scope. Without it
        // the second pass would find the day already closed and measure other work.
        TTransaccion deshacer(base);
        benchmark::DoNotOptimize(
            CajaDiaria::GrabarCierre(base, CajaDiaria::CalcularCierre(base, dia)));
    }
}

// Spells the closing out in SQL: is the date closed, what balance did the last closing leave, what
// are the day's totals, then the insert. The statements are prepared once outside the loop, so
// their preparation isn't timed, and everything between inicio() and ROLLBACK is.
void cerrarMotor(benchmark::State& estado)
{
    TMotorCrudo& m = Contexto().Crudo();
    const QString clave = ColumnaClaveDe(Cierres);
    TSentenciaCruda existe(m, QStringLiteral("SELECT 1 FROM \"CierresDeCaja\" WHERE \"%1\" >= ? "
                                             "AND \"%1\" < ? LIMIT 1")
                                  .arg(clave));
    // Descending key order with LIMIT 1 gives the latest closing without reading the earlier ones.
    TSentenciaCruda ultimo(m, QStringLiteral("SELECT \"SaldoFinal\" FROM \"CierresDeCaja\" ORDER "
                                             "BY \"%1\" DESC LIMIT 1")
                                  .arg(clave));
    TSentenciaCruda totales(m, totalesSql());
    TSentenciaCruda alta(
        m, QStringLiteral("INSERT INTO \"CierresDeCaja\" (\"Fecha\", \"SaldoInicial\", "
                          "\"SaldoFinal\", \"Entradas\", \"CantidadDeEntradas\", \"Salidas\", "
                          "\"CantidadDeSalidas\", \"%1\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
               .arg(clave));
    const QDate dia = diaAbierto();
    const QByteArray desde = ClaveDe(Cierres, {dia});
    // The same day needs two keys, since ClaveDe builds a key for the table it is given: desde
    // searches and fills CierresDeCaja, desdeCaja bounds the movements.
    const QByteArray desdeCaja = ClaveDe(Caja, {dia});
    for (auto _ : estado) {
        m.Ejecutar(inicio());
        existe.Texto(1, desde);
        existe.Texto(2, SucesorDe(desde));
        const bool cerrado = existe.Paso();
        existe.Reiniciar();
        double inicial = 0;
        // With no closing stored yet there is no row, and the day starts from a balance of 0.
        if (ultimo.Paso()) inicial = ultimo.ColumnaReal(0);
        ultimo.Reiniciar();
        totales.Texto(1, desdeCaja);
        totales.Texto(2, SucesorDe(desdeCaja));
        std::int64_t t[4] = {};
        if (totales.Paso())
            for (int c = 0; c < 4; ++c)
                t[c] = totales.ColumnaEntera(c);
        totales.Reiniciar();
        if (!cerrado) {
            alta.Texto(1, dia.toString(Qt::ISODate));
            alta.Entero(2, std::int64_t(inicial));
            // Totals arrive in cents and the salidas are negative, so adding them subtracts. With
            // inicial 2000, t[0] = 150000 and t[2] = -50000 the final balance is 2000 + 100000 /
            // 100 = 3000.
            alta.Entero(3, std::int64_t(inicial) + (t[0] + t[2]) / 100);
            alta.Entero(4, t[0] / 100);
            alta.Entero(5, t[1]);
            // The sign is turned so that the salidas are stored as a positive amount: -50000 cents
            // become 500.
            alta.Entero(6, -t[2] / 100);
            alta.Entero(7, t[3]);
            alta.Texto(8, desde);
            alta.Paso();
            alta.Reiniciar();
        }
        m.Ejecutar("ROLLBACK");
    }
}

void agregarPrelvo(benchmark::State& estado)
{
    TBaseDeDatos& base = Contexto().Base();
    TTabla caja(base, QStringLiteral("MovimientosDeCaja.db"));
    TTabla control(base, QStringLiteral("Control.DB"));
    caja.Abrir();
    const CajaDiaria::TMovimiento m{diaAbierto(), QStringLiteral("Gómez, Ana"),
                                    QStringLiteral("Consulta"), 1500};
    for (auto _ : estado) {
        // Undoes the new row and the number taken from the counter together, so each pass adds the
        // movement to the same state.
        TTransaccion deshacer(base);
        benchmark::DoNotOptimize(CajaDiaria::AgregarMovimiento(caja, control, m));
    }
}

// Does by hand what adding a movement requires: compare its date with the last closing, take the
// next number, insert the row. The date and its text are worked out before the loop; the key can't
// be, because it contains the number.
void agregarMotor(benchmark::State& estado)
{
    TMotorCrudo& m = Contexto().Crudo();
    TSentenciaCruda ultimo(m, QStringLiteral("SELECT \"Fecha\" FROM \"CierresDeCaja\" ORDER BY "
                                             "\"%1\" DESC LIMIT 1")
                                  .arg(ColumnaClaveDe(Cierres)));
    TSentenciaCruda numerar(m,
                            QStringLiteral("UPDATE \"Control\" SET \"Control\" = \"Control\" + 1"));
    TSentenciaCruda numero(m, QStringLiteral("SELECT \"Control\" FROM \"Control\""));
    TSentenciaCruda alta(m, QStringLiteral("INSERT INTO \"MovimientosDeCaja\" (\"Control\", "
                                           "\"Fecha\", \"Paciente\", \"Detalle\", \"Importe\", "
                                           "\"%1\") VALUES (?, ?, ?, ?, ?, ?)")
                                .arg(ColumnaClaveDe(Caja)));
    const QDate dia = diaAbierto();
    const QByteArray fecha = dia.toString(Qt::ISODate).toUtf8();
    for (auto _ : estado) {
        m.Ejecutar(inicio());
        QByteArray hasta;
        if (ultimo.Paso()) hasta = ultimo.ColumnaTexto(0);
        ultimo.Reiniciar();
        // ISO dates sort as text in calendar order, so a byte comparison is enough: "2024-05-31" <
        // "2024-06-01". The date must be later than the last closing, not equal to it. With no
        // closings hasta stays empty, which is less than any date, and the movement goes in.
        if (hasta < fecha) {
            // The counter is raised before it is read, so the updated row stays locked until the
            // transaction ends and another writer can't take the same number. A counter at 41
            // gives n = 42, and the rollback puts it back to 41.
            numerar.Paso();
            numerar.Reiniciar();
            std::int64_t n = 0;
            if (numero.Paso()) n = numero.ColumnaEntera(0);
            numero.Reiniciar();
            alta.Entero(1, n);
            alta.Texto(2, fecha);
            alta.Texto(3, QStringLiteral("Gómez, Ana"));
            alta.Texto(4, QStringLiteral("Consulta"));
            alta.Entero(5, 1500);
            // The key joins the date and the number, so movements of one day are told apart by
            // their number and still fall in the range that totalesSql() reads for that date.
            alta.Texto(6, ClaveDe(Caja, {dia, int(n)}));
            alta.Paso();
            alta.Reiniciar();
        }
        m.Ejecutar("ROLLBACK");
    }
}

// What opening the cash panel costs: the data module's table (open since
// the start) read again, moved to its last row, and the rows a grid shows
// read before it.
void abrirPrelvo(benchmark::State& estado)
{
    TTabla caja(Contexto().Base(), QStringLiteral("MovimientosDeCaja.db"));
    caja.Abrir();
    for (auto _ : estado) {
        caja.Refrescar();
        caja.Ultimo();
        const Fila ultima = caja.FilaActual();
        // One row less than the grid shows, because ultima is itself the twentieth: 19 read
        // backwards from it plus the one in hand.
        benchmark::DoNotOptimize(caja.LeerFilas(&ultima, TSentido::Atras, FilasVisibles - 1));
    }
}

void abrirMotor(benchmark::State& estado)
{
    const QString clave = QStringLiteral("t.\"%1\"").arg(ColumnaClaveDe(Caja));
    // "IdFila" settles the order between rows with equal keys. The first arg() call fills %1 and
    // %2 together, leaving %3 for the row count.
    TSentenciaCruda q(Contexto().Crudo(),
                      QStringLiteral("SELECT %1 FROM \"MovimientosDeCaja\" t ORDER BY %2 DESC, "
                                     "t.\"IdFila\" DESC LIMIT %3")
                          .arg(ColumnasDe(Caja), clave)
                          .arg(FilasVisibles));
    for (auto _ : estado) {
        std::uint64_t suma = 0;
        // Tocar reads the columns of each row, so the engine's side also pays for fetching the
        // values and not just for stepping. The sum has no meaning of its own; it keeps those
        // reads from being optimised away.
        while (q.Paso())
            suma += q.Tocar();
        q.Reiniciar();
        benchmark::DoNotOptimize(suma);
    }
}

} // namespace

// Each name is written twice and must match exactly: the summary looks descriptions up by
// operation name and prints just those that have a measure.
void RegistrarPruebasDelCierre()
{
    RegistrarPar("TotalesDelCierre", totalesPrelvo, totalesMotor);
    DescribirPar(
        "TotalesDelCierre",
        "las sumas en centavos y las cantidades de entradas y salidas de una fecha, en "
        "una consulta del motor: por las reglas de la caja y con el mismo SQL en el motor");
    RegistrarPar("CerrarElDia", cerrarPrelvo, cerrarMotor);
    DescribirPar(
        "CerrarElDia",
        "un día abierto cerrado en una transacción de escritura (¿ya cerrado?, saldo del "
        "último cierre, totales, alta del cierre) y deshecho; las reglas de la caja además "
        "reservan la tabla de cierres y comparan las cifras con las mostradas");
    RegistrarPar("AgregarMovimiento", agregarPrelvo, agregarMotor);
    DescribirPar("AgregarMovimiento",
                 "un movimiento agregado en una transacción con el control del último cierre y su "
                 "número de registro, y deshecho; las reglas de la caja lo agregan por el objeto "
                 "de tabla (que queda sobre la fila nueva) y numeran por la tabla de contadores");
    RegistrarPar("AbrirPanelDeCaja", abrirPrelvo, abrirMotor);
    DescribirPar("AbrirPanelDeCaja",
                 "la tabla de movimientos leída de nuevo, en su último movimiento y con las 20 "
                 "filas que muestra la grilla leídas, frente a esas 20 filas leídas del motor en "
                 "el orden");
}

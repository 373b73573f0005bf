// The day totals of the till: entries and exits of one date, with their
// counts. The store has no totals query yet, so the cash screens walk the
// date's movements; the engine sums them over the same key range.

#include "Consulta.h"
#include "Contexto.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <benchmark/benchmark.h>

namespace {

const QString Caja = QStringLiteral("MovimientosDeCaja");

struct TTotales
{
    double entradas = 0, salidas = 0;
    int cantidadDeEntradas = 0, cantidadDeSalidas = 0;
};

const char* SumasSql = "SELECT TOTAL(CASE WHEN \"Importe\" > 0 THEN \"Importe\" END), "
                       "COUNT(CASE WHEN \"Importe\" > 0 THEN 1 END), "
                       "TOTAL(CASE WHEN \"Importe\" < 0 THEN -\"Importe\" END), "
                       "COUNT(CASE WHEN \"Importe\" < 0 THEN 1 END) FROM \"MovimientosDeCaja\" ";

// What the cash screens do until the store has a totals query.
TTotales recorrer(TTabla& t, TCampo& importe, const QDate& fecha)
{
    t.EstablecerRango({fecha}, {fecha});
    TTotales r;
    while (!t.FinDeDatos()) {
        const double v = importe.ComoFlotante();
        if (v > 0) {
            r.entradas += v;
            ++r.cantidadDeEntradas;
        } else if (v < 0) {
            r.salidas -= v;
            ++r.cantidadDeSalidas;
        }
        t.Siguiente();
    }
    return r;
}

TTotales sumar(TSentenciaCruda& q, const QDate& fecha)
{
    const QByteArray desde = ClaveDe(Caja, {fecha});
    q.Texto(1, desde);
    q.Texto(2, SucesorDe(desde));
    TTotales r;
    if (q.Paso()) {
        r.entradas = q.ColumnaReal(0);
        r.cantidadDeEntradas = int(q.ColumnaEntera(1));
        r.salidas = q.ColumnaReal(2);
        r.cantidadDeSalidas = int(q.ColumnaEntera(3));
    }
    q.Reiniciar();
    return r;
}

QString sumasPorClave()
{
    return QString::fromLatin1(SumasSql) +
           QStringLiteral("WHERE \"%1\" >= ? AND \"%1\" < ?").arg(ColumnaClaveDe(Caja));
}

void totalesPrelvo(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    TTabla t(Contexto().Base(), QStringLiteral("MovimientosDeCaja.db"));
    t.Abrir();
    TCampo& importe = t.Campo(Campos::MovimientosDeCaja::Importe);
    size_t i = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(recorrer(t, importe, fechas[i++ % fechas.size()]));
}

void totalesSqlite(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    TSentenciaCruda q(Contexto().Crudo(), sumasPorClave());
    size_t i = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(sumar(q, fechas[i++ % fechas.size()]));
}

QList<DefCampo> camposDeTotales()
{
    return {{QStringLiteral("Entradas"), TipoCampo::Moneda},
            {QStringLiteral("CantidadDeEntradas"), TipoCampo::Entero},
            {QStringLiteral("Salidas"), TipoCampo::Moneda},
            {QStringLiteral("CantidadDeSalidas"), TipoCampo::Entero}};
}

const char* SumasConNombresSql =
    "SELECT TOTAL(CASE WHEN \"Importe\" > 0 THEN \"Importe\" END) AS Entradas, "
    "COUNT(CASE WHEN \"Importe\" > 0 THEN 1 END) AS CantidadDeEntradas, "
    "TOTAL(CASE WHEN \"Importe\" < 0 THEN -\"Importe\" END) AS Salidas, "
    "COUNT(CASE WHEN \"Importe\" < 0 THEN 1 END) AS CantidadDeSalidas "
    "FROM \"MovimientosDeCaja\" ";

// A totals query through the store's query object on the order key's range:
// what a totals operation of the store would cost.
void totalesConsultaPorClavePrelvo(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    const QString sql =
        QString::fromLatin1(SumasConNombresSql) +
        QStringLiteral("WHERE \"%1\" >= :Desde AND \"%1\" < :Hasta").arg(ColumnaClaveDe(Caja));
    TConsulta q(Contexto().Base(), QStringLiteral("qTotales"), sql, camposDeTotales());
    size_t i = 0;
    for (auto _ : estado) {
        const QByteArray desde = ClaveDe(Caja, {fechas[i++ % fechas.size()]});
        q.EstablecerParametro(QStringLiteral("Desde"), QString::fromUtf8(desde));
        q.EstablecerParametro(QStringLiteral("Hasta"), QString::fromUtf8(SucesorDe(desde)));
        q.Abrir();
        benchmark::DoNotOptimize(q.Campo(0).ComoFlotante());
        q.Cerrar();
    }
}

// The same query as a dialog would write it, on the date column: the store's
// tables index only their order keys, so this reads the whole table.
void totalesConsultaPorFechaPrelvo(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    const QString sql =
        QString::fromLatin1(SumasConNombresSql) + QStringLiteral("WHERE \"Fecha\" = :Fecha");
    TConsulta q(Contexto().Base(), QStringLiteral("qTotales"), sql, camposDeTotales());
    size_t i = 0;
    for (auto _ : estado) {
        q.EstablecerParametro(QStringLiteral("Fecha"), fechas[i++ % fechas.size()]);
        q.Abrir();
        benchmark::DoNotOptimize(q.Campo(0).ComoFlotante());
        q.Cerrar();
    }
}

void totalesPorFechaSqlite(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConMovimientos;
    TSentenciaCruda q(Contexto().Crudo(),
                      QString::fromLatin1(SumasSql) + QStringLiteral("WHERE \"Fecha\" = ?"));
    size_t i = 0;
    for (auto _ : estado) {
        q.Texto(1, fechas[i++ % fechas.size()].toString(Qt::ISODate).toUtf8());
        double entradas = 0;
        if (q.Paso()) entradas = q.ColumnaReal(0);
        q.Reiniciar();
        benchmark::DoNotOptimize(entradas);
    }
}

} // namespace

QString VerificarTotalesDeCaja()
{
    TTabla t(Contexto().Base(), QStringLiteral("MovimientosDeCaja.db"));
    t.Abrir();
    TCampo& importe = t.Campo(Campos::MovimientosDeCaja::Importe);
    TSentenciaCruda q(Contexto().Crudo(), sumasPorClave());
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
        if (cierre.Paso())
            c = {cierre.ColumnaReal(0), cierre.ColumnaReal(2), int(cierre.ColumnaEntera(1)),
                 int(cierre.ColumnaEntera(3))};
        cierre.Reiniciar();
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

void RegistrarPruebasDeCaja()
{
    RegistrarPar("TotalesDelDia", totalesPrelvo, totalesSqlite);
    RegistrarEnSqlite("TotalesDelDia/PrelvoConsultaPorClave", totalesConsultaPorClavePrelvo);
    RegistrarEnSqlite("TotalesDelDia/PrelvoConsultaPorFecha", totalesConsultaPorFechaPrelvo);
    RegistrarEnSqlite("TotalesDelDia/SQLitePorFecha", totalesPorFechaSqlite);
}

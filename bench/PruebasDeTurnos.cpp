// The appointment book: showing a date (the table limited to it and its
// slots read for the grid), building a new date's slots, and a patient's
// appointment history as the data module's query selects it.

#include "Consulta.h"
#include "Contexto.h"
#include "Definiciones.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <QTime>
#include <benchmark/benchmark.h>

namespace {

const QString Turnos = QStringLiteral("Turnos");
constexpr int FilasPorLectura = 200; // more than a date has, so one read takes them all

QString clave()
{
    return QStringLiteral("t.\"%1\"").arg(ColumnaClaveDe(Turnos));
}

// The range has the same date at both ends, so it covers that whole date, and the null starting
// row makes the reading begin at its first slot. The table stays open, so a pass costs changing
// the range and reading the rows.
void rangoPrelvo(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConTurnos;
    TTabla t(Contexto().Base(), QStringLiteral("Turnos.db"));
    t.Abrir();
    size_t i = 0;
    for (auto _ : estado) {
        const QDate fecha = fechas[i++ % fechas.size()];
        t.EstablecerRango({fecha}, {fecha});
        const QVector<Fila> filas = t.LeerFilas(nullptr, TSentido::Adelante, FilasPorLectura);
        if (filas.size() != GeneradorDePractica::TurnosPorDia)
            estado.SkipWithError("día incompleto");
        benchmark::DoNotOptimize(filas.data());
    }
}

void rangoSqlite(benchmark::State& estado)
{
    const auto& fechas = Contexto().fechasConTurnos;
    TSentenciaCruda q(Contexto().Crudo(),
                      QStringLiteral("SELECT %1 FROM \"Turnos\" t WHERE %2 >= ? AND %2 < ? "
                                     "ORDER BY %2, t.\"IdFila\" LIMIT %3")
                          .arg(ColumnasDe(Turnos), clave())
                          .arg(FilasPorLectura));
    std::uint64_t suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        // A key made of the date alone is the lower limit for all its slots, whose full keys add
        // the hour. The successor closes the range above.
        const QByteArray desde = ClaveDe(Turnos, {fechas[i++ % fechas.size()]});
        q.Texto(1, desde);
        q.Texto(2, SucesorDe(desde));
        int filas = 0;
        while (q.Paso()) {
            suma += q.Tocar();
            ++filas;
        }
        q.Reiniciar();
        if (filas != GeneradorDePractica::TurnosPorDia) estado.SkipWithError("día incompleto");
    }
    benchmark::DoNotOptimize(suma);
}

// New dates far beyond the generated ones; their slots go once the measure ends.
QDate fechaNueva()
{
    // The counter is shared by both sides and never goes back, so every pass gets a date without
    // slots: 2100-01-01, then 2100-01-02 and so on, even after the earlier ones have been deleted.
    static int siguiente = 0;
    return QDate(2100, 1, 1).addDays(siguiente++);
}

// Deletes from the first new date on with no upper limit, so the generated practice must stay
// below the year 2100.
void borrarFechasNuevas()
{
    TSentenciaCruda baja(
        Contexto().Crudo(),
        QStringLiteral("DELETE FROM \"Turnos\" WHERE \"%1\" >= ?").arg(ColumnaClaveDe(Turnos)));
    baja.Texto(1, ClaveDe(Turnos, {QDate(2100, 1, 1)}));
    baja.Paso();
}

void armarDiaPrelvo(benchmark::State& estado)
{
    TTabla t(Contexto().Base(), QStringLiteral("Turnos.db"));
    t.Abrir();
    for (auto _ : estado) {
        const QDate fecha = fechaNueva();
        // One transaction for each date, as on the direct side, so both pay for one commit per
        // pass and not one per slot.
        TTransaccion transaccion(Contexto().Base());
        // Slots are 600 seconds apart: slot 9 is at 01:30. QTime wraps at midnight, so more than
        // 144 slots would repeat hours.
        for (int s = 0; s < GeneradorDePractica::TurnosPorDia; ++s)
            t.AgregarConValores(
                {fecha, QTime(0, 0).addSecs(s * 600), 0, QVariant(), QVariant(), QVariant(), 0});
        transaccion.Confirmar();
    }
    t.Cerrar();
    borrarFechasNuevas();
}

void armarDiaSqlite(benchmark::State& estado)
{
    TMotorCrudo& crudo = Contexto().Crudo();
    TSentenciaCruda alta(crudo,
                         QStringLiteral("INSERT INTO \"Turnos\" (\"Fecha\", \"Hora\", "
                                        "\"ControlPaciente1\", \"ControlPaciente2\", \"%1\") "
                                        "VALUES (?, ?, 0, 0, ?)")
                             .arg(ColumnaClaveDe(Turnos)));
    for (auto _ : estado) {
        const QDate fecha = fechaNueva();
        const QByteArray textoFecha = fecha.toString(Qt::ISODate).toUtf8();
        // IMMEDIATE takes the write lock at the start instead of at the first insert.
        crudo.Ejecutar("BEGIN IMMEDIATE");
        for (int s = 0; s < GeneradorDePractica::TurnosPorDia; ++s) {
            const QTime hora = QTime(0, 0).addSecs(s * 600);
            alta.Texto(1, textoFecha);
            alta.Texto(2, hora.toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8());
            // The key column is filled in by hand, since this insert doesn't go through the table
            // object. It must be built from the same date and hour as the other two values, or the
            // range searches would miss the row.
            alta.Texto(3, ClaveDe(Turnos, {fecha, hora}));
            alta.Paso();
            // SQLite doesn't accept new bindings on a statement that has been stepped until it is
            // reset.
            alta.Reiniciar();
        }
        crudo.Ejecutar("COMMIT");
    }
    borrarFechasNuevas();
}

// The data module's appointment history of a patient, as it stands.
const QString HistorialSql = QStringLiteral("Select * from \"Turnos\" Where "
                                            "\"ControlPaciente1\" = :Control or "
                                            "\"ControlPaciente2\" = :Control "
                                            "Order by \"Fecha\", \"Hora\"");

// A fixed sequence, so both sides ask for the same patients: 26, 7945, 15864 and on. As 7919 and
// 100000 share no factor, 100,000 different patients come up before one repeats.
int pacienteAlAzar(size_t i)
{
    // Patients follow the 25 health insurers in record numbering.
    return 26 + int((i * 7919) % 100000);
}

void historialPrelvo(benchmark::State& estado)
{
    QList<DefCampo> campos;
    // The field definitions are looked up by name and collected once, before the loop, so they
    // aren't part of the time.
    for (const char* n : {"Fecha", "Hora", "ControlPaciente1", "Paciente1", "EstadoPaciente1",
                          "ControlPaciente2", "Paciente2", "EstadoPaciente2"}) {
        const DefTabla& def = Definiciones::Tabla(Turnos);
        campos << def.campos[def.indiceCampo(QString::fromLatin1(n))];
    }
    TConsulta q(Contexto().Base(), QStringLiteral("qTurnos"), HistorialSql, campos);
    size_t i = 0;
    for (auto _ : estado) {
        // The patient is set while the query is closed, and each pass opens it again to select
        // anew.
        q.EstablecerParametro(QStringLiteral("Control"), pacienteAlAzar(i++));
        q.Abrir();
        benchmark::DoNotOptimize(q.CantidadDeRegistros());
        q.Cerrar();
    }
}

void historialSqlite(benchmark::State& estado)
{
    QString sql = HistorialSql;
    // The patient appears twice in the condition. Numbering both places ?1 makes them one
    // parameter, so a single binding fills both.
    sql.replace(QStringLiteral(":Control"), QStringLiteral("?1"));
    TSentenciaCruda q(Contexto().Crudo(), sql);
    std::uint64_t suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        q.Entero(1, pacienteAlAzar(i++));
        while (q.Paso())
            suma += q.Tocar();
        q.Reiniciar();
    }
    benchmark::DoNotOptimize(suma);
}

} // namespace

void RegistrarPruebasDeTurnos()
{
    RegistrarPar("RangoDeUnDia", rangoPrelvo, rangoSqlite);
    RegistrarPar("ArmarTurnosDelDia", armarDiaPrelvo, armarDiaSqlite);
    RegistrarPar("HistorialDeTurnos", historialPrelvo, historialSqlite);
}

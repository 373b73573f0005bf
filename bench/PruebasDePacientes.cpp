// The patient table as the patient screens and the patient picker use it:
// open, find a name, a grid page, the row number, runs of next and prior.

#include "Contexto.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <benchmark/benchmark.h>

namespace {

const QString Pacientes = QStringLiteral("Pacientes");
// Used both as the row count asked of LeerFilas and as the LIMIT of the SQL, so the two sides
// fetch the same page. The page benchmarks report any other number of rows as an error.
constexpr int FilasPorPagina = 30;
constexpr int Movimientos = 100;

// The columns our table object reads, and the health insurer's name that its
// lookup field shows.
QString seleccionDePacientes()
{
    // The subselect gives NULL when no insurer matches, so a patient without one still comes out
    // as a row. The text ends in a space after the alias t because callers append WHERE or ORDER
    // BY straight to it.
    return QStringLiteral("SELECT %1, (SELECT o.\"ObraSocial\" FROM \"ObrasSociales\" o "
                          "WHERE o.\"Control\" = t.\"ObraSocial\") FROM \"Pacientes\" t ")
        .arg(ColumnasDe(Pacientes));
}

// Qualified with the alias t, so it fits only in statements that name the table that way.
QString clave()
{
    return QStringLiteral("t.\"%1\"").arg(ColumnaClaveDe(Pacientes));
}

TDataSet::Marca marcaDe(const TContexto::TLugar& lugar)
{
    return {lugar.id, lugar.clave, true};
}

// The table object and the field reference are made once, outside the loop, so a pass costs one
// Abrir, one field read and one Cerrar. The reference is kept across the closings.
void abrirPrelvo(benchmark::State& estado)
{
    TTabla t(Contexto().Base(), QStringLiteral("Pacientes.DB"));
    TCampo& apellido = t.Campo(Campos::Pacientes::Apellido);
    for (auto _ : estado) {
        t.Abrir();
        benchmark::DoNotOptimize(apellido.Valor());
        t.Cerrar();
    }
}

void abrirSqlite(benchmark::State& estado)
{
    // The arg call binds to the literal alone, before the strings are joined, so the column list
    // is never scanned for place markers. IdFila breaks ties between equal keys and makes the
    // first row a definite one.
    TSentenciaCruda q(Contexto().Crudo(),
                      seleccionDePacientes() +
                          QStringLiteral("ORDER BY %1, t.\"IdFila\" LIMIT 1").arg(clave()));
    std::uint64_t suma = 0;
    for (auto _ : estado) {
        if (q.Paso()) suma += q.Tocar();
        q.Reiniciar();
    }
    benchmark::DoNotOptimize(suma);
}

// The table stays open, so only the search and the reading of one field are timed. The names are
// taken in a circle: with three of them the indexes run 0, 1, 2, 0. The list must not be empty,
// since its size is the divisor.
void buscarCercanoPrelvo(benchmark::State& estado)
{
    const auto& nombres = Contexto().nombresBuscados;
    TTabla t(Contexto().Base(), QStringLiteral("Pacientes.DB"));
    t.Abrir();
    TCampo& apellido = t.Campo(Campos::Pacientes::Apellido);
    size_t i = 0;
    for (auto _ : estado) {
        const auto& [ap, nom] = nombres[i++ % nombres.size()];
        t.BuscarCercano({ap, nom});
        benchmark::DoNotOptimize(apellido.Valor());
    }
}

void buscarCercanoSqlite(benchmark::State& estado)
{
    const auto& nombres = Contexto().nombresBuscados;
    // The first row at or after the key is the nearest match. A name that sorts after the whole
    // table gives no row here, and BuscarCercanoCrudo also receives the statement below, which
    // finds the last patient.
    TSentenciaCruda q(
        Contexto().Crudo(),
        seleccionDePacientes() +
            QStringLiteral("WHERE %1 >= ? ORDER BY %1, t.\"IdFila\" LIMIT 1").arg(clave()));
    TSentenciaCruda ultimo(
        Contexto().Crudo(),
        seleccionDePacientes() +
            QStringLiteral("ORDER BY %1 DESC, t.\"IdFila\" DESC LIMIT 1").arg(clave()));
    std::uint64_t suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        const auto& [ap, nom] = nombres[i++ % nombres.size()];
        q.Texto(1, ClaveDe(Pacientes, {ap, nom}));
        suma += BuscarCercanoCrudo(q, ultimo);
    }
    benchmark::DoNotOptimize(suma);
}

// Reads on from the middle patient, of whom only the id and the key are filled in. That place must
// have at least 30 patients on either side, or the size check reports an incomplete page.
void paginaPrelvo(benchmark::State& estado, bool haciaAdelante)
{
    TTabla t(Contexto().Base(), QStringLiteral("Pacientes.DB"));
    t.Abrir();
    Fila desde;
    desde.id = Contexto().medio.id;
    desde.clave = Contexto().medio.clave;
    for (auto _ : estado) {
        const QVector<Fila> filas = t.LeerFilas(
            &desde, haciaAdelante ? TSentido::Adelante : TSentido::Atras, FilasPorPagina);
        if (filas.size() != FilasPorPagina) estado.SkipWithError("página incompleta");
        benchmark::DoNotOptimize(filas.data());
    }
}

void paginaSqlite(benchmark::State& estado, bool haciaAdelante)
{
    // The pair is compared by key first and by IdFila within equal keys, so namesakes are neither
    // skipped nor repeated, and the strict sign leaves out the starting patient. Going back needs
    // DESC as well as "<": without it the LIMIT would take the first 30 rows of the table instead
    // of the 30 nearest.
    TSentenciaCruda q(
        Contexto().Crudo(),
        seleccionDePacientes() +
            QStringLiteral(
                "WHERE (%1, t.\"IdFila\") %2 (?, ?) ORDER BY %1%3, t.\"IdFila\"%3 LIMIT %4")
                .arg(clave(), haciaAdelante ? QStringLiteral(">") : QStringLiteral("<"),
                     haciaAdelante ? QString() : QStringLiteral(" DESC"))
                .arg(FilasPorPagina));
    const QByteArray desde = Contexto().medio.clave.toUtf8();
    std::uint64_t suma = 0;
    for (auto _ : estado) {
        q.Texto(1, desde);
        q.Entero(2, Contexto().medio.id);
        int filas = 0;
        while (q.Paso()) {
            suma += q.Tocar();
            ++filas;
        }
        q.Reiniciar();
        if (filas != FilasPorPagina) estado.SkipWithError("página incompleta");
    }
    benchmark::DoNotOptimize(suma);
}

void numeroDeRegistroPrelvo(benchmark::State& estado)
{
    TTabla t(Contexto().Base(), QStringLiteral("Pacientes.DB"));
    t.Abrir();
    const TDataSet::Marca medio = marcaDe(Contexto().medio);
    // Record numbers count from 1 and list indexes from 0: with 1000 patients the middle one has
    // index 500 and number 501. This holds while medio is the element at size / 2.
    const qint64 esperado = qint64(Contexto().pacientesEnOrden.size() / 2) + 1;
    for (auto _ : estado) {
        estado.PauseTiming();
        t.IrAMarca(medio); // forgets the position, as every seek does
        estado.ResumeTiming();
        if (t.NumeroDeRegistro() != esperado) estado.SkipWithError("posición equivocada");
    }
}

void numeroDeRegistroSqlite(benchmark::State& estado)
{
    TSentenciaCruda q(
        Contexto().Crudo(),
        QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\" t WHERE (%1, t.\"IdFila\") < (?, ?)")
            .arg(clave()));
    const QByteArray desde = Contexto().medio.clave.toUtf8();
    const qint64 esperado = qint64(Contexto().pacientesEnOrden.size() / 2) + 1;
    for (auto _ : estado) {
        q.Texto(1, desde);
        q.Entero(2, Contexto().medio.id);
        // The rows strictly before the place are counted and one is added, so the first patient
        // gets 1. With no result the number is 0, which can't equal the expected one. The column
        // is read before the statement is reset.
        const qint64 numero = q.Paso() ? q.ColumnaEntera(0) + 1 : 0;
        q.Reiniciar();
        if (numero != esperado) estado.SkipWithError("posición equivocada");
    }
}

// A run of moves from a place drawn at random: what holding the arrow key on
// the patient grid does.
void moverPrelvo(benchmark::State& estado, bool haciaAdelante)
{
    // The loop doesn't test for the end of the table and counts 100 moves a pass regardless, so
    // each place needs that many patients ahead of it in the direction of travel.
    const auto& lugares =
        haciaAdelante ? Contexto().lugaresParaAvanzar : Contexto().lugaresParaRetroceder;
    TTabla t(Contexto().Base(), QStringLiteral("Pacientes.DB"));
    t.Abrir();
    TCampo& apellido = t.Campo(Campos::Pacientes::Apellido);
    size_t i = 0;
    for (auto _ : estado) {
        // Going to the starting place is preparation and stays out of the time.
        estado.PauseTiming();
        t.IrAMarca(marcaDe(lugares[i++ % lugares.size()]));
        estado.ResumeTiming();
        for (int k = 0; k < Movimientos; ++k) {
            if (haciaAdelante)
                t.Siguiente();
            else
                t.Anterior();
            benchmark::DoNotOptimize(apellido.Valor());
        }
    }
    estado.SetItemsProcessed(std::int64_t(estado.iterations()) * Movimientos);
}

void moverSqlite(benchmark::State& estado, bool haciaAdelante)
{
    const auto& lugares =
        haciaAdelante ? Contexto().lugaresParaAvanzar : Contexto().lugaresParaRetroceder;
    TSentenciaCruda q(
        Contexto().Crudo(),
        seleccionDePacientes() +
            QStringLiteral(
                "WHERE (%1, t.\"IdFila\") %2 (?, ?) ORDER BY %1%3, t.\"IdFila\"%3 LIMIT %4")
                .arg(clave(), haciaAdelante ? QStringLiteral(">") : QStringLiteral("<"),
                     haciaAdelante ? QString() : QStringLiteral(" DESC"))
                .arg(Movimientos));
    // The keys are turned into UTF-8 beforehand, so the timed loop only binds them. Index j must
    // mean the same place in both lists.
    std::vector<QByteArray> claves;
    for (const auto& l : lugares)
        claves.push_back(l.clave.toUtf8());
    std::uint64_t suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        const size_t j = i++ % lugares.size();
        q.Texto(1, claves[j]);
        q.Entero(2, lugares[j].id);
        while (q.Paso())
            suma += q.Tocar();
        q.Reiniciar();
    }
    benchmark::DoNotOptimize(suma);
    estado.SetItemsProcessed(std::int64_t(estado.iterations()) * Movimientos);
}

} // namespace

void RegistrarPruebasDePacientes()
{
    using benchmark::State;
    RegistrarPar("AbrirPacientes", abrirPrelvo, abrirSqlite);
    RegistrarPar("BuscarCercano", buscarCercanoPrelvo, buscarCercanoSqlite);
    // Each lambda captures the direction by value, since it has to keep it after this turn of the
    // loop is over.
    for (const bool adelante : {true, false}) {
        RegistrarPar(
            adelante ? "Pagina30Adelante" : "Pagina30Atras",
            [adelante](State& e) { paginaPrelvo(e, adelante); },
            [adelante](State& e) { paginaSqlite(e, adelante); });
    }
    RegistrarPar("NumeroDeRegistro", numeroDeRegistroPrelvo, numeroDeRegistroSqlite);
    for (const bool adelante : {true, false}) {
        RegistrarPar(
            adelante ? "Siguiente100" : "Anterior100",
            [adelante](State& e) { moverPrelvo(e, adelante); },
            [adelante](State& e) { moverSqlite(e, adelante); });
    }
}

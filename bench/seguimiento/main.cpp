// How fast one workstation's open list follows what another commits, and
// what the watching costs while nothing changes, on a practice of 20,000
// patients: the store's following (the file's data version looked at twice a
// second; the server's notifications) beside the engine's own client doing
// the same (the same look at the data version on the same beat, with the C
// interface; LISTEN on a libpq connection), both ending when the row shown
// has been read again.
//
//   prelvo_bench_seguimiento [--benchmark_...]
//
// With PRELVO_BENCH_PG holding a libpq connection string to a server where
// the run may make a database, every measure runs on the server too.
//
// Latencia: from the other process's commit to the list having read again;
// the median and the 95th percentile are the counters p50_ms and p95_ms.
// Reposo: CPU time the watching takes in a minute with nothing changing, in
// ms and in percent of one core, from ten seconds of watching (the whole
// process: its event loop's own wakes included).
// Mirada: one look at the data version with nothing changed, the work the
// embedded engine's watching does twice a second.
#include "Puestos.h"
#include "SeguimientoDeCambios.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

using Puestos::TLugarDeLaPractica;

namespace {

constexpr int Pacientes = 20'000;
constexpr int Cambios = 40;
constexpr int SegundosDeReposo = 10;

// One side's watching: `Seguir` arms it with what to do once the list has
// read again.
class TVigia
{
public:
    virtual ~TVigia() = default;
    std::function<void()> leido;
};

// The store's: the practice's patient table open and followed.
class TVigiaPrelvo : public TVigia
{
public:
    explicit TVigiaPrelvo(const TLugarDeLaPractica& lugar)
        : base_(Puestos::Abrir(lugar)), pacientes_(*base_, QStringLiteral("Pacientes.DB"))
    {
        pacientes_.Abrir();
        seguimiento_ =
            std::make_unique<TSeguimientoDeCambios>(*base_, QList<TDataSet*>{&pacientes_});
        QObject::connect(seguimiento_.get(), &TSeguimientoDeCambios::Seguido, [this] {
            if (leido) leido();
        });
    }

private:
    std::unique_ptr<TBaseDeDatos> base_;
    TTabla pacientes_;
    std::unique_ptr<TSeguimientoDeCambios> seguimiento_;
};

// The embedded engine's own: the data version on the same beat, then the
// row shown read again.
class TVigiaSqlite : public TVigia
{
public:
    explicit TVigiaSqlite(const QString& archivo)
    {
        sqlite3_open_v2(archivo.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &version_, nullptr);
        sqlite3_prepare_v2(db_, R"(SELECT * FROM "Pacientes" WHERE rowid = 1)", -1, &fila_,
                           nullptr);
        ultima_ = version();
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            const sqlite3_int64 v = version();
            if (v == ultima_) return;
            ultima_ = v;
            while (sqlite3_step(fila_) == SQLITE_ROW) {
            }
            sqlite3_reset(fila_);
            if (leido) leido();
        });
        reloj_.start(500);
    }
    ~TVigiaSqlite() override
    {
        sqlite3_finalize(version_);
        sqlite3_finalize(fila_);
        sqlite3_close(db_);
    }

private:
    sqlite3_int64 version()
    {
        sqlite3_step(version_);
        const sqlite3_int64 v = sqlite3_column_int64(version_, 0);
        sqlite3_reset(version_);
        return v;
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    sqlite3_stmt* fila_ = nullptr;
    sqlite3_int64 ultima_ = 0;
    QTimer reloj_;
};

// The server's own: LISTEN on the store's channel, then the row shown read
// again.
class TVigiaPostgres : public TVigia
{
public:
    explicit TVigiaPostgres(const QString& conexion)
        : c_(PQconnectdb(conexion.toUtf8().constData()))
    {
        PQclear(PQexec(c_, "LISTEN prelvo_cambios"));
        aviso_ = std::make_unique<QSocketNotifier>(PQsocket(c_), QSocketNotifier::Read);
        QObject::connect(aviso_.get(), &QSocketNotifier::activated, [this] {
            PQconsumeInput(c_);
            bool hubo = false;
            while (PGnotify* n = PQnotifies(c_)) {
                hubo = true;
                PQfreemem(n);
            }
            if (!hubo) return;
            PQclear(PQexec(c_, R"(SELECT * FROM "Pacientes" WHERE "Control" = 1)"));
            if (leido) leido();
        });
    }
    ~TVigiaPostgres() override
    {
        aviso_.reset();
        PQfinish(c_);
    }

private:
    PGconn* c_;
    std::unique_ptr<QSocketNotifier> aviso_;
};

void esperar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double cpuDelProceso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

using THacerVigia = std::function<std::unique_ptr<TVigia>()>;

// Each change comes at a random moment of the watcher's beat, so that the
// figures are those of a change made at any time.
void medirLatencia(benchmark::State& state, const TLugarDeLaPractica& lugar,
                   const THacerVigia& hacer)
{
    std::unique_ptr<TVigia> vigia = hacer();
    Puestos::TOtroPuesto otro(lugar);
    std::vector<double> latencias;
    for (auto _ : state) {
        esperar(QRandomGenerator::global()->bounded(600));
        QEventLoop bucle;
        qint64 leidoEn = 0;
        vigia->leido = [&] {
            leidoEn = Puestos::Ahora();
            bucle.quit();
        };
        QTimer::singleShot(5000, &bucle, &QEventLoop::quit);
        const qint64 confirmado = otro.Agregar();
        bucle.exec();
        vigia->leido = nullptr;
        if (leidoEn == 0) {
            state.SkipWithError("el cambio no llegó en 5 s");
            return;
        }
        const double segundos = double(leidoEn - confirmado) / 1e9;
        latencias.push_back(segundos);
        state.SetIterationTime(segundos);
    }
    state.counters["p50_ms"] = percentil(latencias, 0.50) * 1000;
    state.counters["p95_ms"] = percentil(latencias, 0.95) * 1000;
}

void medirReposo(benchmark::State& state, const THacerVigia& hacer)
{
    std::unique_ptr<TVigia> vigia = hacer();
    for (auto _ : state) {
        const double antes = cpuDelProceso();
        esperar(SegundosDeReposo * 1000);
        const double cpu = cpuDelProceso() - antes;
        state.counters["ms_por_minuto"] = cpu * 1000 * 60 / SegundosDeReposo;
        state.counters["por_ciento"] = cpu * 100 / SegundosDeReposo;
    }
}

void medirMirada(benchmark::State& state, const QString& archivo, bool nuestra)
{
    if (nuestra) {
        auto base = Puestos::Abrir({archivo, {}});
        base->SeguirCambios([](const QString&) {});
        for (auto _ : state)
            base->RevisarCambios();
        base->SeguirCambios({});
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* version = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &version, nullptr);
    for (auto _ : state) {
        sqlite3_step(version);
        benchmark::DoNotOptimize(sqlite3_column_int64(version, 0));
        sqlite3_reset(version);
    }
    sqlite3_finalize(version);
    sqlite3_close(db);
}

void registrar(const std::string& lado, const TLugarDeLaPractica& lugar, THacerVigia hacer)
{
    benchmark::RegisterBenchmark(
        ("Seguimiento/Latencia/" + lado).c_str(),
        [lugar, hacer](benchmark::State& s) { medirLatencia(s, lugar, hacer); })
        ->Iterations(Cambios)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Seguimiento/Reposo/" + lado).c_str(),
                                 [hacer](benchmark::State& s) { medirReposo(s, hacer); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    if (const std::optional<int> salida = Puestos::AtenderSiEsElOtroPuesto(argc, argv))
        return *salida;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::unique_ptr<Puestos::TPracticaDeMedida> sqlite, postgres;
    try {
        sqlite = std::make_unique<Puestos::TPracticaDeMedida>(QString(), Pacientes);
        if (qEnvironmentVariableIsSet("PRELVO_BENCH_PG"))
            postgres = std::make_unique<Puestos::TPracticaDeMedida>(
                qEnvironmentVariable("PRELVO_BENCH_PG"), Pacientes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No se pudo preparar la práctica: %s\n", e.what());
        return 1;
    }
    const TLugarDeLaPractica enArchivo = sqlite->Lugar();
    registrar("Prelvo", enArchivo,
              [enArchivo] { return std::make_unique<TVigiaPrelvo>(enArchivo); });
    registrar("SQLite", enArchivo,
              [enArchivo] { return std::make_unique<TVigiaSqlite>(enArchivo.archivo); });
    for (const bool nuestra : {true, false})
        benchmark::RegisterBenchmark(nuestra ? "Seguimiento/Mirada/Prelvo"
                                             : "Seguimiento/Mirada/SQLite",
                                     [archivo = enArchivo.archivo, nuestra](benchmark::State& s) {
                                         medirMirada(s, archivo, nuestra);
                                     })
            ->Unit(benchmark::kMicrosecond);
    if (postgres) {
        const TLugarDeLaPractica enServidor = postgres->Lugar();
        registrar("PrelvoPG", enServidor,
                  [enServidor] { return std::make_unique<TVigiaPrelvo>(enServidor); });
        registrar("PostgreSQL", enServidor,
                  [enServidor] { return std::make_unique<TVigiaPostgres>(enServidor.conexion); });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

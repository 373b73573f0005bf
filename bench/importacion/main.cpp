// Bringing a practice in from its old tables, beside the engine's own bulk
// load of the same rows:
//   Importar/Prelvo  the import command's work (Importacion::Importar): the
//                    old files found and copied, a new SQLite practice made,
//                    every table read by the old tables' reader and stored
//                    through the store (Practica::Importar: conversions,
//                    refusals, merges by key, counters, the closings'
//                    check), the settings and the report;
//   Importar/SQLite  the same files read by the same reader, their rows
//                    written into an empty practice with the SQLite C API in
//                    one transaction, one prepared INSERT a table
//                    (CargaCruda.h).
// Then the peak resident memory (VmHWM) of the import run in a child process
// on two sizes of installation, and the longest silence between two of its
// progress reports.
//
// The installation is written once with the tests' writer of old tables
// under /tmp/prelvo-bench-importacion (PRELVO_BENCH_CARPETA elsewhere).
// --escala=F (or PRELVO_BENCH_ESCALA) sets its size: 1 is a ten-year
// practice (100,000 patients with memos, ten years of slots, 1,000,000
// movements); the default 0.1 is a tenth of it.
#include "CargaCruda.h"
#include "Importacion.h"
#include "InstalacionDePrueba.h"
#include "Operador.h"
#include "Practica.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TOperadorCallado : public TOperador
{
public:
    void Aviso(const QString&) override {}
    bool Pregunta(const QString&, bool aceptarPorDefecto) override { return aceptarPorDefecto; }
    void Error(const QString& texto) override { std::fprintf(stderr, "%s\n", qPrintable(texto)); }
    void AvisoDeAplicacion(const QString&) override {}
};

long PicoResidente()
{
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::stol(linea.substr(6));
    return -1;
}

struct TCorrida
{
    double segundos = 0;
    double silencioMayor = 0; // seconds, start and end included
    long avisos = 0;
};

// One import into a new program folder, timed with its progress reports.
TCorrida Importar(const QString& anterior, const QString& destino)
{
    QDir(destino).removeRecursively();
    TCorrida c;
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultimo = 0;
    const auto marcar = [&] {
        const qint64 ahora = reloj.nsecsElapsed();
        c.silencioMayor = qMax(c.silencioMayor, (ahora - ultimo) / 1e9);
        ultimo = ahora;
    };
    Importacion::Importar(anterior, destino, [&](const QString&) {
        marcar();
        ++c.avisos;
    });
    marcar();
    c.segundos = reloj.nsecsElapsed() / 1e9;
    return c;
}

QString gRaiz, gAnterior, gPlantilla;
double gPrelvo = 0, gSqlite = 0, gSilencio = 0;

void MedirPrelvo(benchmark::State& estado)
{
    const QString destino = gRaiz + QStringLiteral("/programa");
    for (auto _ : estado) {
        estado.PauseTiming();
        QDir(destino).removeRecursively();
        estado.ResumeTiming();
        const TCorrida c = Importar(gAnterior, destino);
        estado.SetIterationTime(c.segundos);
        estado.counters["silencio_max_s"] = c.silencioMayor;
        estado.counters["avisos"] = double(c.avisos);
        gPrelvo = c.segundos;
        gSilencio = c.silencioMayor;
    }
}

void MedirSqlite(benchmark::State& estado)
{
    const QString destino = gRaiz + QStringLiteral("/crudo.db");
    long long filas = 0;
    for (auto _ : estado) {
        QFile::remove(destino);
        QFile::copy(gPlantilla, destino);
        QElapsedTimer reloj;
        reloj.start();
        filas = CargaCruda::Cargar(gAnterior + QStringLiteral("/Datos"), destino);
        const double s = reloj.nsecsElapsed() / 1e9;
        estado.SetIterationTime(s);
        gSqlite = s;
    }
    estado.counters["filas"] = double(filas);
}

// An empty practice, made once by the program, for the raw side to fill.
QString Plantilla()
{
    const QString carpeta = gRaiz + QStringLiteral("/plantilla/");
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta + QStringLiteral("Datos"));
    {
        auto base = Practica::AbrirBase(carpeta);
        Practica::CrearPracticaVacia(*base, QStringLiteral("Dra. Prueba"), QStringLiteral("MN 1"));
    }
    return carpeta + QStringLiteral("Datos/Prelvo.db");
}

// The import's peak resident memory, in a process of its own.
long PicoDeUnaImportacion(const QString& programa, const QString& anterior)
{
    QProcess hijo;
    hijo.start(programa, {QStringLiteral("--pico-de-importacion"), anterior,
                          gRaiz + QStringLiteral("/programa-pico")});
    if (!hijo.waitForFinished(-1) || hijo.exitCode() != 0) {
        std::fprintf(stderr, "%s", hijo.readAllStandardError().constData());
        return -1;
    }
    return hijo.readAllStandardOutput().trimmed().toLong();
}

double Escala(int& argc, char** argv)
{
    double escala = qEnvironmentVariableIsSet("PRELVO_BENCH_ESCALA")
                        ? qEnvironmentVariable("PRELVO_BENCH_ESCALA").toDouble()
                        : 0.1;
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--escala=", 9) == 0)
            escala = std::atof(argv[i] + 9);
        else
            argv[j++] = argv[i];
    }
    argc = j;
    if (escala <= 0) qFatal("--escala debe ser mayor que cero");
    return escala;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    TOperadorCallado operador;
    TOperador::Instalar(&operador);

    gRaiz = qEnvironmentVariableIsSet("PRELVO_BENCH_CARPETA")
                ? qEnvironmentVariable("PRELVO_BENCH_CARPETA") + QStringLiteral("/importacion")
                : QStringLiteral("/tmp/prelvo-bench-importacion");
    QDir().mkpath(gRaiz);

    if (argc == 4 && std::strcmp(argv[1], "--pico-de-importacion") == 0) {
        Importar(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        std::printf("%ld\n", PicoResidente());
        return 0;
    }

    const double escala = Escala(argc, argv);
    gAnterior = InstalacionDePrueba::Preparar(gRaiz, escala);
    const QString menor = InstalacionDePrueba::Preparar(gRaiz, escala / 4);
    gPlantilla = Plantilla();

    benchmark::RegisterBenchmark("Importar/Prelvo", MedirPrelvo)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("Importar/SQLite", MedirSqlite)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto t = InstalacionDePrueba::TamanoDe(escala);
    std::printf("\nEscala %g: %d pacientes con memos, %d días de turnos, %d movimientos\n", escala,
                t.pacientes, t.diasDeTurnos, t.movimientos);
    if (gPrelvo > 0 && gSqlite > 0)
        std::printf("Importar: Prelvo %.2f s, SQLite %.2f s, razón %.2fx (meta <= 2x)\n", gPrelvo,
                    gSqlite, gPrelvo / gSqlite);
    if (gPrelvo > 0)
        std::printf("Silencio mayor entre avisos de avance: %.2f s (meta <= 1 s)\n", gSilencio);

    const QString programa = QCoreApplication::applicationFilePath();
    const long picoMenor = PicoDeUnaImportacion(programa, menor);
    const long picoMayor = PicoDeUnaImportacion(programa, gAnterior);
    const auto m = InstalacionDePrueba::TamanoDe(escala / 4);
    std::printf("Pico de memoria residente de la importación (VmHWM): %ld kB con %d pacientes y "
                "%d movimientos, %ld kB con %d y %d\n",
                picoMenor, m.pacientes, m.movimientos, picoMayor, t.pacientes, t.movimientos);
    return 0;
}

// Measures the store on a practice of ten busy years against the engine's own
// C interface on the same file, the day book's screens and the program's
// start against a plain Qt program doing the same work (desnudo/,
// programas/), and ends with the ratio of each pair and what it compares.
//
//   prelvo_bench [--benchmark_filter=...] [other Google Benchmark options]
//
// The practice lives in /tmp/prelvo-bench (PRELVO_BENCH_CARPETA elsewhere)
// and is generated on the first run. With PRELVO_BENCH_PG holding a libpq
// connection string whose dbname the run may fill, the same practice is
// copied there once and every pair is measured again on the server.

#include "Contexto.h"
#include "GeneradorDePractica.h"
#include "Memoria.h"
#include "PracticaPostgres.h"
#include "Pruebas.h"
#include "Puestos.h"
#include "Resumen.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    // Kept before anyone takes options out of argv, to start again as we were.
    std::vector<char*> original(argv, argv + argc);
    original.push_back(nullptr);

    // The day book's screens are measured without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    // Started again as the other workstation of the following measures.
    if (const std::optional<int> salida = Puestos::AtenderSiEsElOtroPuesto(argc, argv))
        return *salida;
    const QString carpeta = qEnvironmentVariableIsSet("PRELVO_BENCH_CARPETA")
                                ? qEnvironmentVariable("PRELVO_BENCH_CARPETA")
                                : QStringLiteral("/tmp/prelvo-bench");
    TContexto& contexto = Contexto();
    try {
        contexto.practica = GeneradorDePractica::Preparar(carpeta);
        if (contexto.practica.generada) {
            // Making the practice leaves a large heap behind; the memory
            // figures belong to a process that only reads it.
            std::fflush(stdout);
            qputenv("PRELVO_BENCH_GENERADA_EN",
                    QByteArray::number(contexto.practica.segundos, 'f', 1));
            ::execv("/proc/self/exe", original.data());
            std::perror("execv");
        }
        contexto.base = std::make_unique<TBaseSqlite>(contexto.practica.archivo,
                                                      contexto.practica.carpetaDeControl);
        Memoria::Informar();
        contexto.crudo = std::make_unique<TSqliteCrudo>(contexto.practica.archivo);
        contexto.Muestrear();
        if (const QString error = VerificarTotalesDeCaja(); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("Totales del día: la tabla, la consulta y el cierre coinciden.\n\n");
        if (qEnvironmentVariableIsSet("PRELVO_BENCH_PG")) {
            const QString conexion = qEnvironmentVariable("PRELVO_BENCH_PG");
            contexto.informePg =
                PracticaPostgres::Preparar(conexion, *contexto.base, *contexto.crudo);
            std::printf("%s\n", qPrintable(contexto.informePg));
            contexto.basePg = std::make_unique<TBasePostgres>(conexion);
            contexto.crudoPg = std::make_unique<TPostgresCrudo>(conexion);
            contexto.enPostgres = true;
            const QString error = VerificarTotalesDeCaja();
            contexto.enPostgres = false;
            if (!error.isEmpty()) {
                std::fprintf(stderr, "En el servidor: %s\n", qPrintable(error));
                return 1;
            }
            std::printf("En el servidor también coinciden.\n\n");
        } else {
            std::printf("Sin PRELVO_BENCH_PG: solo SQLite.\n\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No se pudo preparar la práctica de prueba: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegistrarPruebasDePacientes();
    RegistrarPruebasDeTurnos();
    RegistrarPruebasDeCaja();
    RegistrarPruebasDelCierre();
    RegistrarPruebasDelLibro();
    RegistrarPruebasDeFicha();
    RegistrarPruebasDeImagenes();
    RegistrarPruebasDeImpresion();
    RegistrarPruebasDeReporteDeCaja();
    RegistrarPruebasDeInicio();
    RegistrarPruebasDeCopia();
    RegistrarPruebasDeDirectorios();
    TResumen resumen;
    benchmark::RunSpecifiedBenchmarks(&resumen);
    resumen.ImprimirRazones();
    if (qEnvironmentVariableIsSet("PRELVO_BENCH_GENERADA_EN"))
        std::printf("\nLa práctica de prueba se generó en esta corrida, en %s s.\n",
                    qgetenv("PRELVO_BENCH_GENERADA_EN").constData());
    else
        std::printf("\nPráctica de prueba tomada de %s (ya generada).\n",
                    qPrintable(contexto.practica.archivo));
    if (!contexto.informePg.isEmpty()) std::printf("%s\n", qPrintable(contexto.informePg));
    benchmark::Shutdown();
    std::printf(
        "Memoria al final, con el libro de turnos y el buscador aún abiertos: VmRSS %ld kB, "
        "pico VmHWM %ld kB\n",
        Memoria::Residente(), Memoria::Pico());
    TerminarPruebasDeReporteDeCaja();
    TerminarPruebasDeImpresion();
    TerminarPruebasDeFicha();
    TerminarPruebasDeImagenes();
    TerminarPruebasDelLibro();
    contexto.crudoPg.reset();
    contexto.basePg.reset();
    contexto.crudo.reset();
    contexto.base.reset();
    return 0;
}

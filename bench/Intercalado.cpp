/*
 * Times two sides of a comparison in alternation, then hands the stored times to Google Benchmark.
 * Registering a pair creates one TPar that both benchmarks share: whichever runs first drives the
 * whole measurement, and the other only replays its own list of times. An exception on either side
 * ends the measuring, and both then report it as an error.
 */
#include "Intercalado.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// Index 0 is our side and index 1 the other, in lados and tiempos alike.
struct TPar
{
    int iteraciones = 0;
    TLadoIntercalado lados[2];
    std::vector<double> tiempos[2]; // seconds, by iteration
    bool medido = false;
    std::string error;
};

void medirAmbos(TPar& par)
{
    // Set before the work starts, so a measurement that failed is not tried again by the second
    // benchmark.
    par.medido = true;
    try {
        for (auto& lado : par.lados)
            if (lado.preparar) lado.preparar();
        for (int i = 0; i < par.iteraciones; ++i) {
            // Who goes first changes every time: neither side always finds
            // the caches warmed by the other.
            for (int k = 0; k < 2; ++k) {
                // Iteration 0 runs side 0 then 1, iteration 1 runs side 1 then 0.
                const int l = (i + k) % 2;
                TLadoIntercalado& lado = par.lados[l];
                if (lado.antes) lado.antes(i);
                const auto inicio = std::chrono::steady_clock::now();
                double segundos = lado.medir(i);
                if (segundos < 0)
                    segundos =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio)
                            .count();
                par.tiempos[l].push_back(segundos);
            }
        }
    } catch (const std::exception& e) {
        par.error = e.what();
    }
    // Runs after a failure too, even when a preparar threw, and one side's exception does not keep
    // the other from finishing. The first error is the one kept.
    for (auto& lado : par.lados) {
        try {
            if (lado.terminar) lado.terminar();
        } catch (const std::exception& e) {
            if (par.error.empty()) par.error = e.what();
        }
    }
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank, without interpolation: for 20 times and p = 0.95, 0.95 * 19 + 0.5 = 18.55
    // gives index 18, the second largest.
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void informar(benchmark::State& estado, TPar& par, int lado)
{
    if (!par.medido) medirAmbos(par);
    if (!par.error.empty()) {
        estado.SkipWithError(par.error.c_str());
        for (auto _ : estado) {
        }
        return;
    }
    const std::vector<double>& t = par.tiempos[lado];
    size_t i = 0;
    for (auto _ : estado)
        estado.SetIterationTime(t[i++ % t.size()]);
    estado.counters["p50_ms"] = percentil(t, 0.5) * 1e3;
    estado.counters["p95_ms"] = percentil(t, 0.95) * 1e3;
    estado.counters["intercalado"] = 1;
    if (par.lados[lado].contadores) par.lados[lado].contadores(estado);
}

std::map<std::string, std::string>& descripciones()
{
    // Built on first use, so a pair may be registered during static initialisation.
    static std::map<std::string, std::string> d;
    return d;
}

} // namespace

void RegistrarParIntercalado(const std::string& operacion, const std::string& otro, int iteraciones,
                             TLadoIntercalado nuestro, TLadoIntercalado ajeno,
                             const std::string& descripcion)
{
    // Both lambdas hold a copy of this pointer, which keeps the pair alive after this function
    // returns.
    auto par = std::make_shared<TPar>();
    par->iteraciones = iteraciones;
    par->lados[0] = std::move(nuestro);
    par->lados[1] = std::move(ajeno);
    DescribirPar(operacion, descripcion);
    for (int lado : {0, 1})
        benchmark::RegisterBenchmark((operacion + "/" + (lado == 0 ? "Prelvo" : otro)).c_str(),
                                     [par, lado](benchmark::State& e) { informar(e, *par, lado); })
            ->UseManualTime()
            ->Iterations(iteraciones)
            ->Unit(benchmark::kMillisecond);
}

void DescribirPar(const std::string& operacion, const std::string& descripcion)
{
    descripciones()[operacion] = descripcion;
}

const std::map<std::string, std::string>& DescripcionesDePares()
{
    return descripciones();
}

#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A pair measured turn about: iteration i of our side, then iteration i of
// the other, and so on, with the same inputs (i) on both sides, so that a
// machine busy with other work weighs on both alike. Whichever side runs
// first measures both; each then reports its own times, one per iteration,
// with their median and 95th percentile (p50_ms, p95_ms).
struct TLadoIntercalado
{
    // Untimed, before iteration i (clearing a search box).
    std::function<void(int)> antes;
    // Iteration i. Returns its own time in seconds when it keeps one (a
    // child process timed from its start), or a negative number to have it
    // timed here.
    std::function<double(int)> medir;
    // Called once before the first iteration and once after the last, untimed.
    std::function<void()> preparar;
    std::function<void()> terminar;
    // Extra figures, added to the side's report after its iterations.
    std::function<void(benchmark::State&)> contadores;
};

// Registers "<operacion>/Prelvo" and "<operacion>/<otro>", `iteraciones`
// each; `descripcion` says what both do and what the other side leaves out.
void RegistrarParIntercalado(const std::string& operacion, const std::string& otro, int iteraciones,
                             TLadoIntercalado nuestro, TLadoIntercalado ajeno,
                             const std::string& descripcion);

// The descriptions of the pairs, for the end of the report.
const std::map<std::string, std::string>& DescripcionesDePares();
void DescribirPar(const std::string& operacion, const std::string& descripcion);

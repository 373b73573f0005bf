#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// The console report as usual, keeping each measure's time per iteration so
// that the end of the run can set every "<operación>/<lado>" beside its
// twin: the plain Qt program ("<operación>/Qt") where the pair has one, else
// the engine ("<operación>/SQLite", or "<operación>/PostgreSQL" for
// "<operación>/PrelvoPG"): ours divided by theirs, in mean time and, for
// pairs measured turn about, in median and 95th percentile.
class TResumen : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& corridas) override;
    void ImprimirRazones() const;

private:
    struct TMedida
    {
        std::string operacion, lado;
        double nanosegundos = 0; // real time
        double cpu = 0;
        double p50 = 0, p95 = 0; // milliseconds, for pairs measured turn about
        bool intercalado = false;
        bool error = false;
    };
    std::vector<TMedida> medidas_;
};

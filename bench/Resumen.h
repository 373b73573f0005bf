#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// The console report as usual, keeping each measure's time per iteration so
// that the end of the run can set every "<operación>/<lado>" beside its
// engine's twin ("<operación>/SQLite", or "<operación>/PostgreSQL" for
// "<operación>/PrelvoPG"): ours divided by the engine's.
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
        bool error = false;
    };
    std::vector<TMedida> medidas_;
};

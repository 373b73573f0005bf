/*
 * Collects the time of each benchmark while the usual console report goes on, then prints a table
 * that divides our side by its twin. ReportRuns fills medidas_ as the runs finish, turning times
 * into nanoseconds and splitting names into operation and side; ImprimirRazones reads that list,
 * so it has to be called after the runs. The helpers before them convert units, format times and
 * pad columns by visible characters.
 */
#include "Resumen.h"

#include "Intercalado.h"

#include <cstdio>

namespace {

// The library gives adjusted times in the unit each benchmark chose, so they must share one unit
// before being divided: 2.5 in milliseconds becomes 2500000.
double aNanosegundos(double valor, benchmark::TimeUnit unidad)
{
    switch (unidad) {
    case benchmark::kNanosecond:
        return valor;
    case benchmark::kMicrosecond:
        return valor * 1e3;
    case benchmark::kMillisecond:
        return valor * 1e6;
    case benchmark::kSecond:
        return valor * 1e9;
    }
    return valor;
}

// Picks the largest unit that keeps the figure at 1 or more: 2500000 gives "2.50 ms" and 1500
// gives "1.5 µs". Below a microsecond it shows whole nanoseconds.
std::string legible(double ns)
{
    char texto[32];
    if (ns < 1e3)
        std::snprintf(texto, sizeof texto, "%.0f ns", ns);
    else if (ns < 1e6)
        std::snprintf(texto, sizeof texto, "%.1f µs", ns / 1e3);
    else if (ns < 1e9)
        std::snprintf(texto, sizeof texto, "%.2f ms", ns / 1e6);
    else
        std::snprintf(texto, sizeof texto, "%.2f s", ns / 1e9);
    return texto;
}

// printf pads by bytes; µ takes two.
std::string alDerecha(const std::string& s, size_t ancho)
{
    // Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10. "12.3 µs"
    // has 8 bytes but 7 characters, so a width of 11 adds 4 spaces.
    size_t visibles = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++visibles;
    // Both sizes are unsigned, so the comparison must come before the subtraction; a text wider
    // than the column gets no padding and isn't cut.
    return std::string(ancho > visibles ? ancho - visibles : 0, ' ') + s;
}

std::string alIzquierda(const std::string& s, size_t ancho)
{
    size_t visibles = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++visibles;
    return s + std::string(ancho > visibles ? ancho - visibles : 0, ' ');
}

} // namespace

void TResumen::ReportRuns(const std::vector<Run>& corridas)
{
    for (const Run& r : corridas) {
        // With repetitions only the mean speaks for the measure.
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
        // The single repetitions are dropped here and the other aggregates above, so a repeated
        // benchmark leaves one entry, its mean.
        if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
        const std::string& nombre = r.run_name.function_name;
        // Splits at the last slash, so "MostrarFechaNueva/Qt" gives that operation and the side
        // "Qt". The library keeps arguments and iteration counts out of function_name, so they
        // don't disturb the split. A name without a slash gets an empty side.
        const size_t barra = nombre.rfind('/');
        TMedida m;
        m.operacion = barra == std::string::npos ? nombre : nombre.substr(0, barra);
        m.lado = barra == std::string::npos ? std::string() : nombre.substr(barra + 1);
        m.nanosegundos = aNanosegundos(r.GetAdjustedRealTime(), r.time_unit);
        m.cpu = aNanosegundos(r.GetAdjustedCPUTime(), r.time_unit);
        m.error = r.error_occurred;
        // A counter that the benchmark didn't set reads as 0, which leaves intercalado false for
        // ordinary pairs.
        auto contador = [&r](const char* clave) {
            const auto it = r.counters.find(clave);
            return it == r.counters.end() ? 0.0 : double(it->second);
        };
        m.intercalado = contador("intercalado") > 0;
        m.p50 = contador("p50_ms");
        m.p95 = contador("p95_ms");
        medidas_.push_back(m);
    }
    // The base class still has to receive the full list, skipped runs included, or the console
    // would show nothing.
    ConsoleReporter::ReportRuns(corridas);
}

namespace {

bool empiezaCon(const std::string& s, const char* prefijo)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // isn't scanned.
    return s.rfind(prefijo, 0) == 0;
}

// Tells the sides we are compared with from our own. The prefixes also take in variants such as
// "cp+sync"; a side not recognised here gets a row of its own in the table.
bool esAjeno(const std::string& lado)
{
    return empiezaCon(lado, "SQLite") || empiezaCon(lado, "PostgreSQL") || lado == "Qt" ||
           lado == "QImage" || empiezaCon(lado, "cp") || lado == "SinImagenes";
}

} // namespace

void TResumen::ImprimirRazones() const
{
    std::printf(
        "\nRazones: Prelvo ÷ el otro lado, la misma operación sobre los mismos datos\n(Qt: un "
        "programa Qt sin nada nuestro, QTableView sobre QSqlQueryModel, donde el par lo tiene; "
        "si no, SQLite sobre el archivo o libpq sobre la misma base del servidor, en el mismo "
        "orden y con el mismo índice;\ntiempo real medio por iteración, y en los pares medidos "
        "por turnos también la mediana y el percentil 95; la razón en tiempo de CPU de este "
        "proceso, que no cuenta las esperas del disco, del servidor ni de otros procesos, solo "
        "donde ambos lados corren en él)\n");
    std::printf("%s %s %s %s %s %s %s %s\n", alIzquierda("Operación", 20).c_str(),
                alIzquierda("Lado", 24).c_str(), alDerecha("Prelvo", 11).c_str(),
                alDerecha("Otro", 11).c_str(), alDerecha("Razón", 7).c_str(),
                alDerecha("CPU", 6).c_str(), alDerecha("p50 (ms)", 22).c_str(),
                alDerecha("p95 (ms)", 22).c_str());
    // Ours over theirs: 3 ms against 2 ms gives "1.50", so a figure above 1 means that Prelvo took
    // longer.
    auto razon = [](double a, double b) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.2f", a / b);
        return std::string(texto);
    };
    auto percentiles = [&razon](double a, double b) {
        char texto[64];
        std::snprintf(texto, sizeof texto, "%.2f / %.2f = %s", a, b, razon(a, b).c_str());
        return std::string(texto);
    };
    for (const TMedida& m : medidas_) {
        if (esAjeno(m.lado)) continue;
        const TMedida* gemela = nullptr;
        // Tried in order of preference, stopping at the first side that has a measure: Qt wins
        // over the engine when an operation has both. A side beginning with "PrelvoPG" looks for
        // PostgreSQL where the others look for SQLite.
        for (const char* otro : {"Qt", empiezaCon(m.lado, "PrelvoPG") ? "PostgreSQL" : "SQLite",
                                 "QImage", "PostgreSQL", "cp", "cp+sync", "SinImagenes"}) {
            // The inner loop runs to the end, so if the same twin was measured more than once the
            // last measure is used.
            for (const TMedida& g : medidas_)
                if (g.operacion == m.operacion && g.lado == otro) gemela = &g;
            if (gemela) break;
        }
        // Ratios need a twin, no error on either side and divisors above zero; otherwise the row
        // is still printed, with "-" in their place.
        const bool comparable =
            gemela && !gemela->error && !m.error && gemela->nanosegundos > 0 && gemela->cpu > 0;
        // Decides which columns are filled: percentiles when both sides were measured turn about,
        // the CPU ratio for the other comparable pairs.
        const bool porTurnos = comparable && m.intercalado && gemela->intercalado;
        const std::string lado = m.lado + " ÷ " + (gemela ? gemela->lado : "-");
        std::printf(
            "%s %s %s %s %s %s %s %s\n", alIzquierda(m.operacion, 20).c_str(),
            alIzquierda(lado, 24).c_str(),
            alDerecha(m.error ? "error" : legible(m.nanosegundos), 11).c_str(),
            alDerecha(!gemela         ? "-"
                      : gemela->error ? "error"
                                      : legible(gemela->nanosegundos),
                      11)
                .c_str(),
            alDerecha(comparable ? razon(m.nanosegundos, gemela->nanosegundos) : "-", 7).c_str(),
            alDerecha(comparable && !porTurnos ? razon(m.cpu, gemela->cpu) : "-", 6).c_str(),
            alDerecha(porTurnos ? percentiles(m.p50, gemela->p50) : "", 22).c_str(),
            alDerecha(porTurnos ? percentiles(m.p95, gemela->p95) : "", 22).c_str());
    }
    // The engine's side written another way (the same query on another column).
    for (const TMedida& m : medidas_)
        if (esAjeno(m.lado) && m.lado != "SQLite" && m.lado != "PostgreSQL" && m.lado != "Qt" &&
            m.lado != "QImage" && m.lado != "SinImagenes")
            std::printf("%s %s %11s %s\n", alIzquierda(m.operacion, 20).c_str(),
                        alIzquierda(m.lado, 24).c_str(), "",
                        alDerecha(legible(m.nanosegundos), 11).c_str());
    std::printf("\nQué compara cada par y qué deja afuera:\n");
    for (const auto& [operacion, descripcion] : DescripcionesDePares()) {
        // A run limited to some benchmarks lists only the descriptions of the operations it
        // measured.
        bool medida = false;
        for (const TMedida& m : medidas_)
            medida = medida || m.operacion == operacion;
        if (medida) std::printf("  %s: %s.\n", operacion.c_str(), descripcion.c_str());
    }
}

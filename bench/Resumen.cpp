#include "Resumen.h"

#include <cstdio>

namespace {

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
    size_t visibles = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++visibles;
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
        if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
        const std::string& nombre = r.run_name.function_name;
        const size_t barra = nombre.rfind('/');
        TMedida m;
        m.operacion = barra == std::string::npos ? nombre : nombre.substr(0, barra);
        m.lado = barra == std::string::npos ? std::string() : nombre.substr(barra + 1);
        m.nanosegundos = aNanosegundos(r.GetAdjustedRealTime(), r.time_unit);
        m.cpu = aNanosegundos(r.GetAdjustedCPUTime(), r.time_unit);
        m.error = r.error_occurred;
        medidas_.push_back(m);
    }
    ConsoleReporter::ReportRuns(corridas);
}

namespace {

bool empiezaCon(const std::string& s, const char* prefijo)
{
    return s.rfind(prefijo, 0) == 0;
}

// The side measured without us: the engine's client, or pages painted
// straight onto images.
bool esDelMotor(const std::string& lado)
{
    return empiezaCon(lado, "SQLite") || empiezaCon(lado, "PostgreSQL") || lado == "QImage";
}

// Our side on the server is set beside the server's own client.
const char* gemelaDe(const std::string& lado)
{
    return empiezaCon(lado, "PrelvoPG") ? "PostgreSQL" : "SQLite";
}

} // namespace

void TResumen::ImprimirRazones() const
{
    std::printf(
        "\nRazones: Prelvo ÷ motor, la misma operación sobre los mismos datos, en el mismo "
        "orden y con el mismo índice\n(Prelvo frente a SQLite sobre el archivo, o frente a las "
        "mismas páginas pintadas directamente en imágenes (QImage); PrelvoPG "
        "frente a libpq sobre la misma base del servidor;\ntiempo real por iteración; la razón "
        "también en tiempo de CPU de este proceso, que no cuenta las esperas del disco, del "
        "servidor ni de otros procesos)\n");
    std::printf("%s %s %s %s %s %s\n", alIzquierda("Operación", 20).c_str(),
                alIzquierda("Lado", 30).c_str(), alDerecha("Prelvo", 12).c_str(),
                alDerecha("Motor", 12).c_str(), alDerecha("Razón", 8).c_str(),
                alDerecha("CPU", 8).c_str());
    auto razon = [](double a, double b) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.2f", a / b);
        return std::string(texto);
    };
    for (const TMedida& m : medidas_) {
        if (esDelMotor(m.lado)) continue;
        const TMedida* gemela = nullptr;
        for (const TMedida& g : medidas_)
            if (g.operacion == m.operacion && g.lado == gemelaDe(m.lado)) gemela = &g;
        for (const TMedida& g : medidas_)
            if (!gemela && g.operacion == m.operacion && g.lado == "QImage") gemela = &g;
        const bool comparable =
            gemela && !gemela->error && !m.error && gemela->nanosegundos > 0 && gemela->cpu > 0;
        const std::string lado = m.lado + " ÷ " + (gemela ? gemela->lado : "-");
        std::printf(
            "%s %s %s %s %s %s\n", alIzquierda(m.operacion, 20).c_str(),
            alIzquierda(lado, 30).c_str(),
            alDerecha(m.error ? "error" : legible(m.nanosegundos), 12).c_str(),
            alDerecha(!gemela         ? "-"
                      : gemela->error ? "error"
                                      : legible(gemela->nanosegundos),
                      12)
                .c_str(),
            alDerecha(comparable ? razon(m.nanosegundos, gemela->nanosegundos) : "-", 8).c_str(),
            alDerecha(comparable ? razon(m.cpu, gemela->cpu) : "-", 8).c_str());
    }
    // The engine's side written another way (the same query on another column).
    for (const TMedida& m : medidas_)
        if (esDelMotor(m.lado) && m.lado != "SQLite" && m.lado != "PostgreSQL" &&
            m.lado != "QImage")
            std::printf("%s %s %12s %s\n", alIzquierda(m.operacion, 20).c_str(),
                        alIzquierda(m.lado, 30).c_str(), "",
                        alDerecha(legible(m.nanosegundos), 12).c_str());
}

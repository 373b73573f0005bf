#pragma once

// Writes of the embedded engine that fail as a full or failing disk answers
// them, on demand: every file the engine opens in this process after
// Instalar goes through a thin layer over the system's own, which passes
// everything on except the writes while a failure is set.
namespace EscriturasFallidas {

enum class TFalla
{
    Ninguna,
    DiscoLleno,    // no room for one more byte
    ErrorDelDisco, // the disk answers with an I/O error
};

// Makes the layer the engine's default; the stores opened afterwards use it.
void Instalar();
void Establecer(TFalla falla);

// A failure set for a scope.
class TMientras
{
public:
    explicit TMientras(TFalla falla) { Establecer(falla); }
    ~TMientras() { Establecer(TFalla::Ninguna); }
    TMientras(const TMientras&) = delete;
    TMientras& operator=(const TMientras&) = delete;
};

} // namespace EscriturasFallidas

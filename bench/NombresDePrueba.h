#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Names and texts of a made-up practice in Argentina, with the accents and
// eñes the order keys must cope with, and a small reproducible generator so
// every run builds and searches the same data.
namespace NombresDePrueba {

const QStringList& Apellidos();
const QStringList& Nombres();
const QStringList& ObrasSociales();
const QStringList& DetallesDeEntradas();
const QStringList& DetallesDeSalidas();
const QStringList& EstadosDeTurno();

// splitmix64: the same sequence on every machine and every build.
class TAzar
{
public:
    explicit TAzar(std::uint64_t semilla) : estado_(semilla) {}
    std::uint64_t Siguiente();
    // Uniform in [0, n).
    int Entero(int n) { return int(Siguiente() % std::uint64_t(n)); }
    int Entre(int desde, int hasta) { return desde + Entero(hasta - desde + 1); }
    bool Probabilidad(double p) { return double(Siguiente() >> 11) * 0x1.0p-53 < p; }
    // Index into a list of n, the first ones more often (as common surnames are).
    int Sesgado(int n);

private:
    std::uint64_t estado_;
};

// A surname (sometimes two) and a given name (sometimes two), at most 25 characters each.
QString Apellido(TAzar& azar);
QString Nombre(TAzar& azar);

// What a user types when looking a patient up: the name as stored, or in
// small letters without accents ("nunez", "gomez").
QString ComoSeTipea(const QString& texto, TAzar& azar);

} // namespace NombresDePrueba

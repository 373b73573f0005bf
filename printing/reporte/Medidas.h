#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>

// Reports are laid out in millimetres and drawn in page units of a hundredth
// of a millimetre, so that every position and every letter size is a plain
// number, whatever the resolution of the screen, the printer or the file the
// page ends on.
namespace Medidas {

inline constexpr double UnidadesPorMm = 100.0;
inline constexpr double MmPorPulgada = 25.4;
inline constexpr double PuntosPorPulgada = 72.0;
// Comparing lengths in millimetres worked out by sums.
inline constexpr double Tolerancia = 1e-6;

inline constexpr double Unidades(double mm)
{
    return mm * UnidadesPorMm;
}

inline QPointF Unidades(const QPointF& mm)
{
    return mm * UnidadesPorMm;
}

inline QRectF Unidades(const QRectF& mm)
{
    return {mm.topLeft() * UnidadesPorMm, mm.size() * UnidadesPorMm};
}

inline QLineF Unidades(const QLineF& mm)
{
    return {mm.p1() * UnidadesPorMm, mm.p2() * UnidadesPorMm};
}

// Page units for a size in typographic points.
inline constexpr double UnidadesDePuntos(double puntos)
{
    return puntos * MmPorPulgada / PuntosPorPulgada * UnidadesPorMm;
}

} // namespace Medidas

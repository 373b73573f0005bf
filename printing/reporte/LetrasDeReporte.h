#pragma once

#include <QFont>

// The letters reports are designed in. The designs name Arial and Tahoma,
// neither of which a Linux machine has; Liberation Sans has Arial's metrics
// letter for letter, and DejaVu Sans is the free family closest to Tahoma's
// shapes (both come from Debian's packages, installed by the project's
// scripts). Report letters are sized in page units, not in points: a page
// then lays out the same on every machine, whatever its screen resolution.
namespace LetrasDeReporte {

inline const QString FamiliaArial = QStringLiteral("Liberation Sans");
inline const QString FamiliaTahoma = QStringLiteral("DejaVu Sans");

enum class Estilo
{
    Normal,
    Negrita,
    NegritaCursiva
};

// Arial at `puntos` points, for pages.
QFont Arial(double puntos, Estilo estilo = Estilo::Normal);

// Tahoma at `puntos` points, for windows (sized in points, as window letters are).
QFont Tahoma(double puntos);

} // namespace LetrasDeReporte

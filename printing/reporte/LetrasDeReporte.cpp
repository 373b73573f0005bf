#include "LetrasDeReporte.h"

#include "Medidas.h"

#include <cmath>

namespace LetrasDeReporte {

QFont Arial(double puntos, Estilo estilo)
{
    QFont letra(FamiliaArial);
    // A hundredth of a millimetre per pixel: 10 points are 352.8 units, and
    // rounding to whole units changes a letter's size by less than 0.2 %.
    letra.setPixelSize(int(std::lround(Medidas::UnidadesDePuntos(puntos))));
    letra.setBold(estilo != Estilo::Normal);
    letra.setItalic(estilo == Estilo::NegritaCursiva);
    // Laid out by the letters' own design, not by what a screen's hinting
    // makes of them, so that the same text measures the same everywhere.
    letra.setHintingPreference(QFont::PreferNoHinting);
    return letra;
}

QFont Tahoma(double puntos)
{
    QFont letra(FamiliaTahoma);
    letra.setPointSizeF(puntos);
    return letra;
}

} // namespace LetrasDeReporte

#pragma once

#include <QFont>

// The program's letters. The windows were laid out for 8-point "MS Sans
// Serif" and caption bars in "Arial"; neither is on Linux, and Liberation Sans
// has Arial's metrics, so texts keep the widths the layout counts on.
namespace Letras {

inline QFont DeVentana()
{
    return QFont(QStringLiteral("Liberation Sans"), 8);
}

// White bold 19-pixel letters of the caption bars.
inline QFont DeLeyenda()
{
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPixelSize(19);
    letra.setBold(true);
    return letra;
}

} // namespace Letras

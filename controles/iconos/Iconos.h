#pragma once

#include <QIcon>
#include <QString>

// Pictures of buttons and windows come from the Adwaita icon theme that the
// installation brings along. The theme is named explicitly, so that the same
// pictures show on any desktop, on none at all and under the offscreen
// platform of the tests.
namespace Iconos {

inline constexpr const char* Tema = "Adwaita";

// The picture of that name in the program's theme, `lado` pixels square; a
// null icon when the theme lacks it (the button then shows its caption alone).
QIcon DelTema(const QString& nombre, int lado = 32);

// The picture of that name in the program's theme as the theme draws it, at
// each size it has: for a button of a size the theme draws (24 pixels).
QIcon TalCual(const QString& nombre);

// The program's own picture: the window icon and the about box.
QIcon DelPrograma();

} // namespace Iconos

#pragma once

// Qt's own dialogs and buttons in Spanish ("Aceptar", "Cancelar", the print
// dialog), from the translations Debian's qt6-translations-l10n installs.
// Once per program; false when the translation is not installed, and the
// program then goes on with Qt's English texts.
bool InstalarTraduccionDeQt();

#pragma once

// Qt's own texts in Spanish: the standard buttons of message boxes and
// button boxes ("Aceptar", "Cancelar"), the file, print and colour dialogs,
// the calendar, the context menus of text boxes. The translations are Qt's,
// from the system's Qt translations folder. Returns false when they are not
// there (Qt's texts then stay in English; the program's own texts do not
// depend on them).
bool InstalarTraducciones();

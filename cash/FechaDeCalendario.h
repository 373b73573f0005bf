#pragma once

#include <QString>

class QDateEdit;
class QWidget;

// A date box whose date is chosen in its calendar only: typing and the wheel
// change nothing; F4 and Alt+Down open the calendar, the arrows and PgUp/PgDn
// open it and move in it, and the keys that leave the box (one Tab, Enter,
// Escape) still work. Shown in the short date format with
// four-digit years; the calendar is titled `tituloDelCalendario`.
QDateEdit* CrearFechaDeCalendario(QWidget* padre, const QString& nombre,
                                  const QString& tituloDelCalendario);

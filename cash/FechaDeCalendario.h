#pragma once

#include <QString>

class QDateEdit;
class QWidget;

// A date box whose date is chosen in its calendar only: typing, the arrows
// and the wheel change nothing; Alt+Down and F4 open the calendar and the
// keys that leave the box still work. Shown in the short date format with
// four-digit years; the calendar is titled `tituloDelCalendario`.
QDateEdit* CrearFechaDeCalendario(QWidget* padre, const QString& nombre,
                                  const QString& tituloDelCalendario);

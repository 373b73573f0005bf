#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

// Weekday names, Sunday first (index = Qt's dayOfWeek() % 7), and month
// names, January first; every entry ends with a blank so that names can be
// joined to what follows.
extern const std::array<QString, 7> NombresDeDias;
extern const std::array<QString, 12> NombresDeMeses;

// Trims the text and, while it is shorter than ancho, puts relleno in front of
// it once per missing character: RellenarIzquierda(" 7 ", "0", 2) == "07". A
// text that already reaches the width comes back trimmed and otherwise as it
// was.
QString RellenarIzquierda(const QString& texto, const QString& relleno, int ancho);

// A patient's age in years and months ("1 año ", "41 años 3 meses", "1 mes"),
// counted from midnight of the birth date to ahora in days of 365.25 and months
// of 30.4375 days. A birth date in the future counts the same distance; an
// invalid one gives an empty text.
QString EdadEnTexto(const QDate& nacimiento, const QDateTime& ahora = QDateTime::currentDateTime());

// " Lunes 5 de Enero de 2004"; an invalid date gives an empty text.
QString FechaLarga(const QDate& fecha);

#pragma once

#include <QDate>
#include <QString>

// What the day book needs to know about dates and slot lengths.
namespace ReglasDeTurnos {

// " Lunes 5 de Enero del 2004": the text of the caption bar under "Turnos"
// and of the daily report. An invalid date gives an empty text.
QString EncabezadoDelDia(const QDate& fecha);

// The length code of Sistema.Ini as stored: 2 when the file, the key or a
// number is missing; any other number as it is, so that a code the settings
// dialog never writes builds no slots instead of some guessed length.
int CodigoDeDuracion(const QString& carpetaDelSistema);

} // namespace ReglasDeTurnos

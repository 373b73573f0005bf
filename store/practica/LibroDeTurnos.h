#pragma once

#include <QDate>
#include <QList>

class TBaseDeDatos;

// The rules of the appointment book's data: a date's slots are built the
// first time the date is shown, over the whole day by the length code in
// force then, and never rebuilt; the date's note row exists from then on.
// The day book only shows what these leave stored.
namespace LibroDeTurnos {

// The minute marks of each hour for a length code. The shortest length
// steps by ten minutes, not fifteen: the books already built that way keep
// their slot times. Empty for a code outside 0..3.
QList<int> MinutosDeCadaHora(int codigo);

// The date's slots and its note row, whichever is missing, in one write
// transaction: two copies showing a new date at once build it once. A date
// that has any slot is built already. Gives the number of slots built (0
// for a date already built, and for an unknown code, which builds none).
int PrepararFecha(TBaseDeDatos& base, const QDate& fecha, int codigoDeDuracion);

// Only the slots, or only the note row, each in a write transaction of its own.
int ArmarTurnos(TBaseDeDatos& base, const QDate& fecha, int codigoDeDuracion);
bool PrepararNota(TBaseDeDatos& base, const QDate& fecha);

} // namespace LibroDeTurnos

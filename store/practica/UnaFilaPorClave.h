#pragma once

#include "Definiciones.h"

#include <QString>

class TBaseDeDatos;

// The rows an earlier version let in twice for a key that allows one (two
// copies building the same date at once built its slots twice), merged so
// that the engine's unique index can be made: nothing anyone wrote is lost.
// Runs inside the caller's write transaction.
namespace UnaFilaPorClave {

struct Union
{
    bool hecha = true; // the key is unique now; false when it must wait
    QString aviso;     // what was merged, for the operator; empty when nothing was
};

// Slots of one date and time: one row keeps the first two bookings found
// (appointment first, in the order the rows were made); any further booking
// is written into that date's note. Notes of one date: one row with every
// different text. A row another copy has in edit is not touched: the merge
// waits for the next opening. A table without a merge rule keeps its rows,
// and its key stays without the index.
Union Unir(TBaseDeDatos& base, const DefTabla& tabla, const QStringList& clave);

} // namespace UnaFilaPorClave

#pragma once

#include <QString>

// The engine's own bulk load of an old installation's tables: each table read
// by the same reader the import uses, its rows written with the SQLite C API
// into `archivo` (an empty practice) in one transaction, one prepared INSERT
// a table, into the same tables and columns the import fills. Nothing is
// checked, merged or counted: it is the floor the import is measured against.
namespace CargaCruda {

// Returns the rows written.
long long Cargar(const QString& carpetaDeTablas, const QString& archivo);

} // namespace CargaCruda

#pragma once

#include <QString>

struct sqlite3;

// Why the engine refused, in Spanish, for what the user is told about the
// copies of a practice: a system error in the words of MotivoDelSistema
// (the engine keeps the system's number of its last failure), any other by
// its kind; never the engine's own English text.
QString MotivoDeSqlite(sqlite3* db, int codigo);

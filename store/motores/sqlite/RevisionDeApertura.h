#pragma once

#include <QString>

// What is looked at before the engine may write to a data file. Opening a
// file in write-ahead-log mode replays the log left beside it into the file,
// whatever file it came from: a log left by a copy of an older or of another
// database would be written into this one.
//
// A file that is not an SQLite database is refused as it stands (nothing is
// opened, nothing replayed). A log left beside the file, when no other copy
// has the file open, is checked first with the file opened read-only, log
// included, so nothing can be written, by the engine's full integrity check.
// If the two together do not make a sound database, the log is set aside
// under a name of its own, never replayed, and the file is opened alone. The
// caller holds its turn of opening (TTurnoDeApertura) from before this check
// until its own connection has the file open.
namespace RevisionDeApertura {

// Throws ErrorDeBaseDeDatos when the file is no database. Returns the notice
// for the operator when a log was set aside; empty otherwise.
QString Revisar(const QString& archivo);

// The message for a file that is damaged or no database of this program.
QString MensajeDeArchivoDanado(const QString& archivo);

} // namespace RevisionDeApertura

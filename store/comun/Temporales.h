#pragma once

#include <QString>
#include <memory>

// The temporary files of the program's writers, and their removal once the
// writer that made them is gone.
//
// Every writer names them one way, ".<name>.<12 hex digits>.parcial" beside
// the file they are to become (hidden, so no copy of a folder takes them);
// a database engine working on one adds its own "-journal", "-wal" or
// "-shm". A writer holds the folder (a shared lock on it) from before it
// makes a temporary file there until the file has its name or is gone, so
// a temporary file in a folder no one holds was left by a write that was
// killed or failed, and can go.
namespace Temporales {

// ".<name of destino>.<random>.parcial" in the folder of `destino`.
QString Nombre(const QString& destino);
// Whether a file or folder name is a temporary one (of this scheme, or of
// the program's earlier versions).
bool EsTemporal(const QString& nombre);

// The hold of a writer on a folder, for as long as the object lives. The
// holds of one process on one folder share one lock.
class TCarpetaOcupada;
std::shared_ptr<const TCarpetaOcupada> Ocupar(const QString& carpeta);

// Removes every temporary file and folder of `carpeta` when no writer, in
// this process or another, holds the folder; does nothing otherwise (the
// next write or start will).
void QuitarRestos(const QString& carpeta);

} // namespace Temporales

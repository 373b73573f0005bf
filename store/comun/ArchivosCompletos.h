#pragma once

#include <QString>

// Files written whole or not at all: each one is written under a temporary
// name beside its final place and renamed over it only once complete and on
// the disk, so that a write that fails halfway (a full disk, a folder that
// went away, a killed process) leaves the previous file whole. The
// temporary names are hidden files, which no copy of a folder takes.
namespace ArchivosCompletos {

// ".<name>.<random>.parcial" in the folder of `destino`.
QString NombreTemporal(const QString& destino);
bool EsTemporal(const QString& nombreDeArchivo);

// Puts the complete `temporal` on the disk and renames it to `destino`,
// replacing what was there, then puts the folder's change on the disk too.
// Empty when done; else why not, and `temporal` is removed.
QString Asentar(const QString& temporal, const QString& destino);

// Moves a file or folder, across file systems too (copied, then removed).
// Empty when done; else why not.
QString Mover(const QString& origen, const QString& destino);

// The system's reason for the last failure of a file call, in Spanish when
// it is one a user can act on (full disk, no permission, missing folder).
QString MotivoDelSistema(int numeroDeError);

} // namespace ArchivosCompletos

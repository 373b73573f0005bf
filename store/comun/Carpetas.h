#pragma once

#include <QString>
#include <sys/types.h>

// The permissions of what the program makes, whatever the umask of the
// session that started it. A practice's files are health records: they are
// private to the user the program runs as (0600 files, 0700 folders). Where
// several users of the computer work on one practice, its folder is given
// to their group with the set-group-id bit on (README): what the program
// makes in such a folder is then the group's too (0660 files, 2770 folders),
// and so on down, each folder made there being the group's in turn.
namespace Carpetas {

inline constexpr mode_t Privada = 0700; // this copy's working folder, never shared

// Whether `carpeta` is shared by its group: its set-group-id bit is on.
bool Compartida(const QString& carpeta);
// The permissions of a file made in `carpeta`: the owner's bits of
// `propios` (read and write; execute too for a program file), the same for
// the group when the folder is shared, nothing for others.
mode_t DeArchivo(const QString& carpeta, mode_t propios = 0600);
// The permissions of a folder made in `padre`: 0700, or 2770 when shared.
mode_t DeCarpeta(const QString& padre);

// Makes the folder and any missing parent, each with DeCarpeta of its own
// parent. False when it cannot (the folder already there is fine).
bool Crear(const QString& ruta);
// The same, every folder made getting exactly `permisos`.
bool Crear(const QString& ruta, mode_t permisos);

} // namespace Carpetas

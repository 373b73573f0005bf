#pragma once

#include <QString>
#include <sys/types.h>

// Folders the program makes get the permissions given here, whatever the
// umask of the session that started it: a data folder left open to every
// local user would let any of them replace or lock its files.
namespace Carpetas {

inline constexpr mode_t DeDatos = 0755;   // Datos/
inline constexpr mode_t Privada = 0700;   // this copy's working folder
inline constexpr mode_t DeArchivo = 0644; // INI files and pick lists made new

// Makes the folder and any missing parent; the ones it makes get `permisos`.
// False when it cannot (the folder already there is fine).
bool Crear(const QString& ruta, mode_t permisos);

} // namespace Carpetas

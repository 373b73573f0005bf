#pragma once

#include "BaseDeDatos.h"

#include <QString>
#include <memory>

// Where the database name `Prelvo` points. It is an installation setting,
// kept in "BasesDeDatos.Ini" in the program folder:
//   [Prelvo]
//   Motor=SQLite            (the default)
//   Archivo=Datos/Prelvo.db (relative to the program folder; the default)
// Nothing else in the program knows where the data live.
struct MapeoDeBase
{
    QString motor;
    QString archivo; // absolute path of the SQLite file
};

namespace Practica {

inline constexpr const char* ArchivoDeMapeo = "BasesDeDatos.Ini";

MapeoDeBase LeerMapeo(const QString& carpetaDelPrograma);

// Opens the store behind `Prelvo` and creates whatever tables are missing.
// Throws ErrorDeBaseDeDatos with a message for the user when it cannot.
std::unique_ptr<TBaseDeDatos> AbrirBase(const QString& carpetaDelPrograma);

} // namespace Practica

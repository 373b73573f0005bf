#pragma once

#include <QString>

class TBaseDeDatos;
class TMotorCrudo;

// The generated practice copied once into a server database, so that the
// store and the server's own client are measured on the same rows as on the
// file. The copy is kept: when the database already holds every table with
// the file's row counts and highest row ids, nothing is copied again.
namespace PracticaPostgres {

// Makes the database named in `conexion` when missing (through the server's
// "postgres" database), empties it when it holds something else, and moves
// the practice into it. Returns what was done, for the report.
QString Preparar(const QString& conexion, TBaseDeDatos& origen, TMotorCrudo& origenCrudo);

} // namespace PracticaPostgres

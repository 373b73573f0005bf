#pragma once

#include "BaseDeDatos.h"

#include <QString>
#include <memory>

// Where the database name `Prelvo` points. It is an installation setting,
// kept in "BasesDeDatos.Ini" in the program folder:
//   [Prelvo]
//   Motor=SQLite            (the default)
//   Archivo=Datos/Prelvo.db (relative to the program folder; the default)
// or, for workstations sharing their data through a server:
//   Motor=PostgreSQL
//   Conexion=service=prelvo (a libpq connection string or service name, never a password)
// Nothing else in the program knows where the data live.
struct MapeoDeBase
{
    QString motor;
    QString archivo;  // absolute path of the SQLite file
    QString conexion; // PostgreSQL connection string
};

namespace Practica {

inline constexpr const char* ArchivoDeMapeo = "BasesDeDatos.Ini";

MapeoDeBase LeerMapeo(const QString& carpetaDelPrograma);

// Removes what writes killed or failed halfway left in the installation's
// folders (the program folder, its Datos, Imagenes and Videos, the data
// file's folder and the per-machine folder), as the program starts: a
// folder another copy of the program is writing in right now is left for
// the next start.
void QuitarRestos(const QString& carpetaDelPrograma, const QString& carpetaWindows);

// Opens the store behind `Prelvo` and prepares it (Preparar). Throws
// ErrorDeBaseDeDatos with a message for the user when it cannot.
std::unique_ptr<TBaseDeDatos> AbrirBase(const QString& carpetaDelPrograma);
std::unique_ptr<TBaseDeDatos> AbrirBase(const MapeoDeBase& mapeo, const QString& carpetaDeControl);

// What a practice needs before the program works on it, in one write
// transaction: the tables, fields and indexes that are missing, the counter
// row (after the highest number in use when it went missing), and every
// "one row per key" rule as a unique index, after merging the rows an
// earlier version let in twice; what was merged is told through the
// operator once the transaction is over.
void Preparar(TBaseDeDatos& base);
// True until the single professional row exists.
bool PracticaVacia(TBaseDeDatos& base);
// A new practice: prepared, with its professional's row, in one transaction.
void CrearPracticaVacia(TBaseDeDatos& base, const QString& profesional, const QString& matricula);

// Copies every row of every table of `origen` into the empty `destino`,
// counters included, in one transaction, then checks each table: the same
// number of rows and the same content. Returns one line per table; throws
// when the destination already holds data or a check fails. The origin is
// only read.
QStringList Mover(TBaseDeDatos& origen, TBaseDeDatos& destino);

} // namespace Practica

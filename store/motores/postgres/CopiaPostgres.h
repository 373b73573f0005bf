#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Copies of a practice on a PostgreSQL server: a dump of its database made
// and read back by the server's own client tools (pg_dump, pg_restore, from
// Debian's postgresql-client). The connection is handed to them as the
// program has it, which never holds a password: libpq finds it in ~/.pgpass
// or a service file, and the tools never ask for one.
namespace CopiaPostgres {

// Called with the bytes written so far; false stops the dump.
using Avance = std::function<bool(qint64 bytes)>;

// One consistent dump of the whole database into the new file `destino`
// (the tools' custom format); other workstations go on working meanwhile.
// Throws ErrorDeBaseDeDatos with the tool's own reason; `destino` is then
// removed.
void Volcar(const QString& conexion, const QString& destino, const Avance& avance = {});

// Whether `archivo` is a dump the tools can read back that holds every table
// of the practice. Empty when it is, else the reason in Spanish.
QString Verificar(const QString& archivo);

// Replaces the database's contents by the dump's, in one transaction: a
// restore that fails leaves the database as it was. Throws
// ErrorDeBaseDeDatos.
void Restaurar(const QString& conexion, const QString& archivo);

// The rows of every table in the dump `archivo`, read back by the tools;
// -1 when it cannot be read.
qint64 Filas(const QString& archivo);

} // namespace CopiaPostgres

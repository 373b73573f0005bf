#pragma once

#include "Practica.h"

#include <QString>
#include <functional>
#include <memory>

class TBaseDeDatos;
class TBloqueos;
class TTablasTomadas;

// The practice's database in a backup copy, and back. In a backup's Datos
// folder the database is one file: the SQLite practice as a single data
// file ("Prelvo.db"), a practice on a server as a dump of its database
// ("Prelvo.dump"). The live database's own files are never copied as files.
namespace CopiaDeBase {

inline constexpr const char* ArchivoSqlite = "Prelvo.db";
inline constexpr const char* ArchivoPostgres = "Prelvo.dump";

bool EsPostgres(const MapeoDeBase& mapeo);
// The file name the database takes in a backup's Datos folder.
QString NombreEnLaCopia(const MapeoDeBase& mapeo);

// Whether a file of the program's Datos folder belongs to the live
// database: the data file, its write-ahead log, shared memory, journal and
// row-lock files. Such files are copied only through the engine.
bool EsDeLaBase(const MapeoDeBase& mapeo, const QString& ruta);

// Called with what is done and what there is to do (pages or bytes; the
// total is 0 when not known); false stops the copy.
using Avance = std::function<bool(qint64 hecho, qint64 total)>;

// Writes a consistent copy of the live database into `destino`: under a
// temporary name, checked (the engine's integrity check and every table of
// the practice), then renamed over whatever was there. Other copies of the
// program may go on working meanwhile. Throws ErrorDeBaseDeDatos; the file
// already at `destino` then stays as it was.
void Copiar(const MapeoDeBase& mapeo, const QString& destino, const Avance& avance = {});

// Whether `archivo`, a database file of a backup, can bring the practice
// back on the engine of `mapeo`. Empty when it can, else the reason.
QString Verificar(const MapeoDeBase& mapeo, const QString& archivo);

// The rows of every table: of the practice, and of `archivo`, the database
// of a backup on the engine of `mapeo`. Read only; -1 when they cannot be
// counted.
qint64 FilasDeLaPractica(const MapeoDeBase& mapeo);
qint64 FilasDeLaCopia(const MapeoDeBase& mapeo, const QString& archivo);

// The practice held against every other copy of the program, for as long as
// the object lives: refused with ErrorDeBaseDeDatos (TablaOcupada) while any
// copy, on this computer or another, has it open.
class TPracticaTomada
{
public:
    explicit TPracticaTomada(const MapeoDeBase& mapeo);
    ~TPracticaTomada();
    TPracticaTomada(const TPracticaTomada&) = delete;
    TPracticaTomada& operator=(const TPracticaTomada&) = delete;

private:
    std::unique_ptr<TBaseDeDatos> base_;
    std::unique_ptr<TBloqueos> bloqueos_;
    std::unique_ptr<TTablasTomadas> tablas_;
};

// Replaces the live database by the backup's `copia` (checked first with
// Verificar), while `tomada` holds the practice. What it replaces is kept in
// the folder `aparte` first: the SQLite data file with its log, or a dump
// of the server's database. Throws ErrorDeBaseDeDatos; when it throws before
// the replacement, the live database is as it was.
void Restaurar(const MapeoDeBase& mapeo, const TPracticaTomada& tomada, const QString& copia,
               const QString& aparte);

} // namespace CopiaDeBase

#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Copies of a SQLite practice that can be brought back: taken through the
// engine's online backup from a connection of their own, so that other
// copies of the program may go on writing meanwhile and the copy still holds
// one consistent moment of the data (the write-ahead log included, which a
// copy of the data file alone would miss).
namespace CopiaSqlite {

// Called with the pages copied and the pages in all; false stops the copy.
using Avance = std::function<bool(qint64 hechas, qint64 total)>;

// Writes the data of `origen` into the new file `destino` and leaves it as
// one file with no log beside it. Reads a single snapshot: writers on other
// connections are neither waited for nor make the copy start over. Throws
// ErrorDeBaseDeDatos; `destino` is then removed.
void Copiar(const QString& origen, const QString& destino, const Avance& avance = {});

// Whether `archivo` can serve as the practice: the engine's integrity check
// passes and every table and stored field the program uses is there, with
// the professional's row. Empty when it can, else the reason in Spanish.
QString Verificar(const QString& archivo);

// The rows of every table of the practice in `archivo` (a practice's data
// file, its log read too, or a copy), read without writing anything; -1
// when it cannot be read.
qint64 Filas(const QString& archivo);

} // namespace CopiaSqlite

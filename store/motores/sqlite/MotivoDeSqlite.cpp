/*
 * Turns an SQLite result code into a Spanish reason in two passes: for file-related failures the
 * system error kept by the connection comes first, then a fixed answer by kind of code. A null
 * connection goes straight to the second pass.
 */
#include "MotivoDeSqlite.h"

#include "MotivoDelSistema.h"

#include <cerrno>
#include <sqlite3.h>

QString MotivoDeSqlite(sqlite3* db, int codigo)
{
    // Extended codes keep their primary code in the low byte: 266 (SQLITE_IOERR_READ) & 0xFF gives
    // 10, SQLITE_IOERR.
    const int tipo = codigo & 0xFF;
    switch (tipo) {
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        if (const int sistema = db ? sqlite3_system_errno(db) : 0; sistema != 0)
            return MotivoDelSistema(sistema);
        break;
    default:
        break;
    }
    switch (tipo) {
    case SQLITE_FULL:
        return MotivoDelSistema(ENOSPC);
    case SQLITE_IOERR:
        return MotivoDelSistema(EIO);
    case SQLITE_CANTOPEN:
        return QStringLiteral("no se puede abrir el archivo");
    case SQLITE_READONLY:
        return QStringLiteral("el archivo es de solo lectura");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return MotivoDelSistema(EACCES);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("otra copia del programa la tiene ocupada");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("el archivo está dañado o no es una base de datos");
    case SQLITE_NOMEM:
        return MotivoDelSistema(ENOMEM);
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return QStringLiteral("la operación se interrumpió");
    case SQLITE_TOOBIG:
        return MotivoDelSistema(EFBIG);
    default:
        // The full code is shown, so the extended detail masked out of tipo is not lost.
        return QStringLiteral("error %1 del motor de la base de datos").arg(codigo);
    }
}

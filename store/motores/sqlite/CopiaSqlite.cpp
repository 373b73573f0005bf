#include "CopiaSqlite.h"

#include "Campos.h"
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"
#include "MotivoDeSqlite.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUrl>
#include <sqlite3.h>

namespace {

// Pages copied between two reports of progress: 4 MiB of 4 KiB pages.
constexpr int PaginasPorPaso = 1024;
constexpr int EsperaOcupadaMs = 10000;

// A connection of its own, closed whatever happens.
class TConexion
{
public:
    TConexion(const QString& archivo, int modo)
    {
        codigo_ = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db_, modo, nullptr);
        if (db_) sqlite3_busy_timeout(db_, EsperaOcupadaMs);
    }
    ~TConexion() { sqlite3_close_v2(db_); }
    TConexion(const TConexion&) = delete;
    TConexion& operator=(const TConexion&) = delete;

    bool Abierta() const { return codigo_ == SQLITE_OK; }
    sqlite3* Db() const { return db_; }
    // Why the last call failed, in Spanish.
    QString Motivo() const
    {
        return MotivoDeSqlite(db_, codigo_ != SQLITE_OK ? codigo_ : sqlite3_extended_errcode(db_));
    }

    // Runs a statement; false with the reason when it fails.
    bool Ejecutar(const char* sql, QString& error)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        error = Motivo();
        return false;
    }

    // Every row of a one-column statement as text; false when it fails.
    bool Filas(const QString& sql, QStringList& filas, QString& error)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            error = Motivo();
            return false;
        }
        int r;
        while ((r = sqlite3_step(s)) == SQLITE_ROW)
            filas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        if (r != SQLITE_DONE) {
            error = Motivo();
            return false;
        }
        return true;
    }

private:
    sqlite3* db_ = nullptr;
    int codigo_ = SQLITE_ERROR;
};

[[noreturn]] void fallar(const QString& destino, const QString& motivo, int codigo = SQLITE_ERROR)
{
    // The engine's own files beside it go too: a copy that failed after the
    // engine opened its log leaves no log behind.
    for (const QString& sufijo :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(destino + sufijo);
    if ((codigo & 0xFF) == SQLITE_FULL)
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::DiscoLleno,
                                 QStringLiteral("No hay espacio libre en el disco para la copia "
                                                "de la base de datos (%1).")
                                     .arg(QDir::toNativeSeparators(destino)));
    throw ErrorDeBaseDeDatos(QStringLiteral("No se pudo copiar la base de datos en %1: %2")
                                 .arg(QDir::toNativeSeparators(destino), motivo));
}

QString citado(const QString& nombre)
{
    QString n = nombre;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

namespace CopiaSqlite {

void Copiar(const QString& origen, const QString& destino, const Avance& avance)
{
    TConexion fuente(origen, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!fuente.Abierta())
        throw ErrorDeBaseDeDatos(QStringLiteral("No se puede leer la base de datos %1: %2")
                                     .arg(QDir::toNativeSeparators(origen), fuente.Motivo()));
    // Emptied, not made again: the file keeps the permissions its maker gave it.
    QFile::resize(destino, 0);
    TConexion copia(destino, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!copia.Abierta()) fallar(destino, copia.Motivo());

    // One read transaction over the whole copy: the engine then copies one
    // snapshot, and writes made meanwhile through other connections neither
    // block it nor make it start over (they go to the log, which this
    // snapshot does not see).
    QString error;
    QStringList nada;
    if (!fuente.Ejecutar("BEGIN", error) ||
        !fuente.Filas(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), nada, error))
        fallar(destino, error);

    sqlite3_backup* copiado = sqlite3_backup_init(copia.Db(), "main", fuente.Db(), "main");
    if (!copiado) fallar(destino, copia.Motivo(), sqlite3_errcode(copia.Db()));
    int r = SQLITE_OK;
    bool seguir = true;
    while (seguir) {
        r = sqlite3_backup_step(copiado, PaginasPorPaso);
        if (r == SQLITE_BUSY || r == SQLITE_LOCKED) {
            sqlite3_sleep(5);
            continue;
        }
        if (r != SQLITE_OK) break;
        if (avance)
            seguir = avance(sqlite3_backup_pagecount(copiado) - sqlite3_backup_remaining(copiado),
                            sqlite3_backup_pagecount(copiado));
    }
    sqlite3_backup_finish(copiado);
    fuente.Ejecutar("COMMIT", error);
    if (!seguir) fallar(destino, QStringLiteral("la copia se interrumpió"));
    if (r != SQLITE_DONE) fallar(destino, MotivoDeSqlite(copia.Db(), r), r);

    // The source's write-ahead mode came with its first page. The copy is
    // one file of its own: the program turns the log on again when it opens
    // the practice.
    if (!copia.Ejecutar("PRAGMA journal_mode=DELETE", error))
        fallar(destino, error, sqlite3_errcode(copia.Db()));
}

QString Verificar(const QString& archivo)
{
    const QString nombre = QDir::toNativeSeparators(archivo);
    if (!QFile::exists(archivo)) return QStringLiteral("falta el archivo %1").arg(nombre);
    // Read only, and without the write-ahead log a broken copy might bring.
    TConexion db(QStringLiteral("file:%1?mode=ro&immutable=1")
                     .arg(QString::fromUtf8(QUrl::toPercentEncoding(archivo, "/"))),
                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    if (!db.Abierta()) return QStringLiteral("%1 no se puede abrir: %2").arg(nombre, db.Motivo());

    QStringList filas;
    QString error;
    if (!db.Filas(QStringLiteral("PRAGMA integrity_check"), filas, error))
        return QStringLiteral("%1 no es una base de datos sana: %2").arg(nombre, error);
    if (filas != QStringList{QStringLiteral("ok")})
        return QStringLiteral("%1 está dañada: %2")
            .arg(nombre, filas.mid(0, 3).join(QStringLiteral("; ")));

    for (const DefTabla& def : Definiciones::Tablas()) {
        QStringList columnas;
        if (!db.Filas(QStringLiteral("SELECT name FROM pragma_table_info(%1)")
                          .arg(u'\'' + def.nombre + u'\''),
                      columnas, error))
            return QStringLiteral("%1: %2").arg(nombre, error);
        if (columnas.isEmpty())
            return QStringLiteral("%1 no es una práctica: falta la tabla %2")
                .arg(nombre, def.nombre);
        QSet<QString> tiene;
        for (const QString& c : std::as_const(columnas))
            tiene.insert(c.toLower());
        for (const DefCampo* campo : def.almacenados())
            if (!tiene.contains(campo->nombre.toLower()))
                return QStringLiteral("%1 no es una práctica: falta el campo %2 de la tabla %3")
                    .arg(nombre, campo->nombre, def.nombre);
    }
    QStringList profesional;
    if (!db.Filas(QStringLiteral("SELECT COUNT(*) FROM %1").arg(citado(Tablas::Profesional)),
                  profesional, error))
        return QStringLiteral("%1: %2").arg(nombre, error);
    if (profesional.value(0).toInt() < 1)
        return QStringLiteral("%1 no tiene los datos del profesional").arg(nombre);
    return {};
}

qint64 Filas(const QString& archivo)
{
    if (!QFile::exists(archivo)) return -1;
    TConexion db(archivo, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!db.Abierta()) return -1;
    qint64 filas = 0;
    for (const DefTabla& def : Definiciones::Tablas()) {
        QStringList cuenta;
        QString error;
        // A table missing holds no rows.
        if (db.Filas(QStringLiteral("SELECT COUNT(*) FROM %1").arg(citado(def.nombre)), cuenta,
                     error))
            filas += cuenta.value(0).toLongLong();
    }
    return filas;
}

} // namespace CopiaSqlite

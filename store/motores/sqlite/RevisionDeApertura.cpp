#include "RevisionDeApertura.h"

#include "ErrorDeBaseDeDatos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

constexpr char Cabecera[] = "SQLite format 3";

bool EsBaseSqlite(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return true; // the engine says why it cannot open it
    if (f.size() == 0) return true;                // a new, empty database
    return f.read(sizeof Cabecera) == QByteArray(Cabecera, sizeof Cabecera);
}

// Every connection that has the file open holds a shared lock on this byte
// of the log's index (the engine's own convention) for as long as it is open.
constexpr qulonglong ByteDeConexionAbierta = 128;

// Whether any connection, of another copy or of this one, has the file open.
// Read from the kernel's table of locks, not by opening the index: closing a
// file this process has open drops every lock the process holds on it.
bool AlguienLaTieneAbierta(const QString& indice)
{
    struct stat info;
    if (::stat(QFile::encodeName(indice).constData(), &info) != 0) return false;
    QFile tabla(QStringLiteral("/proc/locks"));
    if (!tabla.open(QIODevice::ReadOnly)) return true; // unknown: never check under a copy
    const QString archivo = QStringLiteral("%1:%2:%3")
                                .arg(major(info.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(minor(info.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(qulonglong(info.st_ino));
    for (const QByteArray& linea : tabla.readAll().split('\n')) {
        const QStringList campos =
            QString::fromLatin1(linea).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const qsizetype i = campos.indexOf(archivo);
        if (i < 0 || i + 2 >= campos.size()) continue;
        const qulonglong desde = campos[i + 1].toULongLong();
        const bool hastaElFin = campos[i + 2] == QLatin1String("EOF");
        if (desde <= ByteDeConexionAbierta &&
            (hastaElFin || campos[i + 2].toULongLong() >= ByteDeConexionAbierta))
            return true;
    }
    return false;
}

// The file and its log read together without writing: "ok", or what is wrong.
QString RevisarSoloLectura(const QString& archivo)
{
    sqlite3* db = nullptr;
    int codigo =
        sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString resultado;
    if (codigo == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* consulta = nullptr;
        // The full check: the quick one does not compare each index with its
        // table, and a log of a later session written over an older file
        // leaves rows that their indexes lack.
        codigo = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &consulta, nullptr);
        if (codigo == SQLITE_OK) {
            codigo = sqlite3_step(consulta);
            if (codigo == SQLITE_ROW)
                resultado = QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(consulta, 0)));
        }
        sqlite3_finalize(consulta);
    }
    if (resultado.isEmpty()) resultado = QString::fromUtf8(sqlite3_errstr(codigo));
    // Only busy means "someone else is on it": then the log is theirs.
    if ((codigo & 0xFF) == SQLITE_BUSY) resultado = QStringLiteral("ok");
    sqlite3_close_v2(db);
    return resultado;
}

} // namespace

namespace RevisionDeApertura {

QString MensajeDeArchivoDanado(const QString& archivo)
{
    return QStringLiteral("El archivo de datos %1 está dañado o no es una base de datos de "
                          "Prelvo. No se modificó; recupere la última copia de seguridad.")
        .arg(QDir::toNativeSeparators(archivo));
}

QString Revisar(const QString& archivo)
{
    const QString registro = archivo + QStringLiteral("-wal");
    const QString indice = archivo + QStringLiteral("-shm");
    // Open elsewhere, it is a database and its log is the one in use.
    if (AlguienLaTieneAbierta(indice)) return {};
    if (!EsBaseSqlite(archivo)) throw ErrorDeBaseDeDatos(MensajeDeArchivoDanado(archivo));
    if (QFileInfo(registro).size() == 0) return {};
    const QString estado = RevisarSoloLectura(archivo);
    if (estado == QLatin1String("ok")) return {};

    // Kept, not deleted: it may be all that is left of someone's work.
    const QString apartado =
        registro + QStringLiteral(".apartado-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(registro, apartado)) {
        if (QFileInfo(registro).size() == 0) return {}; // another copy set it aside first
        throw ErrorDeBaseDeDatos(
            QStringLiteral("El archivo de datos %1 tiene al lado un registro de cambios (%2) "
                           "que no le corresponde, y no se pudo apartar. No se modificó nada; "
                           "mueva ese registro a otra carpeta y vuelva a abrir el programa.")
                .arg(QDir::toNativeSeparators(archivo), QDir::toNativeSeparators(registro)));
    }
    QFile::remove(indice);
    return QStringLiteral("El registro de cambios que estaba junto al archivo de datos %1 no le "
                          "corresponde (%2): se apartó como %3 sin aplicarlo, y se abrió el "
                          "archivo como estaba. Si faltan datos de la última sesión, consulte "
                          "con quien mantiene el sistema antes de seguir trabajando.")
        .arg(QDir::toNativeSeparators(archivo), estado, QDir::toNativeSeparators(apartado));
}

} // namespace RevisionDeApertura

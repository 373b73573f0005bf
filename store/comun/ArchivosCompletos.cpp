#include "ArchivosCompletos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Sufijo = QStringLiteral(".parcial");

bool sincronizar(const QString& ruta, int banderas)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), banderas | O_CLOEXEC);
    if (fd < 0) return false;
    const bool bien = ::fsync(fd) == 0;
    ::close(fd);
    return bien;
}

bool copiarArbol(const QString& origen, const QString& destino)
{
    const QFileInfo info(origen);
    if (!info.isDir()) return QFile::copy(origen, destino);
    if (!QDir().mkpath(destino)) return false;
    const QDir carpeta(origen);
    for (const QFileInfo& hijo : carpeta.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot))
        if (!copiarArbol(hijo.filePath(), QDir(destino).filePath(hijo.fileName()))) return false;
    return true;
}

} // namespace

namespace ArchivosCompletos {

QString NombreTemporal(const QString& destino)
{
    const QFileInfo info(destino);
    return info.dir().filePath(
        QStringLiteral(".%1.%2%3")
            .arg(info.fileName())
            .arg(QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFull, 12, 16,
                 QLatin1Char('0'))
            .arg(Sufijo));
}

bool EsTemporal(const QString& nombreDeArchivo)
{
    return nombreDeArchivo.startsWith(u'.') && nombreDeArchivo.endsWith(Sufijo);
}

QString MotivoDelSistema(int numeroDeError)
{
    switch (numeroDeError) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no hay espacio libre en el disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso");
    case EROFS:
        return QStringLiteral("el disco es de sólo lectura");
    case ENOENT:
        return QStringLiteral("no existe");
    case EIO:
        return QStringLiteral("error del disco");
    default:
        return QString::fromLocal8Bit(std::strerror(numeroDeError));
    }
}

QString Asentar(const QString& temporal, const QString& destino)
{
    const QByteArray de = QFile::encodeName(temporal);
    if (!sincronizar(temporal, O_RDONLY)) {
        const int error = errno;
        ::unlink(de.constData());
        return MotivoDelSistema(error);
    }
    if (::rename(de.constData(), QFile::encodeName(destino).constData()) != 0) {
        const int error = errno;
        ::unlink(de.constData());
        return MotivoDelSistema(error);
    }
    // The new name itself must survive a power cut.
    sincronizar(QFileInfo(destino).absolutePath(), O_RDONLY | O_DIRECTORY);
    return {};
}

QString Mover(const QString& origen, const QString& destino)
{
    const QByteArray de = QFile::encodeName(origen);
    if (::rename(de.constData(), QFile::encodeName(destino).constData()) == 0) return {};
    if (errno != EXDEV) return MotivoDelSistema(errno);
    if (!copiarArbol(origen, destino)) {
        QFileInfo(destino).isDir() ? QDir(destino).removeRecursively() : QFile::remove(destino);
        return QStringLiteral("no se pudo copiar");
    }
    const bool borrado =
        QFileInfo(origen).isDir() ? QDir(origen).removeRecursively() : QFile::remove(origen);
    return borrado ? QString() : QStringLiteral("quedó copiado pero no se pudo quitar de su lugar");
}

} // namespace ArchivosCompletos

/*
 * Keeps the backup found in `destino` as the earlier copy, before a newer one takes its place.
 * Guardar builds a full folder under a temporary name, by hard links where the disk allows them
 * and by copying elsewhere, and then swaps it in by renaming. It returns an empty text when done
 * or when there is nothing to keep, and otherwise the reason of the failure.
 */
#include "CopiaAnterior.h"

#include "ArchivosCompletos.h"
#include "Carpetas.h"
#include "MotivoDelSistema.h"
#include "Temporales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray nombre(const QString& ruta)
{
    return QFile::encodeName(ruta);
}

// A file system that cannot link files (a USB disk formatted for any
// computer): the files are copied instead.
bool sinEnlaces(int error)
{
    return error == EPERM || error == EXDEV || error == EOPNOTSUPP || error == EMLINK ||
           error == ENOSYS;
}

} // namespace

namespace CopiaAnterior {

QString Guardar(const QString& destino, const QString& nombreDeLaBase, const QDate& hoy)
{
    const QDir copia(destino);
    const QFileInfo base(copia.filePath(QStringLiteral("Datos/") + nombreDeLaBase));
    // Only a base from before `hoy` is kept. One modified yesterday goes on; one modified today
    // returns here, so a second backup in a day does not push out the older copy.
    if (!base.isFile() || base.lastModified().date() >= hoy) return {};

    // Made under a temporary name, which a backup killed meanwhile leaves for
    // the next one to remove, and put in place whole.
    const QString anterior = copia.filePath(QString::fromLatin1(Carpeta));
    const auto ocupada = Temporales::Ocupar(destino);
    const QString nueva = Temporales::Nombre(anterior);
    // Clears the half-made folder at every early return below, until dismiss() is reached.
    auto quitarNueva = qScopeGuard([&] { QDir(nueva).removeRecursively(); });
    QStringList archivos;
    for (const QString& carpeta : {QString(), QStringLiteral("Datos"), QStringLiteral("Imagenes"),
                                   QStringLiteral("Videos")}) {
        if (!Carpetas::Crear(carpeta.isEmpty() ? nueva : QDir(nueva).filePath(carpeta)))
            return QStringLiteral("no se puede crear la carpeta %1")
                .arg(QDir::toNativeSeparators(anterior));
        for (const QFileInfo& f : QDir(carpeta.isEmpty() ? destino : copia.filePath(carpeta))
                                      .entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            if (ArchivosCompletos::NoEsArchivoComun(f.filePath()).isEmpty())
                archivos << (carpeta.isEmpty() ? f.fileName() : carpeta + u'/' + f.fileName());
    }
    QStringList aCopiar;
    qint64 bytesACopiar = 0;
    for (const QString& a : std::as_const(archivos)) {
        // A link shares its content with the file in `destino`: the copy keeps its old state only
        // if that file is later replaced, not rewritten in place.
        if (::link(nombre(copia.filePath(a)).constData(),
                   nombre(QDir(nueva).filePath(a)).constData()) == 0)
            continue;
        if (!sinEnlaces(errno)) return MotivoDelSistema(errno);
        aCopiar << a;
        bytesACopiar += QFileInfo(copia.filePath(a)).size();
    }
    if (!aCopiar.isEmpty()) {
        struct statvfs disco;
        if (::statvfs(nombre(destino).constData(), &disco) != 0) return MotivoDelSistema(errno);
        // Asks for twice the bytes to copy: 300 MB need 600 MB free. Linked files are not counted.
        if (quint64(disco.f_bavail) * quint64(disco.f_frsize) < 2 * quint64(bytesACopiar))
            return MotivoDelSistema(ENOSPC);
        for (const QString& a : std::as_const(aCopiar))
            if (const QString motivo =
                    ArchivosCompletos::Copiar(copia.filePath(a), QDir(nueva).filePath(a));
                !motivo.isEmpty())
                return motivo;
    }

    // In place of the one before, which goes only once this one is there.
    QString vieja;
    if (QFileInfo::exists(anterior)) {
        // Moved aside first, because rename does not replace a folder that has files in it.
        vieja = Temporales::Nombre(anterior);
        if (::rename(nombre(anterior).constData(), nombre(vieja).constData()) != 0)
            return MotivoDelSistema(errno);
    }
    if (::rename(nombre(nueva).constData(), nombre(anterior).constData()) != 0) {
        // Saved at once, as the rename that puts the old copy back may change errno.
        const int error = errno;
        if (!vieja.isEmpty()) ::rename(nombre(vieja).constData(), nombre(anterior).constData());
        return MotivoDelSistema(error);
    }
    quitarNueva.dismiss();
    if (!vieja.isEmpty()) QDir(vieja).removeRecursively();
    ArchivosCompletos::SincronizarCarpeta(destino);
    return {};
}

} // namespace CopiaAnterior

/*
 * Permissions come from the set-group-id bit of the folder that will hold the new item, read from
 * the disk at each call. Both Crear overloads make the path absolute and clean, then hand it to
 * one recursive helper with the rule that gives each new folder its mode.
 */
#include "Carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

bool crear(const QString& absoluta, const std::function<mode_t(const QString& padre)>& permisos)
{
    if (QFileInfo(absoluta).isDir()) return true;
    const QString padre = QFileInfo(absoluta).path();
    if (padre != absoluta && !crear(padre, permisos)) return false;
    // Asked only once the parent exists: DeCarpeta reads the parent's bit, so a chain of new
    // folders under a shared one is shared all the way down.
    const mode_t modo = permisos(padre);
    const QByteArray nombre = QFile::encodeName(absoluta);
    // EEXIST with a folder there counts as success, since another process may have made it after
    // the look above; its permissions are then left alone.
    if (::mkdir(nombre.constData(), modo) != 0)
        return errno == EEXIST && QFileInfo(absoluta).isDir();
    // mkdir takes the umask off; the folder gets exactly what was asked.
    return ::chmod(nombre.constData(), modo) == 0;
}

} // namespace

namespace Carpetas {

bool Compartida(const QString& carpeta)
{
    struct stat info;
    return ::stat(QFile::encodeName(carpeta).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & S_ISGID) != 0;
}

mode_t DeArchivo(const QString& carpeta, mode_t propios)
{
    const mode_t duenio = propios & S_IRWXU;
    // The owner's bits moved three places down are the group's: 0600 gives 0660, and 0700 gives
    // 0770.
    return Compartida(carpeta) ? duenio | (duenio >> 3) : duenio;
}

mode_t DeCarpeta(const QString& padre)
{
    return Compartida(padre) ? (S_ISGID | S_IRWXU | S_IRWXG) : S_IRWXU;
}

bool Crear(const QString& ruta)
{
    return crear(QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()), DeCarpeta);
}

bool Crear(const QString& ruta, mode_t permisos)
{
    return crear(QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()),
                 [permisos](const QString&) { return permisos; });
}

} // namespace Carpetas

#include "Carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace Carpetas {

bool Crear(const QString& ruta, mode_t permisos)
{
    const QString absoluta = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    if (QFileInfo(absoluta).isDir()) return true;
    const QString padre = QFileInfo(absoluta).path();
    if (padre != absoluta && !Crear(padre, permisos)) return false;
    const QByteArray nombre = QFile::encodeName(absoluta);
    if (::mkdir(nombre.constData(), permisos) != 0)
        return errno == EEXIST && QFileInfo(absoluta).isDir();
    // mkdir takes the umask off; the folder gets exactly what was asked.
    return ::chmod(nombre.constData(), permisos) == 0;
}

} // namespace Carpetas

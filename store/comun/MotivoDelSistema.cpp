/*
 * One table of error numbers and Spanish wordings serves both directions. MotivoDelSistema looks a
 * number up in it; NumeroDeErrorEnTexto searches a foreign message for the system's own text of
 * each listed error and returns the number, which can then be worded by the first. An error
 * outside the table is therefore never recognised in a message.
 */
#include "MotivoDelSistema.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace {

struct TMotivo
{
    int numero;
    const char* texto;
};

// Alternative numbers of one error (EAGAIN and EWOULDBLOCK, ENOTSUP and
// EOPNOTSUPP on some systems) come once, first by the number kept.
constexpr std::array<TMotivo, 25> Motivos = {{
    {ENOSPC, "no hay espacio libre en el disco"},
    {EDQUOT, "se agotó la cuota de disco del usuario"},
    {EFBIG, "el archivo supera el tamaño que el sistema le permite"},
    {EROFS, "el disco es de solo lectura"},
    {EACCES, "no hay permiso"},
    {EPERM, "no hay permiso"},
    {ENOENT, "no existe"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {EISDIR, "es una carpeta"},
    {EEXIST, "ya existe"},
    {ENOTEMPTY, "la carpeta no está vacía"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
    {ELOOP, "la ruta tiene demasiados enlaces"},
    {EIO, "error del disco al leer o escribir"},
    {EMFILE, "hay demasiados archivos abiertos"},
    {ENFILE, "hay demasiados archivos abiertos"},
    {EBUSY, "está en uso"},
    {ETXTBSY, "está en uso"},
    {EXDEV, "está en otro disco"},
    {ESTALE, "la carpeta de red ya no está disponible"},
    {ENODEV, "el dispositivo no está disponible"},
    {ENXIO, "el dispositivo no está disponible"},
    {ETIMEDOUT, "el disco o la red no respondieron a tiempo"},
    {ENOMEM, "no hay memoria suficiente"},
    {EOPNOTSUPP, "el sistema de archivos no lo permite"},
}};

} // namespace

QString MotivoDelSistema(int numeroDeError)
{
    for (const TMotivo& m : Motivos)
        if (m.numero == numeroDeError) return QString::fromUtf8(m.texto);
    if (numeroDeError == EINTR) return QStringLiteral("la operación se interrumpió");
    // The symbolic name does not depend on the language; it is null for a number the C library
    // does not know, and then the number stands alone. ENOTTY, 25 on Linux, reads "error del
    // sistema 25 (ENOTTY)".
    const char* nombre = ::strerrorname_np(numeroDeError);
    return nombre ? QStringLiteral("error del sistema %1 (%2)")
                        .arg(numeroDeError)
                        .arg(QString::fromLatin1(nombre))
                  : QStringLiteral("error del sistema %1").arg(numeroDeError);
}

int NumeroDeErrorEnTexto(const QString& mensaje)
{
    // The system's text may stand anywhere in the message, in any case: "write failed: No space
    // left on device" gives ENOSPC when the system speaks English. The first match in table order
    // wins.
    for (const TMotivo& m : Motivos)
        if (mensaje.contains(QString::fromLocal8Bit(std::strerror(m.numero)), Qt::CaseInsensitive))
            return m.numero;
    return 0;
}

/*
 * Writes whole files so that the destination name holds either the old contents or the complete
 * new ones. TArchivoTemporal writes and syncs the bytes under a temporary name in the same folder;
 * GrabarArchivo then renames it over the destination, and GrabarArchivoNuevo links it to a name
 * that must still be free. The folder is synced last. Failures of the system calls become
 * ErrorDeArchivo, with a text that MensajeNoSePuedeEscribir chooses from the state of the disk and
 * the error number.
 */
#include "EscrituraSegura.h"

#include "Carpetas.h"
#include "ErrorDeArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file of contents written beside the destination, synced to disk. Gone
// with the object unless it was given its name.
class TArchivoTemporal
{
public:
    // ruta is the destination, used for the temporary name and for messages. dueno may be null,
    // which leaves the new file with the owner it was created with.
    TArchivoTemporal(const QString& ruta, const QByteArray& bytes, mode_t permisos,
                     const struct stat* dueno)
        : ruta_(ruta)
    {
        const QFileInfo info(ruta);
        // The same folder means the same file system, which rename and link need. mkostemp
        // replaces the X's in place, so plantilla_ holds the real name afterwards. For Sistema.Ini
        // it starts with ".Sistema.Ini.".
        plantilla_ = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                       info.fileName() + QStringLiteral(".XXXXXX"));
        int fd = ::mkostemp(plantilla_.data(), O_CLOEXEC);
        if (fd < 0) fallar(errno, false);
        creado_ = true;
        auto cerrarYFallar = [&](int error) {
            ::close(fd);
            // A constructor that throws does not run its own destructor, so the file has to be
            // removed here. The error number arrives by value, before close can change errno.
            fallar(error, true);
        };
        // mkostemp creates the file readable and writable by its owner alone; fchmod sets the
        // wanted permissions regardless of the umask.
        if (::fchmod(fd, permisos) != 0) cerrarYFallar(errno);
        // Root changing a user's file leaves it that user's.
        if (dueno && ::geteuid() == 0 && ::fchown(fd, dueno->st_uid, dueno->st_gid) != 0)
            cerrarYFallar(errno);
        // write may take fewer bytes than asked: with 100 bytes and a first result of 60, the next
        // turn starts at 60 and asks for 40.
        for (qsizetype escrito = 0; escrito < bytes.size();) {
            const ssize_t n =
                ::write(fd, bytes.constData() + escrito, size_t(bytes.size() - escrito));
            if (n < 0 && errno == EINTR) continue;
            // A result of 0 brings no error number and would repeat the loop forever, so it is
            // reported as EIO.
            if (n <= 0) cerrarYFallar(n < 0 ? errno : EIO);
            escrito += n;
        }
        // The contents must be on disk before the file takes the destination name; otherwise a
        // power cut could leave that name on an incomplete file.
        if (::fsync(fd) != 0) cerrarYFallar(errno);
        // Some file systems report a failed write only on close. The descriptor is not closed a
        // second time.
        if (::close(fd) != 0) fallar(errno, true);
    }
    ~TArchivoTemporal()
    {
        if (creado_) ::unlink(plantilla_.constData());
    }
    // Two copies would both remove the same temporary file.
    TArchivoTemporal(const TArchivoTemporal&) = delete;
    TArchivoTemporal& operator=(const TArchivoTemporal&) = delete;

    const QByteArray& Ruta() const { return plantilla_; }
    // It now has the destination's name: nothing to remove.
    void Entregado() { creado_ = false; }

    // Also called from outside once the object exists; clearing creado_ then keeps the destructor
    // from removing the name a second time.
    [[noreturn]] void fallar(int error, bool borrar)
    {
        if (borrar) ::unlink(plantilla_.constData());
        creado_ = false;
        throw ErrorDeArchivo(MensajeNoSePuedeEscribir(ruta_, MotivoDelSistema(error)));
    }

private:
    QString ruta_;
    QByteArray plantilla_;
    bool creado_ = false;
};

// The rename itself on disk.
void sincronizarCarpeta(const QString& ruta)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already in its place by now, so a folder that cannot be opened for syncing is
    // not reported as a failed write.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString MotivoDelSistema(int numeroDeError)
{
    switch (numeroDeError) {
    case ENOSPC:
        return QStringLiteral("no hay espacio libre en el disco");
    case EFBIG:
        return QStringLiteral("el archivo supera el tamaño que el sistema le permite");
    case EDQUOT:
        return QStringLiteral("se agotó la cuota de disco del usuario");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribirlo");
    case EIO:
        return QStringLiteral("error del disco al escribir");
    default:
        // Other errors use the system's own text, in the language of the locale.
        return QString::fromLocal8Bit(std::strerror(numeroDeError));
    }
}

QString MensajeNoSePuedeEscribir(const QString& ruta, const QString& motivoDelSistema)
{
    const QFileInfo archivo(ruta);
    const QFileInfo carpeta(archivo.absolutePath());
    QString motivo;
    // The order matters: a missing folder is not writable either, so its existence is tested
    // first. What the disk shows takes precedence over the system's reason, which is used when no
    // test explains the failure, as with a full disk.
    if (archivo.isDir())
        motivo = QStringLiteral("es una carpeta");
    else if (!carpeta.isDir())
        motivo = QStringLiteral("la carpeta %1 no existe")
                     .arg(QDir::toNativeSeparators(carpeta.absoluteFilePath()));
    else if (archivo.exists() && !archivo.isWritable())
        motivo = QStringLiteral("el archivo es de solo lectura");
    else if (!archivo.exists() && !carpeta.isWritable())
        motivo = QStringLiteral("la carpeta no permite crear archivos");
    else if (!carpeta.isWritable())
        motivo = QStringLiteral("la carpeta es de solo lectura y el archivo sólo se reemplaza "
                                "entero");
    else if (!motivoDelSistema.isEmpty())
        motivo = motivoDelSistema;
    else
        motivo = QStringLiteral("error desconocido");
    // Both texts go in with one call, so a "%2" inside the path is not taken for the place of the
    // reason.
    return QStringLiteral("No se puede escribir el archivo %1: %2")
        .arg(QDir::toNativeSeparators(ruta), motivo);
}

void GrabarArchivo(const QString& ruta, const QByteArray& bytes)
{
    const QByteArray destino = QFile::encodeName(ruta);
    struct stat actual;
    const bool existe = ::stat(destino.constData(), &actual) == 0;
    // rename needs permission on the folder, not on the file it replaces, so without this test a
    // read-only file would be overwritten.
    if (existe && (S_ISDIR(actual.st_mode) || ::access(destino.constData(), W_OK) != 0))
        throw ErrorDeArchivo(MensajeNoSePuedeEscribir(ruta, MotivoDelSistema(EACCES)));
    // The mask drops the file type from st_mode and keeps the permission bits, so a replaced file
    // retains its permissions.
    TArchivoTemporal nuevo(ruta, bytes, existe ? (actual.st_mode & 07777) : Carpetas::DeArchivo,
                           existe ? &actual : nullptr);
    // Replaces the name in one step: a program that opens the file meanwhile gets the old contents
    // or the new, not a part.
    if (::rename(nuevo.Ruta().constData(), destino.constData()) != 0) nuevo.fallar(errno, true);
    nuevo.Entregado();
    sincronizarCarpeta(ruta);
}

bool GrabarArchivoNuevo(const QString& ruta, const QByteArray& bytes)
{
    // Saves writing a temporary file in the common case; a file created after this test is caught
    // by link with EEXIST.
    if (QFileInfo::exists(ruta)) return false;
    TArchivoTemporal nuevo(ruta, bytes, Carpetas::DeArchivo, nullptr);
    // A link, unlike a rename, never replaces a file that is there already.
    if (::link(nuevo.Ruta().constData(), QFile::encodeName(ruta).constData()) != 0) {
        if (errno == EEXIST) return false;
        // A file system without links: the name is taken if still free.
        if ((errno != EPERM && errno != EOPNOTSUPP) || QFileInfo::exists(ruta)) {
            if (QFileInfo::exists(ruta)) return false;
            nuevo.fallar(errno, true);
        }
        if (::rename(nuevo.Ruta().constData(), QFile::encodeName(ruta).constData()) != 0)
            nuevo.fallar(errno, true);
        nuevo.Entregado();
    }
    // After a link the file has two names. The destructor of nuevo removes the temporary one on
    // return and the destination remains, which is why Entregado is called only after the rename.
    sincronizarCarpeta(ruta);
    return true;
}

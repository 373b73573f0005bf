#include "ArchivosCompletos.h"

#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "MotivoDelSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Bytes between two reports of progress.
constexpr size_t Tramo = 16u << 20;

QByteArray nombre(const QString& ruta)
{
    return QFile::encodeName(ruta);
}

// One stretch of the file; the kernel copies it without passing through
// here where it can. Gives the bytes copied, 0 at the end, -1 on error.
ssize_t copiarTramo(int de, int a, bool& enElNucleo)
{
    if (enElNucleo) {
        const ssize_t n = ::copy_file_range(de, nullptr, a, nullptr, Tramo, 0);
        if (n >= 0) return n;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return -1;
        enElNucleo = false;
    }
    static thread_local QByteArray bloque(int(Tramo / 4), Qt::Uninitialized);
    const ssize_t leidos = ::read(de, bloque.data(), size_t(bloque.size()));
    if (leidos <= 0) return leidos;
    for (ssize_t escritos = 0; escritos < leidos;) {
        const ssize_t n = ::write(a, bloque.constData() + escritos, size_t(leidos - escritos));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        escritos += n;
    }
    return leidos;
}

QString motivoDeClase(mode_t modo)
{
    if (S_ISREG(modo)) return {};
    if (S_ISLNK(modo)) return QStringLiteral("es un enlace simbólico");
    if (S_ISDIR(modo)) return MotivoDelSistema(EISDIR);
    return QStringLiteral("no es un archivo común");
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

TArchivoNuevo::TArchivoNuevo(const QString& destino)
    : TArchivoNuevo(destino, Carpetas::DeArchivo(QFileInfo(destino).absolutePath()))
{
}

TArchivoNuevo::TArchivoNuevo(const QString& destino, mode_t permisos)
    : destino_(destino), carpeta_(Temporales::Ocupar(QFileInfo(destino).absolutePath()))
{
    // A name another writer drew too is drawn again.
    for (int intento = 0; fd_ < 0 && intento < 5; ++intento) {
        temporal_ = Temporales::Nombre(destino);
        fd_ = ::open(nombre(temporal_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;
        const QString carpeta = QFileInfo(destino).absolutePath();
        hecho_ = true;
        motivo_ =
            error == ENOENT && !QFileInfo(carpeta).isDir()
                ? QStringLiteral("la carpeta %1 no existe").arg(QDir::toNativeSeparators(carpeta))
                : MotivoDelSistema(error);
        return;
    }
    if (::fchmod(fd_, permisos) != 0) fallar(errno);
}

TArchivoNuevo::~TArchivoNuevo()
{
    quitar();
}

void TArchivoNuevo::quitar()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!hecho_) ::unlink(nombre(temporal_).constData());
    hecho_ = true;
}

bool TArchivoNuevo::fallar(int numeroDeError)
{
    return fallar(MotivoDelSistema(numeroDeError));
}

bool TArchivoNuevo::fallar(const QString& motivo)
{
    if (motivo_.isEmpty()) motivo_ = motivo;
    quitar();
    return false;
}

bool TArchivoNuevo::Escribir(const QByteArray& bytes)
{
    if (!motivo_.isEmpty() || fd_ < 0) return false;
    for (qsizetype escrito = 0; escrito < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.constData() + escrito, size_t(bytes.size() - escrito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fallar(n < 0 ? errno : EIO);
        escrito += n;
    }
    return true;
}

bool TArchivoNuevo::Copiar(const QString& origen, const std::function<bool(qint64)>& avance)
{
    if (!motivo_.isEmpty() || fd_ < 0) return false;
    // A link is never followed: whoever may write where it lies could point
    // it at a file only this user may read.
    if (const QString motivo = NoEsArchivoComun(origen); !motivo.isEmpty()) return fallar(motivo);
    // Nor is anything waited on: a named pipe put in its place meanwhile
    // opens at once, and is refused below.
    const int de =
        ::open(nombre(origen).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (de < 0) return fallar(errno == ELOOP ? motivoDeClase(S_IFLNK) : MotivoDelSistema(errno));
    auto cerrarYFallar = [&](const auto& motivo) {
        ::close(de);
        return fallar(motivo);
    };
    struct stat info;
    if (::fstat(de, &info) != 0) return cerrarYFallar(errno);
    // What was looked at may have been replaced since.
    if (!S_ISREG(info.st_mode)) return cerrarYFallar(motivoDeClase(info.st_mode));
    const int banderas = ::fcntl(de, F_GETFL);
    if (banderas < 0 || ::fcntl(de, F_SETFL, banderas & ~O_NONBLOCK) != 0)
        return cerrarYFallar(errno);
    // The whole size reserved first: a file that cannot fit fails at once,
    // instead of filling the disk for a moment under the database's copy
    // (reserving takes the space block by block before it gives up, so a
    // file larger than all the free space is refused without trying).
    struct statvfs disco;
    if (::fstatvfs(fd_, &disco) == 0 &&
        quint64(info.st_size) > quint64(disco.f_bavail) * quint64(disco.f_frsize))
        return cerrarYFallar(ENOSPC);
    if (::fchmod(fd_, Carpetas::DeArchivo(QFileInfo(destino_).absolutePath(), info.st_mode)) != 0)
        return cerrarYFallar(errno);
    if (info.st_size > 0 && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, info.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        return cerrarYFallar(errno);
    bool enElNucleo = true;
    for (qint64 copiados = 0;;) {
        const ssize_t n = copiarTramo(de, fd_, enElNucleo);
        if (n < 0) return cerrarYFallar(errno);
        if (n == 0) break;
        copiados += n;
        if (avance && !avance(copiados))
            return cerrarYFallar(QStringLiteral("la copia se interrumpió"));
    }
    // A file that changed size while being read is taken as far as it went.
    ::close(de);
    return true;
}

bool TArchivoNuevo::TomarDueno(uid_t usuario, gid_t grupo)
{
    if (!motivo_.isEmpty() || fd_ < 0) return false;
    return ::fchown(fd_, usuario, grupo) == 0 || fallar(errno);
}

bool TArchivoNuevo::Cerrar(bool alDisco)
{
    if (!motivo_.isEmpty()) return false;
    if (fd_ < 0) return true;
    if (alDisco && ::fsync(fd_) != 0) return fallar(errno);
    enDisco_ = alDisco;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || fallar(errno);
}

bool TArchivoNuevo::alDisco()
{
    if (fd_ >= 0) return Cerrar(true);
    if (enDisco_) return true;
    // Written by someone else under its temporary name.
    const int fd = ::open(nombre(temporal_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fallar(errno);
    const bool bien = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    return bien || fallar(error);
}

bool TArchivoNuevo::Renombrar()
{
    if (!motivo_.isEmpty() || !Cerrar(false)) return false;
    if (::rename(nombre(temporal_).constData(), nombre(destino_).constData()) != 0)
        return fallar(errno);
    hecho_ = true;
    return true;
}

bool TArchivoNuevo::Asentar()
{
    if (!motivo_.isEmpty() || !alDisco() || !Renombrar()) return false;
    // The new name itself must survive a power cut.
    SincronizarCarpeta(QFileInfo(destino_).absolutePath());
    return true;
}

bool TArchivoNuevo::AsentarSiNoExiste()
{
    if (!motivo_.isEmpty() || !alDisco()) return false;
    const QByteArray temporal = nombre(temporal_), destino = nombre(destino_);
    // A link, unlike a rename, never replaces a file that is there already.
    if (::link(temporal.constData(), destino.constData()) == 0) {
        quitar();
    } else if (errno == EEXIST) {
        quitar();
        return false;
    } else if (errno != EPERM && errno != EOPNOTSUPP) {
        return fallar(errno);
    } else {
        // A file system without links: the name is taken if still free.
        if (QFileInfo::exists(destino_)) {
            quitar();
            return false;
        }
        if (::rename(temporal.constData(), destino.constData()) != 0) return fallar(errno);
        hecho_ = true;
    }
    SincronizarCarpeta(QFileInfo(destino_).absolutePath());
    return true;
}

void Grabar(const QString& ruta, const QByteArray& bytes)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    Temporales::QuitarRestos(carpeta);
    struct stat actual;
    const bool existe = ::stat(nombre(ruta).constData(), &actual) == 0;
    if (existe && (S_ISDIR(actual.st_mode) || ::access(nombre(ruta).constData(), W_OK) != 0))
        throw ErrorDeArchivo(MensajeNoSePuedeEscribir(ruta, MotivoDelSistema(EACCES)));
    TArchivoNuevo nuevo(ruta, existe ? (actual.st_mode & 07777) : Carpetas::DeArchivo(carpeta));
    // Root changing a user's file leaves it that user's.
    if (existe && ::geteuid() == 0) nuevo.TomarDueno(actual.st_uid, actual.st_gid);
    if (!nuevo.Escribir(bytes) || !nuevo.Asentar())
        throw ErrorDeArchivo(MensajeNoSePuedeEscribir(ruta, nuevo.Motivo()));
}

bool GrabarNuevo(const QString& ruta, const QByteArray& bytes)
{
    if (QFileInfo::exists(ruta)) return false;
    Temporales::QuitarRestos(QFileInfo(ruta).absolutePath());
    TArchivoNuevo nuevo(ruta);
    if (nuevo.Escribir(bytes) && nuevo.AsentarSiNoExiste()) return true;
    if (nuevo.Motivo().isEmpty()) return false;
    throw ErrorDeArchivo(MensajeNoSePuedeEscribir(ruta, nuevo.Motivo()));
}

void CrearVacio(const QString& ruta)
{
    const QByteArray archivo = nombre(ruta);
    const int fd = ::open(archivo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return; // there already, or the engine will say why it cannot make it
    ::fchmod(fd, Carpetas::DeArchivo(QFileInfo(ruta).absolutePath()));
    ::close(fd);
}

QString NoEsArchivoComun(const QString& ruta)
{
    struct stat info;
    if (::lstat(nombre(ruta).constData(), &info) != 0) return MotivoDelSistema(errno);
    return motivoDeClase(info.st_mode);
}

QString Copiar(const QString& origen, const QString& destino,
               const std::function<bool(qint64)>& avance)
{
    TArchivoNuevo nuevo(destino);
    if (nuevo.Copiar(origen, avance)) nuevo.Asentar();
    return nuevo.Motivo();
}

QString Mover(const QString& origen, const QString& destino)
{
    if (::rename(nombre(origen).constData(), nombre(destino).constData()) == 0) return {};
    if (errno != EXDEV) return MotivoDelSistema(errno);
    if (!copiarArbol(origen, destino)) {
        QFileInfo(destino).isDir() ? QDir(destino).removeRecursively() : QFile::remove(destino);
        return QStringLiteral("no se pudo copiar");
    }
    const bool borrado =
        QFileInfo(origen).isDir() ? QDir(origen).removeRecursively() : QFile::remove(origen);
    return borrado ? QString() : QStringLiteral("quedó copiado pero no se pudo quitar de su lugar");
}

void SincronizarCarpeta(const QString& carpeta)
{
    const int fd = ::open(nombre(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QString MensajeNoSePuedeEscribir(const QString& ruta, const QString& motivoDelSistema)
{
    const QFileInfo archivo(ruta);
    const QFileInfo carpeta(archivo.absolutePath());
    QString motivo;
    struct statvfs disco;
    if (archivo.isDir())
        motivo = QStringLiteral("es una carpeta");
    else if (!carpeta.isDir())
        motivo = QStringLiteral("la carpeta %1 no existe")
                     .arg(QDir::toNativeSeparators(carpeta.absoluteFilePath()));
    // A disk mounted read-only refuses every file alike: it is the disk,
    // not the file.
    else if (::statvfs(nombre(carpeta.absoluteFilePath()).constData(), &disco) == 0 &&
             (disco.f_flag & ST_RDONLY) != 0)
        motivo = MotivoDelSistema(EROFS);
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
    return QStringLiteral("No se puede escribir el archivo %1: %2")
        .arg(QDir::toNativeSeparators(ruta), motivo);
}

} // namespace ArchivosCompletos

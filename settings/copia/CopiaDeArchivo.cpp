#include "CopiaDeArchivo.h"

#include "ArchivosCompletos.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace {

// Bytes between two reports of progress.
constexpr size_t Tramo = 16u << 20;

class TDescriptor
{
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int fd() const { return fd_; }
    int Cerrar()
    {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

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

// Copies `origen` into the new file `temporal`; with `alDisco`, puts it on
// the disk too. Empty when done; else why not, and `temporal` is removed.
QString copiarATemporal(const QString& origen, const QString& temporal, bool alDisco,
                        const std::function<bool(qint64)>& avance)
{
    TDescriptor de(::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC));
    if (de.fd() < 0) return ArchivosCompletos::MotivoDelSistema(errno);
    struct stat info;
    if (::fstat(de.fd(), &info) != 0) return ArchivosCompletos::MotivoDelSistema(errno);
    if (S_ISDIR(info.st_mode)) return QStringLiteral("es una carpeta");

    const QByteArray nombreTemporal = QFile::encodeName(temporal);
    TDescriptor a(
        ::open(nombreTemporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (a.fd() < 0) return ArchivosCompletos::MotivoDelSistema(errno);
    auto fallar = [&](int error) {
        ::unlink(nombreTemporal.constData());
        return ArchivosCompletos::MotivoDelSistema(error);
    };
    // The whole size reserved first: a file that cannot fit fails at once,
    // instead of filling the disk for a moment under the database's copy
    // (reserving takes the space block by block before it gives up, so a
    // file larger than all the free space is refused without trying).
    struct statvfs disco;
    if (::fstatvfs(a.fd(), &disco) == 0 &&
        quint64(info.st_size) > quint64(disco.f_bavail) * quint64(disco.f_frsize))
        return fallar(ENOSPC);
    if (info.st_size > 0 && ::fallocate(a.fd(), FALLOC_FL_KEEP_SIZE, 0, info.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        return fallar(errno);

    bool enElNucleo = true;
    qint64 copiados = 0;
    for (;;) {
        const ssize_t n = copiarTramo(de.fd(), a.fd(), enElNucleo);
        if (n < 0) return fallar(errno);
        if (n == 0) break;
        copiados += n;
        if (avance && !avance(copiados)) {
            ::unlink(nombreTemporal.constData());
            return QStringLiteral("la copia se interrumpió");
        }
    }
    // A file that changed size while being read is taken as far as it went.
    if (alDisco && ::fdatasync(a.fd()) != 0) return fallar(errno);
    if (a.Cerrar() != 0) return fallar(errno);
    return {};
}

} // namespace

QString CopiarArchivo(const QString& origen, const QString& destino,
                      const std::function<bool(qint64)>& avance)
{
    const QString temporal = ArchivosCompletos::NombreTemporal(destino);
    if (QString motivo = copiarATemporal(origen, temporal, true, avance); !motivo.isEmpty())
        return motivo;
    return ArchivosCompletos::Asentar(temporal, destino);
}

TTandaDeCopias::TTandaDeCopias(const QString& carpeta)
    : carpeta_(::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

TTandaDeCopias::~TTandaDeCopias()
{
    for (const TPendiente& p : std::as_const(pendientes_))
        ::unlink(QFile::encodeName(p.temporal).constData());
    if (carpeta_ >= 0) ::close(carpeta_);
}

QString TTandaDeCopias::Copiar(const QString& origen, const QString& destino, const QString& nombre,
                               const std::function<bool(qint64)>& avance)
{
    const QString temporal = ArchivosCompletos::NombreTemporal(destino);
    if (QString motivo = copiarATemporal(origen, temporal, false, avance); !motivo.isEmpty())
        return motivo;
    pendientes_.append({temporal, destino, nombre});
    bytes_ += QFileInfo(temporal).size();
    return {};
}

QList<TTandaDeCopias::TFalla> TTandaDeCopias::Asentar()
{
    QList<TFalla> fallas;
    const QList<TPendiente> tanda = std::exchange(pendientes_, {});
    bytes_ = 0;
    if (tanda.isEmpty()) return fallas;
    // One flush for the whole disk; it reports any write of the batch that
    // did not reach it.
    if (carpeta_ < 0 || ::syncfs(carpeta_) != 0) {
        const QString motivo = ArchivosCompletos::MotivoDelSistema(carpeta_ < 0 ? EBADF : errno);
        for (const TPendiente& p : tanda) {
            ::unlink(QFile::encodeName(p.temporal).constData());
            fallas.append({p.nombre, motivo});
        }
        return fallas;
    }
    QSet<QString> carpetas;
    for (const TPendiente& p : tanda) {
        if (::rename(QFile::encodeName(p.temporal).constData(),
                     QFile::encodeName(p.destino).constData()) != 0) {
            const int error = errno;
            ::unlink(QFile::encodeName(p.temporal).constData());
            fallas.append({p.nombre, ArchivosCompletos::MotivoDelSistema(error)});
            continue;
        }
        carpetas.insert(QFileInfo(p.destino).absolutePath());
    }
    // The new names themselves must survive a power cut.
    for (const QString& c : std::as_const(carpetas)) {
        TDescriptor d(::open(QFile::encodeName(c).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (d.fd() >= 0) ::fsync(d.fd());
    }
    return fallas;
}

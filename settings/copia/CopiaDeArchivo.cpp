#include "CopiaDeArchivo.h"

#include "ArchivosCompletos.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

QString CopiarArchivo(const QString& origen, const QString& destino,
                      const std::function<bool(qint64)>& avance)
{
    TDescriptor de(::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC));
    if (de.fd() < 0) return ArchivosCompletos::MotivoDelSistema(errno);
    struct stat info;
    if (::fstat(de.fd(), &info) != 0) return ArchivosCompletos::MotivoDelSistema(errno);
    if (S_ISDIR(info.st_mode)) return QStringLiteral("es una carpeta");

    const QString temporal = ArchivosCompletos::NombreTemporal(destino);
    const QByteArray nombreTemporal = QFile::encodeName(temporal);
    TDescriptor a(
        ::open(nombreTemporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (a.fd() < 0) return ArchivosCompletos::MotivoDelSistema(errno);
    auto fallar = [&](int error) {
        ::unlink(nombreTemporal.constData());
        return ArchivosCompletos::MotivoDelSistema(error);
    };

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
    if (::fdatasync(a.fd()) != 0) return fallar(errno);
    if (a.Cerrar() != 0) return fallar(errno);
    return ArchivosCompletos::Asentar(temporal, destino);
}

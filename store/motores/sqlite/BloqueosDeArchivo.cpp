/*
 * Grants or refuses locks in two layers: a record of owners inside the process is consulted first,
 * then a one-byte kernel lock on the lock file is taken against other processes. Stores that name
 * the same path share one Estado, so one descriptor and one mutex serve them all, and owners are
 * pointers compared by address. A row or table already held is refused at once with false; only
 * TTurnoDeApertura waits, by polling on a descriptor of its own.
 */
#include "BloqueosDeArchivo.h"

#include "Carpetas.h"
#include "ErrorDeBaseDeDatos.h"
#include "MotivoDelSistema.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// One description per lock file and process, shared by every store of the
// process that uses that file.
struct TBloqueosDeArchivo::Estado
{
    int fd = -1;
    QMutex mutex;
    QHash<QPair<int, qint64>, const void*> filas;
    struct Apertura
    {
        QHash<const void*, int> compartidas;
        const void* exclusiva = nullptr;
    };
    QHash<int, Apertura> tablas;

    ~Estado()
    {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// Each table owns a span of 2^40 bytes: its first byte stands for the table
// itself, the rest for its rows by row id.
off_t desplazamiento(int tabla, qint64 fila)
{
    // Table 3, row 5 gives 3 * 2^40 + 6 = 3298534883334. Row ids must stay between 0 and 2^40 - 2:
    // row -1 would fall on the table's own byte, and row 2^40 - 1 on the next table's.
    return (off_t(tabla) << 40) + 1 + fila;
}
off_t desplazamientoTabla(int tabla)
{
    return off_t(tabla) << 40;
}

bool bloquear(int fd, short tipo, off_t desde)
{
    struct flock fl;
    // Open-file-description locks need l_pid to be zero, or fcntl fails with EINVAL.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = desde;
    fl.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return false;
        throw ErrorDeBaseDeDatos(
            QStringLiteral("No se pudo bloquear un registro: %1").arg(MotivoDelSistema(errno)));
    }
}

// Only the practice's users may lock rows: anyone who can write the file
// can hold every row of the practice. A file made here gets exactly the
// data folder's permissions (this user's, or its group's).
int abrirArchivo(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    // O_EXCL tells a file made here from one already there: only the maker sets permissions, and
    // EEXIST leads to a plain open that leaves them alone.
    int fd = ::open(nombre.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 && ::fchmod(fd, Carpetas::DeArchivo(QFileInfo(ruta).absolutePath())) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0 && errno == EEXIST) fd = ::open(nombre.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw ErrorDeBaseDeDatos(QStringLiteral("No se puede abrir el archivo de bloqueos %1: %2")
                                     .arg(ruta, MotivoDelSistema(errno)));
    return fd;
}

// The byte of no table (tables are numbered from 1): the opening of the file.
constexpr off_t ByteDeApertura = 0;

QMutex registroMutex;
// Weak, so that the last store to go closes the descriptor; an expired entry is replaced when its
// path is next opened.
QHash<QString, std::weak_ptr<TBloqueosDeArchivo::Estado>> registro;

} // namespace

TBloqueosDeArchivo::TBloqueosDeArchivo(const QString& archivo)
{
    const QString ruta = QFileInfo(archivo).absoluteFilePath();
    // Held from lookup to insert, or two threads could open the same file twice and their stores
    // would block each other through the kernel.
    QMutexLocker candado(&registroMutex);
    estado_ = registro.value(ruta).lock();
    if (estado_) return;
    estado_ = std::make_shared<Estado>();
    estado_->fd = abrirArchivo(ruta);
    registro.insert(ruta, estado_);
}

TBloqueosDeArchivo::~TBloqueosDeArchivo() = default;

bool TBloqueosDeArchivo::TomarFila(int tabla, qint64 fila, const void* duenio)
{
    QMutexLocker candado(&estado_->mutex);
    const auto clave = qMakePair(tabla, fila);
    // Asking again as the owner succeeds without counting, so a single LiberarFila frees the row
    // however often it was taken.
    if (auto it = estado_->filas.find(clave); it != estado_->filas.end())
        return it.value() == duenio;
    if (!bloquear(estado_->fd, F_WRLCK, desplazamiento(tabla, fila))) return false;
    estado_->filas.insert(clave, duenio);
    return true;
}

void TBloqueosDeArchivo::LiberarFila(int tabla, qint64 fila, const void* duenio)
{
    QMutexLocker candado(&estado_->mutex);
    const auto clave = qMakePair(tabla, fila);
    auto it = estado_->filas.find(clave);
    if (it == estado_->filas.end() || it.value() != duenio) return;
    estado_->filas.erase(it);
    bloquear(estado_->fd, F_UNLCK, desplazamiento(tabla, fila));
}

bool TBloqueosDeArchivo::AbrirTabla(int tabla, bool exclusiva, const void* duenio)
{
    QMutexLocker candado(&estado_->mutex);
    Estado::Apertura& a = estado_->tablas[tabla];
    const bool libre = a.compartidas.isEmpty() && a.exclusiva == nullptr;
    if (exclusiva) {
        // An owner that holds the table shared gets false here: there is no upgrade, even for the
        // sole sharer.
        if (!libre) return a.exclusiva == duenio;
        if (!bloquear(estado_->fd, F_WRLCK, desplazamientoTabla(tabla))) return false;
        a.exclusiva = duenio;
        return true;
    }
    if (a.exclusiva != nullptr) return false;
    // Only the first sharer in the process asks the kernel: if A opens twice and B once, one read
    // lock serves all three and goes at the third close.
    if (libre && !bloquear(estado_->fd, F_RDLCK, desplazamientoTabla(tabla))) return false;
    a.compartidas[duenio] += 1;
    return true;
}

void TBloqueosDeArchivo::CerrarTabla(int tabla, const void* duenio)
{
    QMutexLocker candado(&estado_->mutex);
    auto it = estado_->tablas.find(tabla);
    if (it == estado_->tablas.end()) return;
    Estado::Apertura& a = it.value();
    if (a.exclusiva == duenio) {
        a.exclusiva = nullptr;
    } else if (auto c = a.compartidas.find(duenio); c != a.compartidas.end()) {
        if (--c.value() <= 0) a.compartidas.erase(c);
    } else {
        return;
    }
    if (a.compartidas.isEmpty() && a.exclusiva == nullptr) {
        bloquear(estado_->fd, F_UNLCK, desplazamientoTabla(tabla));
        estado_->tablas.erase(it);
    }
}

// A descriptor per turn makes two turns within one process exclude each other too, which a shared
// one would not.
TTurnoDeApertura::TTurnoDeApertura(const QString& archivoDeBloqueos)
    : fd_(abrirArchivo(QFileInfo(archivoDeBloqueos).absoluteFilePath()))
{
    QElapsedTimer reloj;
    reloj.start();
    try {
        while (!bloquear(fd_, F_WRLCK, ByteDeApertura)) {
            if (reloj.hasExpired(60000))
                throw ErrorDeBaseDeDatos(
                    ErrorDeBaseDeDatos::Tipo::TablaOcupada,
                    QStringLiteral("Otra copia del programa está revisando el archivo de datos "
                                   "desde hace más de un minuto. Vuelva a intentarlo."));
            QThread::msleep(20);
        }
    } catch (...) {
        ::close(fd_);
        // The destructor does not run when the constructor throws, hence the close before this.
        throw;
    }
}

TTurnoDeApertura::~TTurnoDeApertura()
{
    // Closing the description lets go of its lock, and of nothing else.
    ::close(fd_);
}

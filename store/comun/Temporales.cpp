#include "Temporales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString clave(const QString& carpeta)
{
    return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
}

// The holds of this process, by folder: one open folder and one lock each,
// however many writers share it.
std::mutex cerrojo;
QHash<QString, std::weak_ptr<const Temporales::TCarpetaOcupada>>& ocupadas()
{
    static QHash<QString, std::weak_ptr<const Temporales::TCarpetaOcupada>> tabla;
    return tabla;
}

int abrirCarpeta(const QString& carpeta)
{
    return ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

namespace Temporales {

class TCarpetaOcupada
{
public:
    explicit TCarpetaOcupada(const QString& carpeta) : fd_(abrirCarpeta(carpeta))
    {
        // A cleaner at work holds the folder alone for a moment; the writer
        // waits for it. A folder that cannot be opened or locked (a network
        // file system without locks) cannot be cleaned either.
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
            }
    }
    ~TCarpetaOcupada()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    TCarpetaOcupada(const TCarpetaOcupada&) = delete;
    TCarpetaOcupada& operator=(const TCarpetaOcupada&) = delete;

private:
    int fd_;
};

QString Nombre(const QString& destino)
{
    const QFileInfo info(destino);
    return info.dir().filePath(
        QStringLiteral(".%1.%2.parcial")
            .arg(info.fileName())
            .arg(QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFull, 12, 16,
                 QLatin1Char('0')));
}

bool EsTemporal(const QString& nombre)
{
    static const QRegularExpression temporal(QStringLiteral(
        // This scheme, with what an engine adds.
        "^\\..+\\.[0-9a-f]{12}\\.parcial(-journal|-wal|-shm)?$"
        // Earlier versions: the INI files' and pick lists' own (the names
        // the program gives them), and the folder a restore prepares.
        "|^\\.[A-Za-z]+\\.(Ini|Txt)\\.[A-Za-z0-9]{6}$|^\\.restaurando-[0-9a-f]{8}$"));
    return temporal.match(nombre).hasMatch();
}

std::shared_ptr<const TCarpetaOcupada> Ocupar(const QString& carpeta)
{
    const std::lock_guard<std::mutex> guarda(cerrojo);
    std::weak_ptr<const TCarpetaOcupada>& ocupada = ocupadas()[clave(carpeta)];
    std::shared_ptr<const TCarpetaOcupada> hecha = ocupada.lock();
    if (!hecha) {
        hecha = std::make_shared<const TCarpetaOcupada>(carpeta);
        ocupada = hecha;
    }
    return hecha;
}

void QuitarRestos(const QString& carpeta)
{
    {
        const std::lock_guard<std::mutex> guarda(cerrojo);
        const auto ocupada = ocupadas().constFind(clave(carpeta));
        if (ocupada != ocupadas().cend() && !ocupada->expired()) return;
    }
    const int fd = abrirCarpeta(carpeta);
    if (fd < 0) return;
    // Alone in the folder: no writer holds it, and none can start meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        for (const QFileInfo& f : QDir(carpeta).entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (!EsTemporal(f.fileName())) continue;
            if (f.isDir() && !f.isSymLink())
                QDir(f.filePath()).removeRecursively();
            else
                QFile::remove(f.filePath());
        }
    }
    ::close(fd);
}

} // namespace Temporales

/*
 * Gathers copied files under temporary names and settles them together. Copiar adds each finished
 * copy to the pending list, and Asentar flushes the disk once, then renames them one by one. The
 * flush must come before the renames, so that no file takes its final name while its contents may
 * still be lost.
 */
#include "CopiaDeArchivo.h"

#include "MotivoDelSistema.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

TTandaDeCopias::TTandaDeCopias(const QString& carpeta)
    : carpeta_(::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      errorDeCarpeta_(carpeta_ < 0 ? errno : 0)
{
}

TTandaDeCopias::~TTandaDeCopias()
{
    pendientes_.clear();
    if (carpeta_ >= 0) ::close(carpeta_);
}

QString TTandaDeCopias::Copiar(const QString& origen, const QString& destino, const QString& nombre,
                               const std::function<bool(qint64)>& avance)
{
    auto archivo = std::make_unique<ArchivosCompletos::TArchivoNuevo>(destino);
    if (!archivo->Copiar(origen, avance) || !archivo->Cerrar(false)) return archivo->Motivo();
    bytes_ += QFileInfo(archivo->Temporal()).size();
    pendientes_.push_back({std::move(archivo), nombre});
    return {};
}

QList<TTandaDeCopias::TFalla> TTandaDeCopias::Asentar()
{
    QList<TFalla> fallas;
    // Taking the list out of the member leaves the object ready for the next batch, whatever
    // happens to this one.
    std::vector<TPendiente> tanda = std::exchange(pendientes_, {});
    bytes_ = 0;
    if (tanda.empty()) return fallas;
    // One flush for the whole disk; it reports any write of the batch that
    // did not reach it.
    if (carpeta_ < 0 || ::syncfs(carpeta_) != 0) {
        // The constructor's errno was kept because later calls may have changed it.
        const QString motivo = MotivoDelSistema(carpeta_ < 0 ? errorDeCarpeta_ : errno);
        for (const TPendiente& p : tanda)
            fallas.append({p.nombre, motivo});
        return fallas;
    }
    QSet<QString> carpetas;
    for (const TPendiente& p : tanda) {
        if (!p.archivo->Renombrar()) {
            // One failed rename does not hold back the others.
            fallas.append({p.nombre, p.archivo->Motivo()});
            continue;
        }
        carpetas.insert(QFileInfo(p.archivo->Destino()).absolutePath());
    }
    // The new names themselves must survive a power cut.
    for (const QString& c : std::as_const(carpetas))
        ArchivosCompletos::SincronizarCarpeta(c);
    return fallas;
}

#include "CopiaDeSeguridad.h"

#include "ArchivosCompletos.h"
#include "Carpetas.h"
#include "CopiaAnterior.h"
#include "CopiaDeArchivo.h"
#include "CopiaDeBase.h"
#include "ErrorDePrelvo.h"
#include "MotivoDelSistema.h"
#include "Practica.h"
#include "Temporales.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <sys/stat.h>
#include <thread>

namespace {

const QStringList CarpetasDeLaCopia = {QStringLiteral("Datos"), QStringLiteral("Imagenes"),
                                       QStringLiteral("Videos")};

constexpr qint64 BytesPorTanda = qint64(256) << 20;
constexpr int ArchivosPorTanda = 500;

struct TPaso
{
    QString origen;  // empty for the database
    QString destino; // relative to the backup folder
    qint64 bytes = 0;
};

QString nativo(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// A folder of the backup, made when missing; empty when it is there.
QString crearCarpeta(const QString& carpeta)
{
    const QFileInfo info(carpeta);
    if (info.isDir()) return {};
    if (info.exists())
        return QStringLiteral(
                   "No se puede crear la carpeta %1: ya existe un archivo con ese nombre")
            .arg(nativo(carpeta));
    const QString padre = info.absolutePath();
    if (!QFileInfo(padre).isDir())
        return QStringLiteral("No se puede crear la carpeta %1: no existe la carpeta %2")
            .arg(nativo(carpeta), nativo(padre));
    // Private to the user, or its group's where the parent is shared, whatever the umask.
    const mode_t permisos = Carpetas::DeCarpeta(padre);
    const QByteArray nombre = QFile::encodeName(carpeta);
    if (::mkdir(nombre.constData(), permisos) != 0) {
        if (errno == EEXIST) return {};
        return QStringLiteral("No se puede crear la carpeta %1: %2")
            .arg(nativo(carpeta), MotivoDelSistema(errno));
    }
    ::chmod(nombre.constData(), permisos);
    return {};
}

// What the backup holds of the database when its copy failed: the
// previous backup's, left whole, or none.
QString sinLaBase(const MapeoDeBase& mapeo, const QString& anterior, const QString& error)
{
    const QFileInfo archivo(anterior);
    if (archivo.isFile() && CopiaDeBase::Verificar(mapeo, anterior).isEmpty())
        return QStringLiteral("La copia de seguridad conserva la base de datos de la copia "
                              "anterior, del %1: la de ahora no se pudo copiar. %2")
            .arg(archivo.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")), error);
    return QStringLiteral("La copia de seguridad no tiene la base de datos. %1").arg(error);
}

} // namespace

QString TResultadoDeCopia::TextoDeNoCopiados(int maximo) const
{
    QStringList lineas;
    for (const TArchivoNoCopiado& n : noCopiados.mid(0, maximo))
        lineas << QStringLiteral("%1: %2").arg(nativo(n.archivo), n.motivo);
    if (noCopiados.size() > maximo)
        lineas << QStringLiteral("y %1 archivos más").arg(noCopiados.size() - maximo);
    return lineas.join(u'\n');
}

TCopiaDeSeguridad::TCopiaDeSeguridad(const QString& carpetaDelSistema, const QString& ejecutable,
                                     const QString& destino)
    : carpetaDelSistema_(carpetaDelSistema), ejecutable_(ejecutable),
      destino_(QDir::cleanPath(destino))
{
}

TResultadoDeCopia
TCopiaDeSeguridad::Ejecutar(const std::function<void(const TAvanceDeCopia&)>& avance)
{
    TResultadoDeCopia resultado;
    const QDir programa(carpetaDelSistema_);
    const QDir destino(destino_);
    if (destino_.isEmpty() || destino_ == QLatin1String(".")) {
        resultado.error = QStringLiteral("No se indicó la carpeta de la copia de seguridad.");
        return resultado;
    }
    if (QFileInfo(destino_).canonicalFilePath() == QFileInfo(programa.path()).canonicalFilePath()) {
        resultado.error = QStringLiteral("La copia de seguridad no puede hacerse en la carpeta "
                                         "del programa.");
        return resultado;
    }
    if (QString error = crearCarpeta(destino_); !error.isEmpty()) {
        resultado.error = error;
        return resultado;
    }
    // What a backup that was killed or failed left behind; another copy of
    // the program backing up into the same folder right now holds it.
    Temporales::QuitarRestos(destino_);
    const MapeoDeBase mapeo = Practica::LeerMapeo(carpetaDelSistema_);
    if (const QString motivo = CopiaAnterior::Guardar(destino_, CopiaDeBase::NombreEnLaCopia(mapeo),
                                                      QDate::currentDate());
        !motivo.isEmpty())
        resultado.noCopiados.append({QString::fromLatin1(CopiaAnterior::Carpeta),
                                     QStringLiteral("no se guardó: %1").arg(motivo)});

    // What goes where, worked out before anything is copied so the progress
    // bar knows the whole.
    QList<TPaso> pasos;
    // Files of their own only: a link is never followed (whoever may write
    // in a media folder could point one at a file only the practice's user
    // may read), a named pipe or device never read; each is listed with why.
    auto agregar = [&](const QFileInfo& f, const QString& relativo) {
        if (const QString motivo = ArchivosCompletos::NoEsArchivoComun(f.absoluteFilePath());
            !motivo.isEmpty())
            resultado.noCopiados.append({relativo, motivo});
        else
            pasos.append({f.absoluteFilePath(), relativo, f.size()});
    };
    const QFileInfo ejecutable(ejecutable_);
    agregar(ejecutable, ejecutable.fileName());
    if (const QFileInfo ini(programa.filePath(QStringLiteral("Sistema.Ini")));
        ini.exists() || ini.isSymLink())
        agregar(ini, ini.fileName());
    for (const QString& carpeta : CarpetasDeLaCopia) {
        if (QString error = crearCarpeta(destino.filePath(carpeta)); !error.isEmpty()) {
            resultado.error = error;
            return resultado;
        }
        Temporales::QuitarRestos(destino.filePath(carpeta));
        const bool datos = carpeta == QLatin1String("Datos");
        const QString nombreDeLaBase = CopiaDeBase::NombreEnLaCopia(mapeo);
        if (datos) {
            const QFileInfo base(mapeo.archivo);
            pasos.append({QString(), carpeta + u'/' + nombreDeLaBase,
                          CopiaDeBase::EsPostgres(mapeo) ? 0 : base.size()});
        }
        const QFileInfo fuente(programa.filePath(carpeta));
        if (!fuente.exists()) continue;
        if (!fuente.isDir() || !fuente.isReadable() || !fuente.isExecutable()) {
            resultado.error =
                QStringLiteral("No se puede leer la carpeta %1").arg(nativo(fuente.filePath()));
            return resultado;
        }
        // No folders, no hidden files; links and special files are listed.
        for (const QFileInfo& f :
             QDir(fuente.filePath())
                 .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name)) {
            if (f.isDir() && !f.isSymLink()) continue;
            if (datos &&
                (CopiaDeBase::EsDeLaBase(mapeo, f.filePath()) || f.fileName() == nombreDeLaBase))
                continue;
            agregar(f, carpeta + u'/' + f.fileName());
        }
    }

    TAvanceDeCopia estado;
    estado.archivosTotales = int(pasos.size());
    for (const TPaso& p : std::as_const(pasos))
        estado.bytesTotales += p.bytes;
    auto informar = [&] {
        if (avance) avance(estado);
    };

    // The database goes on a thread of its own beside the files: its check
    // is the engine's work on the processor while the files are the disk's,
    // so the backup takes about the longer of the two, not their sum.
    const TPaso* pasoDeLaBase = nullptr;
    for (const TPaso& p : std::as_const(pasos))
        if (p.origen.isEmpty()) pasoDeLaBase = &p;
    std::atomic<qint64> bytesDeLaBase{0};
    std::atomic<bool> baseTerminada{pasoDeLaBase == nullptr};
    std::atomic<bool> abandonarLaBase{false};
    QString errorDeLaBase;
    // Joined on every way out of this function: an exception from the files'
    // part first tells the database's copy to stop (below), then waits for it,
    // so the thread never outlives what it uses.
    std::jthread hiloDeLaBase;
    const auto alSalir = qScopeGuard([&] { abandonarLaBase = true; });
    if (pasoDeLaBase) {
        const QString destinoDeLaBase = destino.filePath(pasoDeLaBase->destino);
        const qint64 estimados = pasoDeLaBase->bytes;
        hiloDeLaBase = std::jthread([&, destinoDeLaBase, estimados] {
            try {
                CopiaDeBase::Copiar(mapeo, destinoDeLaBase, [&](qint64 hecho, qint64 total) {
                    // Pages of the engine become bytes of the data file; a
                    // dump's size is known only as it grows.
                    bytesDeLaBase = total > 0
                                        ? qint64(double(hecho) / double(total) * double(estimados))
                                        : hecho;
                    return !abandonarLaBase && !detener_;
                });
            } catch (const ErrorDePrelvo& e) {
                errorDeLaBase = e.mensaje();
            } catch (const std::exception& e) {
                // Nothing may leave the thread: it would end the program.
                errorDeLaBase =
                    QStringLiteral("error inesperado: %1").arg(QString::fromLocal8Bit(e.what()));
            }
            baseTerminada = true;
        });
    }
    qint64 bytesDeArchivos = 0;
    // A dump's bytes count once it is written: until then its size is not
    // among the bytes to do.
    const bool esVolcado = CopiaDeBase::EsPostgres(mapeo);
    auto informarConLaBase = [&](qint64 delArchivo) {
        estado.bytesHechos = bytesDeArchivos + delArchivo +
                             (esVolcado && !baseTerminada ? 0 : qint64(bytesDeLaBase));
        informar();
    };
    informarConLaBase(0);

    // Files go to the disk a batch at a time; a batch bounds the room a
    // second backup over the first needs beyond the first's.
    TTandaDeCopias tanda(destino_);
    QHash<QString, qint64> bytesDe;
    auto asentar = [&] {
        int fallidos = 0;
        for (const TTandaDeCopias::TFalla& f : tanda.Asentar()) {
            resultado.noCopiados.append({f.nombre, f.motivo});
            resultado.bytesCopiados -= bytesDe.value(f.nombre);
            ++fallidos;
        }
        resultado.archivosCopiados -= fallidos;
    };
    for (const TPaso& paso : std::as_const(pasos)) {
        if (detener_) break;
        if (paso.origen.isEmpty()) continue;
        estado.archivo = paso.destino;
        informarConLaBase(0);
        const QString motivo = tanda.Copiar(paso.origen, destino.filePath(paso.destino),
                                            paso.destino, [&](qint64 copiados) {
                                                informarConLaBase(copiados);
                                                return !detener_;
                                            });
        if (motivo.isEmpty()) {
            ++resultado.archivosCopiados;
            resultado.bytesCopiados += paso.bytes;
            bytesDe.insert(paso.destino, paso.bytes);
        } else {
            resultado.noCopiados.append({paso.destino, motivo});
        }
        if (tanda.Bytes() >= BytesPorTanda || tanda.Archivos() >= ArchivosPorTanda) asentar();
        bytesDeArchivos += paso.bytes;
        ++estado.archivosHechos;
        informarConLaBase(0);
    }
    asentar();

    if (pasoDeLaBase) {
        estado.archivo = pasoDeLaBase->destino;
        while (!baseTerminada) {
            informarConLaBase(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        hiloDeLaBase.join();
        const QString destinoDeLaBase = destino.filePath(pasoDeLaBase->destino);
        if (errorDeLaBase.isEmpty()) {
            ++resultado.archivosCopiados;
            resultado.bytesCopiados += QFileInfo(destinoDeLaBase).size();
        }
        resultado.error = errorDeLaBase;
        // A dump's size is known only once written.
        const qint64 real = !esVolcado                ? pasoDeLaBase->bytes
                            : errorDeLaBase.isEmpty() ? QFileInfo(destinoDeLaBase).size()
                                                      : qint64(bytesDeLaBase);
        estado.bytesTotales += real - pasoDeLaBase->bytes;
        bytesDeLaBase = real;
        ++estado.archivosHechos;
        informarConLaBase(0);
    }
    if (detener_)
        resultado.error = QStringLiteral(
            "La copia de seguridad se detuvo antes de terminar: lo ya copiado quedó en ella, y "
            "de lo demás queda lo de la copia anterior.");
    else if (pasoDeLaBase && !resultado.error.isEmpty())
        resultado.error =
            sinLaBase(mapeo, destino.filePath(pasoDeLaBase->destino), resultado.error);
    return resultado;
}

void TCopiaDeSeguridad::Detener()
{
    detener_ = true;
}

TFilasDeLaCopia TCopiaDeSeguridad::ContarFilas() const
{
    TFilasDeLaCopia filas;
    const MapeoDeBase mapeo = Practica::LeerMapeo(carpetaDelSistema_);
    const QString base =
        QDir(destino_).filePath(QStringLiteral("Datos/") + CopiaDeBase::NombreEnLaCopia(mapeo));
    if (destino_.isEmpty() || !QFileInfo(base).isFile()) return filas;
    filas.copia = CopiaDeBase::FilasDeLaCopia(mapeo, base);
    if (filas.copia > 0) filas.practica = CopiaDeBase::FilasDeLaPractica(mapeo);
    return filas;
}

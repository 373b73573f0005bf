#include "CopiaDeSeguridad.h"

#include "ArchivosCompletos.h"
#include "CopiaDeArchivo.h"
#include "CopiaDeBase.h"
#include "ErrorDePrelvo.h"
#include "Practica.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

const QStringList Carpetas = {QStringLiteral("Datos"), QStringLiteral("Imagenes"),
                              QStringLiteral("Videos")};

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
    if (::mkdir(QFile::encodeName(carpeta).constData(), 0755) != 0 && errno != EEXIST)
        return QStringLiteral("No se puede crear la carpeta %1: %2")
            .arg(nativo(carpeta), ArchivosCompletos::MotivoDelSistema(errno));
    return {};
}

// Temporary files a backup that was killed left behind; one that another
// copy of the program is writing right now is younger.
void quitarRestos(const QString& carpeta)
{
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-6 * 3600);
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden))
        if (ArchivosCompletos::EsTemporal(f.fileName()) && f.lastModified() < limite)
            QFile::remove(f.filePath());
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
    quitarRestos(destino_);

    // What goes where, worked out before anything is copied so the progress
    // bar knows the whole.
    const MapeoDeBase mapeo = Practica::LeerMapeo(carpetaDelSistema_);
    QList<TPaso> pasos;
    auto agregar = [&](const QFileInfo& f, const QString& relativo) {
        pasos.append({f.absoluteFilePath(), relativo, f.size()});
    };
    const QFileInfo ejecutable(ejecutable_);
    agregar(ejecutable, ejecutable.fileName());
    if (const QFileInfo ini(programa.filePath(QStringLiteral("Sistema.Ini"))); ini.exists())
        agregar(ini, ini.fileName());
    for (const QString& carpeta : Carpetas) {
        if (QString error = crearCarpeta(destino.filePath(carpeta)); !error.isEmpty()) {
            resultado.error = error;
            return resultado;
        }
        quitarRestos(destino.filePath(carpeta));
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
        // Plain files only: no folders, no hidden files.
        for (const QFileInfo& f :
             QDir(fuente.filePath())
                 .entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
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
    informar();

    for (const TPaso& paso : std::as_const(pasos)) {
        estado.archivo = paso.destino;
        informar();
        const qint64 antes = estado.bytesHechos;
        const QString destinoDelPaso = destino.filePath(paso.destino);
        if (paso.origen.isEmpty()) {
            qint64 hechos = 0;
            try {
                CopiaDeBase::Copiar(mapeo, destinoDelPaso, [&](qint64 hecho, qint64 total) {
                    // Pages of the engine become bytes of the data file.
                    hechos = total > 0 ? qint64(double(hecho) / double(total) * double(paso.bytes))
                                       : hecho;
                    estado.bytesHechos = antes + hechos;
                    informar();
                    return true;
                });
                ++resultado.archivosCopiados;
                resultado.bytesCopiados += QFileInfo(destinoDelPaso).size();
            } catch (const ErrorDePrelvo& e) {
                resultado.error = e.mensaje();
            }
            // A dump's size is known only once written.
            const qint64 real = !CopiaDeBase::EsPostgres(mapeo) ? paso.bytes
                                : resultado.error.isEmpty()     ? QFileInfo(destinoDelPaso).size()
                                                                : hechos;
            estado.bytesTotales += real - paso.bytes;
            estado.bytesHechos = antes + real;
        } else {
            const QString motivo = CopiarArchivo(paso.origen, destinoDelPaso, [&](qint64 copiados) {
                estado.bytesHechos = antes + copiados;
                informar();
                return true;
            });
            if (motivo.isEmpty()) {
                ++resultado.archivosCopiados;
                resultado.bytesCopiados += paso.bytes;
            } else {
                resultado.noCopiados.append({paso.destino, motivo});
            }
            estado.bytesHechos = antes + paso.bytes;
        }
        ++estado.archivosHechos;
        informar();
    }
    if (!resultado.error.isEmpty())
        resultado.error = QStringLiteral("La copia de seguridad no tiene la base de datos. %1")
                              .arg(resultado.error);
    return resultado;
}

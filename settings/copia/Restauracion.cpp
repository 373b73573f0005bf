/*
 * Brings a practice back from a backup folder. It first checks the backup's database and files,
 * then copies the files into a temporary folder inside the program folder, and only then replaces
 * anything. The database goes first, through its engine; the other files follow by moves, the
 * current ones to a folder for what was replaced and the prepared ones into their place. A failed
 * move undoes the moves before it, but not the database. The result is a list of report lines for
 * the user.
 */
#include "Restauracion.h"

#include "ArchivosCompletos.h"
#include "Carpetas.h"
#include "CopiaDeBase.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeBaseDeDatos.h"
#include "MotivoDelSistema.h"
#include "Practica.h"
#include "Temporales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QStringList CarpetasDeLaCopia = {QStringLiteral("Datos"), QStringLiteral("Imagenes"),
                                       QStringLiteral("Videos")};

QString nativo(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// The files of the backup other than the database, relative to its folder,
// and what is there but not a file of its own (a link, a named pipe), with
// why: never followed nor read, whoever put it there.
struct TContenido
{
    // Relative paths such as Datos/x; the same path finds the file in the backup and in the
    // prepared folder.
    QStringList archivos;
    // Finished lines for the report, not paths.
    QStringList omitidos;
};

// Lists without changing anything. Hidden files are left out because QDir::Hidden is not asked
// for, while QDir::System brings in broken links and special files so that they can be reported. A
// folder missing from the backup simply gives no entries.
TContenido contenidoDeLaCopia(const QDir& copia, const MapeoDeBase& mapeo)
{
    TContenido contenido;
    auto agregar = [&](const QString& relativo) {
        if (const QString motivo = ArchivosCompletos::NoEsArchivoComun(copia.filePath(relativo));
            motivo.isEmpty())
            contenido.archivos << relativo;
        else
            contenido.omitidos
                << QStringLiteral("%1: %2; no se restauró").arg(nativo(relativo), motivo);
    };
    // exists() follows links and is false for a broken one, so isSymLink() is needed for that one
    // to be reported too.
    if (const QFileInfo ini(copia.filePath(QStringLiteral("Sistema.Ini")));
        ini.exists() || ini.isSymLink())
        agregar(QStringLiteral("Sistema.Ini"));
    for (const QString& carpeta : CarpetasDeLaCopia)
        for (const QFileInfo& f :
             QDir(copia.filePath(carpeta))
                 .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name)) {
            if (f.isDir() && !f.isSymLink()) continue;
            // The database files of both engines are skipped, not just this installation's: a dump
            // lying beside a SQLite copy must not come in as a plain file.
            if (carpeta == QLatin1String("Datos") &&
                (f.fileName() == QLatin1String(CopiaDeBase::ArchivoSqlite) ||
                 f.fileName() == QLatin1String(CopiaDeBase::ArchivoPostgres) ||
                 CopiaDeBase::EsDeLaBase(mapeo, f.filePath())))
                continue;
            agregar(carpeta + u'/' + f.fileName());
        }
    return contenido;
}

// A folder whose contents go aside or come in whole, by renaming.
struct TMovimiento
{
    QString de, a;
};

// Newest first, because a later move may have filled the name an earlier one emptied. If
// Sistema.Ini went aside and the prepared one took its place, the prepared one must leave before
// the old one can return.
void deshacer(const QList<TMovimiento>& hechos)
{
    for (auto it = hechos.crbegin(); it != hechos.crend(); ++it)
        ArchivosCompletos::Mover(it->a, it->de);
}

} // namespace

// Throws ErrorDeArchivo or ErrorDeBaseDeDatos when it cannot go on. `ahora` serves only to name
// the folder for what is replaced.
QStringList RestaurarPractica(const QString& carpetaDeCopia, const QString& carpetaDelSistema,
                              const QDateTime& ahora)
{
    const QDir copia(carpetaDeCopia);
    const QDir programa(carpetaDelSistema);
    if (!copia.exists())
        throw ErrorDeArchivo(
            QStringLiteral("No existe la carpeta de la copia %1").arg(nativo(copia.path())));
    if (!programa.exists())
        throw ErrorDeArchivo(
            QStringLiteral("No existe la carpeta del programa %1").arg(nativo(programa.path())));
    const MapeoDeBase mapeo = Practica::LeerMapeo(carpetaDelSistema);

    // The backup's database must be for this installation's engine.
    const QString base =
        copia.filePath(QStringLiteral("Datos/") + CopiaDeBase::NombreEnLaCopia(mapeo));
    if (!QFileInfo(base).isFile()) {
        // This only chooses the message: on a PostgreSQL installation, finding the SQLite file
        // means the backup belongs to the other engine. Either way the restore stops here.
        const bool deLaOtra = QFileInfo::exists(copia.filePath(
            QStringLiteral("Datos/") + QString::fromLatin1(CopiaDeBase::EsPostgres(mapeo)
                                                               ? CopiaDeBase::ArchivoSqlite
                                                               : CopiaDeBase::ArchivoPostgres)));
        throw ErrorDeBaseDeDatos(
            deLaOtra ? QStringLiteral("La copia de %1 es de una práctica en %2, y este programa "
                                      "usa %3 (%4): no se cambió nada.")
                           .arg(nativo(copia.path()),
                                CopiaDeBase::EsPostgres(mapeo) ? QStringLiteral("SQLite")
                                                               : QStringLiteral("PostgreSQL"),
                                mapeo.motor, QString::fromLatin1(Practica::ArchivoDeMapeo))
                     : QStringLiteral("La carpeta %1 no tiene una copia de la base de datos (%2): "
                                      "no se cambió nada.")
                           .arg(nativo(copia.path()), nativo(base)));
    }
    if (const QString motivo = CopiaDeBase::Verificar(mapeo, base); !motivo.isEmpty())
        throw ErrorDeBaseDeDatos(
            QStringLiteral("La copia no sirve: %1. No se cambió nada.").arg(motivo));
    const TContenido contenido = contenidoDeLaCopia(copia, mapeo);
    const QStringList& archivos = contenido.archivos;
    for (const QString& a : archivos) {
        // Opened only to learn whether it can be read. O_NOFOLLOW refuses a link put there since
        // the listing, and O_NONBLOCK keeps a named pipe from holding up the open.
        const int fd = ::open(QFile::encodeName(copia.filePath(a)).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            throw ErrorDeArchivo(QStringLiteral("No se puede leer %1 de la copia: %2. No se cambió "
                                                "nada.")
                                     .arg(nativo(a), MotivoDelSistema(errno)));
        ::close(fd);
    }

    // A local of the whole function, so it lasts through the database step, which requires it, and
    // through the moves that follow.
    const CopiaDeBase::TPracticaTomada tomada(mapeo);

    // Every file is first brought in beside the program folder's own, so a
    // full disk or an unreadable file stops the restore before anything is
    // replaced. The folder they come into is a temporary one: a restore
    // killed halfway leaves it for the next start to remove.
    Temporales::QuitarRestos(programa.path());
    const auto ocupada = Temporales::Ocupar(programa.path());
    const QString preparada = Temporales::Nombre(programa.filePath(QStringLiteral("Restauracion")));
    // Runs on success too, when the emptied Datos folder is still in there. After a failed move,
    // it runs once the prepared files have been put back.
    auto quitarPreparada = qScopeGuard([&] { QDir(preparada).removeRecursively(); });
    for (const QString& carpeta : CarpetasDeLaCopia)
        if (!Carpetas::Crear(QDir(preparada).filePath(carpeta)))
            throw ErrorDeArchivo(
                QStringLiteral("No se puede escribir en la carpeta del programa %1: no se cambió "
                               "nada.")
                    .arg(nativo(programa.path())));
    for (const QString& a : archivos)
        if (const QString motivo =
                ArchivosCompletos::Copiar(copia.filePath(a), QDir(preparada).filePath(a));
            !motivo.isEmpty())
            throw ErrorDeArchivo(QStringLiteral("No se pudo traer %1: %2. No se cambió nada.")
                                     .arg(nativo(a), motivo));

    // Aside, under the date and time of the restore.
    QString aparte = programa.filePath(QStringLiteral("Reemplazado ") +
                                       ahora.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    // A second restore within the same second gets " (2)" after the name, a third " (3)", so what
    // an earlier one set aside is not mixed with this.
    for (int n = 2; QFileInfo::exists(aparte); ++n)
        aparte = programa.filePath(QStringLiteral("Reemplazado ") +
                                   ahora.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")) +
                                   QStringLiteral(" (%1)").arg(n));
    const QDir carpetaAparte(aparte);
    if (!Carpetas::Crear(carpetaAparte.filePath(QStringLiteral("Datos"))))
        throw ErrorDeArchivo(QStringLiteral("No se puede crear la carpeta %1: no se cambió nada.")
                                 .arg(nativo(aparte)));

    // The database first: the step most likely to fail, and the only one that
    // cannot be put back by renaming.
    CopiaDeBase::Restaurar(mapeo, tomada, base, carpetaAparte.filePath(QStringLiteral("Datos")));
    QStringList informe;
    informe << QStringLiteral("Base de datos: restaurada desde %1 y verificada")
                   .arg(nativo(QFileInfo(base).fileName()));

    // Then the rest: what is there goes aside, what was prepared takes its place.
    QList<TMovimiento> hechos;
    // A missing source is no error: a practice may have no Videos folder. A move is recorded only
    // once it has succeeded, so deshacer touches nothing that stayed in place.
    auto mover = [&](const QString& de, const QString& a) {
        if (!QFileInfo::exists(de)) return;
        if (const QString error = ArchivosCompletos::Mover(de, a); !error.isEmpty()) {
            deshacer(hechos);
            throw ErrorDeArchivo(
                QStringLiteral(
                    "No se pudo mover %1: %2. La base de datos ya se restauró; los "
                    "demás archivos quedaron como estaban y la base anterior está en %3.")
                    .arg(nativo(de), error, nativo(aparte)));
        }
        hechos.append({de, a});
    };
    mover(programa.filePath(QStringLiteral("Sistema.Ini")),
          carpetaAparte.filePath(QStringLiteral("Sistema.Ini")));
    // Datos goes file by file, unlike the media folders, because the database just restored may
    // live in it and must stay. Hidden files go aside as well; subfolders stay where they are.
    for (const QFileInfo& f : QDir(programa.filePath(QStringLiteral("Datos")))
                                  .entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!CopiaDeBase::EsDeLaBase(mapeo, f.filePath()) &&
            f.absoluteFilePath() != QFileInfo(mapeo.archivo).absoluteFilePath())
            mover(f.filePath(), carpetaAparte.filePath(QStringLiteral("Datos/") + f.fileName()));
    // Moved whole, with any subfolders and hidden files they hold.
    for (const QString& carpeta : {QStringLiteral("Imagenes"), QStringLiteral("Videos")})
        mover(programa.filePath(carpeta), carpetaAparte.filePath(carpeta));

    // Only now are the names free for the prepared files.
    const QDir listos(preparada);
    mover(listos.filePath(QStringLiteral("Sistema.Ini")),
          programa.filePath(QStringLiteral("Sistema.Ini")));
    // The list is complete before the first move, so emptying the folder does not disturb the
    // loop.
    for (const QFileInfo& f :
         QDir(listos.filePath(QStringLiteral("Datos"))).entryInfoList(QDir::Files))
        mover(f.filePath(), programa.filePath(QStringLiteral("Datos/") + f.fileName()));
    // Both were created during preparation, so they arrive even when the backup had no files for
    // them, and the practice ends with empty folders.
    for (const QString& carpeta : {QStringLiteral("Imagenes"), QStringLiteral("Videos")})
        mover(listos.filePath(carpeta), programa.filePath(carpeta));

    if (archivos.contains(QStringLiteral("Sistema.Ini")))
        informe << QStringLiteral("Sistema.Ini: restaurado");
    // Counted by the start of the path: Sistema.Ini, Datos/a, Imagenes/b and Imagenes/c give 1, 2
    // and 0. The database is not in the list and has its own line above.
    for (const QString& carpeta : CarpetasDeLaCopia)
        informe << QStringLiteral("%1: %2 archivos restaurados")
                       .arg(carpeta)
                       .arg(archivos.filter(QRegularExpression(u'^' + carpeta + u'/')).size());
    informe << contenido.omitidos;
    informe << QStringLiteral("Lo reemplazado quedó en %1").arg(nativo(aparte));
    return informe;
}

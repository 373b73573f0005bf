/*
 * Every operation here picks the engine from the mapping and leaves the contents to CopiaPostgres
 * or CopiaSqlite, while this code decides names, order and what happens on failure. A copy is
 * written under a temporary name, verified there and only then renamed to its destination. A
 * restore runs the other way and needs a TPracticaTomada built beforehand: the backup is verified,
 * the live data is put aside, and the replacement comes last. Failures reach the caller as
 * ErrorDeBaseDeDatos, except in the row counts and in Verificar, which report through their
 * results.
 */
#include "CopiaDeBase.h"

#include "ArchivosCompletos.h"
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "BloqueosDeArchivo.h"
#include "Carpetas.h"
#include "CopiaPostgres.h"
#include "CopiaSqlite.h"
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"
#include "TablasTomadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The files the engine keeps beside a SQLite data file.
const QStringList SufijosSqlite = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                   QStringLiteral("-journal"), QStringLiteral("-bloqueos")};

QString nativo(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

} // namespace

namespace CopiaDeBase {

// Letter case does not matter, so "postgresql" matches too. Whatever else the mapping says, even
// nothing, is handled as SQLite by the rest of this code.
bool EsPostgres(const MapeoDeBase& mapeo)
{
    return mapeo.motor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

QString NombreEnLaCopia(const MapeoDeBase& mapeo)
{
    return QString::fromLatin1(EsPostgres(mapeo) ? ArchivoPostgres : ArchivoSqlite);
}

// The suffix test comes first and applies on both engines and to any base name: "Otra.db-wal"
// gives true even when the practice is "Prelvo.db", while "Otra.db" gives false.
bool EsDeLaBase(const MapeoDeBase& mapeo, const QString& ruta)
{
    const QString archivo = QFileInfo(ruta).absoluteFilePath();
    // Any SQLite file's side files are never copied: the engine's own copy
    // of a database is the only consistent one.
    for (const QString& sufijo : SufijosSqlite)
        if (archivo.endsWith(sufijo)) return true;
    // Both paths are made absolute, so a relative path in the mapping still matches. With a server
    // practice no data file belongs to the live database.
    return !EsPostgres(mapeo) && archivo == QFileInfo(mapeo.archivo).absoluteFilePath();
}

void Copiar(const MapeoDeBase& mapeo, const QString& destino, const Avance& avance)
{
    // The name is taken by the writer, the contents written by the engine.
    ArchivosCompletos::TArchivoNuevo nuevo(destino);
    // Closed before the engine opens the same temporary name to write the contents.
    if (!nuevo.Cerrar(false))
        throw ErrorDeBaseDeDatos(QStringLiteral("No se pudo copiar la base de datos en %1: %2")
                                     .arg(nativo(destino), nuevo.Motivo()));
    const QString temporal = nuevo.Temporal();
    // The user is told of the file the copy goes to, not of its temporary name.
    auto aDestino = [&](QString texto) { return texto.replace(nativo(temporal), nativo(destino)); };
    try {
        if (EsPostgres(mapeo)) {
            // The dump reports only the bytes written so far, so the total is passed on as 0,
            // meaning unknown. Without a callback the answer is true and the dump goes on.
            CopiaPostgres::Volcar(mapeo.conexion, temporal,
                                  [&](qint64 bytes) { return !avance || avance(bytes, 0); });
        } else {
            if (!QFileInfo::exists(mapeo.archivo))
                throw ErrorDeBaseDeDatos(
                    QStringLiteral("No existe la base de datos %1").arg(nativo(mapeo.archivo)));
            CopiaSqlite::Copiar(mapeo.archivo, temporal, avance);
        }
    } catch (const ErrorDeBaseDeDatos& e) {
        // Only the text is rewritten; the error type is kept so that callers can still tell the
        // cases apart.
        throw ErrorDeBaseDeDatos(e.tipo(), aDestino(e.mensaje()));
    }
    // The check reads the temporary file, before the rename, so a copy that fails it never takes
    // the place of an earlier good one.
    const QString motivo = aDestino(Verificar(mapeo, temporal));
    if (!motivo.isEmpty())
        throw ErrorDeBaseDeDatos(
            QStringLiteral("La copia de la base de datos no pasó la verificación: %1").arg(motivo));
    if (!nuevo.Asentar())
        throw ErrorDeBaseDeDatos(QStringLiteral("No se pudo guardar la copia de la base de datos "
                                                "en %1: %2")
                                     .arg(nativo(destino), nuevo.Motivo()));
}

QString Verificar(const MapeoDeBase& mapeo, const QString& archivo)
{
    return EsPostgres(mapeo) ? CopiaPostgres::Verificar(archivo) : CopiaSqlite::Verificar(archivo);
}

// The server's total is added up table by table: tables with 3, 0 and 12 rows give 15. An error in
// any of them, or in connecting, discards the partial sum and gives -1, which cannot be confused
// with an empty practice's 0. No transaction spans the counts, so writes made meanwhile may show
// in some tables and not in others.
qint64 FilasDeLaPractica(const MapeoDeBase& mapeo)
{
    if (!EsPostgres(mapeo)) return CopiaSqlite::Filas(mapeo.archivo);
    try {
        TBasePostgres base(mapeo.conexion);
        qint64 filas = 0;
        for (const DefTabla& def : Definiciones::Tablas())
            base.Leer(QStringLiteral("SELECT COUNT(*) FROM %1").arg(TBaseDeDatos::Id(def.nombre)),
                      {}, [&](const TLectorDeFilas& f) { filas += f.Valor(0).toLongLong(); });
        return filas;
    } catch (const ErrorDeBaseDeDatos&) {
        return -1;
    }
}

qint64 FilasDeLaCopia(const MapeoDeBase& mapeo, const QString& archivo)
{
    return EsPostgres(mapeo) ? CopiaPostgres::Filas(archivo) : CopiaSqlite::Filas(archivo);
}

// On a server the locks come from the connection in base_, which therefore has to stay open as
// long as tablas_. On SQLite they come from the lock file alone and base_ stays empty: this object
// does not open the data file that Restaurar will move.
TPracticaTomada::TPracticaTomada(const MapeoDeBase& mapeo)
{
    const QString siOcupada = QStringLiteral(
        "La práctica está abierta en otra computadora o en otra copia del programa (tabla %1). "
        "Cierre el programa en todas y vuelva a intentarlo: no se cambió nada.");
    if (EsPostgres(mapeo)) {
        if (mapeo.conexion.isEmpty())
            throw ErrorDeBaseDeDatos(QStringLiteral("Falta la conexión con el servidor."));
        base_ = std::make_unique<TBasePostgres>(mapeo.conexion);
        tablas_ = std::make_unique<TTablasTomadas>(base_->Bloqueos(), siOcupada);
    } else {
        // The row locks live in their own file, which stays where it is
        // while the data file beside it is replaced.
        if (!Carpetas::Crear(QFileInfo(mapeo.archivo).absolutePath()))
            throw ErrorDeBaseDeDatos(
                QStringLiteral("No se puede crear la carpeta de %1").arg(nativo(mapeo.archivo)));
        bloqueos_ =
            std::make_unique<TBloqueosDeArchivo>(TBaseSqlite::ArchivoDeBloqueos(mapeo.archivo));
        tablas_ = std::make_unique<TTablasTomadas>(*bloqueos_, siOcupada);
    }
}

// The tables are given back first, because they work through the locks of base_ or bloqueos_,
// which must still exist then. The destructor is defined here because the header only declares
// those types, and unique_ptr needs them complete to delete them.
TPracticaTomada::~TPracticaTomada()
{
    tablas_.reset();
}

void Restaurar(const MapeoDeBase& mapeo, const TPracticaTomada& tomada, const QString& copia,
               const QString& aparte)
{
    // The parameter is there to make callers hold the practice before they can call this; nothing
    // is read from it.
    Q_UNUSED(tomada);
    if (const QString motivo = Verificar(mapeo, copia); !motivo.isEmpty())
        throw ErrorDeBaseDeDatos(QStringLiteral("La copia no sirve: %1").arg(motivo));
    if (!Carpetas::Crear(aparte))
        throw ErrorDeBaseDeDatos(
            QStringLiteral("No se puede crear la carpeta %1").arg(nativo(aparte)));

    if (EsPostgres(mapeo)) {
        // The present database is dumped before the restore begins, so if the dump throws, the
        // server has not been touched.
        CopiaPostgres::Volcar(mapeo.conexion,
                              QDir(aparte).filePath(QString::fromLatin1(ArchivoPostgres)));
        CopiaPostgres::Restaurar(mapeo.conexion, copia);
        return;
    }

    // The new file is in place beside the old one before anything moves.
    ArchivosCompletos::TArchivoNuevo nuevo(mapeo.archivo);
    if (!nuevo.Copiar(copia) || !nuevo.Cerrar())
        throw ErrorDeBaseDeDatos(QStringLiteral("La copia no se pudo traer a %1: %2")
                                     .arg(nativo(mapeo.archivo), nuevo.Motivo()));
    // The first check read the backup where it lies; this one reads the bytes that arrived beside
    // the data file, while the old database is still in place.
    if (const QString motivo = CopiaSqlite::Verificar(nuevo.Temporal()); !motivo.isEmpty())
        throw ErrorDeBaseDeDatos(QStringLiteral("La copia no se pudo traer: %1").arg(motivo));
    // The old data file goes aside with its log, which may hold the last
    // writes of a copy that ended without closing; the lock file stays.
    const QString nombre = QFileInfo(mapeo.archivo).fileName();
    // Suffixes already moved, so that a later failure can undo exactly those.
    QStringList apartados;
    // The empty suffix is the data file itself. The log and journal must leave with it, since
    // SQLite would take any left behind as belonging to the new data file.
    for (const QString& sufijo :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString viejo = mapeo.archivo + sufijo;
        if (!QFileInfo::exists(viejo)) continue;
        const QString error =
            ArchivosCompletos::Mover(viejo, QDir(aparte).filePath(nombre + sufijo));
        // If the data file has moved and "-wal" then fails, the list holds only the empty suffix,
        // and the data file alone is brought back before the error is thrown.
        if (!error.isEmpty()) {
            // Back as it was.
            for (const QString& s : std::as_const(apartados))
                ArchivosCompletos::Mover(QDir(aparte).filePath(nombre + s), mapeo.archivo + s);
            throw ErrorDeBaseDeDatos(QStringLiteral("No se pudo apartar %1: %2. No se cambió nada.")
                                         .arg(nativo(viejo), error));
        }
        apartados << sufijo;
    }
    // By now the previous files are in `aparte`, and a failure here does not bring them back,
    // which is why the message names that folder.
    if (!nuevo.Asentar())
        throw ErrorDeBaseDeDatos(
            QStringLiteral("No se pudo poner la copia en %1: %2. La base anterior está en %3.")
                .arg(nativo(mapeo.archivo), nuevo.Motivo(), nativo(aparte)));
}

} // namespace CopiaDeBase

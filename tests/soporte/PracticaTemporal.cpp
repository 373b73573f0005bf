/*
 * Gives each test a practice copied from a template that is built once per engine and seed. A
 * seeded template is itself a copy of the empty one, so the tables are created from nothing once
 * per engine. The templates are held in one static object, which a Qt post routine empties while
 * the application object is going. A TPracticaTemporal goes from template to private copy to open
 * store, and its end runs the other way: the store is closed, a server database is dropped, and
 * the folder goes last.
 */
#include "PracticaTemporal.h"

#include "Carpetas.h"
#include "ErrorDeBaseDeDatos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <map>

using PracticaTemporal::TSemilla;

namespace {

// The practices this test program copies from, one per engine and seed,
// made on first use and removed as the application object goes, while the
// SQL drivers are still there.
struct TPlantillas
{
    std::unique_ptr<QTemporaryDir> carpeta; // the embedded engine's data files
    // The null seed is a key like the others and stands for the empty practice.
    std::map<TSemilla, QString> archivos;
    std::map<TSemilla, QString> bases; // databases on the test server
};

TPlantillas& plantillas()
{
    static TPlantillas p;
    return p;
}

void borrarPlantillas()
{
    TPlantillas& p = plantillas();
    // The maps are emptied along with what they point to, so a later request would build a
    // template again instead of returning the path of a removed file.
    p.archivos.clear();
    p.carpeta.reset();
    for (const auto& [semilla, base] : p.bases)
        PracticaTemporal::BorrarBase(base);
    p.bases.clear();
}

// A database name of this program's: made here, never taken from outside.
QString nombreNuevo(const QString& prefijo)
{
    // The process id and the random number keep test programs that share a server apart: prefix
    // prelvo, process 4211 and number 77 give prelvo_4211_77. The name goes into SQL without
    // quotes, so the prefix has to be a plain lower-case identifier.
    return QStringLiteral("%1_%2_%3")
        .arg(prefijo)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate());
}

QString carpetaDePlantillas()
{
    TPlantillas& p = plantillas();
    // Creating the folder and registering the cleanup happen together, once, which is why the
    // server engine also passes through here although it keeps no files in the folder.
    if (!p.carpeta) {
        p.carpeta = std::make_unique<QTemporaryDir>();
        if (!p.carpeta->isValid()) qFatal("No se pudo crear la carpeta temporal");
        qAddPostRoutine(borrarPlantillas);
    }
    return p.carpeta->path();
}

QString archivoPlantilla(TSemilla semilla)
{
    TPlantillas& p = plantillas();
    if (const auto hecho = p.archivos.find(semilla); hecho != p.archivos.end())
        return hecho->second;
    // The recursion is one level deep, since the null seed asks for no other template. It has to
    // come before the file name below is chosen, because it may add an entry to the map.
    const QString vacia = semilla ? archivoPlantilla(nullptr) : QString();
    const QString carpeta = carpetaDePlantillas();
    // The number is the count of templates made so far: the empty one is Prelvo0.db, and the first
    // seed then finds one entry and gets Prelvo1.db. Counted before the empty template was made,
    // both would be Prelvo0.db.
    const QString archivo =
        QDir(carpeta).filePath(QStringLiteral("Prelvo%1.db").arg(p.archivos.size()));
    if (semilla && !QFile::copy(vacia, archivo))
        qFatal("No se pudo copiar la práctica vacía a %s", qPrintable(archivo));
    {
        // This scope closes the store before the file is recorded and handed out for copying.
        TBaseSqlite base(archivo, carpeta);
        if (semilla)
            semilla(base);
        else
            Practica::CrearPracticaVacia(base, PracticaTemporal::Profesional,
                                         PracticaTemporal::Matricula);
        // Everything into the data file, so that the file alone is the practice.
        base.EjecutarDirecto(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    p.archivos[semilla] = archivo;
    return archivo;
}

QString basePlantilla(TSemilla semilla)
{
    TPlantillas& p = plantillas();
    if (const auto hecha = p.bases.find(semilla); hecha != p.bases.end()) return hecha->second;
    const QString vacia = semilla ? basePlantilla(nullptr) : QString();
    carpetaDePlantillas(); // for the removal at the end
    const QString nombre = nombreNuevo(QStringLiteral("prelvo_plantilla"));
    const QString servidor = PracticaTemporal::ServidorDePruebas();
    TBasePostgres(servidor).EjecutarDirecto(
        semilla ? QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre, vacia)
                : QStringLiteral("CREATE DATABASE %1").arg(nombre));
    // Recorded as soon as the database exists, so the cleanup drops it even if filling it throws.
    p.bases[semilla] = nombre;
    // Closed before any copy: the server copies only a database nobody is on.
    TBasePostgres base(servidor + QStringLiteral(" dbname=") + nombre);
    if (semilla)
        semilla(base);
    else
        Practica::CrearPracticaVacia(base, PracticaTemporal::Profesional,
                                     PracticaTemporal::Matricula);
    return nombre;
}

} // namespace

void PracticaTemporal::CopiarPractica(const QString& archivo, TSemilla semilla)
{
    // QFile::copy does not overwrite, so a file already at that path ends the test program.
    if (!Carpetas::Crear(QFileInfo(archivo).absolutePath()) ||
        !QFile::copy(archivoPlantilla(semilla), archivo))
        qFatal("No se pudo copiar la práctica de prueba a %s", qPrintable(archivo));
}

QString PracticaTemporal::CrearBaseDePractica(const QString& prefijo, TSemilla semilla)
{
    const QString nombre = nombreNuevo(prefijo);
    TBasePostgres(ServidorDePruebas())
        .EjecutarDirecto(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre, basePlantilla(semilla)));
    return nombre;
}

void PracticaTemporal::BorrarBase(const QString& nombre, const QString& servidor)
{
    // This runs from destructors and from the post routine, where an escaping exception would end
    // the program; a database error becomes a warning instead.
    try {
        TBasePostgres(servidor).EjecutarDirecto(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
    } catch (const ErrorDeBaseDeDatos& e) {
        qWarning("No se pudo borrar la base de prueba %s: %s", qPrintable(nombre), e.what());
    }
}

TPracticaTemporal::TPracticaTemporal(PracticaTemporal::TSemilla semilla, const QString& motor)
    : motor_(motor)
{
    if (!carpeta_.isValid()) qFatal("No se pudo crear la carpeta temporal");
    QDir(carpeta_.path()).mkpath(QStringLiteral("Programa"));
    QDir(carpeta_.path()).mkpath(QStringLiteral("Windows"));
    // Any other engine name takes the file branch and is then stopped by AbrirBase.
    if (motor_ == QLatin1String("postgresql"))
        baseDeDatos_ =
            PracticaTemporal::CrearBaseDePractica(QStringLiteral("prelvo_contrato"), semilla);
    else
        PracticaTemporal::CopiarPractica(archivo(), semilla);
    base_ = AbrirBase();
}

TPracticaTemporal::~TPracticaTemporal()
{
    // The test's own connection goes first; stores from AbrirBase that are still open are cut off
    // by the forced drop.
    base_.reset();
    if (!baseDeDatos_.isEmpty()) PracticaTemporal::BorrarBase(baseDeDatos_);
}

QString TPracticaTemporal::conexion() const
{
    return PracticaTemporal::ServidorDePruebas() + QStringLiteral(" dbname=") + baseDeDatos_;
}

std::unique_ptr<TBaseDeDatos> TPracticaTemporal::AbrirBase() const
{
    if (motor_ == QLatin1String("sqlite"))
        return std::make_unique<TBaseSqlite>(archivo(), CarpetaDelPrograma());
    if (motor_ == QLatin1String("postgresql")) return std::make_unique<TBasePostgres>(conexion());
    qFatal("Motor desconocido: %s", qPrintable(motor_));
    return {};
}

QStringList TPracticaTemporal::ArgumentosDeCopia() const
{
    if (motor_ == QLatin1String("postgresql")) return {QStringLiteral("--postgres"), conexion()};
    return {archivo(), CarpetaDelPrograma()};
}

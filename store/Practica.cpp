/*
 * Finds where a program folder keeps its data from its ini file, then opens that SQLite store with
 * its tables in place.
 */
#include "Practica.h"

#include "ArchivoIni.h"
#include "BaseSqlite.h"
#include "ErrorDeBaseDeDatos.h"

#include <QDir>

namespace Practica {

MapeoDeBase LeerMapeo(const QString& carpetaDelPrograma)
{
    const QDir programa(carpetaDelPrograma);
    const TArchivoIni ini(programa.filePath(QString::fromLatin1(ArchivoDeMapeo)));
    MapeoDeBase m;
    m.motor = ini.LeerTexto(QStringLiteral("Prelvo"), QStringLiteral("Motor")).trimmed();
    if (m.motor.isEmpty()) m.motor = QStringLiteral("SQLite");
    QString archivo = ini.LeerTexto(QStringLiteral("Prelvo"), QStringLiteral("Archivo")).trimmed();
    if (archivo.isEmpty()) archivo = QStringLiteral("Datos/Prelvo.db");
    // A relative path starts at the program folder and an absolute one is kept: with no setting,
    // /srv/prelvo gives /srv/prelvo/Datos/Prelvo.db.
    m.archivo = QDir::cleanPath(programa.absoluteFilePath(archivo));
    return m;
}

std::unique_ptr<TBaseDeDatos> AbrirBase(const QString& carpetaDelPrograma)
{
    const MapeoDeBase m = LeerMapeo(carpetaDelPrograma);
    // LeerMapeo() passes on whatever engine name it reads; it is judged here, before the data file
    // is opened, and "sqlite" is accepted too.
    if (m.motor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0)
        throw ErrorDeBaseDeDatos(
            QStringLiteral("El motor de base de datos '%1' indicado en %2 no está disponible.")
                .arg(m.motor, QString::fromLatin1(ArchivoDeMapeo)));
    // The program folder is the network control folder: every copy running
    // from it sees the others' row locks there.
    auto base = std::make_unique<TBaseSqlite>(m.archivo, carpetaDelPrograma);
    base->CrearTablasFaltantes();
    return base;
}

} // namespace Practica

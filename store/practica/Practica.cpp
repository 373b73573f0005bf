/*
 * Finds where the practice's data live and opens them. LeerMapeo turns the ini file into a
 * MapeoDeBase with the defaults filled in, AbrirBase chooses the engine from its motor, and
 * Preparar runs before the store is handed over. When Preparar throws, the unique_ptr destroys the
 * store and the caller gets none.
 */
#include "Practica.h"

#include "ArchivoIni.h"
#include "BasePostgres.h"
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
    // A relative path is taken from the program folder and an absolute one stays as given. With
    // the program in C:/Prelvo and no key, the result is C:/Prelvo/Datos/Prelvo.db. The path is
    // filled in even when the engine is PostgreSQL.
    m.archivo = QDir::cleanPath(programa.absoluteFilePath(archivo));
    m.conexion = ini.LeerTexto(QStringLiteral("Prelvo"), QStringLiteral("Conexion")).trimmed();
    return m;
}

std::unique_ptr<TBaseDeDatos> AbrirBase(const MapeoDeBase& m, const QString& carpetaDeControl)
{
    std::unique_ptr<TBaseDeDatos> base;
    if (m.motor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        // The program folder is the network control folder: every copy running
        // from it sees the others' row locks there.
        base = std::make_unique<TBaseSqlite>(m.archivo, carpetaDeControl);
    } else if (m.motor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        // Checked here so that the user is told which key to fill in, before a connection is
        // tried.
        if (m.conexion.isEmpty())
            throw ErrorDeBaseDeDatos(
                QStringLiteral("Falta la conexión con el servidor (clave Conexion de la "
                               "sección [Prelvo] de %1).")
                    .arg(QString::fromLatin1(ArchivoDeMapeo)));
        base = std::make_unique<TBasePostgres>(m.conexion);
    } else {
        throw ErrorDeBaseDeDatos(
            QStringLiteral("El motor de base de datos '%1' indicado en %2 no está disponible.")
                .arg(m.motor, QString::fromLatin1(ArchivoDeMapeo)));
    }
    Preparar(*base);
    return base;
}

std::unique_ptr<TBaseDeDatos> AbrirBase(const QString& carpetaDelPrograma)
{
    return AbrirBase(LeerMapeo(carpetaDelPrograma), carpetaDelPrograma);
}

} // namespace Practica

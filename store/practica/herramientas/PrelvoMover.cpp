// Moves a practice from its SQLite file to a PostgreSQL database:
//   PrelvoMover <program folder> "<libpq connection string or service name>"
// Every row of every table is copied and checked; the SQLite file is left as
// it was. When all is checked, BasesDeDatos.Ini is pointed at the server, so
// the next start of every workstation uses it.
#include "ArchivoIni.h"
#include "ArchivosCompletos.h"
#include "BasePostgres.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeBaseDeDatos.h"
#include "OperadorDeConsola.h"
#include "Practica.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    TOperadorDeConsola consola;
    TOperador::Instalar(&consola);
    const QStringList args = aplicacion.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Uso: PrelvoMover <carpeta del programa> \"<conexión PostgreSQL>\"\n"
                             "  por ejemplo: PrelvoMover ~/Prelvo \"service=prelvo\"\n");
        return 2;
    }
    const QString carpeta = QDir(args[1]).absolutePath() + u'/';
    const QString conexion = args[2];
    try {
        const MapeoDeBase mapeo = Practica::LeerMapeo(carpeta);
        if (mapeo.motor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0)
            throw ErrorDeBaseDeDatos(
                QStringLiteral("La práctica de %1 ya no usa el motor incorporado.").arg(carpeta));
        if (!QFileInfo::exists(mapeo.archivo))
            throw ErrorDeBaseDeDatos(
                QStringLiteral("No existe el archivo de datos %1.").arg(mapeo.archivo));
        // The move ends by pointing the installation at the server: a folder
        // where that cannot be written is found out before anything moves.
        {
            const ArchivosCompletos::TArchivoNuevo prueba(
                QDir(carpeta).filePath(QString::fromLatin1(Practica::ArchivoDeMapeo)));
            if (!prueba.Motivo().isEmpty())
                throw ErrorDeBaseDeDatos(
                    QStringLiteral("No se puede escribir en la carpeta del programa %1 (%2), y "
                                   "allí debe quedar %3 apuntando al servidor: no se movió nada.")
                        .arg(carpeta, prueba.Motivo(),
                             QString::fromLatin1(Practica::ArchivoDeMapeo)));
        }
        auto origen = Practica::AbrirBase(mapeo, carpeta);
        TBasePostgres destino(conexion);
        for (const QString& linea : Practica::Mover(*origen, destino))
            std::printf("%s\n", qPrintable(linea));
        TArchivoIni ini(QDir(carpeta).filePath(QString::fromLatin1(Practica::ArchivoDeMapeo)));
        ini.EscribirTexto(QStringLiteral("Prelvo"), QStringLiteral("Conexion"), conexion);
        ini.EscribirTexto(QStringLiteral("Prelvo"), QStringLiteral("Motor"),
                          QStringLiteral("PostgreSQL"));
        std::printf("La práctica quedó en el servidor. %s apunta ahora a él; el archivo %s no se "
                    "modificó.\n",
                    Practica::ArchivoDeMapeo, qPrintable(mapeo.archivo));
        return 0;
    } catch (const ErrorDeBaseDeDatos& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensaje()));
    } catch (const ErrorDeArchivo& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

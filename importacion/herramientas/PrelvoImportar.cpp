// Brings an old installation's practice into a program folder:
//   PrelvoImportar <carpeta anterior> <carpeta del programa>
// The old files are only read (copies are read instead); on any error
// nothing is imported and the exit code is not 0.
#include "ErrorDePrelvo.h"
#include "ErrorDeTablaAntigua.h"
#include "Importacion.h"
#include "OperadorDeConsola.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr const char* kUso =
    "Uso: PrelvoImportar <carpeta anterior> <carpeta del programa>\n"
    "Importa las tablas, la configuración, las listas, las imágenes y los videos de una\n"
    "instalación anterior (la carpeta del programa anterior o su carpeta de datos) en la\n"
    "práctica de la carpeta del programa: una carpeta nueva, o una cuya práctica esté vacía.\n"
    "Los archivos anteriores no se modifican. Ante cualquier error no se importa nada.\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    TOperadorDeConsola consola;
    TOperador::Instalar(&consola);
    const QStringList args = aplicacion.arguments();
    if (args.size() == 2 &&
        (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::printf("%s", kUso);
        return 0;
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "%s", kUso);
        return 2;
    }
    try {
        const Importacion::Resultado r =
            Importacion::Importar(args[1], args[2], [](const QString& paso) {
                std::printf("%s\n", qPrintable(paso));
                std::fflush(stdout);
            });
        std::printf("%s\nEl informe quedó en %s\n", qPrintable(r.informe),
                    qPrintable(r.archivoDeInforme));
        return 0;
    } catch (const ErrorDeTablaAntigua& e) {
        std::fprintf(stderr, "%s No se importó nada.\n", qPrintable(e.mensaje()));
    } catch (const ErrorDePrelvo& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensaje()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error inesperado: %s. No se importó nada.\n", e.what());
    }
    return 1;
}

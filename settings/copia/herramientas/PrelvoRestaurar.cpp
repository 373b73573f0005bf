// Brings a practice back from a backup folder:
//   PrelvoRestaurar <backup folder> <program folder>
// with the program closed on every workstation. The backup is checked before
// anything is replaced, and what is replaced is kept aside in the program
// folder.
#include "ErrorDePrelvo.h"
#include "Restauracion.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Uso: PrelvoRestaurar <carpeta de la copia> <carpeta del programa>\n"
                             "  por ejemplo: PrelvoRestaurar /media/copia/Prelvo ~/Prelvo\n");
        return 2;
    }
    try {
        const QString programa = QDir(args[2]).absolutePath() + u'/';
        for (const QString& linea : RestaurarPractica(QDir(args[1]).absolutePath(), programa))
            std::printf("%s\n", qPrintable(linea));
        return 0;
    } catch (const ErrorDePrelvo& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensaje()));
    }
    return 1;
}

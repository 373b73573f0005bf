#include "CopiaAuxiliar.h"

#include "BasePostgres.h"
#include "BaseSqlite.h"

#include <iostream>

std::unique_ptr<TBaseDeDatos> AbrirBaseDeCopia(int argc, char** argv, const char* programa)
{
    if (argc < 3) {
        std::cerr << "uso: " << programa
                  << " <archivo> <carpeta de control> | --postgres <conexión>" << std::endl;
        return nullptr;
    }
    const QString primero = QString::fromLocal8Bit(argv[1]);
    const QString segundo = QString::fromLocal8Bit(argv[2]);
    if (primero == QLatin1String("--postgres")) return std::make_unique<TBasePostgres>(segundo);
    return std::make_unique<TBaseSqlite>(primero, segundo);
}

void ResponderALaPrueba(const QString& texto)
{
    std::cout << texto.toStdString() << std::endl;
}

#include "CopiaAuxiliar.h"

#include "BasePostgres.h"
#include "BaseSqlite.h"

#include <iostream>
#include <string>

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

void AtenderALaPrueba(
    const std::function<QString(const QString& orden, const QStringList& palabras)>& atender)
{
    ResponderALaPrueba(QStringLiteral("LISTO"));
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList p = QString::fromStdString(linea).split(u' ', Qt::SkipEmptyParts);
        if (p.isEmpty()) continue;
        if (p[0] == u"salir") break;
        try {
            ResponderALaPrueba(atender(p[0], p));
        } catch (const ErrorDeBaseDeDatos& e) {
            ResponderALaPrueba(e.tipo() == ErrorDeBaseDeDatos::Tipo::RegistroBloqueado
                                   ? QStringLiteral("BLOQUEADO")
                                   : QStringLiteral("ERROR ") + e.mensaje());
        } catch (const ErrorDePrelvo& e) {
            ResponderALaPrueba(QStringLiteral("ERROR ") + e.mensaje());
        }
    }
}

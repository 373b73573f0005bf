/*
 * Runs a helper program that a test drives through standard input and output, one line per answer.
 * EjecutarCopia opens the store and moves its ownership into the body, which is where the loop of
 * AtenderALaPrueba belongs. That loop turns failures into answers and goes on, while a
 * std::exception that leaves the body ends the program.
 */
#include "CopiaAuxiliar.h"

#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "ErrorDeBaseDeDatos.h"

#include <QCoreApplication>
#include <iostream>
#include <string>

std::unique_ptr<TBaseDeDatos> AbrirBaseDeCopia(int argc, char** argv, const char* programa,
                                               std::initializer_list<const char*> demas)
{
    // argc counts the program's own name, so 3 stands for it and the store's two arguments; with
    // two `demas`, argc must be at least 5.
    if (argc < 3 + int(demas.size())) {
        std::cerr << "uso: " << programa
                  << " <archivo> <carpeta de control> | --postgres <conexión>";
        for (const char* d : demas)
            std::cerr << ' ' << d;
        std::cerr << std::endl;
        return nullptr;
    }
    const QString primero = QString::fromLocal8Bit(argv[1]);
    const QString segundo = QString::fromLocal8Bit(argv[2]);
    if (primero == QLatin1String("--postgres")) return std::make_unique<TBasePostgres>(segundo);
    return std::make_unique<TBaseSqlite>(primero, segundo);
}

void ResponderALaPrueba(const QString& texto)
{
    // std::endl flushes: through a pipe, a buffered answer could leave the test waiting.
    std::cout << texto.toStdString() << std::endl;
}

QString RespuestaDeError(const ErrorDePrelvo& error)
{
    // The pointer form of the cast gives null for another kind of error instead of throwing.
    const auto* deBase = dynamic_cast<const ErrorDeBaseDeDatos*>(&error);
    if (deBase && deBase->tipo() == ErrorDeBaseDeDatos::Tipo::RegistroBloqueado)
        return QStringLiteral("BLOQUEADO");
    return QStringLiteral("ERROR ") + error.mensaje();
}

void AtenderALaPrueba(
    const std::function<QString(const QString& orden, const QStringList& palabras)>& atender,
    const std::function<QString(const ErrorDePrelvo&)>& deError)
{
    ResponderALaPrueba(QStringLiteral("LISTO"));
    std::string linea;
    while (std::getline(std::cin, linea)) {
        // Repeated spaces give no empty words, and a blank line gets no answer.
        const QStringList p = QString::fromStdString(linea).split(u' ', Qt::SkipEmptyParts);
        if (p.isEmpty()) continue;
        if (p[0] == u"salir") break;
        try {
            ResponderALaPrueba(atender(p[0], p));
        } catch (const ErrorDePrelvo& e) {
            ResponderALaPrueba(deError(e));
        }
    }
}

int EjecutarCopia(int argc, char** argv, const char* programa,
                  const std::function<void(std::unique_ptr<TBaseDeDatos> base)>& cuerpo)
{
    QCoreApplication aplicacion(argc, argv);
    try {
        // No `demas` are passed, so only the store's arguments are checked here.
        std::unique_ptr<TBaseDeDatos> base = AbrirBaseDeCopia(argc, argv, programa);
        if (!base) return 2;
        cuerpo(std::move(base));
    } catch (const std::exception& e) {
        std::cout << "ERROR " << e.what() << std::endl;
        return 1;
    }
    return 0;
}

// A copy of the program that only draws record numbers:
//   aux_numerador <archivo> <carpeta de control> <cantidad> <tipo> [estrenar]
//   aux_numerador --postgres "<conexión>" <cantidad> <tipo> [estrenar]
// It opens the practice, says LISTO, waits for one line on its standard input (so that
// several copies start together), then draws <cantidad> numbers of <tipo> and
// prints each on its own line, then FIN and the longest wait for one number
// in milliseconds. A failure prints ERROR <kind>
// <message> and ends with code 3.
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "ErrorDeBaseDeDatos.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::cerr << "uso: aux_numerador <archivo> <carpeta de control> <cantidad> <tipo>"
                  << std::endl;
        return 2;
    }
    // With "estrenar" the copies open a practice that does not exist yet,
    // all at once, and each makes whatever is still missing.
    const bool estrenar = argc > 5 && std::string(argv[5]) == "estrenar";
    try {
        std::string linea;
        if (estrenar) {
            std::cout << "LISTO" << std::endl;
            std::getline(std::cin, linea);
        }
        std::unique_ptr<TBaseDeDatos> propia;
        if (std::string(argv[1]) == "--postgres")
            propia = std::make_unique<TBasePostgres>(QString::fromLocal8Bit(argv[2]));
        else
            propia = std::make_unique<TBaseSqlite>(QString::fromLocal8Bit(argv[1]),
                                                   QString::fromLocal8Bit(argv[2]));
        TBaseDeDatos& base = *propia;
        if (estrenar)
            base.CrearPracticaVacia(QStringLiteral("Dra. Prueba"), QStringLiteral("MP 1"));
        TTabla tControl(base, QStringLiteral("Control.DB"));
        const int cantidad = std::atoi(argv[3]);
        const int tipo = std::atoi(argv[4]);
        if (!estrenar) {
            std::cout << "LISTO" << std::endl;
            std::getline(std::cin, linea);
        }
        qint64 esperaMayor = 0;
        QElapsedTimer reloj;
        for (int i = 0; i < cantidad; ++i) {
            reloj.start();
            const int numero = SiguienteControl(tControl, tipo);
            esperaMayor = qMax(esperaMayor, reloj.elapsed());
            // Written as each number is stored, so that a copy killed halfway
            // has told what it got.
            std::cout << numero << '\n' << std::flush;
        }
        std::cout << "FIN " << esperaMayor << std::endl;
    } catch (const ErrorDeBaseDeDatos& e) {
        std::cout << "ERROR " << int(e.tipo()) << ' ' << e.what() << std::endl;
        return 3;
    } catch (const std::exception& e) {
        std::cout << "ERROR -1 " << e.what() << std::endl;
        return 3;
    }
    return 0;
}

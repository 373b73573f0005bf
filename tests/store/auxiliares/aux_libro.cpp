// A copy of the program that only shows dates in the appointment book, as
// the day book does when a date is chosen on its calendar:
//   aux_libro <archivo> <carpeta de control> <desde> <fechas> <código>
//   aux_libro --postgres "<conexión>" <desde> <fechas> <código>
// It opens the practice, says LISTO, waits for one line on its standard
// input (so that several copies start together), then prepares <fechas>
// dates from <desde> (aaaa-mm-dd) on, one after the other, with the length
// code <código>, printing FECHA <date> <slots it built> for each and then
// FIN. A failure prints ERROR <message> and ends with code 3.
#include "CopiaAuxiliar.h"
#include "LibroDeTurnos.h"

#include <QCoreApplication>
#include <QDate>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        std::unique_ptr<TBaseDeDatos> base =
            AbrirBaseDeCopia(argc, argv, "aux_libro", {"<desde>", "<fechas>", "<código>"});
        if (!base) return 2;
        const QDate desde = QDate::fromString(QString::fromLocal8Bit(argv[3]), Qt::ISODate);
        const int fechas = std::atoi(argv[4]);
        const int codigo = std::atoi(argv[5]);
        std::cout << "LISTO" << std::endl;
        std::string linea;
        std::getline(std::cin, linea);
        for (int i = 0; i < fechas; ++i) {
            const QDate fecha = desde.addDays(i);
            const int armados = LibroDeTurnos::PrepararFecha(*base, fecha, codigo);
            std::cout << "FECHA " << fecha.toString(Qt::ISODate).toStdString() << ' ' << armados
                      << std::endl;
        }
        std::cout << "FIN" << std::endl;
    } catch (const std::exception& e) {
        std::cout << "ERROR " << e.what() << std::endl;
        return 3;
    }
    return 0;
}

// A copy of the program that only draws record numbers:
//   aux_numerador <archivo> <carpeta de control> <cantidad> <tipo> [modo]
//   aux_numerador --postgres "<conexión>" <cantidad> <tipo> [modo]
// It opens the practice, says LISTO, waits for one line on its standard input (so that
// several copies start together), then draws <cantidad> numbers of <tipo> and
// prints each on its own line, then FIN and the longest wait for one number
// in milliseconds. A failure prints ERROR <kind>
// <message> and ends with code 3. Modes:
//   estrenar     the copies open a practice that does not exist yet
//   transaccion  each number of kind 1 is drawn inside an outer transaction
//                that also appends a patient with it, draws a communication
//                number, appends the communication and makes it the
//                patient's default, as the patient and directory screens do
//   persistente  a lost server connection or a busy store is not the end:
//                the copy says PERDIDA and draws again, until it has its
//                numbers (a number is printed only once drawing it returned)
#include "CopiaAuxiliar.h"
#include "ErrorDeBaseDeDatos.h"
#include "Practica.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With "estrenar" the copies open a practice that does not exist yet,
    // all at once, and each makes whatever is still missing.
    const std::string modo = argc > 5 ? argv[5] : "";
    const bool estrenar = modo == "estrenar";
    const bool enTransaccion = modo == "transaccion";
    const bool persistente = modo == "persistente";
    try {
        std::string linea;
        if (estrenar) {
            std::cout << "LISTO" << std::endl;
            std::getline(std::cin, linea);
        }
        std::unique_ptr<TBaseDeDatos> propia =
            AbrirBaseDeCopia(argc, argv, "aux_numerador", {"<cantidad>", "<tipo>"});
        if (!propia) return 2;
        TBaseDeDatos& base = *propia;
        if (estrenar)
            Practica::CrearPracticaVacia(base, QStringLiteral("Dra. Prueba"),
                                         QStringLiteral("MP 1"));
        TTabla tControl(base, QStringLiteral("Control.DB"));
        TTabla tPacientes(base, QStringLiteral("Pacientes.DB"));
        TTabla tComunicar(base, QStringLiteral("Comunicar.DB"));
        if (enTransaccion) {
            tPacientes.Abrir();
            tComunicar.Abrir();
        }
        // A patient and its default phone, numbered inside one transaction.
        auto pacienteConTelefono = [&](int i) {
            TTransaccion transaccion(base);
            const int control = SiguienteControl(tControl, 1);
            tPacientes.AgregarConValores({control,
                                          QStringLiteral("Copia %1").arg(app.applicationPid()),
                                          QString::number(i)});
            const int comunicar = SiguienteControl(tControl, 2);
            tComunicar.AgregarConValores({comunicar, control, QStringLiteral("Teléfono"),
                                          QStringLiteral("555-%1").arg(comunicar)});
            tPacientes.Editar();
            tPacientes.Campo(Campos::Pacientes::Telefono).AsignarEntero(comunicar);
            tPacientes.Grabar();
            transaccion.Confirmar();
            return control;
        };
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
            int numero = 0;
            try {
                numero = enTransaccion ? pacienteConTelefono(i) : SiguienteControl(tControl, tipo);
            } catch (const ErrorDeBaseDeDatos& e) {
                const bool pasajero = e.tipo() == ErrorDeBaseDeDatos::Tipo::ConexionPerdida ||
                                      e.tipo() == ErrorDeBaseDeDatos::Tipo::TablaOcupada;
                if (!persistente || !pasajero) throw;
                std::cout << "PERDIDA" << std::endl;
                QThread::msleep(50);
                --i;
                continue;
            }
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

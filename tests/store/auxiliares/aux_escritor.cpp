// A copy of the program that writes without pause until it is killed, for
// the crash tests. Every line it prints is printed only after the write it
// tells of has returned, and is flushed at once:
//   pacientes: new patients numbered by SiguienteControl, and now and then a
//              change to one of them -> PACIENTE <control>, EDITADO <control> <nombre>
//   dias:      whole days of 144 appointment slots, one transaction each -> DIA <fecha>;
//              with [hasta], it stops after that many days and waits to be killed,
//              so that the log holds exactly the days it told of
//   mitad:     one day's transaction stopped after 72 slots -> MITAD, then waits
// It first prints LISTO. <ronda> keeps the rows of each run apart.
//   aux_escritor <archivo> <carpeta de control> <modo> <ronda> [hasta]
#include "CopiaAuxiliar.h"
#include "ErrorDeBaseDeDatos.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <iostream>
#include <memory>
#include <string>

namespace {

void decir(const QString& texto)
{
    std::cout << texto.toStdString() << std::endl;
}

// The date a run's k-th day is built on: runs never share a date.
QDate diaDe(int ronda, int k)
{
    return QDate(2030, 1, 1).addDays(ronda * 400 + k);
}

void construirDia(TBaseDeDatos& base, TTabla& tTurnos, const QDate& fecha, bool pararAMitad)
{
    TTransaccion transaccion(base);
    for (int turno = 0; turno < 144; ++turno) {
        tTurnos.AgregarConValores({fecha, QTime(0, 0).addSecs(600 * turno)});
        if (pararAMitad && turno == 71) {
            decir(QStringLiteral("MITAD"));
            std::string linea;
            std::getline(std::cin, linea);
            return; // rolled back
        }
    }
    transaccion.Confirmar();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const std::unique_ptr<TBaseDeDatos> propia =
            AbrirBaseDeCopia(argc, argv, "aux_escritor", {"<modo>", "<ronda>"});
        if (!propia) return 2;
        TBaseDeDatos& base = *propia;
        const QString modo = QString::fromLocal8Bit(argv[3]);
        const int ronda = std::atoi(argv[4]);
        const int hasta = argc > 5 ? std::atoi(argv[5]) : 0;
        TTabla tControl(base, QStringLiteral("Control.DB"));
        TTabla tPacientes(base, QStringLiteral("Pacientes.DB"));
        TTabla tTurnos(base, QStringLiteral("Turnos.db"));
        tPacientes.Abrir();
        tTurnos.Abrir();
        decir(QStringLiteral("LISTO"));

        if (modo == u"mitad") {
            construirDia(base, tTurnos, diaDe(ronda, 0), true);
            return 0;
        }
        for (int k = 0;; ++k) {
            if (modo == u"dias") {
                if (hasta > 0 && k == hasta) {
                    std::string linea;
                    std::getline(std::cin, linea);
                    return 0;
                }
                const QDate fecha = diaDe(ronda, k);
                construirDia(base, tTurnos, fecha, false);
                decir(QStringLiteral("DIA ") + fecha.toString(Qt::ISODate));
                continue;
            }
            const int control = SiguienteControl(tControl, 1);
            tPacientes.AgregarConValores({control, QStringLiteral("Ronda %1").arg(ronda),
                                          QStringLiteral("Paciente %1").arg(k)});
            decir(QStringLiteral("PACIENTE %1").arg(control));
            if (k % 4 == 3) {
                // Changing the surname moves the row in the table's order, so
                // the order keys are rewritten too.
                tPacientes.Editar();
                const QString nombre = QStringLiteral("Editado%1").arg(k);
                tPacientes.Campo(QStringLiteral("Nombre")).AsignarTexto(nombre);
                tPacientes.Campo(QStringLiteral("Apellido"))
                    .AsignarTexto(QStringLiteral("Z %1").arg(k));
                tPacientes.Grabar();
                decir(QStringLiteral("EDITADO %1 %2").arg(control).arg(nombre));
            }
        }
    } catch (const std::exception& e) {
        std::cout << "ERROR " << e.what() << std::endl;
        return 3;
    }
}

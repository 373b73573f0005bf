// Makes a practice to look at: the program folder given on the command line
// gets a store with a professional and three patients, working hours for
// today's weekday (08:00 to 12:00 and 14:00 to 20:00) and today's day book of
// 30-minute slots with a few appointments: a registered patient who attended,
// one with an over-appointment typed by hand, a name typed by hand, and one
// more in the afternoon. The per-machine folder is the second argument.
// Used by the start tests and for the developers' screenshots.
#include "BaseSqlite.h"
#include "Configuracion.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"
#include "Practica.h"

#include <QCoreApplication>
#include <QDir>
#include <iostream>

namespace {

int AgregarPaciente(TModulo& modulo, const QString& apellido, const QString& nombre)
{
    TTabla* t = modulo.tPacientes;
    t->Agregar();
    t->Campo(QStringLiteral("Apellido")).AsignarTexto(apellido);
    t->Campo(QStringLiteral("Nombre")).AsignarTexto(nombre);
    t->Grabar();
    return t->Campo(QStringLiteral("Control")).ComoEntero();
}

struct Turno
{
    QTime hora;
    int control1;
    QString paciente1, telefono1, estado1, paciente2;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    if (argc != 3) {
        std::cerr
            << "uso: aux_practica_de_muestra <carpeta del programa> <carpeta de la maquina>\n";
        return 2;
    }
    const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString carpetaWindows = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    try {
        QDir().mkpath(carpeta + QStringLiteral("Datos"));
        auto base =
            std::make_unique<TBaseSqlite>(carpeta + QStringLiteral("Datos/Prelvo.db"), carpeta);
        Practica::CrearPracticaVacia(*base, QStringLiteral("Dra. Ana Pérez"),
                                     QStringLiteral("MP 1234"));

        const QDate hoy = QDate::currentDate();
        TConfiguracion configuracion(carpeta, carpetaWindows);
        configuracion.EscribirDuracion(2);
        const int horas[] = {8, 12, 14, 20};
        for (int limite = 1; limite <= 4; ++limite) {
            configuracion.EscribirHora(DiaDeHorario(hoy), limite, horas[limite - 1]);
            configuracion.EscribirMinuto(DiaDeHorario(hoy), limite, 0);
        }

        TModulo modulo(std::move(base), carpeta, carpetaWindows);
        const int gomez = AgregarPaciente(modulo, QStringLiteral("Gómez"), QStringLiteral("Ana"));
        const int perez = AgregarPaciente(modulo, QStringLiteral("Pérez"), QStringLiteral("Juan"));
        const int rodriguez =
            AgregarPaciente(modulo, QStringLiteral("Rodríguez"), QStringLiteral("María"));
        const Turno turnos[] = {
            {QTime(8, 30), gomez, QStringLiteral("Gómez, Ana"), QStringLiteral("4555-1234"),
             QStringLiteral("Asistio"), QString()},
            {QTime(9, 0), perez, QStringLiteral("Pérez, Juan"), QStringLiteral("4555-9876"),
             QStringLiteral("Confirmado"), QStringLiteral("Luis Fernández")},
            {QTime(10, 30), 0, QStringLiteral("Carla Benítez"), QStringLiteral("15-4433-2211"),
             QString(), QString()},
            {QTime(14, 0), rodriguez, QStringLiteral("Rodríguez, María"),
             QStringLiteral("4321-0000"), QString(), QString()},
        };
        // Today's slots as the day book builds them, the bookings in them.
        TTransaccion transaccion(modulo.Base());
        for (int hora = 0; hora < 24; ++hora)
            for (int minuto : {0, 30}) {
                const QTime momento(hora, minuto);
                QVariantList fila{hoy,       momento, 0,         QString(), QString(),
                                  QString(), 0,       QString(), QString(), QString()};
                for (const Turno& t : turnos)
                    if (t.hora == momento)
                        fila = {hoy,       momento, t.control1,  t.paciente1, t.telefono1,
                                t.estado1, 0,       t.paciente2, QString(),   QString()};
                modulo.tTurnos->AgregarConValores(fila);
            }
        transaccion.Confirmar();
    } catch (const ErrorDeBaseDeDatos& e) {
        std::cerr << e.mensaje().toStdString() << '\n';
        return 1;
    }
    return 0;
}

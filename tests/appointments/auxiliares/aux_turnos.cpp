// Another copy of the program working on the same appointment book. It opens
// the practice given on its command line,
//   aux_turnos <archivo> <carpeta de control>     the embedded engine
//   aux_turnos --postgres "<conexión>"            a server
// and answers each line of its standard input with one line:
//   turno <aaaa-mm-dd> <hh:mm>          puts the slot in edit state  -> EDITANDO | BLOQUEADO
//   nota <aaaa-mm-dd>                   puts the day note in edit state -> EDITANDO | BLOQUEADO
//   nombre <aaaa-mm-dd> <hh:mm> <texto> books the slot for <texto>     -> GRABADO | BLOQUEADO
//   soltar                              drops every edit and its lock -> SUELTO
//   salir
// Anything else that fails answers ERROR <message>.
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "ErrorDeBaseDeDatos.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <iostream>
#include <memory>
#include <string>

namespace {

void responder(const QString& texto)
{
    std::cout << texto.toStdString() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "uso: aux_turnos <archivo> <carpeta de control> | --postgres <conexión>"
                  << std::endl;
        return 2;
    }
    try {
        const QString primero = QString::fromLocal8Bit(argv[1]);
        const QString segundo = QString::fromLocal8Bit(argv[2]);
        std::unique_ptr<TBaseDeDatos> base;
        if (primero == QLatin1String("--postgres"))
            base = std::make_unique<TBasePostgres>(segundo);
        else
            base = std::make_unique<TBaseSqlite>(primero, segundo);
        TTabla turnos(*base, QStringLiteral("Turnos.db"));
        TTabla notas(*base, QStringLiteral("Notas.db"));
        turnos.Abrir();
        notas.Abrir();
        responder(QStringLiteral("LISTO"));

        std::string entrada;
        while (std::getline(std::cin, entrada)) {
            const QStringList p = QString::fromStdString(entrada).split(u' ', Qt::SkipEmptyParts);
            if (p.isEmpty()) continue;
            const QString orden = p[0];
            const QDate fecha = p.size() > 1 ? QDate::fromString(p[1], Qt::ISODate) : QDate();
            const QTime hora =
                p.size() > 2 ? QTime::fromString(p[2], QStringLiteral("HH:mm")) : QTime();
            try {
                if (orden == u"salir") {
                    break;
                } else if (orden == u"turno" && p.size() == 3) {
                    turnos.Refrescar();
                    if (!turnos.BuscarClave({fecha, hora}))
                        throw ErrorDeBaseDeDatos(QStringLiteral("no existe el turno"));
                    turnos.Editar();
                    responder(QStringLiteral("EDITANDO"));
                } else if (orden == u"nota" && p.size() == 2) {
                    notas.Refrescar();
                    if (!notas.BuscarClave({fecha}))
                        throw ErrorDeBaseDeDatos(QStringLiteral("no existe la nota"));
                    notas.Editar();
                    responder(QStringLiteral("EDITANDO"));
                } else if (orden == u"nombre" && p.size() >= 4) {
                    turnos.Refrescar();
                    if (!turnos.BuscarClave({fecha, hora}))
                        throw ErrorDeBaseDeDatos(QStringLiteral("no existe el turno"));
                    turnos.Editar();
                    turnos.Campo(QStringLiteral("Paciente1")).AsignarTexto(p.mid(3).join(u' '));
                    turnos.Grabar();
                    responder(QStringLiteral("GRABADO"));
                } else if (orden == u"soltar") {
                    turnos.Cancelar();
                    notas.Cancelar();
                    responder(QStringLiteral("SUELTO"));
                } else {
                    responder(QStringLiteral("ERROR orden desconocida"));
                }
            } catch (const ErrorDeBaseDeDatos& e) {
                if (e.tipo() == ErrorDeBaseDeDatos::Tipo::RegistroBloqueado)
                    responder(QStringLiteral("BLOQUEADO"));
                else
                    responder(QStringLiteral("ERROR ") + e.mensaje());
            }
        }
    } catch (const std::exception& e) {
        std::cout << "ERROR " << e.what() << std::endl;
        return 1;
    }
    return 0;
}

// Another copy of the program working on the same patients. It opens the
// practice given on its command line,
//   aux_pacientes <archivo> <carpeta de control>     the embedded engine
//   aux_pacientes --postgres "<conexión>"            a server
// and answers each line of its standard input with one line:
//   paciente <control>   puts the patient in edit state       -> EDITANDO | BLOQUEADO
//   hc <control>         puts the patient's first clinical-history entry
//                        in edit state                         -> EDITANDO | BLOQUEADO
//   imagen <control>     puts the patient's first picture or video row
//                        in edit state                         -> EDITANDO | BLOQUEADO
//   borrar <control>     deletes the patient                   -> BORRADO | BLOQUEADO
//   soltar               drops every edit and its lock         -> SUELTO
//   salir
// Anything else that fails answers ERROR <message>.
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "Campos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <string>

namespace {

void responder(const QString& texto)
{
    std::cout << texto.toStdString() << std::endl;
}

void buscarPaciente(TTabla& t, int control)
{
    t.Refrescar();
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        if (t.Campo(Campos::Pacientes::Control).ComoEntero() == control) return;
    throw ErrorDeBaseDeDatos(QStringLiteral("no existe el paciente"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "uso: aux_pacientes <archivo> <carpeta de control> | --postgres <conexión>"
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
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        TTabla hc(*base, QStringLiteral("HistoriasClinicas.DB"));
        TTabla imagenes(*base, QStringLiteral("Imagenes.db"));
        pacientes.Abrir();
        hc.Abrir();
        imagenes.Abrir();
        responder(QStringLiteral("LISTO"));

        std::string entrada;
        while (std::getline(std::cin, entrada)) {
            const QStringList p = QString::fromStdString(entrada).split(u' ', Qt::SkipEmptyParts);
            if (p.isEmpty()) continue;
            const QString orden = p[0];
            const int control = p.size() > 1 ? p[1].toInt() : 0;
            try {
                if (orden == u"salir") {
                    break;
                } else if (orden == u"paciente") {
                    buscarPaciente(pacientes, control);
                    pacientes.Editar();
                    responder(QStringLiteral("EDITANDO"));
                } else if (orden == u"hc") {
                    hc.Refrescar();
                    if (!hc.BuscarClave({control}))
                        throw ErrorDeBaseDeDatos(QStringLiteral("no hay historia"));
                    hc.Editar();
                    responder(QStringLiteral("EDITANDO"));
                } else if (orden == u"imagen") {
                    imagenes.Refrescar();
                    if (!imagenes.BuscarClave({control}))
                        throw ErrorDeBaseDeDatos(QStringLiteral("no hay imagen"));
                    imagenes.Editar();
                    responder(QStringLiteral("EDITANDO"));
                } else if (orden == u"borrar") {
                    buscarPaciente(pacientes, control);
                    pacientes.Eliminar();
                    responder(QStringLiteral("BORRADO"));
                } else if (orden == u"soltar") {
                    pacientes.Cancelar();
                    hc.Cancelar();
                    imagenes.Cancelar();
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

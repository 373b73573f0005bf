// Another copy of the program working on the same patients. It opens the
// practice given on its command line,
//   aux_pacientes <archivo> <carpeta de control>     the embedded engine
//   aux_pacientes --postgres "<conexión>"            a server
// and answers each line of its standard input with one line:
//   paciente <control>   puts the patient in edit state       -> EDITANDO | BLOQUEADO
//   hc <control>         puts the patient's first clinical-history entry
//                        in edit state                         -> EDITANDO | BLOQUEADO
//   borrar <control>     deletes the patient                   -> BORRADO | BLOQUEADO
//   detalle <archivo> <control>
//                        puts the first row of that detail table
//                        (Comunicar.DB, Imagenes.db, ...) owned by
//                        the patient in edit state             -> EDITANDO | BLOQUEADO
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

// The owner's field of a detail table: the patient's pictures name it
// differently from the rest.
void buscarDetalle(TTabla& t, int control)
{
    const QLatin1StringView campo = t.BuscarCampo(Campos::Imagenes::ControlPaciente)
                                        ? Campos::Imagenes::ControlPaciente
                                        : Campos::Comunicar::Control;
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        if (t.Campo(campo).ComoEntero() == control) return;
    throw ErrorDeBaseDeDatos(QStringLiteral("no hay filas del paciente"));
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
        pacientes.Abrir();
        hc.Abrir();
        responder(QStringLiteral("LISTO"));

        std::unique_ptr<TTabla> detalle;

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
                } else if (orden == u"detalle" && p.size() > 2) {
                    detalle = std::make_unique<TTabla>(*base, p[1]);
                    detalle->Abrir();
                    buscarDetalle(*detalle, p[2].toInt());
                    detalle->Editar();
                    responder(QStringLiteral("EDITANDO"));
                } else if (orden == u"borrar") {
                    buscarPaciente(pacientes, control);
                    pacientes.Eliminar();
                    responder(QStringLiteral("BORRADO"));
                } else if (orden == u"soltar") {
                    pacientes.Cancelar();
                    hc.Cancelar();
                    if (detalle) detalle->Cancelar();
                    detalle.reset();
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

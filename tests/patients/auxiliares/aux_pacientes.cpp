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
#include "Campos.h"
#include "CopiaAuxiliar.h"
#include "ErrorDeBaseDeDatos.h"
#include "Tabla.h"

#include <memory>

namespace {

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
    return EjecutarCopia(argc, argv, "aux_pacientes", [](std::unique_ptr<TBaseDeDatos> base) {
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        TTabla hc(*base, QStringLiteral("HistoriasClinicas.DB"));
        pacientes.Abrir();
        hc.Abrir();
        std::unique_ptr<TTabla> detalle;
        AtenderALaPrueba([&](const QString& orden, const QStringList& p) {
            const int control = p.value(1).toInt();
            if (orden == u"paciente") {
                buscarPaciente(pacientes, control);
                pacientes.Editar();
                return QStringLiteral("EDITANDO");
            }
            if (orden == u"hc") {
                hc.Refrescar();
                if (!hc.BuscarClave({control}))
                    throw ErrorDeBaseDeDatos(QStringLiteral("no hay historia"));
                hc.Editar();
                return QStringLiteral("EDITANDO");
            }
            if (orden == u"detalle" && p.size() > 2) {
                detalle = std::make_unique<TTabla>(*base, p[1]);
                detalle->Abrir();
                buscarDetalle(*detalle, p[2].toInt());
                detalle->Editar();
                return QStringLiteral("EDITANDO");
            }
            if (orden == u"borrar") {
                buscarPaciente(pacientes, control);
                pacientes.Eliminar();
                return QStringLiteral("BORRADO");
            }
            if (orden == u"soltar") {
                pacientes.Cancelar();
                hc.Cancelar();
                if (detalle) detalle->Cancelar();
                detalle.reset();
                return QStringLiteral("SUELTO");
            }
            return QStringLiteral("ERROR orden desconocida");
        });
    });
}

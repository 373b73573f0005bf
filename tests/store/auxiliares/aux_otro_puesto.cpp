// Another workstation on the same practice, writing patients when the test
// asks, one line at a time:
//   agregar <apellido>           -> AGREGADO <control>   (committed)
//   deshacer <apellido>          -> DESHECHO             (written, then rolled back)
//   renombrar <control> <apellido> -> RENOMBRADO
//   borrar <control>             -> BORRADO
//   aux_otro_puesto <archivo> <carpeta de control> | --postgres <conexión>
#include "Campos.h"
#include "CopiaAuxiliar.h"
#include "ErrorDeBaseDeDatos.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <memory>

namespace {

// Leaves the cursor on the patient with this number by walking the table from its first row.
// Reaching the end throws, so a caller never goes on to edit or delete some other row.
void irAlPaciente(TTabla& pacientes, int control)
{
    // Rereads first, as other copies may have written since the last command.
    pacientes.Refrescar();
    for (pacientes.Primero(); !pacientes.FinDeDatos(); pacientes.Siguiente())
        if (pacientes.Campo(Campos::Pacientes::Control).ComoEntero() == control) return;
    throw ErrorDeBaseDeDatos(QStringLiteral("no existe el paciente"));
}

} // namespace

int main(int argc, char** argv)
{
    return EjecutarCopia(argc, argv, "aux_otro_puesto", [](std::unique_ptr<TBaseDeDatos> base) {
        // Both tables refer to `*base`; as locals of the lambda they are destroyed before the
        // parameter that owns it.
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        TTabla control(*base, QStringLiteral("Control.DB"));
        pacientes.Abrir();
        // Draws the number and appends the row in one transaction, so both are confirmed or
        // dropped together.
        auto agregar = [&](const QString& apellido, bool confirmar) {
            TTransaccion transaccion(*base);
            const int numero = SiguienteControl(control, 1);
            pacientes.AgregarConValores({numero, apellido, QStringLiteral("Otro puesto")});
            // Without this call the transaction rolls back when it goes out of scope, and the
            // number returned belongs to no stored patient.
            if (confirmar) transaccion.Confirmar();
            return numero;
        };
        AtenderALaPrueba([&](const QString& orden, const QStringList& p) {
            if (orden == u"agregar")
                return QStringLiteral("AGREGADO %1").arg(agregar(p.value(1), true));
            if (orden == u"deshacer") {
                agregar(p.value(1), false);
                // The row appended above is gone after the rollback, so the table is read again
                // before the next command uses it.
                pacientes.Refrescar();
                return QStringLiteral("DESHECHO");
            }
            if (orden == u"renombrar") {
                // For "renombrar 7 Paz", value(1) gives 7 and value(2) the new surname. A missing
                // or non-numeric number becomes 0 and is searched for as such.
                irAlPaciente(pacientes, p.value(1).toInt());
                pacientes.Editar();
                pacientes.Campo(Campos::Pacientes::Apellido).AsignarTexto(p.value(2));
                pacientes.Grabar();
                return QStringLiteral("RENOMBRADO");
            }
            if (orden == u"borrar") {
                irAlPaciente(pacientes, p.value(1).toInt());
                // Removes the row under the cursor, so it relies on the search above having
                // succeeded.
                pacientes.Eliminar();
                return QStringLiteral("BORRADO");
            }
            return QStringLiteral("ERROR orden desconocida");
        });
    });
}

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
#include "CopiaAuxiliar.h"
#include "ErrorDeBaseDeDatos.h"
#include "Tabla.h"

#include <QDate>
#include <QTime>

namespace {

// Moves the table to the row of `clave`, read again first: the other copy
// may have changed it.
void irA(TTabla& t, const QVariantList& clave, const char* que)
{
    t.Refrescar();
    if (!t.BuscarClave(clave))
        throw ErrorDeBaseDeDatos(QStringLiteral("no existe ") + QLatin1String(que));
}

} // namespace

int main(int argc, char** argv)
{
    return EjecutarCopia(argc, argv, "aux_turnos", [](std::unique_ptr<TBaseDeDatos> base) {
        TTabla turnos(*base, QStringLiteral("Turnos.db"));
        TTabla notas(*base, QStringLiteral("Notas.db"));
        turnos.Abrir();
        notas.Abrir();
        AtenderALaPrueba([&](const QString& orden, const QStringList& p) {
            const QDate fecha = QDate::fromString(p.value(1), Qt::ISODate);
            const QTime hora = QTime::fromString(p.value(2), QStringLiteral("HH:mm"));
            if (orden == u"turno" && p.size() == 3) {
                irA(turnos, {fecha, hora}, "el turno");
                turnos.Editar();
                return QStringLiteral("EDITANDO");
            }
            if (orden == u"nota" && p.size() == 2) {
                irA(notas, {fecha}, "la nota");
                notas.Editar();
                return QStringLiteral("EDITANDO");
            }
            if (orden == u"nombre" && p.size() >= 4) {
                irA(turnos, {fecha, hora}, "el turno");
                turnos.Editar();
                turnos.Campo(QStringLiteral("Paciente1")).AsignarTexto(p.mid(3).join(u' '));
                turnos.Grabar();
                return QStringLiteral("GRABADO");
            }
            if (orden == u"soltar") {
                turnos.Cancelar();
                notas.Cancelar();
                return QStringLiteral("SUELTO");
            }
            return QStringLiteral("ERROR orden desconocida");
        });
    });
}

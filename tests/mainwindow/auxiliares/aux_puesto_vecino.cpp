// Another workstation at a practice's daily work, writing when the test
// asks, one line at a time (dates are yyyy-MM-dd):
//   agregar <apellido> <nombre>                     -> AGREGADO <control>
//   renombrar <control> <apellido>                  -> RENOMBRADO
//   borrar <control>                                -> BORRADO
//   reservar <fecha> <n> <control> <paciente...>    -> RESERVADO <hora> | LLENO
//   liberar <fecha> <n>                             -> LIBERADO <hora> | NADA
//   cobrar <fecha> <centavos> <detalle> <paciente...> -> COBRADO <control>
//   anular <control>                                -> ANULADO
//   aux_puesto_vecino <archivo> <carpeta de control> | --postgres <conexión>
// It works as the program's screens do, through the data module and the
// practice's rules: a patient goes with its own rows, a date shown for the
// first time gets its slots, a cash movement is numbered and checked against
// the closings. "reservar" takes the date's n-th slot (counting round), its
// appointment or else its over-appointment; "liberar" empties the n-th slot
// that holds anyone, the over-appointment first.
#include "BorradoDePaciente.h"
#include "CajaDiaria.h"
#include "Campos.h"
#include "CopiaAuxiliar.h"
#include "ErrorDeBaseDeDatos.h"
#include "LibroDeTurnos.h"
#include "Modulo.h"
#include "Tabla.h"

#include <QTemporaryDir>
#include <memory>

namespace {

// The slots' length on a practice whose settings were never changed (30
// minutes), the one the other copy's day book builds with.
constexpr int CodigoDeDuracion = 2;

// The rest of the line from word `desde` on.
QString resto(const QStringList& palabras, int desde)
{
    return palabras.mid(desde).join(u' ');
}

// Makes the row whose field `campo` holds `control` current, reading the
// table as it is now.
void irA(TTabla& tabla, QLatin1StringView campo, int control)
{
    tabla.Refrescar();
    for (tabla.Primero(); !tabla.FinDeDatos(); tabla.Siguiente())
        if (tabla.Campo(campo).ComoEntero() == control) return;
    throw ErrorDeBaseDeDatos(QStringLiteral("no existe la fila %1").arg(control));
}

bool libre(const TTabla& turnos, QLatin1StringView paciente)
{
    return turnos.Campo(paciente).ComoTexto().trimmed().isEmpty();
}

// The date's slots, its n-th one current; false when it has none.
bool irAlTurno(TTabla& turnos, const QDate& fecha, int n)
{
    turnos.EstablecerRango({fecha}, {fecha});
    const int cantidad = int(turnos.CantidadDeRegistros());
    if (cantidad == 0) return false;
    turnos.Primero();
    for (int i = 0; i < n % cantidad; ++i)
        turnos.Siguiente();
    return true;
}

void vaciar(TTabla& turnos, bool sobreturno)
{
    using namespace Campos::Turnos;
    turnos.Campo(sobreturno ? Paciente2 : Paciente1).AsignarTexto({});
    turnos.Campo(sobreturno ? TelefonoPaciente2 : TelefonoPaciente1).AsignarTexto({});
    turnos.Campo(sobreturno ? EstadoPaciente2 : EstadoPaciente1).AsignarTexto({});
    turnos.Campo(sobreturno ? ControlPaciente2 : ControlPaciente1).AsignarEntero(0);
}

} // namespace

int main(int argc, char** argv)
{
    return EjecutarCopia(argc, argv, "aux_puesto_vecino", [](std::unique_ptr<TBaseDeDatos> base) {
        QTemporaryDir carpeta;
        TModulo modulo(std::move(base), carpeta.filePath(QStringLiteral("Programa")) + u'/',
                       carpeta.filePath(QStringLiteral("Windows")));
        TTabla& pacientes = *modulo.tPacientes;
        TTabla& turnos = *modulo.tTurnos;
        TTabla& caja = *modulo.tCaja;
        if (!pacientes.Activo() || !turnos.Activo() || !caja.Activo())
            throw ErrorDeBaseDeDatos(QStringLiteral("no se abrieron las tablas"));
        using namespace Campos;

        AtenderALaPrueba([&](const QString& orden, const QStringList& p) {
            if (orden == u"agregar") {
                pacientes.Agregar();
                pacientes.Campo(Pacientes::Apellido).AsignarTexto(p.value(1));
                pacientes.Campo(Pacientes::Nombre).AsignarTexto(p.value(2));
                pacientes.Grabar();
                return QStringLiteral("AGREGADO %1")
                    .arg(pacientes.Campo(Pacientes::Control).ComoEntero());
            }
            if (orden == u"renombrar") {
                irA(pacientes, Pacientes::Control, p.value(1).toInt());
                pacientes.Editar();
                pacientes.Campo(Pacientes::Apellido).AsignarTexto(p.value(2));
                pacientes.Grabar();
                return QStringLiteral("RENOMBRADO");
            }
            if (orden == u"borrar") {
                irA(pacientes, Pacientes::Control, p.value(1).toInt());
                EliminarDatosDelPaciente(modulo);
                return QStringLiteral("BORRADO");
            }
            const QDate fecha = QDate::fromString(p.value(1), Qt::ISODate);
            if (orden == u"reservar") {
                LibroDeTurnos::PrepararFecha(modulo.Base(), fecha, CodigoDeDuracion);
                if (!irAlTurno(turnos, fecha, p.value(2).toInt())) return QStringLiteral("LLENO");
                const bool sobreturno = !libre(turnos, Turnos::Paciente1);
                if (sobreturno && !libre(turnos, Turnos::Paciente2)) return QStringLiteral("LLENO");
                turnos.Editar();
                turnos.Campo(sobreturno ? Turnos::Paciente2 : Turnos::Paciente1)
                    .AsignarTexto(resto(p, 4));
                turnos.Campo(sobreturno ? Turnos::ControlPaciente2 : Turnos::ControlPaciente1)
                    .AsignarEntero(p.value(3).toInt());
                turnos.Grabar();
                return QStringLiteral("RESERVADO ") + turnos.Campo(Turnos::fHora).ComoTexto();
            }
            if (orden == u"liberar") {
                QList<int> ocupados;
                if (irAlTurno(turnos, fecha, 0))
                    for (int i = 0; !turnos.FinDeDatos(); turnos.Siguiente(), ++i)
                        if (!libre(turnos, Turnos::Paciente1) || !libre(turnos, Turnos::Paciente2))
                            ocupados << i;
                if (ocupados.isEmpty()) return QStringLiteral("NADA");
                irAlTurno(turnos, fecha, ocupados.at(p.value(2).toInt() % ocupados.size()));
                turnos.Editar();
                vaciar(turnos, !libre(turnos, Turnos::Paciente2));
                turnos.Grabar();
                return QStringLiteral("LIBERADO ") + turnos.Campo(Turnos::fHora).ComoTexto();
            }
            if (orden == u"cobrar") {
                const int control = CajaDiaria::AgregarMovimiento(
                    caja, *modulo.tControl,
                    {fecha, resto(p, 4), p.value(3),
                     CajaDiaria::DeCentavos(p.value(2).toLongLong())});
                return QStringLiteral("COBRADO %1").arg(control);
            }
            if (orden == u"anular") {
                irA(caja, MovimientosDeCaja::Control, p.value(1).toInt());
                CajaDiaria::EliminarMovimiento(caja);
                return QStringLiteral("ANULADO");
            }
            return QStringLiteral("ERROR orden desconocida");
        });
    });
}

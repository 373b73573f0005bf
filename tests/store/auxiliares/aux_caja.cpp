// A second copy of the program for the cash book's races. It opens the
// practice given on its command line,
//   aux_caja <archivo> <carpeta de control>     the embedded engine
//   aux_caja --postgres "<conexión>"            a server
// and answers each line of its standard input with one line:
//   calcular <fecha>          works the closing out   -> CIERRE <entradas> <salidas> <final>
//   grabar                    stores the last one     -> GRABADO | CAMBIADO | EXISTENTE
//   cerrar <fecha>            both at once            -> GRABADO | CAMBIADO | EXISTENTE
//   agregar <fecha> <centavos> adds a movement        -> AGREGADO <n> | RECHAZADO
//   agregar_varios <fecha> <cantidad> adds one cent each time, as fast as it can,
//                             until one is refused   -> AGREGADOS <n>
//   editar <n>                holds the n-th movement in edit state -> EDITANDO | BLOQUEADO
//   salir
// Dates are yyyy-MM-dd. Anything else that fails answers ERROR <message>.
#include "CajaDiaria.h"
#include "CopiaAuxiliar.h"
#include "Tabla.h"

#include <memory>

namespace {

QString textoDeCierre(const CajaDiaria::TCierre& c)
{
    return QStringLiteral("CIERRE %1 %2 %3").arg(c.entradas).arg(c.salidas).arg(c.saldoFinal);
}

} // namespace

int main(int argc, char** argv)
{
    return EjecutarCopia(argc, argv, "aux_caja", [](std::unique_ptr<TBaseDeDatos> base) {
        TTabla caja(*base, QStringLiteral("MovimientosDeCaja.db"));
        TTabla control(*base, QStringLiteral("Control.DB"));
        caja.Abrir();
        CajaDiaria::TCierre ultimo;

        auto grabar = [&] {
            try {
                CajaDiaria::GrabarCierre(*base, ultimo);
                return QStringLiteral("GRABADO");
            } catch (const CajaDiaria::ErrorDeCaja& e) {
                return e.tipo() == CajaDiaria::ErrorDeCaja::Tipo::CierreExistente
                           ? QStringLiteral("EXISTENTE")
                           : QStringLiteral("CAMBIADO");
            }
        };
        auto agregar = [&](const QDate& fecha, qint64 centavos) {
            return CajaDiaria::AgregarMovimiento(caja, control,
                                                 {fecha, QStringLiteral("Otro puesto"),
                                                  QStringLiteral("Consulta"),
                                                  CajaDiaria::DeCentavos(centavos)});
        };

        AtenderALaPrueba([&](const QString& orden, const QStringList& partes) {
            const QDate fecha = QDate::fromString(partes.value(1), Qt::ISODate);
            if (orden == u"calcular") {
                ultimo = CajaDiaria::CalcularCierre(*base, fecha);
                return textoDeCierre(ultimo);
            }
            if (orden == u"grabar") return grabar();
            if (orden == u"cerrar") {
                ultimo = CajaDiaria::CalcularCierre(*base, fecha);
                return grabar();
            }
            if (orden == u"agregar") {
                try {
                    return QStringLiteral("AGREGADO %1")
                        .arg(agregar(fecha, partes.value(2).toLongLong()));
                } catch (const CajaDiaria::ErrorDeCaja&) {
                    return QStringLiteral("RECHAZADO");
                }
            }
            if (orden == u"agregar_varios") {
                const int cantidad = partes.value(2).toInt();
                int agregados = 0;
                try {
                    for (; agregados < cantidad; ++agregados)
                        agregar(fecha, 1);
                } catch (const CajaDiaria::ErrorDeCaja&) {
                }
                return QStringLiteral("AGREGADOS %1").arg(agregados);
            }
            if (orden == u"editar") {
                caja.Primero();
                for (int i = 1; i < partes.value(1).toInt(); ++i)
                    caja.Siguiente();
                caja.Editar();
                return QStringLiteral("EDITANDO");
            }
            return QStringLiteral("ERROR orden desconocida");
        });
    });
}

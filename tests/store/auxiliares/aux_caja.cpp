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
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "CajaDiaria.h"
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

QString textoDeCierre(const CajaDiaria::TCierre& c)
{
    return QStringLiteral("CIERRE %1 %2 %3").arg(c.entradas).arg(c.salidas).arg(c.saldoFinal);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "uso: aux_caja <archivo> <carpeta de control> | --postgres <conexión>"
                  << std::endl;
        return 2;
    }
    std::unique_ptr<TBaseDeDatos> base;
    if (std::string(argv[1]) == "--postgres")
        base = std::make_unique<TBasePostgres>(QString::fromLocal8Bit(argv[2]));
    else
        base = std::make_unique<TBaseSqlite>(QString::fromLocal8Bit(argv[1]),
                                             QString::fromLocal8Bit(argv[2]));
    TTabla caja(*base, QStringLiteral("MovimientosDeCaja.db"));
    TTabla control(*base, QStringLiteral("Control.DB"));
    caja.Abrir();
    CajaDiaria::TCierre ultimo;
    responder(QStringLiteral("LISTO"));

    auto grabar = [&] {
        try {
            CajaDiaria::GrabarCierre(*base, ultimo);
            responder(QStringLiteral("GRABADO"));
        } catch (const CajaDiaria::ErrorDeCaja& e) {
            responder(e.tipo() == CajaDiaria::ErrorDeCaja::Tipo::CierreExistente
                          ? QStringLiteral("EXISTENTE")
                          : QStringLiteral("CAMBIADO"));
        }
    };
    auto agregar = [&](const QDate& fecha, qint64 centavos) {
        return CajaDiaria::AgregarMovimiento(caja, control,
                                             {fecha, QStringLiteral("Otro puesto"),
                                              QStringLiteral("Consulta"),
                                              CajaDiaria::DeCentavos(centavos)});
    };

    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList partes = QString::fromStdString(linea).split(u' ', Qt::SkipEmptyParts);
        if (partes.isEmpty()) continue;
        const QString orden = partes[0];
        const QDate fecha = partes.size() > 1 ? QDate::fromString(partes[1], Qt::ISODate) : QDate();
        try {
            if (orden == QLatin1String("salir")) {
                break;
            } else if (orden == QLatin1String("calcular")) {
                ultimo = CajaDiaria::CalcularCierre(*base, fecha);
                responder(textoDeCierre(ultimo));
            } else if (orden == QLatin1String("grabar")) {
                grabar();
            } else if (orden == QLatin1String("cerrar")) {
                ultimo = CajaDiaria::CalcularCierre(*base, fecha);
                grabar();
            } else if (orden == QLatin1String("agregar")) {
                try {
                    responder(QStringLiteral("AGREGADO %1")
                                  .arg(agregar(fecha, partes.value(2).toLongLong())));
                } catch (const CajaDiaria::ErrorDeCaja&) {
                    responder(QStringLiteral("RECHAZADO"));
                }
            } else if (orden == QLatin1String("agregar_varios")) {
                const int cantidad = partes.value(2).toInt();
                int agregados = 0;
                try {
                    for (; agregados < cantidad; ++agregados)
                        agregar(fecha, 1);
                } catch (const CajaDiaria::ErrorDeCaja&) {
                }
                responder(QStringLiteral("AGREGADOS %1").arg(agregados));
            } else if (orden == QLatin1String("editar")) {
                caja.Primero();
                for (int i = 1; i < partes.value(1).toInt(); ++i)
                    caja.Siguiente();
                try {
                    caja.Editar();
                    responder(QStringLiteral("EDITANDO"));
                } catch (const ErrorDeBaseDeDatos& e) {
                    if (e.tipo() != ErrorDeBaseDeDatos::Tipo::RegistroBloqueado) throw;
                    responder(QStringLiteral("BLOQUEADO"));
                }
            } else {
                responder(QStringLiteral("ERROR orden desconocida"));
            }
        } catch (const ErrorDePrelvo& e) {
            responder(QStringLiteral("ERROR ") + e.mensaje());
        }
    }
    return 0;
}

// Transactions between real copies of the program on both engines: numbers
// drawn inside outer transactions, each with its row and its owner's
// default, are all different; a row another copy posted inside an open
// transaction stays that copy's until it ends.
#include "ErrorDeBaseDeDatos.h"
#include "PracticaTemporal.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QtTest>
#include <memory>
#include <set>
#include <vector>

namespace {

bool editable(TTabla& t)
{
    try {
        t.Editar();
        t.Cancelar();
        return true;
    } catch (const ErrorDeBaseDeDatos& e) {
        if (e.tipo() != ErrorDeBaseDeDatos::Tipo::RegistroBloqueado) throw;
        return false;
    }
}

} // namespace

class PruebaProcesosTransacciones : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // Two copies each make 20 patients, each patient with a number, a phone
    // numbered on its own and that phone as its default, in one transaction.
    void numerosDentroDeTransacciones()
    {
        const int procesos = 2, cantidad = 20;
        TPracticaTemporal practica;
        std::vector<std::unique_ptr<TProcesoAuxiliar>> copias;
        for (int i = 0; i < procesos; ++i) {
            copias.push_back(std::make_unique<TProcesoAuxiliar>(
                QStringLiteral("aux_numerador"),
                practica.ArgumentosDeCopia() << QString::number(cantidad) << QStringLiteral("1")
                                             << QStringLiteral("transaccion")));
            QCOMPARE(copias.back()->Leer(), QStringLiteral("LISTO"));
        }
        for (auto& c : copias)
            c->Escribir(QStringLiteral("ya"));
        std::vector<int> numeros;
        for (auto& c : copias) {
            for (QString linea = c->Leer(60000); !linea.startsWith(u"FIN");
                 linea = c->Leer(60000)) {
                QVERIFY2(!linea.isNull() && !linea.startsWith(u"ERROR"),
                         qPrintable(linea + u' ' + c->Errores()));
                numeros.push_back(linea.toInt());
            }
        }
        const std::set<int> distintos(numeros.begin(), numeros.end());
        qInfo("%d copias x %d números dentro de transacciones: %d distintos", procesos, cantidad,
              int(distintos.size()));
        QCOMPARE(int(distintos.size()), procesos * cantidad);

        // Every patient's default phone is its own phone, and each counter
        // stands at the last number handed out.
        TBaseDeDatos& base = practica.Base();
        QCOMPARE(ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\" p JOIN "
                                                    "\"Comunicar\" c ON c.\"ControlComunicar\" = "
                                                    "p.\"Telefono\" AND c.\"Control\" = "
                                                    "p.\"Control\""))
                     .toInt(),
                 procesos * cantidad);
        QCOMPARE(ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"Comunicar\"")).toInt(),
                 procesos * cantidad);
        QCOMPARE(ProcesosValor(base, QStringLiteral("SELECT \"Control\" FROM \"Control\"")).toInt(),
                 procesos * cantidad);
        QCOMPARE(ProcesosValor(base, QStringLiteral("SELECT \"ControlComunicar\" FROM \"Control\""))
                     .toInt(),
                 procesos * cantidad);
    }

    // Two copies show the same new dates at the same moment: every date gets
    // its slots and its note row once.
    void fechasNuevasEnDosCopias()
    {
        const int procesos = 2, fechas = 10;
        TPracticaTemporal practica;
        std::vector<std::unique_ptr<TProcesoAuxiliar>> copias;
        for (int i = 0; i < procesos; ++i) {
            copias.push_back(std::make_unique<TProcesoAuxiliar>(
                QStringLiteral("aux_libro"),
                practica.ArgumentosDeCopia() << QStringLiteral("2030-03-01")
                                             << QString::number(fechas) << QStringLiteral("2")));
            QCOMPARE(copias.back()->Leer(), QStringLiteral("LISTO"));
        }
        for (auto& c : copias)
            c->Escribir(QStringLiteral("ya"));
        int armados = 0;
        for (auto& c : copias) {
            for (QString linea = c->Leer(60000); !linea.startsWith(u"FIN");
                 linea = c->Leer(60000)) {
                QVERIFY2(linea.startsWith(u"FECHA"), qPrintable(linea + u' ' + c->Errores()));
                armados += linea.section(u' ', 2).toInt();
            }
        }
        TBaseDeDatos& base = practica.Base();
        const int turnos =
            ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")).toInt();
        const int notas =
            ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"Notas\"")).toInt();
        const int repetidas =
            ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM (SELECT \"Fecha\" FROM "
                                               "\"Turnos\" GROUP BY \"Fecha\" HAVING COUNT(*) > "
                                               "48) r"))
                .toInt();
        qInfo("%d copias, %d fechas nuevas: %d turnos (%d armados), %d notas, %d fechas con "
              "turnos de más",
              procesos, fechas, turnos, armados, notas, repetidas);
        QCOMPARE(turnos, fechas * 48);
        QCOMPARE(armados, fechas * 48);
        QCOMPARE(notas, fechas);
    }

    // A row the other copy posted inside its open transaction cannot be
    // taken here until that transaction ends; then it reads as committed.
    void filaDeUnaTransaccionAjenaAbierta()
    {
        TPracticaTemporal practica;
        TTabla pacientes(practica.Base(), QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        pacientes.AgregarConValores({1, QStringLiteral("Abarca"), QStringLiteral("Ana")});

        TProcesoAuxiliar otra(QStringLiteral("aux_editor"), practica.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otra.Pedir(QStringLiteral("empezar")), QStringLiteral("EMPEZADA"));
        QCOMPARE(otra.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));
        QCOMPARE(otra.Pedir(QStringLiteral("asignar Pacientes.DB Nombre Anita")),
                 QStringLiteral("ASIGNADO"));
        QCOMPARE(otra.Pedir(QStringLiteral("grabar Pacientes.DB")), QStringLiteral("GRABADO"));
        pacientes.Refrescar();
        QVERIFY2(!editable(pacientes), "se tomó una fila grabada en una transacción ajena abierta");
        QCOMPARE(otra.Pedir(QStringLiteral("confirmar")), QStringLiteral("CONFIRMADA"));
        pacientes.Editar();
        QCOMPARE(pacientes.Campo(Campos::Pacientes::Nombre).ComoTexto(), QStringLiteral("Anita"));
        pacientes.Cancelar();
    }
};

QTEST_GUILESS_MAIN(PruebaProcesosTransacciones)
#include "test_procesos_transacciones.moc"

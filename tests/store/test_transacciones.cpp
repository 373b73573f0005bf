// Write transactions mean the same on both engines: one copy at a time, an
// inner one undone alone, a failure never committed as if it had worked,
// and the rows and tables released inside one held until the outermost ends.
// The other copy here is a second store on the same practice, with its own
// connection and the same row locks.
#include "ErrorDeBaseDeDatos.h"
#include "Intentar.h"
#include "OperadorDePrueba.h"
#include "PracticaTemporal.h"
#include "ProcesosAuxiliares.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QtTest>
#include <optional>

namespace {

// The patients' numbers stored, as another copy reads them.
QList<int> controlesGuardados(const TPracticaTemporal& practica)
{
    auto otra = practica.AbrirBase();
    QList<int> controles;
    otra->Leer(QStringLiteral("SELECT \"Control\" FROM \"Pacientes\" ORDER BY \"Control\""), {},
               [&](const TLectorDeFilas& q) { controles << q.Valor(0).toInt(); });
    return controles;
}

void agregarPaciente(TTabla& t, int control)
{
    t.AgregarConValores({control, QStringLiteral("Apellido %1").arg(control)});
}

const QString SentenciaQueFalla = QStringLiteral("INSERT INTO \"NoExiste\" VALUES (1)");

} // namespace

class PruebaTransacciones : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    void init() { operador_.Reiniciar(); }

    // An inner transaction that fails is undone alone; the outer one's rows
    // before and after it are stored.
    void interiorFallidaSeDeshaceSola()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        {
            TTransaccion exterior(base);
            agregarPaciente(pacientes, 1);
            const auto error = intentar([&] {
                TTransaccion interior(base);
                agregarPaciente(pacientes, 2);
                base.EjecutarDirecto(SentenciaQueFalla);
                interior.Confirmar();
            });
            QVERIFY(error.has_value());
            agregarPaciente(pacientes, 3);
            exterior.Confirmar();
        }
        QCOMPARE(controlesGuardados(practica), (QList<int>{1, 3}));
        QVERIFY(!base.EnTransaccion());
    }

    // A failure caught inside the transaction's own level: the commit fails
    // loudly and nothing of the transaction is stored.
    void falloTragadoNoSeConfirma()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        {
            TTransaccion transaccion(base);
            agregarPaciente(pacientes, 1);
            QVERIFY(intentar([&] { base.EjecutarDirecto(SentenciaQueFalla); }).has_value());
            // Whatever follows is refused too, never stored on its own.
            QVERIFY(intentar([&] { agregarPaciente(pacientes, 2); }).has_value());
            const auto error = intentar([&] { transaccion.Confirmar(); });
            QVERIFY2(error.has_value(), "se confirmó una transacción con un error tragado");
        }
        QCOMPARE(controlesGuardados(practica), QList<int>{});
        // The store goes on working.
        agregarPaciente(pacientes, 4);
        QCOMPARE(controlesGuardados(practica), QList<int>{4});
    }

    // A second copy cannot start writing while one transaction is open, on
    // either engine; once it ends, it can. (The other copy waits only a
    // moment here instead of the usual ten seconds.)
    void unaTransaccionDeEscrituraALaVez()
    {
        TPracticaTemporal practica;
        auto otra = practica.AbrirBase();
        if (practica.Motor() == QLatin1String("sqlite"))
            otra->EjecutarDirecto(QStringLiteral("PRAGMA busy_timeout = 300"));
        else
            otra->EjecutarDirecto(QStringLiteral("SET lock_timeout = 300"));
        {
            TTransaccion transaccion(practica.Base());
            const auto error = intentar([&] { TTransaccion ajena(*otra); });
            QVERIFY2(error.has_value(), "dos copias escriben a la vez");
            QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::TablaOcupada);
            QVERIFY2(error->mensaje().contains(QStringLiteral("ocupada por otra copia")),
                     qPrintable(error->mensaje()));
            transaccion.Confirmar();
        }
        QVERIFY(!otra->EnTransaccion());
        TTransaccion ajena(*otra);
        ajena.Confirmar();
    }

    // A row posted inside a transaction stays locked until the transaction
    // ends: another copy that took it earlier would read it as it stood
    // before and write over the change. Undone, it goes back as it was.
    void filaGrabadaSigueTomadaHastaElFin_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("confirmada") << true;
        QTest::newRow("deshecha") << false;
    }
    void filaGrabadaSigueTomadaHastaElFin()
    {
        QFETCH(bool, confirmar);
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        agregarPaciente(pacientes, 1);
        auto otra = practica.AbrirBase();
        TTabla ajena(*otra, QStringLiteral("Pacientes.DB"));
        ajena.Abrir();
        {
            TTransaccion transaccion(base);
            pacientes.Editar();
            pacientes.Campo(Campos::Pacientes::Nombre).AsignarTexto(QStringLiteral("Cambiado"));
            pacientes.Grabar();
            // The same dataset may take it again meanwhile.
            pacientes.Editar();
            pacientes.Cancelar();
            const auto error = intentar([&] { ajena.Editar(); });
            QVERIFY2(error.has_value(), "otra copia tomó una fila grabada sin confirmar");
            QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
            if (confirmar) transaccion.Confirmar();
        }
        ajena.Editar();
        QCOMPARE(ajena.Campo(Campos::Pacientes::Nombre).ComoTexto(),
                 confirmar ? QStringLiteral("Cambiado") : QString());
        ajena.Cancelar();
    }

    // "Take a number, append the row": the counter table stays taken until
    // the outermost transaction ends, and numbers drawn twice in it follow
    // each other.
    void contadoresTomadosHastaElFin()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        TTabla control(base, QStringLiteral("Control.DB"));
        auto otra = practica.AbrirBase();
        TTabla controlAjeno(*otra, QStringLiteral("Control.DB"));
        {
            TTransaccion transaccion(base);
            QCOMPARE(SiguienteControl(control, 1), 1);
            QCOMPARE(SiguienteControl(control, 1), 2);
            const auto error = intentar([&] { controlAjeno.AbrirExclusivo(); });
            QVERIFY2(error.has_value(), "otra copia abrió los contadores sin confirmar");
            QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::TablaOcupada);
            transaccion.Confirmar();
        }
        controlAjeno.AbrirExclusivo();
        controlAjeno.Cerrar();
        QCOMPARE(SiguienteControl(controlAjeno, 1), 3);
    }

    // The server ends the session in the middle of a transaction: what
    // follows in it is refused (never written on a new session on its own),
    // the commit fails, and once the transaction is over the next operation
    // connects again.
    void sesionPerdidaEnMedioDeUnaTransaccion()
    {
        if (PracticaTemporal::MotorActual() != QLatin1String("postgresql"))
            QSKIP("solo el motor de servidor pierde la sesión");
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        const int sesion = ProcesosValor(base, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        {
            TTransaccion transaccion(base);
            agregarPaciente(pacientes, 1);
            auto otra = practica.AbrirBase();
            QVERIFY(ProcesosValor(*otra, QStringLiteral("SELECT pg_terminate_backend(?)"), {sesion})
                        .toBool());
            for (int control : {2, 3}) {
                const auto error = intentar([&] { agregarPaciente(pacientes, control); });
                QVERIFY2(error.has_value(), "se escribió sin la sesión de la transacción");
                QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::ConexionPerdida);
            }
            const auto error = intentar([&] { transaccion.Confirmar(); });
            QVERIFY2(error.has_value(), "se confirmó una transacción perdida");
            QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::ConexionPerdida);
        }
        QVERIFY(!base.EnTransaccion());
        agregarPaciente(pacientes, 4);
        QCOMPARE(controlesGuardados(practica), QList<int>{4});
    }
};

QTEST_GUILESS_MAIN(PruebaTransacciones)
#include "test_transacciones.moc"

// Row locks and exclusive opens between real copies of the program: a row
// held by another process is refused at once, and whatever way the holder
// ends, its locks end with it, and only then.
#include "ErrorDeBaseDeDatos.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <optional>

namespace {

// Tries to edit the current row; the kind of error when refused.
std::optional<ErrorDeBaseDeDatos::Tipo> intentarEditar(TTabla& t)
{
    // Success leaves the table in its edit state with the row held, so the caller must post or
    // cancel before going on. An empty result means the edit was granted, which is why callers
    // write `!intentarEditar(...)`.
    try {
        t.Editar();
        return std::nullopt;
    } catch (const ErrorDeBaseDeDatos& e) {
        return e.tipo();
    }
}

// Edits the current row as soon as it is free, giving up after `esperaMs`.
bool editarCuandoSeLibere(TTabla& t, int esperaMs)
{
    // The clock is read only after a failed attempt, so even a wait of 0 tries once, and the real
    // wait may pass `esperaMs` by one attempt plus one 10 ms sleep.
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        // Any database error counts as "not free yet" and is retried, not just a locked row. On
        // true the table is left editing.
        if (!intentarEditar(t)) return true;
        if (reloj.elapsed() > esperaMs) return false;
        QThread::msleep(10);
    }
}

bool procesoVivo(qint64 pid)
{
    // Signal 0 delivers nothing and only checks that the process can be signalled. The `pid > 0`
    // test matters because kill() takes 0 and negative numbers as process groups. A process that
    // has ended but has not been reaped still counts as alive.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

// Each test plays one side of the conflict through `pacientes_` while a helper process plays the
// other, driven by one-line orders: `Leer` takes its greeting and `Pedir` sends an order and
// returns the answer. The greeting must be read first, or it would be taken for the answer to the
// first order.
class PruebaProcesosBloqueos : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: the table works on the base, and the base on the practice's
    // files. Members are destroyed in reverse, so keep this order.
    std::unique_ptr<TPracticaDePrueba> practica_;
    std::unique_ptr<TBaseSqlite> base_;
    std::unique_ptr<TTabla> pacientes_;

    // Two patients, "Abarca" first and "Zapata" second in the table's order.
    void prepararPacientes()
    {
        pacientes_->AgregarConValores({1, QStringLiteral("Abarca"), QStringLiteral("Ana")});
        pacientes_->AgregarConValores({2, QStringLiteral("Zapata"), QStringLiteral("Zoe")});
        // Tests start on "Abarca", the row the helper's orders call 1; `Ultimo` reaches "Zapata",
        // row 2.
        pacientes_->Primero();
    }

private slots:
    // Qt Test runs this before each test function and each data row, so no lock or row carries
    // over from one case to the next.
    void init()
    {
        practica_ = std::make_unique<TPracticaDePrueba>();
        QVERIFY(practica_->Valida());
        base_ = practica_->Abrir();
        pacientes_ = std::make_unique<TTabla>(*base_, QStringLiteral("Pacientes.DB"));
        pacientes_->Abrir();
        prepararPacientes();
    }

    void cleanup()
    {
        // Users go before what they use: the table, then its base, then the practice.
        pacientes_.reset();
        base_.reset();
        practica_.reset();
    }

    void filaTomadaSeRechazaAlInstanteYSeLiberaAlMorir()
    {
        TProcesoAuxiliar otro(QStringLiteral("aux_editor"), practica_->Argumentos());
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));

        // Only the one attempt is timed. The limit of 250 ms tells an immediate refusal from one
        // that first waits for the lock.
        QElapsedTimer reloj;
        reloj.start();
        const auto error = intentarEditar(*pacientes_);
        const qint64 demora = reloj.elapsed();
        QVERIFY2(error.has_value(), "se editó una fila que otro proceso tiene tomada");
        QCOMPARE(*error, ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        QVERIFY2(demora < 250, qPrintable(QStringLiteral("el rechazo tardó %1 ms").arg(demora)));
        // A refused edit must leave the table browsing, with its row still readable.
        QCOMPARE(pacientes_->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(pacientes_->Campo(QStringLiteral("Apellido")).ComoTexto(),
                 QStringLiteral("Abarca"));

        // Deleting the held row is refused the same way; the other row is free.
        try {
            pacientes_->Eliminar();
            QFAIL("se eliminó una fila que otro proceso tiene tomada");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        }
        QCOMPARE(pacientes_->CantidadDeRegistros(), 2);
        pacientes_->Ultimo();
        // The lock covers a row, not the table. The cancel that follows ends this edit before
        // moving back to the held row.
        QVERIFY(!intentarEditar(*pacientes_));
        pacientes_->Cancelar();

        pacientes_->Primero();
        otro.Matar();
        reloj.restart();
        QVERIFY2(editarCuandoSeLibere(*pacientes_, 1000),
                 "la fila siguió tomada más de un segundo después de morir su dueño");
        // Posting a change shows that the lock obtained after the death really allows writing.
        pacientes_->Campo(QStringLiteral("Nombre")).AsignarTexto(QStringLiteral("Ana María"));
        pacientes_->Grabar();
        QCOMPARE(pacientes_->Campo(QStringLiteral("Nombre")).ComoTexto(),
                 QStringLiteral("Ana María"));
    }

    void filaGrabadaPorOtroSeLiberaYSeVe()
    {
        TProcesoAuxiliar otro(QStringLiteral("aux_editor"), practica_->Argumentos());
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 2")), QStringLiteral("EDITANDO"));
        QCOMPARE(otro.Pedir(QStringLiteral("asignar Pacientes.DB Nombre Zulema")),
                 QStringLiteral("ASIGNADO"));
        pacientes_->Ultimo();
        // An edit wrongly granted gives an empty optional, which equals no error kind, so the
        // comparison fails.
        QCOMPARE(intentarEditar(*pacientes_), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        QCOMPARE(otro.Pedir(QStringLiteral("grabar Pacientes.DB")), QStringLiteral("GRABADO"));

        // The other copy is still running: the lock went with the post.
        QVERIFY(otro.Vivo());
        QVERIFY(!intentarEditar(*pacientes_));
        // The name was "Zoe" when this table was filled; the edit must show what the other process
        // posted, not an older copy of the row.
        QCOMPARE(pacientes_->Campo(QStringLiteral("Nombre")).ComoTexto(), QStringLiteral("Zulema"));
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 2")), QStringLiteral("BLOQUEADO"));
        // Cancelling must free the row just as posting does: the same order gets BLOQUEADO before
        // it and EDITANDO after.
        pacientes_->Cancelar();
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 2")), QStringLiteral("EDITANDO"));
    }

    void bloqueoSobreviveAOtrosDescriptoresYHijos_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("respuesta");
        // Classic POSIX record locks are dropped when their process closes any descriptor of the
        // file, so opening and closing it elsewhere in the holder could lose them.
        QTest::newRow("otro descriptor del archivo de bloqueos") << "descriptor"
                                                                 << "HECHO";
        QTest::newRow("otra base sobre los mismos archivos") << "otrabase"
                                                             << "HECHO";
        // The opposite danger: a descriptor inherited by a child can keep some kinds of lock alive
        // after the holder dies.
        QTest::newRow("hijo con fork y exec") << "hijo fork"
                                              << "HIJO";
        QTest::newRow("hijo con QProcess") << "hijo qprocess"
                                           << "HIJO";
    }
    void bloqueoSobreviveAOtrosDescriptoresYHijos()
    {
        QFETCH(QString, orden);
        QFETCH(QString, respuesta);
        TProcesoAuxiliar otro(QStringLiteral("aux_editor"), practica_->Argumentos());
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));
        // The helper now holds both a row lock and an open table, and both are checked below.
        QCOMPARE(otro.Pedir(QStringLiteral("abrir Tarjetas.DB")), QStringLiteral("ABIERTA"));

        const QString dicho = otro.Pedir(orden);
        QVERIFY2(dicho.startsWith(respuesta), qPrintable(dicho));
        // The answer carries the child's pid after a space: "HIJO 4321" gives 4321. For HECHO it
        // stays 0, meaning there is no child to check or kill.
        const qint64 hijo = respuesta == u"HIJO" ? dicho.section(u' ', 1).toLongLong() : 0;
        // The child outlives the helper, and a failed check returns early, so the guard ends it on
        // every way out.
        auto matarHijo = qScopeGuard([hijo] {
            if (hijo > 0) ::kill(pid_t(hijo), SIGKILL);
        });
        if (hijo) QVERIFY(procesoVivo(hijo));

        // While the holder lives nothing of that let go of its locks.
        QCOMPARE(intentarEditar(*pacientes_), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        TTabla tarjetas(*base_, QStringLiteral("Tarjetas.DB"));
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, tarjetas.AbrirExclusivo());
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));

        otro.Matar();
        // Without a living child, the row coming free would prove nothing about inherited locks.
        if (hijo) QVERIFY2(procesoVivo(hijo), "el hijo debía seguir vivo");
        QVERIFY2(editarCuandoSeLibere(*pacientes_, 1000),
                 "la fila siguió tomada después de morir su dueño");
        pacientes_->Cancelar();
        tarjetas.AbrirExclusivo();
        QVERIFY(tarjetas.Activo());
    }

    void copiaQueCorreDesdeOtraCarpetaVeLosBloqueos()
    {
        // Two installations of the program, each with its own folder, working
        // on one data file.
        QTemporaryDir otraInstalacion;
        QVERIFY(otraInstalacion.isValid());
        // The data file is shared but the folder differs, so the locks must be found through the
        // data file and not through each copy's folder.
        TProcesoAuxiliar otro(QStringLiteral("aux_editor"),
                              {practica_->Archivo(), otraInstalacion.path()});
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));
        QCOMPARE(intentarEditar(*pacientes_), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        // The refusal also works the other way: here it is this process that has the table open.
        QCOMPARE(otro.Pedir(QStringLiteral("exclusivo Pacientes.DB")), QStringLiteral("OCUPADA"));
        otro.Matar();
        QVERIFY(!intentarEditar(*pacientes_));
    }

    void aperturaExclusivaEntreProcesos()
    {
        TTabla caja(*base_, QStringLiteral("MovimientosDeCaja.db"));
        TProcesoAuxiliar otro(QStringLiteral("aux_editor"), practica_->Argumentos());
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));

        // Refused while the other copy has the table open, allowed once it closes.
        QCOMPARE(otro.Pedir(QStringLiteral("abrir MovimientosDeCaja.db")),
                 QStringLiteral("ABIERTA"));
        try {
            caja.AbrirExclusivo();
            QFAIL("apertura exclusiva concedida con la tabla abierta en otro proceso");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::TablaOcupada);
        }
        // A refused exclusive open leaves the table closed, so the same object can try again.
        QVERIFY(!caja.Activo());
        QCOMPARE(otro.Pedir(QStringLiteral("cerrar MovimientosDeCaja.db")),
                 QStringLiteral("CERRADA"));
        caja.AbrirExclusivo();

        // While held exclusively, the other copy can open it in neither way.
        QCOMPARE(otro.Pedir(QStringLiteral("abrir MovimientosDeCaja.db")),
                 QStringLiteral("OCUPADA"));
        QCOMPARE(otro.Pedir(QStringLiteral("exclusivo MovimientosDeCaja.db")),
                 QStringLiteral("OCUPADA"));
        caja.Cerrar();
        QCOMPARE(otro.Pedir(QStringLiteral("exclusivo MovimientosDeCaja.db")),
                 QStringLiteral("EXCLUSIVA"));
        // An exclusive hold in the other process shuts out an ordinary open too.
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, caja.Abrir());

        // A copy that dies holding the table lets it go.
        otro.Matar();
        caja.AbrirExclusivo();
        QVERIFY(caja.Activo());
        caja.Cerrar();

        // The first helper died with the table held exclusively; this one dies with it open in the
        // ordinary way, which must also let it go.
        TProcesoAuxiliar tercero(QStringLiteral("aux_editor"), practica_->Argumentos());
        QCOMPARE(tercero.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(tercero.Pedir(QStringLiteral("abrir MovimientosDeCaja.db")),
                 QStringLiteral("ABIERTA"));
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, caja.AbrirExclusivo());
        tercero.Matar();
        caja.AbrirExclusivo();
        QVERIFY(caja.Activo());
    }
};

QTEST_GUILESS_MAIN(PruebaProcesosBloqueos)
#include "test_procesos_bloqueos.moc"

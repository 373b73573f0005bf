// Record numbering between real copies of the program drawing at the same
// moment: every number once, none skipped, and nobody told the counter
// table is busy.
#include "ErrorDeBaseDeDatos.h"
#include "ProcesosAuxiliares.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QElapsedTimer>
#include <QtTest>
#include <csignal>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// Starts `procesos` copies drawing `cantidad` numbers of `tipo` each, lets
// them go together and gathers every number, each copy's in the order drawn.
void numerarConCopias(const TPracticaDePrueba& practica, int procesos, int cantidad, int tipo,
                      bool estrenar, std::vector<int>& numeros)
{
    // Held by pointer, so a copy already started keeps its address while the vector grows.
    std::vector<std::unique_ptr<TProcesoAuxiliar>> copias;
    QStringList argumentos = practica.Argumentos()
                             << QString::number(cantidad) << QString::number(tipo);
    // The optional word goes last, after the amount and the kind, so the other arguments keep
    // their places with or without it.
    if (estrenar) argumentos << QStringLiteral("estrenar");
    for (int i = 0; i < procesos; ++i) {
        copias.push_back(
            std::make_unique<TProcesoAuxiliar>(QStringLiteral("aux_numerador"), argumentos));
        // A failed check here leaves just this function, not the test slot that called it; callers
        // look at QTest::currentTestFailed() before they use the numbers.
        QVERIFY(copias.back()->Iniciado());
    }
    // Waiting for LISTO from the whole group before the first "ya" goes out is what makes the
    // draws overlap. Told to go as they started, the early copies could finish before the last one
    // was up.
    for (auto& c : copias)
        QCOMPARE(c->Leer(), QStringLiteral("LISTO"));

    QElapsedTimer reloj;
    reloj.start();
    // From here the copies compete for the counter, and the clock leaves out the time they took to
    // start.
    for (auto& c : copias)
        c->Escribir(QStringLiteral("ya"));
    QStringList esperas;
    // The copies draw at the same time but are read one after another, so `numeros` is grouped by
    // copy and is not in the order the counter moved. Callers must sort it before looking for
    // gaps.
    for (auto& c : copias) {
        int propios = 0;
        // Starting from 0 also makes the first number prove itself positive.
        int anterior = 0;
        for (;;) {
            const QString linea = c->Leer(60000);
            // A null line means nothing came from the copy; its error output goes into the failure
            // text.
            QVERIFY2(!linea.isNull(),
                     qPrintable(QStringLiteral("una copia calló: ") + c->Errores()));
            // FIN closes a copy's list. What follows the first space is its longest wait in ms,
            // kept for the report below.
            if (linea.startsWith(u"FIN")) {
                esperas << linea.section(u' ', 1);
                break;
            }
            bool esNumero = false;
            // toInt gives 0 for text that is no number, so the flag is what tells an error message
            // from a draw.
            const int n = linea.toInt(&esNumero);
            QVERIFY2(esNumero, qPrintable(QStringLiteral("una copia dijo: ") + linea));
            // Each copy's own numbers grow: the counter never goes back.
            QVERIFY(n > anterior);
            anterior = n;
            numeros.push_back(n);
            ++propios;
        }
        QVERIFY(c->EsperarFin(10000));
        QCOMPARE(c->CodigoDeSalida(), 0);
        // Catches a copy that says FIN and exits with 0 after drawing too few.
        QCOMPARE(propios, cantidad);
    }
    qInfo("%d copias x %d números: %lld ms; la espera más larga por un número, en cada copia (ms): "
          "%s",
          procesos, cantidad, reloj.elapsed(), qPrintable(esperas.join(u' ')));
}

} // namespace

class PruebaProcesosNumeracion : public QObject
{
    Q_OBJECT

private slots:
    void copiasSimultaneasObtienenNumerosDistintosYSeguidos_data()
    {
        QTest::addColumn<int>("procesos");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("campo");
        // Kind 1 from 41 with 8 x 500 draws must give 42 to 4041; the row below, 3 x 100 on
        // another counter, must give 42 to 341.
        QTest::newRow("8 x 500 de tipo 1") << 8 << 500 << 1 << "Control";
        QTest::newRow("3 x 100 de tipo 3") << 3 << 100 << 3 << "ControlDirecciones";
    }
    void copiasSimultaneasObtienenNumerosDistintosYSeguidos()
    {
        QFETCH(int, procesos);
        QFETCH(int, cantidad);
        QFETCH(int, tipo);
        QFETCH(QString, campo);
        TPracticaDePrueba practica;
        QVERIFY(practica.Valida());
        // Starting away from 0 shows that the copies go on from the stored value and don't number
        // from 1.
        const int inicial = 41;
        {
            // The inner block lets go of this connection before the copies start, so that they
            // compete just among themselves.
            auto base = practica.Abrir();
            base->EjecutarDirecto(
                QStringLiteral("UPDATE \"Control\" SET \"%1\" = %2").arg(campo).arg(inicial));
        }

        std::vector<int> numeros;
        numerarConCopias(practica, procesos, cantidad, tipo, false, numeros);
        if (QTest::currentTestFailed()) return;

        // These four checks together rule out repeats and gaps: 4000 different whole numbers whose
        // lowest is 42 and highest 4041 must be the full run.
        QCOMPARE(int(numeros.size()), procesos * cantidad);
        const std::set<int> distintos(numeros.begin(), numeros.end());
        QCOMPARE(int(distintos.size()), procesos * cantidad);
        QCOMPARE(*distintos.begin(), inicial + 1);
        QCOMPARE(*distintos.rbegin(), inicial + procesos * cantidad);

        auto base = practica.Abrir();
        // The stored counter must equal the last number drawn, or the next draw would repeat or
        // skip one.
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT \"%1\" FROM \"Control\"").arg(campo))
                     .toInt(),
                 inicial + procesos * cantidad);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
    }

    void copiasQueEstrenanLaPracticaALaVez()
    {
        // Every copy finds the file missing or half made, and makes the rest.
        TPracticaDePrueba carpeta;
        QVERIFY(carpeta.Valida());
        // The practice's file has to exist and go, so its removal is checked. SQLite's two side
        // files may not be there, so theirs is not; left behind, they would belong to a database
        // that is gone.
        QVERIFY(QFile::remove(carpeta.Archivo()));
        QFile::remove(carpeta.Archivo() + QStringLiteral("-wal"));
        QFile::remove(carpeta.Archivo() + QStringLiteral("-shm"));

        std::vector<int> numeros;
        numerarConCopias(carpeta, 6, 20, 1, true, numeros);
        if (QTest::currentTestFailed()) return;
        const std::set<int> distintos(numeros.begin(), numeros.end());
        // 6 copies x 20 draws on a new counter must give exactly 1 to 120. A second copy starting
        // the counter over would show up here as repeats.
        QCOMPARE(int(distintos.size()), 120);
        QCOMPARE(*distintos.begin(), 1);
        QCOMPARE(*distintos.rbegin(), 120);

        auto base = carpeta.Abrir();
        // One row in each table shows that the starting rows were put in once, though six copies
        // were making the practice together.
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Control\"")).toInt(),
                 1);
        QCOMPARE(
            ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Profesional\"")).toInt(),
            1);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
    }

    void copiaMuertaConLaTablaDeContadoresLaSuelta()
    {
        TPracticaDePrueba practica;
        QVERIFY(practica.Valida());
        auto base = practica.Abrir();
        TTabla tControl(*base, QStringLiteral("Control.DB"));
        // Uses up number 1, so the draw made under the lock must give 2.
        QCOMPARE(SiguienteControl(tControl, 1), 1);

        TProcesoAuxiliar otro(QStringLiteral("aux_editor"), practica.Argumentos());
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otro.Pedir(QStringLiteral("exclusivo Control.DB")), QStringLiteral("EXCLUSIVA"));

        // The number waits while the other copy holds the table, and comes as
        // soon as that copy is gone.
        const qint64 pid = otro.Pid();
        QElapsedTimer reloj;
        reloj.start();
        // The kill needs its own thread because SiguienteControl blocks this one. It gets a copy
        // of the pid and doesn't touch `otro`.
        std::thread verdugo([pid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            ::kill(pid_t(pid), SIGKILL);
        });
        int numero = 0;
        try {
            numero = SiguienteControl(tControl, 1);
        } catch (...) {
            // Joined on this path too: destroying a std::thread that is still joinable ends the
            // whole program.
            verdugo.join();
            throw;
        }
        verdugo.join();
        const qint64 demora = reloj.elapsed();
        QCOMPARE(numero, 2);
        // The kill comes at about 400 ms. A return before 350 would mean the lock was not
        // respected, and one after 1400 that the wait went on a full second past the release.
        QVERIFY2(demora >= 350, qPrintable(QStringLiteral("no esperó: %1 ms").arg(demora)));
        QVERIFY2(demora < 1400, qPrintable(QStringLiteral("tardó %1 ms en seguir").arg(demora)));
        QVERIFY(!tControl.Activo());
        otro.EsperarFin(5000);

        // And a live copy draws from the same sequence.
        TProcesoAuxiliar tercero(QStringLiteral("aux_editor"), practica.Argumentos());
        QCOMPARE(tercero.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(tercero.Pedir(QStringLiteral("numero 1")), QStringLiteral("NUMERO 3"));
        QCOMPARE(SiguienteControl(tControl, 1), 4);
    }

    void copiaColgadaConLaTablaDeContadoresNoCuelgaALasDemas()
    {
        TPracticaDePrueba practica;
        QVERIFY(practica.Valida());
        auto base = practica.Abrir();
        TTabla tControl(*base, QStringLiteral("Control.DB"));

        // A copy frozen while it holds the counter table.
        TProcesoAuxiliar colgada(QStringLiteral("aux_editor"), practica.Argumentos());
        QCOMPARE(colgada.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(colgada.Pedir(QStringLiteral("exclusivo Control.DB")),
                 QStringLiteral("EXCLUSIVA"));
        ::kill(pid_t(colgada.Pid()), SIGSTOP);

        QElapsedTimer reloj;
        reloj.start();
        try {
            // SIGSTOP leaves the process alive with the table still held, so unlike after a kill
            // nothing frees it, and the call has to give up by itself.
            SiguienteControl(tControl, 1);
            QFAIL("se obtuvo un número con la tabla de contadores tomada");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::TablaOcupada);
            QVERIFY2(e.mensaje().contains(QStringLiteral("contadores")), qPrintable(e.mensaje()));
        }
        const qint64 demora = reloj.elapsed();
        qInfo("se dejó de esperar a los %lld ms", demora);
        QVERIFY2(demora < 30000, qPrintable(QString::number(demora)));
        // Giving up must leave neither the table open nor a transaction begun, or this copy would
        // block the others in its turn.
        QVERIFY(!tControl.Activo());
        QVERIFY(!base->EnTransaccion());

        colgada.Matar();
        // Getting 1 shows that the failed try used up no number.
        QCOMPARE(SiguienteControl(tControl, 1), 1);
    }
};

// Runs without a graphical session. The .moc include follows because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(PruebaProcesosNumeracion)
#include "test_procesos_numeracion.moc"

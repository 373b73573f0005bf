// Record numbering on the server engine between real copies of the program
// drawing at the same moment: every number once, none skipped, and nobody
// told the counter table is busy.
#include "ProcesosAuxiliares.h"
#include "ServidorPostgres.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>
#include <set>
#include <vector>

// Both tests drive helper processes over a line protocol: each copy says LISTO, waits for "ya",
// then prints one drawn number per line until a line starting with FIN. No copy gets its "ya"
// before all have answered LISTO, so the draws can overlap. The numbers are pooled and checked by
// count, lowest and highest, and the Control table is then read back through a new handle. The
// first test starts from a counter set beforehand, the second from a database without tables.
class PruebaPostgresNumeracion : public QObject
{
    Q_OBJECT

private slots:
    void init() { PRELVO_REQUIERE_POSTGRES(); }

    void copiasSimultaneasObtienenNumerosDistintosYSeguidos()
    {
        const int procesos = 6, cantidad = 300, inicial = 41;
        TBaseDePruebaPostgres practica;
        practica.Abrir()->EjecutarDirecto(
            QStringLiteral("UPDATE \"Control\" SET \"Control\" = %1, \"ControlComunicar\" = 7")
                .arg(inicial));

        // Declared after practica, so the copies are destroyed before the database object, even
        // when a failed check returns early.
        std::vector<std::unique_ptr<TProcesoAuxiliar>> copias;
        for (int i = 0; i < procesos; ++i) {
            copias.push_back(std::make_unique<TProcesoAuxiliar>(
                QStringLiteral("aux_numerador"),
                QStringList{QStringLiteral("--postgres"), practica.Conexion(),
                            QString::number(cantidad), QStringLiteral("1")}));
            QVERIFY(copias.back()->Iniciado());
        }
        // Without this wait for every copy, the first could finish its draws before the last had
        // started, and nothing would compete.
        for (auto& c : copias)
            QCOMPARE(c->Leer(), QStringLiteral("LISTO"));

        QElapsedTimer reloj;
        reloj.start();
        for (auto& c : copias)
            c->Escribir(QStringLiteral("ya"));
        std::vector<int> numeros;
        QStringList esperas;
        for (auto& c : copias) {
            // Reset for each copy: numbers must rise within one copy, but another copy's draws may
            // fall between them, so gaps are fine here.
            int anterior = 0, propios = 0;
            for (;;) {
                const QString linea = c->Leer(120000);
                QVERIFY2(!linea.isNull(),
                         qPrintable(QStringLiteral("una copia calló: ") + c->Errores()));
                if (linea.startsWith(u"FIN")) {
                    // Keeps what follows the first space, so "FIN 35" gives "35"; it is only
                    // reported, never checked against a limit.
                    esperas << linea.section(u' ', 1);
                    break;
                }
                bool esNumero = false;
                const int n = linea.toInt(&esNumero);
                QVERIFY2(esNumero, qPrintable(QStringLiteral("una copia dijo: ") + linea));
                QVERIFY(n > anterior);
                anterior = n;
                numeros.push_back(n);
                ++propios;
            }
            QVERIFY(c->EsperarFin(10000));
            QCOMPARE(c->CodigoDeSalida(), 0);
            QCOMPARE(propios, cantidad);
        }
        qInfo("%d copias x %d números en el servidor: %lld ms; la espera más larga por un número, "
              "en cada copia (ms): %s",
              procesos, cantidad, reloj.elapsed(), qPrintable(esperas.join(u' ')));

        // The set drops duplicates, so a repeated number lowers the count. With 6 x 300 = 1800
        // distinct values, lowest 42 and highest 1841, the range has exactly 1800 places and none
        // can be missing.
        const std::set<int> distintos(numeros.begin(), numeros.end());
        QCOMPARE(int(distintos.size()), procesos * cantidad);
        QCOMPARE(*distintos.begin(), inicial + 1);
        QCOMPARE(*distintos.rbegin(), inicial + procesos * cantidad);
        auto base = practica.Abrir();
        QCOMPARE(
            ProcesosValor(*base, QStringLiteral("SELECT \"Control\" FROM \"Control\"")).toInt(),
            inicial + procesos * cantidad);
        // Kind 1 touched nothing else.
        QCOMPARE(
            ProcesosValor(*base, QStringLiteral("SELECT \"ControlComunicar\" FROM \"Control\""))
                .toInt(),
            7);
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Control\"")).toInt(),
                 1);
    }

    void copiasQueEstrenanLaBaseALaVez()
    {
        // An empty database: every copy finds the tables missing or half made.
        TBaseDePruebaPostgres practica(PruebasPostgres::Servidor(), false);
        std::vector<std::unique_ptr<TProcesoAuxiliar>> copias;
        for (int i = 0; i < 4; ++i) {
            copias.push_back(std::make_unique<TProcesoAuxiliar>(
                QStringLiteral("aux_numerador"),
                QStringList{QStringLiteral("--postgres"), practica.Conexion(), QStringLiteral("10"),
                            QStringLiteral("1"), QStringLiteral("estrenar")}));
            QCOMPARE(copias.back()->Leer(), QStringLiteral("LISTO"));
        }
        for (auto& c : copias)
            c->Escribir(QStringLiteral("ya"));
        std::set<int> numeros;
        for (auto& c : copias) {
            // A null line does not start with FIN, so it enters the body, where the check ends the
            // test instead of looping forever. Other text that is no number becomes 0 and fails
            // the check on the lowest value.
            for (QString linea = c->Leer(60000); !linea.startsWith(u"FIN");
                 linea = c->Leer(60000)) {
                QVERIFY2(!linea.isNull() && !linea.startsWith(u"ERROR"),
                         qPrintable(linea + u' ' + c->Errores()));
                numeros.insert(linea.toInt());
            }
        }
        // Four copies drawing 10 each must yield exactly 1 to 40; two counters started side by
        // side would repeat numbers and shrink the set.
        QCOMPARE(int(numeros.size()), 40);
        QCOMPARE(*numeros.begin(), 1);
        QCOMPARE(*numeros.rbegin(), 40);
        auto base = practica.Abrir();
        // One row in each table shows that copies creating them together did not each leave a
        // first row.
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Control\"")).toInt(),
                 1);
        QCOMPARE(
            ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Profesional\"")).toInt(),
            1);
    }
};

QTEST_GUILESS_MAIN(PruebaPostgresNumeracion)
#include "test_postgres_numeracion.moc"

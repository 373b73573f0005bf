// The appointment book's data rules, below the day book's widgets, on both
// engines: a date's slots by the length code, built once, its note row with
// them in the same transaction.
#include "ErrorDeBaseDeDatos.h"
#include "LibroDeTurnos.h"
#include "OperadorDePrueba.h"
#include "PracticaTemporal.h"
#include "ProcesosAuxiliares.h"

#include <QtTest>

namespace {

// A fixed date, so results never depend on the day the tests run; its neighbours are reached with
// addDays.
const QDate Martes(2030, 1, 15);

// Returns the date's slot times in order. A slot that is not free adds an extra "ocupado" before
// its time, so checks on the list's size also check that the slots are free: 24 slots with one
// taken give 25 entries.
QStringList horasGuardadas(TBaseDeDatos& base, const QDate& fecha)
{
    QStringList horas;
    // The date goes in through AValorSql and the hour comes back through DeValorSql, so one query
    // text serves both engines whatever form they store these values in.
    base.Leer(QStringLiteral("SELECT \"Hora\", \"ControlPaciente1\", \"Paciente1\", "
                             "\"ControlPaciente2\", \"EstadoPaciente2\" FROM \"Turnos\" WHERE "
                             "\"Fecha\" = ? ORDER BY \"Hora\""),
              {base.AValorSql(TipoCampo::Fecha, fecha)}, [&](const TLectorDeFilas& q) {
                  // Every slot starts free.
                  if (q.Valor(1).toInt() != 0 || !q.Valor(2).toString().isEmpty() ||
                      q.Valor(3).toInt() != 0 || !q.Valor(4).toString().isEmpty())
                      horas << QStringLiteral("ocupado");
                  horas << base.DeValorSql(TipoCampo::Hora, q.Valor(0))
                               .toTime()
                               .toString(QStringLiteral("HH:mm"));
              });
    return horas;
}

// Counts the rows instead of looking for one, so a duplicated note (2) fails a check for 1 just as
// a missing note (0) does.
int notasGuardadas(TBaseDeDatos& base, const QDate& fecha)
{
    return ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"Notas\" WHERE \"Fecha\" = ?"),
                         {base.AValorSql(TipoCampo::Fecha, fecha)})
        .toInt();
}

} // namespace

// Each test works on its own TPracticaTemporal, so the checks that read a whole table without a
// date see only the rows that test made. LibroDeTurnos is called directly, and the helpers above
// then read the tables back with plain SQL, so a wrong return value and wrong rows are both
// noticed.
class PruebaLibroDeTurnos : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;

private slots:
    // Qt Test runs every test once for each row of this global table, and a test with its own data
    // runs each of its rows on each engine.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // The count is the 1440 minutes of a day divided by the slot length, and the last slot starts
    // one length before midnight: 1440 / 20 = 72 slots, the last at 23:40.
    void fechaNuevaPorCodigo_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<QString>("segundo");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("0: diez minutos") << 0 << 144 << "00:10"
                                         << "23:50";
        QTest::newRow("1: veinte minutos") << 1 << 72 << "00:20"
                                           << "23:40";
        QTest::newRow("2: media hora") << 2 << 48 << "00:30"
                                       << "23:30";
        QTest::newRow("3: una hora") << 3 << 24 << "01:00"
                                     << "23:00";
        QTest::newRow("7: ninguno") << 7 << 0 << QString() << QString();
    }
    // The whole day from 00:00, every slot free, and the empty note; an
    // unknown code builds no slot and still makes the note.
    void fechaNuevaPorCodigo()
    {
        QFETCH(int, codigo);
        QFETCH(int, cantidad);
        QFETCH(QString, segundo);
        QFETCH(QString, ultimo);
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        QCOMPARE(LibroDeTurnos::PrepararFecha(base, Martes, codigo), cantidad);
        const QStringList horas = horasGuardadas(base, Martes);
        QCOMPARE(horas.size(), cantidad);
        // With no slots, as for code 7, first(), last() and the index would read past the end of
        // an empty list.
        if (cantidad > 0) {
            QCOMPARE(horas.first(), QStringLiteral("00:00"));
            QCOMPARE(horas[1], segundo);
            QCOMPARE(horas.last(), ultimo);
        }
        QCOMPARE(notasGuardadas(base, Martes), 1);
        // The query needs no date because the note just made is the only one in the table.
        QCOMPARE(ProcesosValor(base, QStringLiteral("SELECT \"Notas\" FROM \"Notas\"")).toString(),
                 QString());
    }

    // A date with slots keeps them whatever code is in force now; the dates
    // around it are not touched.
    void fechaArmadaNoSeVuelveAArmar()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        QCOMPARE(LibroDeTurnos::PrepararFecha(base, Martes, 3), 24);
        // The 24 slots already there make this call return 0. Code 0 would otherwise have added
        // 144 slots, some at hours already in the book.
        QCOMPARE(LibroDeTurnos::PrepararFecha(base, Martes, 0), 0);
        QCOMPARE(LibroDeTurnos::ArmarTurnos(base, Martes, 2), 0);
        // PrepararNota answers false because PrepararFecha has already made this date's note.
        QVERIFY(!LibroDeTurnos::PrepararNota(base, Martes));
        QCOMPARE(LibroDeTurnos::PrepararFecha(base, Martes.addDays(1), 0), 144);
        QCOMPARE(LibroDeTurnos::PrepararFecha(base, Martes.addDays(-1), 1), 72);
        QCOMPARE(horasGuardadas(base, Martes).size(), 24);
        QCOMPARE(notasGuardadas(base, Martes), 1);
        // Counted over the whole table, so a slot written under any other date would raise the
        // total above 240.
        QCOMPARE(ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")).toInt(),
                 24 + 144 + 72);
    }

    // Slots and note are one transaction: a note the engine refuses leaves
    // no slot of the date behind, and the date is built whole next time.
    void turnosYNotaEnUnaSolaTransaccion()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        if (practica.Motor() == QLatin1String("sqlite")) {
            // The trigger makes the note's insert fail inside the engine, without touching the
            // code under test. PostgreSQL needs a separate function for the trigger to call, hence
            // the two statements in the other branch.
            base.EjecutarDirecto(QStringLiteral("CREATE TRIGGER nota_rechazada BEFORE INSERT ON "
                                                "\"Notas\" BEGIN SELECT RAISE(ABORT, 'nota "
                                                "rechazada'); END"));
        } else {
            base.EjecutarDirecto(QStringLiteral("CREATE FUNCTION rechazar_nota() RETURNS trigger "
                                                "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                                                "'nota rechazada'; END $$"));
            base.EjecutarDirecto(QStringLiteral("CREATE TRIGGER nota_rechazada BEFORE INSERT ON "
                                                "\"Notas\" FOR EACH ROW EXECUTE FUNCTION "
                                                "rechazar_nota()"));
        }
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, LibroDeTurnos::PrepararFecha(base, Martes, 2));
        // The transaction has to be closed by the time the exception reaches the caller; the reads
        // below would otherwise run inside it, and PostgreSQL refuses queries in a failed
        // transaction.
        QVERIFY(!base.EnTransaccion());
        QCOMPARE(horasGuardadas(base, Martes).size(), 0);
        QCOMPARE(notasGuardadas(base, Martes), 0);

        // PostgreSQL requires the table's name when a trigger is dropped, while SQLite's syntax
        // has no place for it.
        base.EjecutarDirecto(QStringLiteral("DROP TRIGGER nota_rechazada%1")
                                 .arg(practica.Motor() == QLatin1String("sqlite")
                                          ? QString()
                                          : QStringLiteral(" ON \"Notas\"")));
        // Returning 48 also proves the failed attempt left nothing: a date with slots would give
        // 0.
        QCOMPARE(LibroDeTurnos::PrepararFecha(base, Martes, 2), 48);
        QCOMPARE(notasGuardadas(base, Martes), 1);
    }
};

QTEST_GUILESS_MAIN(PruebaLibroDeTurnos)
#include "test_libro_de_turnos.moc"

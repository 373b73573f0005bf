// The cash book's data rules on every engine: closings in whole cents, one
// closing per date held by the engine, movements refused on and before the
// most recent closing, and the races between two real copies.
#include "CajaDiaria.h"
#include "Campos.h"
#include "ErrorDeBaseDeDatos.h"
#include "PracticaTemporal.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QtTest>
#include <optional>

using namespace CajaDiaria;

namespace {

// Three consecutive fixed days. Cerrar gives GrabarCierre no today of its own, and a day after
// today is refused, so the machine's date must have reached these days for the closings to be
// accepted.
const QDate D1(2026, 5, 9);
const QDate D2(2026, 5, 10);
const QDate D3(2026, 5, 11);

// The practice seen as one copy of the program sees it.
struct Copia
{
    // Each Copia opens its own database object on the same practice, so two of them see each
    // other's work only through the storage.
    explicit Copia(const TPracticaTemporal& p)
        : base(p.AbrirBase()), caja(*base, QStringLiteral("MovimientosDeCaja.db")),
          control(*base, QStringLiteral("Control.DB"))
    {
        caja.Abrir();
    }
    // Patient and detail are fixed because the tests vary only date and amount. The new movement
    // is left as the current row of caja, which importesSinRedondear relies on to edit it straight
    // away.
    int Agregar(const QDate& fecha, double importe)
    {
        return AgregarMovimiento(
            caja, control, {fecha, QStringLiteral("Pérez"), QStringLiteral("Consulta"), importe});
    }
    // Calculates and stores in one go, leaving no room for a change in between. Tests that need
    // outdated figures call CalcularCierre and GrabarCierre apart.
    TCierre Cerrar(const QDate& fecha) { return GrabarCierre(*base, CalcularCierre(*base, fecha)); }
    // Stands on the first movement of `fecha`.
    void IrA(const QDate& fecha) { QVERIFY(caja.BuscarClave({fecha})); }

    // Declared before the two tables because they are built on *base, and so destroyed after them.
    std::unique_ptr<TBaseDeDatos> base;
    TTabla caja;
    TTabla control;
};

// Turns a refusal into a value to compare. An accepted action gives nullopt, so comparing with a
// type fails both when nothing was refused and when the reason was another one. Other exceptions
// pass through.
std::optional<ErrorDeCaja::Tipo> rechazo(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const ErrorDeCaja& e) {
        return e.tipo();
    }
    return std::nullopt;
}

// Counts with SQL on the storage, apart from whatever row or state the open tables are in. The
// result is qint64, and QCOMPARE wants both sides of one type, hence the qint64(2) in the callers.
qint64 contar(TBaseDeDatos& base, QLatin1StringView tabla)
{
    return ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabla))
        .toLongLong();
}

// Reads the last movement number from the control table, so a test can tell whether a refused
// movement used one up.
int ultimoNumero(TBaseDeDatos& base)
{
    return ProcesosValor(base, QStringLiteral("SELECT \"%1\" FROM \"%2\"")
                                   .arg(Campos::Control::Control, Tablas::Control))
        .toInt();
}

} // namespace

// Every test builds its own practice, so no rows pass from one to the next. The rules are tried
// with a single Copia, outdated figures with two in this process, and the races with aux_caja
// helper processes that answer text commands.
class PruebaCaja : public QObject
{
    Q_OBJECT

private slots:
    // Rows added here are global test data: QtTest runs each test function once for every one of
    // them.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void centavos_data()
    {
        QTest::addColumn<QList<double>>("importes");
        QTest::addColumn<qint64>("entradas");
        QTest::addColumn<int>("cantidadDeEntradas");
        QTest::addColumn<qint64>("salidas");
        QTest::addColumn<int>("cantidadDeSalidas");
        // As doubles 0.10 + 0.20 gives 0.30000000000000004; in cents it must be exactly 30.
        QTest::newRow("0,10 + 0,20")
            << QList<double>{0.10, 0.20} << qint64(30) << 2 << qint64(0) << 0;
        // Round brackets pick the size and value constructor; braces would make a list of two
        // amounts, 1000 and 0.01. A thousand single cents must give 1000, with no drift from
        // adding.
        QTest::newRow("mil de 0,01")
            << QList<double>(1000, 0.01) << qint64(1000) << 1000 << qint64(0) << 0;
        // 1.004 becomes 100 cents and -2.006 becomes 201 cents out: money going out is held as a
        // positive figure.
        QTest::newRow("tres decimales se redondean")
            << QList<double>{1.004, -2.006} << qint64(100) << 1 << qint64(201) << 1;
        // -0.001 rounds to zero cents, so it counts neither as money in nor as money out.
        QTest::newRow("cero no cuenta")
            << QList<double>{0.0, -0.001} << qint64(0) << 0 << qint64(0) << 0;
    }
    void centavos()
    {
        QFETCH(QList<double>, importes);
        QFETCH(qint64, entradas);
        QFETCH(int, cantidadDeEntradas);
        QFETCH(qint64, salidas);
        QFETCH(int, cantidadDeSalidas);
        TPracticaTemporal p;
        Copia c(p);
        {
            // One transaction covers up to a thousand amounts, and it is confirmed and out of
            // scope before the closing reads them.
            TTransaccion t(*c.base);
            for (double importe : importes)
                c.Agregar(D1, importe);
            t.Confirmar();
        }
        const TCierre cierre = c.Cerrar(D1);
        QCOMPARE(cierre.entradas, entradas);
        QCOMPARE(cierre.cantidadDeEntradas, cantidadDeEntradas);
        QCOMPARE(cierre.salidas, salidas);
        QCOMPARE(cierre.cantidadDeSalidas, cantidadDeSalidas);
        // There is no earlier closing, so the starting balance is zero and the final one is just
        // in minus out.
        QCOMPARE(cierre.saldoFinal, entradas - salidas);
        // What is stored reads back to the same cents.
        QCOMPARE(CalcularCierre(*c.base, D1), cierre);
    }

    // Rows an older version stored without rounding still close to the cent.
    void importesSinRedondear()
    {
        TPracticaTemporal p;
        Copia c(p);
        // The row is added with a valid amount and then overwritten through the table itself,
        // which goes around AgregarMovimiento and lets 0.30000000000000004 reach the storage.
        c.Agregar(D1, 1);
        c.caja.Editar();
        c.caja.Campo(Campos::MovimientosDeCaja::Importe).AsignarFlotante(0.1 + 0.2);
        c.caja.Grabar();
        c.Agregar(D1, 0.7);
        // 30 cents from the unrounded row and 70 from the other give 100.
        QCOMPARE(TotalesDelDia(*c.base, D1).entradas, qint64(100));
    }

    void saldos()
    {
        TPracticaTemporal p;
        Copia c(p);
        c.Agregar(D1, 500);
        QCOMPARE(c.Cerrar(D1).saldoFinal, qint64(50000));
        // An earlier open date starts from the most recent closing.
        c.Agregar(D3, 1000);
        // With the 50000 cents carried from D1, D3 must end at 50000 + 125000 - 30000 = 145000.
        // The zero movement below is stored but not counted.
        c.Agregar(D3, 250);
        c.Agregar(D3, -300);
        c.Agregar(D3, 0);
        const TCierre d3 = c.Cerrar(D3);
        QCOMPARE(d3.saldoInicial, qint64(50000));
        QCOMPARE(d3.entradas, qint64(125000));
        QCOMPARE(d3.cantidadDeEntradas, 2);
        QCOMPARE(d3.salidas, qint64(30000));
        QCOMPARE(d3.cantidadDeSalidas, 1);
        QCOMPARE(d3.saldoFinal, qint64(145000));
        // D2 was skipped and has no movements, so it starts and ends at the balance of D3's
        // closing, although D3 is the later day.
        const TCierre d2 = CalcularCierre(*c.base, D2);
        QVERIFY(!d2.cerrada);
        QCOMPARE(d2.saldoInicial, qint64(145000));
        QCOMPARE(d2.saldoFinal, qint64(145000));
        QVERIFY(CalcularCierre(*c.base, D3).cerrada);
        QCOMPARE(*FechaDelUltimoCierre(*c.base), D3);
    }

    void movimientosContraLosCierres()
    {
        TPracticaTemporal p;
        Copia c(p);
        c.Agregar(D1, 10);
        c.Agregar(D3, 30);
        // Leaves D1 before the closing without one of its own, and D3 after it: the two cases the
        // rest of the test works on.
        c.Cerrar(D2);
        const int antes = ultimoNumero(*c.base);
        // On or before the most recent closing: refused, and no number is used up.
        QCOMPARE(rechazo([&] { c.Agregar(D2, 1); }), ErrorDeCaja::Tipo::FechaNoPosterior);
        QCOMPARE(rechazo([&] { c.Agregar(D1, 1); }), ErrorDeCaja::Tipo::FechaNoPosterior);
        QCOMPARE(ultimoNumero(*c.base), antes);
        // D3 is an open date, so the amount alone is the cause of the refusal.
        QCOMPARE(rechazo([&] { c.Agregar(D3, 1e9 + 1); }), ErrorDeCaja::Tipo::ImporteInvalido);
        // NaN makes every ordered comparison false, so a check of the form "greater than the
        // limit" would not catch it.
        QCOMPARE(rechazo([&] { c.Agregar(D3, qQNaN()); }), ErrorDeCaja::Tipo::ImporteInvalido);
        QCOMPARE(contar(*c.base, Tablas::MovimientosDeCaja), qint64(2));

        // A movement of an unclosed date before the closing: may be deleted,
        // and stored only with a date past the closing.
        c.IrA(D1);
        c.caja.Editar();
        QCOMPARE(rechazo([&] {
                     ModificarMovimiento(c.caja, {D1, QStringLiteral("x"), QString(), 5});
                 }),
                 ErrorDeCaja::Tipo::FechaNoPosterior);
        // Works without another Editar because the refusal above left the row in edit state. The
        // sign may change too, from 10 in to 5 out.
        ModificarMovimiento(c.caja, {D3, QStringLiteral("x"), QString(), -5});
        QCOMPARE(c.caja.Campo(Campos::MovimientosDeCaja::Importe).ComoFlotante(), -5.0);

        // A closed date's movements can be neither changed nor deleted.
        c.Cerrar(D3);
        c.IrA(D3);
        c.caja.Editar();
        // The new date is past both closings, so the refusal comes from the date the row already
        // has: FechaCerrada and not FechaNoPosterior.
        QCOMPARE(rechazo([&] {
                     ModificarMovimiento(c.caja, {QDate(2026, 6, 1), {}, {}, 1});
                 }),
                 ErrorDeCaja::Tipo::FechaCerrada);
        // Leaves the edit state, so that the delete is tried on a row merely being viewed.
        c.caja.Cancelar();
        QCOMPARE(rechazo([&] { EliminarMovimiento(c.caja); }), ErrorDeCaja::Tipo::FechaCerrada);
        QCOMPARE(contar(*c.base, Tablas::MovimientosDeCaja), qint64(2));
    }

    void eliminarFechaAbierta()
    {
        TPracticaTemporal p;
        Copia c(p);
        c.Agregar(D1, 10);
        c.Agregar(D3, 30);
        // D1 lies before this closing but is not closed itself, so its movement can still be
        // deleted.
        c.Cerrar(D2);
        c.IrA(D1);
        EliminarMovimiento(c.caja);
        QCOMPARE(contar(*c.base, Tablas::MovimientosDeCaja), qint64(1));
    }

    void cierreDesactualizadoYExistente()
    {
        TPracticaTemporal p;
        Copia a(p), b(p);
        a.Agregar(D1, 100);
        // These figures become outdated as soon as the other copy adds its 7.
        const TCierre visto = CalcularCierre(*a.base, D1);
        b.Agregar(D1, 7);
        TCierre actual;
        // On a refusal the third argument receives the present figures: 100 + 7, or 10700 cents.
        QCOMPARE(rechazo([&] { GrabarCierre(*a.base, visto, &actual); }),
                 ErrorDeCaja::Tipo::CierreDesactualizado);
        QCOMPARE(actual.entradas, qint64(10700));
        QCOMPARE(contar(*a.base, Tablas::CierresDeCaja), qint64(0));
        b.Cerrar(D1);
        // actual is both the closing to store and the place for the answer. Its figures match, but
        // b closed the date first, so what comes back is the closing already there, marked
        // cerrada.
        QCOMPARE(rechazo([&] { GrabarCierre(*a.base, actual, &actual); }),
                 ErrorDeCaja::Tipo::CierreExistente);
        QVERIFY(actual.cerrada);
        QCOMPARE(contar(*a.base, Tablas::CierresDeCaja), qint64(1));
    }

    // A day after today cannot be closed: it would lock every date before
    // it, today's included. Nothing is stored, and today stays open.
    void cierreFuturo()
    {
        TPracticaTemporal p;
        Copia c(p);
        const QDate hoy = QDate::currentDate();
        c.Agregar(hoy, 10);
        c.Agregar(hoy.addDays(1), 20);
        const std::optional<ErrorDeCaja::Tipo> r =
            rechazo([&] { GrabarCierre(*c.base, CalcularCierre(*c.base, hoy.addDays(1))); });
        // Checked first because reading an empty optional is undefined.
        QVERIFY(r.has_value());
        QCOMPARE(*r, ErrorDeCaja::Tipo::CierreFuturo);
        QCOMPARE(contar(*c.base, Tablas::CierresDeCaja), qint64(0));
        c.Agregar(hoy, 5);
        QVERIFY(c.Cerrar(hoy).cerrada);
        // The caller's today is the one that counts.
        QCOMPARE(rechazo([&] { GrabarCierre(*c.base, CalcularCierre(*c.base, D2), nullptr, D1); }),
                 ErrorDeCaja::Tipo::CierreFuturo);
    }

    // Whatever writes it, the engine keeps one closing per date.
    void unCierrePorFecha()
    {
        TPracticaTemporal p;
        Copia c(p);
        // A day without movements can be closed as well.
        c.Cerrar(D1);
        const DefTabla& def = Definiciones::Tabla(Tablas::CierresDeCaja);
        // One empty value per stored field; only the date is filled in. The row goes straight to
        // the engine, past GrabarCierre, so the refusal is the engine's own.
        QVector<QVariant> fila(def.almacenados().size());
        fila[def.indiceCampo(Campos::CierresDeCaja::Fecha)] = D1;
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, c.base->InsertarFila(def, fila));
        QCOMPARE(contar(*c.base, Tablas::CierresDeCaja), qint64(1));
    }

    void procesos_cierresALaVez()
    {
        TPracticaTemporal p;
        Copia c(p);
        c.Agregar(D1, 100);
        TProcesoAuxiliar a(QStringLiteral("aux_caja"), p.ArgumentosDeCopia());
        TProcesoAuxiliar b(QStringLiteral("aux_caja"), p.ArgumentosDeCopia());
        // Both helpers must have said they are ready before they are given work.
        QCOMPARE(a.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(b.Leer(), QStringLiteral("LISTO"));
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            const QDate fecha = D1.addDays(vuelta);
            const QString cierre = QStringLiteral("calcular ") + fecha.toString(Qt::ISODate);
            // Both copies calculate before either one stores, so neither has outdated figures and
            // the date alone decides the race.
            QVERIFY(a.Pedir(cierre).startsWith(QLatin1String("CIERRE")));
            QVERIFY(b.Pedir(cierre).startsWith(QLatin1String("CIERRE")));
            // Escribir does not wait for the answer. Using Pedir here would make the two copies
            // close one after the other.
            a.Escribir(QStringLiteral("grabar"));
            b.Escribir(QStringLiteral("grabar"));
            QStringList respuestas{a.Leer(), b.Leer()};
            // Either copy may win. Sorting puts EXISTENTE before GRABADO, so one of each is
            // required without saying whose it is.
            respuestas.sort();
            QCOMPARE(respuestas,
                     (QStringList{QStringLiteral("EXISTENTE"), QStringLiteral("GRABADO")}));
        }
        // One closing for each of the five dates, although ten were attempted.
        QCOMPARE(contar(*c.base, Tablas::CierresDeCaja), qint64(5));
    }

    void procesos_movimientoMientrasSeCierra()
    {
        TPracticaTemporal p;
        Copia c(p);
        TProcesoAuxiliar cierra(QStringLiteral("aux_caja"), p.ArgumentosDeCopia());
        TProcesoAuxiliar agrega(QStringLiteral("aux_caja"), p.ArgumentosDeCopia());
        QCOMPARE(cierra.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(agrega.Leer(), QStringLiteral("LISTO"));
        const QString d1 = D1.toString(Qt::ISODate);

        // Stored after the figures were shown: the closing is refused and
        // shows the new figures; closed then, the date refuses movements.
        QCOMPARE(cierra.Pedir(QStringLiteral("calcular ") + d1), QStringLiteral("CIERRE 0 0 0"));
        QVERIFY(agrega.Pedir(QStringLiteral("agregar %1 250").arg(d1)).startsWith(u"AGREGADO"));
        QCOMPARE(cierra.Pedir(QStringLiteral("grabar")), QStringLiteral("CAMBIADO"));
        QCOMPARE(cierra.Pedir(QStringLiteral("calcular ") + d1),
                 QStringLiteral("CIERRE 250 0 250"));
        QCOMPARE(cierra.Pedir(QStringLiteral("grabar")), QStringLiteral("GRABADO"));
        QCOMPARE(agrega.Pedir(QStringLiteral("agregar %1 1").arg(d1)), QStringLiteral("RECHAZADO"));

        // Movements arriving as fast as one copy can add them while the
        // other closes: every one either lands in the closing or is refused.
        const QDate d2 = D2;
        // Sent without waiting, so the additions run while the loop below tries to close. The
        // single answer is read afterwards.
        agrega.Escribir(QStringLiteral("agregar_varios %1 400").arg(d2.toString(Qt::ISODate)));
        QString respuesta;
        // An attempt fails when a movement arrives between its figures and its storing, so it is
        // repeated up to a limit that keeps the test from running for ever.
        for (int intento = 0; intento < 2000 && respuesta != QLatin1String("GRABADO"); ++intento)
            respuesta = cierra.Pedir(QStringLiteral("cerrar ") + d2.toString(Qt::ISODate), 60000);
        QCOMPARE(respuesta, QStringLiteral("GRABADO"));
        const QString agregados = agrega.Leer(120000);
        QVERIFY2(agregados.startsWith(u"AGREGADOS"), qPrintable(agregados + agrega.Errores()));
        // Takes what follows the first blank: the number of movements accepted.
        const qint64 n = agregados.section(u' ', 1).toLongLong();
        const TCierre cierre = CalcularCierre(*c.base, d2);
        QVERIFY(cierre.cerrada);
        // Each movement is one cent, so the accepted number has to equal both the amount and the
        // count in the closing.
        QCOMPARE(cierre.entradas, n);
        QCOMPARE(cierre.cantidadDeEntradas, int(n));
        // Totals the rows again. A movement accepted after the closing would make this larger than
        // the closing's figure.
        QCOMPARE(TotalesDelDia(*c.base, d2).entradas, n);
    }

    void procesos_movimientoRetenido()
    {
        TPracticaTemporal p;
        Copia c(p);
        c.Agregar(D1, 10);
        TProcesoAuxiliar otra(QStringLiteral("aux_caja"), p.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        // The helper keeps movement 1, the one added above, in edit state and so holds its lock.
        QCOMPARE(otra.Pedir(QStringLiteral("editar 1")), QStringLiteral("EDITANDO"));
        c.caja.Refrescar();
        c.IrA(D1);
        // Caught by hand because the kind of error matters, and not just that there was one.
        try {
            c.caja.Editar();
            QFAIL("el movimiento retenido por la otra copia se pudo editar");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        }
    }
};

QTEST_GUILESS_MAIN(PruebaCaja)
#include "test_caja.moc"

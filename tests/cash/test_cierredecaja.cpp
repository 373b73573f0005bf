// The daily closing dialog on every engine, through its widgets: the figures
// of an open and of a closed date, storing a closing, and figures that
// changed under the operator's eyes.
#include "CajaDeImporte.h"
#include "Formatos.h"
#include "ProcesosAuxiliares.h"
#include "PuestoDeCaja.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Formats with the default locale in force at the call, so the expected text follows the settings
// of the machine instead of one fixed currency format.
QString moneda(double v)
{
    return QLocale().toCurrencyString(v);
}

} // namespace

// Each test builds its own TPuestoDeCaja, so no movement or closing passes from one to the next,
// and the dialog and the panel take Hoy as today whatever the real date is.
class PruebaCierreDeCaja : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the test functions again for each global row added here, so a row of casos_data
    // is run once per engine.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void casos_data()
    {
        // Movements by day (days counted from today) in the order stored,
        // days closed in order, then the day chosen and what it shows.
        QTest::addColumn<QList<int>>("dias");
        // Paired with "dias" by position, so both lists must have the same length. A positive
        // amount is an entry, a negative one an exit.
        QTest::addColumn<QList<double>>("importes");
        QTest::addColumn<QList<int>>("cerrados");
        QTest::addColumn<int>("elegido");
        // The exits are given without their sign, and the last figure is the first plus the second
        // minus the third.
        QTest::addColumn<QList<double>>("figuras"); // inicial, entradas, salidas, final
        QTest::addColumn<QList<int>>("cantidades");
        QTest::addColumn<bool>("cerrada");
        QTest::newRow("primer cierre")
            << QList<int>{0} << QList<double>{100} << QList<int>{} << 0
            << QList<double>{0, 100, 0, 100} << QList<int>{1, 0} << false;
        // Yesterday closes at 500, which opens today: 1000 + 250 = 1250 of entries in two
        // movements, 300 of exits in one, and 500 + 1250 - 300 = 1450.
        QTest::newRow("1.000 + 250 - 300 después de 500")
            << QList<int>{-1, 0, 0, 0} << QList<double>{500, 1000, 250, -300} << QList<int>{-1} << 0
            << QList<double>{500, 1250, 300, 1450} << QList<int>{2, 1} << false;
        // The exits add up to 100 without sign, and with nothing to start from the final balance
        // goes below zero, to -100.
        QTest::newRow("solo salidas")
            << QList<int>{0, 0} << QList<double>{-40, -60} << QList<int>{} << 0
            << QList<double>{0, 0, 100, -100} << QList<int>{0, 2} << false;
        // A movement of zero counts neither as an entry nor as an exit, so both counts stay at 0
        // although a movement is stored.
        QTest::newRow("importe cero") << QList<int>{0} << QList<double>{0} << QList<int>{} << 0
                                      << QList<double>{0, 0, 0, 0} << QList<int>{0, 0} << false;
        QTest::newRow("fecha cerrada")
            << QList<int>{-1, -1} << QList<double>{70, -20} << QList<int>{-1} << -1
            << QList<double>{0, 70, 20, 50} << QList<int>{1, 1} << true;
        // The day chosen comes before the last closing and was never closed itself. Its opening
        // balance is the 200 of that later closing, which did not take in the 30 left open: 200 +
        // 30 = 230.
        QTest::newRow("fecha anterior sin cerrar")
            << QList<int>{-5, -3} << QList<double>{30, 200} << QList<int>{-3} << -5
            << QList<double>{200, 30, 0, 230} << QList<int>{1, 0} << false;
        QTest::newRow("día sin movimientos")
            << QList<int>{-1} << QList<double>{80} << QList<int>{-1} << 0
            << QList<double>{80, 0, 0, 80} << QList<int>{0, 0} << false;
    }
    void casos()
    {
        QFETCH(QList<int>, dias);
        QFETCH(QList<double>, importes);
        QFETCH(QList<int>, cerrados);
        QFETCH(int, elegido);
        QFETCH(QList<double>, figuras);
        QFETCH(QList<int>, cantidades);
        QFETCH(bool, cerrada);
        TPuestoDeCaja p;
        // All the movements go in before the first closing, so that each closing counts the whole
        // of its day.
        for (int i = 0; i < dias.size(); ++i)
            p.Movimiento(Hoy.addDays(dias[i]), importes[i]);
        for (int d : cerrados)
            p.Cerrar(Hoy.addDays(d));
        TCerrarCaja& c = *p.cierre;
        // Runs the show handler without putting the window on the screen. It must start on today,
        // before the row's own date is chosen.
        c.FormShow();
        QCOMPARE(c.FechaDeCierre->date(), Hoy);
        // When "elegido" is 0 the date is already today and the date box signals no change, so the
        // figures checked next are those FormShow loaded. In the other rows they come from the
        // change of date.
        c.FechaDeCierre->setDate(Hoy.addDays(elegido));

        QCOMPARE(c.SaldoInicial->text(), moneda(figuras[0]));
        QCOMPARE(c.TotalEntradas->text(), moneda(figuras[1]));
        QCOMPARE(c.TotalSalidas->text(), moneda(figuras[2]));
        QCOMPARE(c.SaldoFinal->text(), moneda(figuras[3]));
        QCOMPARE(c.Mostrado().cantidadDeEntradas, cantidades[0]);
        QCOMPARE(c.Mostrado().cantidadDeSalidas, cantidades[1]);
        // The two buttons are opposites: an open date can be closed but not printed, a closed one
        // printed but not closed again.
        QCOMPARE(c.ConfirmarCierre->isEnabled(), !cerrada);
        QCOMPARE(c.ImprimirCaja->isEnabled(), cerrada);
        if (cerrada) {
            // The closing found is the current row, for its report.
            QCOMPARE(p.modulo->tCierreDeCaja->Campo(Campos::CierresDeCaja::Fecha).ComoFecha(),
                     Hoy.addDays(elegido));
            return;
        }

        QTest::mouseClick(c.ConfirmarCierre, Qt::LeftButton);
        QCOMPARE(p.operador.mostrados,
                 QStringList{"La Caja del día: " + Formatos::TextoDeFecha(Hoy.addDays(elegido)) +
                             " ha sido cerrada"});
        QVERIFY(!c.ConfirmarCierre->isEnabled());
        QVERIFY(c.ImprimirCaja->isEnabled());
        // Worked out again from the store, not read from the dialog, so it proves that the click
        // wrote the closing.
        const CajaDiaria::TCierre guardado =
            CajaDiaria::CalcularCierre(p.Base(), Hoy.addDays(elegido));
        QVERIFY(guardado.cerrada);
        // A closing keeps its amounts in whole cents, so 1450 is held as 145000 and has to be
        // converted before comparing.
        QCOMPARE(CajaDiaria::DeCentavos(guardado.saldoFinal), figuras[3]);
        QCOMPARE(guardado.cantidadDeEntradas, cantidades[0]);
        QCOMPARE(guardado.cantidadDeSalidas, cantidades[1]);
    }

    // A movement stored elsewhere after the figures were shown: nothing is
    // stored, the new figures show, and closing again stores them.
    void figurasCambiadas()
    {
        TPuestoDeCaja p;
        p.Movimiento(Hoy, 100);
        TCerrarCaja& c = *p.cierre;
        c.FormShow();
        QCOMPARE(c.TotalEntradas->text(), moneda(100));
        {
            // Another module over the same practice stores the movement, so the dialog still holds
            // figures from before it when the button is clicked.
            auto otra = p.practica.CrearModulo();
            CajaDiaria::AgregarMovimiento(*otra->tCaja, *otra->tControl,
                                          {Hoy, QStringLiteral("Otro"), QString(), 0.5});
        }
        QTest::mouseClick(c.ConfirmarCierre, Qt::LeftButton);
        QCOMPARE(p.operador.mostrados, QStringList{CajaDiaria::MensajeCierreDesactualizado});
        QCOMPARE(c.TotalEntradas->text(), moneda(100.5));
        QVERIFY(c.ConfirmarCierre->isEnabled());
        QVERIFY(!CajaDiaria::FechaCerrada(p.Base(), Hoy));
        QTest::mouseClick(c.ConfirmarCierre, Qt::LeftButton);
        QVERIFY(CajaDiaria::FechaCerrada(p.Base(), Hoy));
        // In cents: 100 + 0.5 is 100.50, that is 10050.
        QCOMPARE(CajaDiaria::CalcularCierre(p.Base(), Hoy).entradas, qint64(10050));
    }

    // Closed elsewhere meanwhile: the Part's error, then the stored figures.
    void cerradaEnOtroPuesto()
    {
        TPuestoDeCaja p;
        p.Movimiento(Hoy, 100);
        TCerrarCaja& c = *p.cierre;
        c.FormShow();
        // Stores the closing without going through the dialog, whose button is still enabled, so
        // the click meets a date that is already closed.
        p.Cerrar(Hoy);
        QTest::mouseClick(c.ConfirmarCierre, Qt::LeftButton);
        QCOMPARE(p.operador.mostrados,
                 QStringList{QStringLiteral("Se ha producido un error al cerrar la Caja")});
        QVERIFY(!c.ConfirmarCierre->isEnabled());
        QVERIFY(c.ImprimirCaja->isEnabled());
    }

    // Open while another workstation, a real process, stores a movement and
    // then closes the day: the figures and the caption of the last closing
    // follow, without a click.
    void sigueAOtroPuesto()
    {
        TPuestoDeCaja p;
        p.Movimiento(Hoy, 100);
        p.modulo->SeguirLosCambiosDeOtrosPuestos();
        // The other process may write only once the following has begun; a change stored earlier
        // might go unnoticed and the waits below would run out.
        QTRY_VERIFY_WITH_TIMEOUT(p.Base().SiguiendoCambios(), 10000);
        p.panel->show();
        TCerrarCaja& c = *p.cierre;
        c.show();
        QCOMPARE(c.TotalEntradas->text(), moneda(100));
        QSignalSpy titulo(p.panel.get(), &TPanelDeTrabajo::SeleccionActivaCambiada);
        TProcesoAuxiliar otra(QStringLiteral("aux_caja"), p.practica.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        const QString hoy = Hoy.toString(Qt::ISODate);
        // The helper takes the amount in cents: 25000 is 250.00, which with the 100 already stored
        // makes 350.
        QVERIFY(otra.Pedir(QStringLiteral("agregar %1 25000").arg(hoy)).startsWith(u"AGREGADO"));
        QTRY_COMPARE_WITH_TIMEOUT(c.TotalEntradas->text(), moneda(350), 10000);
        QCOMPARE(c.SaldoFinal->text(), moneda(350));
        QVERIFY(c.ConfirmarCierre->isEnabled());
        QCOMPARE(otra.Pedir(QStringLiteral("cerrar %1").arg(hoy)), QStringLiteral("GRABADO"));
        QTRY_VERIFY_WITH_TIMEOUT(!c.ConfirmarCierre->isEnabled(), 10000);
        QVERIFY(c.ImprimirCaja->isEnabled());
        // The emptiness check comes first because last() needs at least one element. Only the
        // latest caption is compared, as earlier changes may have emitted others.
        QTRY_VERIFY_WITH_TIMEOUT(!titulo.isEmpty() &&
                                     titulo.last().value(0).toString() ==
                                         " Fecha del último cierre: " + Formatos::TextoDeFecha(Hoy),
                                 10000);
        QVERIFY(p.operador.errores.isEmpty());
    }

    // A day after today is refused with the reason, and nothing is stored:
    // today's movements can still be entered, and today closed.
    void cierreFuturo()
    {
        TPuestoDeCaja p;
        p.Movimiento(Hoy.addDays(1), 100);
        TCerrarCaja& c = *p.cierre;
        c.FormShow();
        c.FechaDeCierre->setDate(Hoy.addDays(1));
        QTest::mouseClick(c.ConfirmarCierre, Qt::LeftButton);
        QCOMPARE(p.operador.mostrados,
                 QStringList{"La fecha de cierre " + Formatos::TextoDeFecha(Hoy.addDays(1)) +
                             " es posterior a hoy. Cerrar la Caja de una fecha futura impediría "
                             "ingresar movimientos de hoy y de los días anteriores."});
        QVERIFY(!CajaDiaria::FechaCerrada(p.Base(), Hoy.addDays(1)));
        QVERIFY(c.ConfirmarCierre->isEnabled());
        // Emptied so that the check after Agregar sees only what entering the movement shows.
        p.operador.mostrados.clear();
        // Set up before Agregar, which does not return until the dialog is closed; the callback is
        // what fills it in and accepts it.
        TAlAbrirse alAbrirse([&](QDialog*) {
            p.editor->Importe->EstablecerValor(5);
            QTest::mouseClick(p.editor->Aceptar, Qt::LeftButton);
        });
        p.panel->Agregar();
        QCOMPARE(p.operador.mostrados, QStringList{});
        c.FechaDeCierre->setDate(Hoy);
        QTest::mouseClick(c.ConfirmarCierre, Qt::LeftButton);
        QVERIFY(CajaDiaria::FechaCerrada(p.Base(), Hoy));
    }

    // The closing date is chosen on the calendar only: typing changes nothing.
    void fechaDeCierreTecleada()
    {
        TPuestoDeCaja p;
        TCerrarCaja& c = *p.cierre;
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        // Each text is the day before Hoy, a valid date, so any typing that got through would show
        // as a change.
        for (const QString teclas : {"19/05/2026", "19-05-2026", "19.5.2026", "19052026"}) {
            c.FechaDeCierre->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(c.FechaDeCierre, teclas);
            // Leaving the box is the moment a date box settles typed text, so the date is compared
            // after the focus has moved.
            c.Cerrar->setFocus(Qt::TabFocusReason);
            QCOMPARE(c.FechaDeCierre->date(), Hoy);
        }
        QCOMPARE(p.operador.mostrados, QStringList{});
        c.hide();
    }

    // Closing from the panel's view "Cierre" writes the caption bar again.
    void cierreDesdeElPanel()
    {
        TPuestoDeCaja p;
        QCOMPARE(p.panel->SeleccionActiva(),
                 QStringLiteral(" Fecha del último cierre: No existen registros"));
        // Created after the first caption is in place, so the single emission expected below
        // belongs to the closing.
        QSignalSpy seleccion(p.panel.get(), &TPanelDeTrabajo::SeleccionActivaCambiada);
        TAlAbrirse alAbrirse([](QDialog* d) {
            // The cast relies on view 2 opening the closing dialog, which the class name recorded
            // in Abiertos confirms afterwards.
            auto* c = static_cast<TCerrarCaja*>(d);
            QTest::mouseClick(c->ConfirmarCierre, Qt::LeftButton);
            QTest::mouseClick(c->Cerrar, Qt::LeftButton);
        });
        p.panel->MostrarVista(2);
        QCOMPARE(alAbrirse.Abiertos, QStringList{"TCerrarCaja"});
        QCOMPARE(seleccion.size(), 1);
        QCOMPARE(seleccion[0][0].toString(),
                 " Fecha del último cierre: " + Formatos::TextoDeFecha(Hoy));
    }
};

// Provides main with the application object the widgets need. The .moc include has to follow
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(PruebaCierreDeCaja)
#include "test_cierredecaja.moc"

// The day grid as the user sees and handles it, on screen at the size the
// main window gives the panel: its columns, the keys that move along it, the
// rows a click leaves painted as selected, and the lines between grey rows.
#include "ColoresDeTurnos.h"
#include "LibroDePrueba.h"
#include "ModeloDeTurnos.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <algorithm>

namespace {
const QDate Lunes(2030, 1, 14);

// The panel on screen as the main window places it, on a Monday with hours
// from 08:00 to 12:00 and 14:00 to 20:00, standing on 10:17.
void mostrarPanel(TLibroDePrueba& l)
{
    l.EscribirHorario("Lunes", 1, 8, 0);
    l.EscribirHorario("Lunes", 2, 12, 0);
    l.EscribirHorario("Lunes", 3, 14, 0);
    l.EscribirHorario("Lunes", 4, 20, 0);
    l.ahora = QDateTime(Lunes, QTime(10, 17));
    l.panel->MostrarHoy();
    l.panel->resize(680, 446);
    l.panel->show();
    l.panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(l.panel.get()));
}

// The window's pixels as they are on screen now (what was painted, not a
// fresh rendering).
QImage enPantalla(QWidget* ventana)
{
    QTest::qWait(50);
    return ventana->screen()->grabWindow(ventana->winId()).toImage();
}

// The colour painted inside a row's "Paciente" cell, in its part in view.
QColor colorDeFila(TLibroDePrueba& l, const QImage& imagen, int fila)
{
    QTableView* g = l.panel->GrillaTurnos;
    const QRect celda = g->visualRect(g->model()->index(fila, 1));
    const int y = std::min(celda.center().y(), g->viewport()->height() - 3);
    return imagen.pixelColor(g->viewport()->mapTo(l.panel.get(), QPoint(celda.center().x(), y)));
}
// The selection colour, give or take the shading the style adds.
bool pareceSeleccion(const QColor& color)
{
    const QColor s = ColoresDeTurnos::Seleccion();
    return qAbs(color.red() - s.red()) + qAbs(color.green() - s.green()) +
               qAbs(color.blue() - s.blue()) <=
           24;
}
} // namespace

class PruebaGrilla : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // All three columns in view, with no horizontal scroll bar, with and
    // without the vertical one.
    void columnasALaVista()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        mostrarPanel(l);
        QTableView* g = l.panel->GrillaTurnos;
        for (bool filtro : {false, true, false}) {
            l.panel->ActivarFiltro->setChecked(filtro);
            if (filtro) l.Reservar(QTime(10, 30), {{"Paciente1", "Perez, Juan"}});
            QTest::qWait(20);
            QVERIFY(!g->horizontalScrollBar()->isVisible());
            QVERIFY2(g->horizontalHeader()->length() <= g->viewport()->width(),
                     qPrintable(QStringLiteral("%1 en %2")
                                    .arg(g->horizontalHeader()->length())
                                    .arg(g->viewport()->width())));
            QCOMPARE(g->columnWidth(0), 50);
            QVERIFY(g->columnWidth(1) >= 150);
            QVERIFY(g->columnWidth(1) <= 181);
            QCOMPARE(g->columnWidth(2), g->columnWidth(1));
        }
        // Wide enough, the columns are as laid out: 50, 181, 181.
        l.panel->resize(900, 446);
        QTest::qWait(20);
        QCOMPARE(g->columnWidth(1), 181);
        QCOMPARE(g->columnWidth(2), 181);
    }

    // End and Home go to the last and first slot and leave the columns
    // where they are.
    void finEInicio()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        mostrarPanel(l);
        QTableView* g = l.panel->GrillaTurnos;
        g->setFocus();
        QTest::keyClick(g, Qt::Key_End);
        QCOMPARE(l.HoraActual(), QString("23:30"));
        QCOMPARE(g->horizontalScrollBar()->value(), 0);
        QCOMPARE(g->horizontalHeader()->offset(), 0);
        QCOMPARE(g->selectionModel()->selectedRows().value(0).row(), 47);
        QTest::keyClick(g, Qt::Key_Home);
        QCOMPARE(l.HoraActual(), QString("00:00"));
        QCOMPARE(g->horizontalHeader()->offset(), 0);
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(l.HoraActual(), QString("23:30"));
        QCOMPARE(g->horizontalHeader()->offset(), 0);
    }

    // A click on the last row, partly hidden at the bottom, selects it where
    // it is: the grid does not scroll under the pointer and no other row
    // stays painted as selected.
    void clicEnLaUltimaFilaVisible()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        mostrarPanel(l);
        QTableView* g = l.panel->GrillaTurnos;
        g->scrollToTop();
        const int alto = g->viewport()->height();
        const int ultima = g->rowAt(alto - 1);
        QVERIFY2(g->visualRect(g->model()->index(ultima, 1)).bottom() >= alto,
                 "the last row in view should be cut by the bottom edge");
        g->setCurrentIndex(g->model()->index(2, 1));
        QTest::qWait(50);
        const int desplazamiento = g->verticalScrollBar()->value();
        const QPoint donde(g->columnViewportPosition(1) + 20, alto - 2);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, donde);
        QCOMPARE(g->currentIndex().row(), ultima);
        QCOMPARE(l.modulo->tTurnos->NumeroDeRegistro(), ultima + 1);
        QCOMPARE(g->verticalScrollBar()->value(), desplazamiento);

        const QImage imagen = enPantalla(l.panel.get());
        QList<int> pintadas;
        for (int fila = g->rowAt(0); fila <= g->rowAt(alto - 3); ++fila)
            if (pareceSeleccion(colorDeFila(l, imagen, fila))) pintadas << fila;
        QCOMPARE(pintadas, QList<int>{ultima});

        // The arrow keys past the bottom scroll, and still one row is selected.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->currentIndex().row(), ultima + 2);
        const QImage trasLasFlechas = enPantalla(l.panel.get());
        pintadas.clear();
        for (int fila = g->rowAt(0); fila <= g->rowAt(g->viewport()->height() - 3); ++fila)
            if (pareceSeleccion(colorDeFila(l, trasLasFlechas, fila))) pintadas << fila;
        QCOMPARE(pintadas, QList<int>{ultima + 2});

        // A double click on a row not yet selected is a double click on it.
        QSignalSpy dobles(g, &QAbstractItemView::doubleClicked);
        const QPoint otra = g->visualRect(g->model()->index(ultima - 3, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, otra);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, otra);
        QCOMPARE(dobles.size(), 1);
        QCOMPARE(dobles.first().first().toModelIndex().row(), ultima - 3);
    }

    // Rows outside working hours are grey and keep the lines between rows.
    void lineasEntreFilasGrises()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        mostrarPanel(l);
        QTableView* g = l.panel->GrillaTurnos;
        g->setCurrentIndex(g->model()->index(16, 1)); // 08:00
        g->scrollToTop();                             // 00:00 to 07:30: grey
        const QImage imagen = enPantalla(l.panel.get());
        QCOMPARE(colorDeFila(l, imagen, 1), ColoresDeTurnos::Gris);
        QCOMPARE(colorDeFila(l, imagen, 2), ColoresDeTurnos::Gris);
        const QRect celda = g->visualRect(g->model()->index(1, 1));
        const QPoint linea =
            g->viewport()->mapTo(l.panel.get(), QPoint(celda.center().x(), celda.bottom() + 1));
        const QColor enLaLinea = imagen.pixelColor(linea);
        QVERIFY2(qAbs(enLaLinea.lightness() - ColoresDeTurnos::Gris.lightness()) >= 30,
                 qPrintable(enLaLinea.name()));
        // And between white rows too.
        g->scrollTo(g->model()->index(17, 1)); // 08:30
        const QImage otra = enPantalla(l.panel.get());
        const QRect blanca = g->visualRect(g->model()->index(17, 1));
        const QColor enLaBlanca = otra.pixelColor(
            g->viewport()->mapTo(l.panel.get(), QPoint(blanca.center().x(), blanca.bottom() + 1)));
        QVERIFY2(enLaBlanca.lightness() <= 200, qPrintable(enLaBlanca.name()));
    }
};

QTEST_MAIN(PruebaGrilla)
#include "test_grilla.moc"

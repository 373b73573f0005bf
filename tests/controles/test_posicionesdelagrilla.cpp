// A grid over a long list (100,000 patients on the embedded engine, fewer on
// the server, where filling them takes long), on a real store and real
// widgets: rows stand at their true positions and band by them after seeks
// near the end, without a count on the way; a grid that is not on screen
// counts nothing; and while positions are still estimates the rows keep
// banding apart and land on their true numbers without moving on screen.
#include "EnlaceDeGrilla.h"
#include "ModeloDeDataSet.h"
#include "OperadorDePrueba.h"
#include "PracticaTemporal.h"
#include "Tabla.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QtTest>

namespace {

const QColor Blanco(255, 255, 255);
const QColor Verdoso(225, 230, 225);

int cantidadDePacientes()
{
    return PracticaTemporal::MotorActual() == QLatin1String("sqlite") ? 100000 : 10000;
}

QString apellido(int numero)
{
    return QStringLiteral("Apellido%1").arg(numero, 6, 10, QLatin1Char('0'));
}

// Patients stored in a scrambled order, each surname a number.
void sembrar(TBaseDeDatos& base, int cantidad)
{
    const DefTabla& def = Definiciones::Tabla(QStringLiteral("Pacientes"));
    const QList<const DefCampo*> campos = def.almacenados();
    TTransaccion transaccion(base);
    for (int i = 0; i < cantidad; ++i) {
        QVector<QVariant> v(campos.size());
        v[def.indiceCampo(QStringLiteral("Control"))] = i + 1;
        v[def.indiceCampo(QStringLiteral("Apellido"))] = apellido(int((i * 7919LL) % cantidad));
        v[def.indiceCampo(QStringLiteral("Nombre"))] = QStringLiteral("Juan");
        v[def.indiceCampo(QStringLiteral("ObraSocial"))] = -1;
        base.InsertarFila(def, v);
    }
    transaccion.Confirmar();
}

} // namespace

class PruebaPosicionesDeLaGrilla : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;
    std::map<QString, std::unique_ptr<TPracticaTemporal>> practicas_;
    QVector<qint64> orden_; // row ids in the order of surnames, of the engine being run

    TPracticaTemporal& practica()
    {
        auto& p = practicas_[PracticaTemporal::MotorActual()];
        if (!p) {
            p = std::make_unique<TPracticaTemporal>();
            sembrar(p->Base(), cantidadDePacientes());
        }
        TTabla t(p->Base(), QStringLiteral("Pacientes.DB"));
        t.Abrir();
        orden_.clear();
        Fila desde;
        for (QVector<Fila> filas = t.LeerFilas(nullptr, TSentido::Adelante, 4096); !filas.isEmpty();
             filas = t.LeerFilas(&desde, TSentido::Adelante, 4096)) {
            for (const Fila& f : filas)
                orden_ << f.id;
            desde = filas.last();
        }
        return *p;
    }

    // The background painted in the middle of the grid's row, right of its text.
    static QColor pintado(QTableView& grilla, const QImage& imagen, int fila)
    {
        const int x = grilla.columnViewportPosition(0) + grilla.columnWidth(0) - 4;
        const int y = grilla.rowViewportPosition(fila) + grilla.rowHeight(fila) / 2;
        return QColor(imagen.pixel(x, y));
    }

    // The style shades the selection a little.
    static bool parecido(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 &&
               std::abs(a.blue() - b.blue()) <= 4;
    }

    static QList<int> filasVisibles(QTableView& grilla)
    {
        QList<int> filas;
        const int ultima = grilla.rowAt(grilla.viewport()->height() - 1);
        for (int f = grilla.rowAt(0); f >= 0 && (f <= ultima || ultima < 0); ++f) {
            if (grilla.rowViewportPosition(f) + grilla.rowHeight(f) > grilla.viewport()->height())
                break;
            if (grilla.rowViewportPosition(f) >= 0) filas << f;
        }
        return filas;
    }

    // Every row on screen is the row at its position, painted by it: odd
    // white, even pale grey-green, the current one in the selection colour.
    void comprobarPantalla(QTableView& grilla, TModeloDeDataSet& modelo)
    {
        grilla.viewport()->repaint();
        const QImage imagen = grilla.viewport()->grab().toImage();
        const QList<int> filas = filasVisibles(grilla);
        QVERIFY(filas.size() >= 5);
        QVERIFY(filas.contains(modelo.FilaActual()));
        for (int f : filas) {
            QCOMPARE(modelo.FilaEn(f)->id, orden_[f]);
            const QColor color = pintado(grilla, imagen, f);
            if (f == modelo.FilaActual())
                QVERIFY(parecido(color, grilla.palette().color(QPalette::Highlight)));
            else
                QCOMPARE(color, (f + 1) % 2 == 0 ? Verdoso : Blanco);
        }
    }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    void cleanupTestCase() { practicas_.clear(); }

    // Seeks near the end and at both ends: the found row is at its true
    // position at once, and the screen shows the true rows, banded by it.
    void buscarCercaDelFinal()
    {
        TTabla t(practica().Base(), QStringLiteral("Pacientes.DB"));
        t.Abrir();
        TModeloDeDataSet modelo(&t, {QStringLiteral("Apellido")});
        QTableView grilla;
        EnlazarGrilla(&grilla, &modelo);
        grilla.setColumnWidth(0, 300);
        grilla.resize(340, 300);
        grilla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grilla));
        QTRY_VERIFY(modelo.PosicionesExactas());
        const int n = cantidadDePacientes();
        QCOMPARE(modelo.rowCount(), n);
        for (int numero : {n - 3, n - 1000, n - 77, 2, n / 2, n - 1, 0, n - 260}) {
            t.BuscarCercano({apellido(numero)});
            QCOMPARE(modelo.FilaActual(), numero);
            QCOMPARE(t.FilaActual().id, orden_[numero]);
            QCOMPARE(grilla.selectionModel()->selectedRows().value(0).row(), numero);
            comprobarPantalla(grilla, modelo);
        }
        t.Ultimo();
        QCOMPARE(modelo.FilaActual(), n - 1);
        t.Anterior();
        QCOMPARE(modelo.FilaActual(), n - 2);
        comprobarPantalla(grilla, modelo);
    }

    // A grid that is not on screen walks nothing: its count stays an
    // estimate. Once shown, it gets the true figures.
    void unaGrillaOcultaNoCuenta()
    {
        TTabla t(practica().Base(), QStringLiteral("Pacientes.DB"));
        t.Abrir();
        TModeloDeDataSet modelo(&t, {QStringLiteral("Apellido")});
        QTableView grilla;
        EnlazarGrilla(&grilla, &modelo);
        QTest::qWait(200);
        QVERIFY(!modelo.PosicionesExactas());
        QCOMPARE(modelo.FilaActual(), 0);
        grilla.show();
        QTRY_VERIFY(modelo.PosicionesExactas());
        QCOMPARE(modelo.rowCount(), cantidadDePacientes());
    }

    // The visible rows change while the current row is far down: its place
    // is an estimate until the map is walked. Meanwhile the rows around it
    // are its true neighbours and band apart; then they take their true
    // numbers, and bands, without moving on screen.
    void mientrasLaPosicionEsEstimada()
    {
        TTabla t(practica().Base(), QStringLiteral("Pacientes.DB"));
        t.Abrir();
        TModeloDeDataSet modelo(&t, {QStringLiteral("Apellido")});
        QTableView grilla;
        EnlazarGrilla(&grilla, &modelo);
        grilla.setColumnWidth(0, 300);
        grilla.resize(340, 300);
        grilla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grilla));
        QTRY_VERIFY(modelo.PosicionesExactas());
        const int n = cantidadDePacientes();
        const int numero = n - 1000 - QRandomGenerator::global()->bounded(100);
        t.BuscarCercano({apellido(numero)});
        QCOMPARE(modelo.FilaActual(), numero);

        // Read again (as the day book does on every date): the map starts over.
        t.Refrescar();
        QVERIFY(!modelo.PosicionesExactas());
        const int estimada = modelo.FilaActual();
        QVERIFY(estimada <= numero);
        grilla.viewport()->repaint();
        const QImage antes = grilla.viewport()->grab().toImage();
        const QList<int> filas = filasVisibles(grilla);
        QVERIFY(filas.contains(estimada));
        QVERIFY(filas.size() >= 5);
        const int y = grilla.rowViewportPosition(estimada);
        QColor anterior;
        for (int f : filas) {
            QCOMPARE(modelo.FilaEn(f)->id, orden_[numero + f - estimada]);
            if (f != estimada && f - 1 != estimada && f != filas.first())
                QVERIFY(pintado(grilla, antes, f) != anterior);
            anterior = pintado(grilla, antes, f);
        }

        QSignalSpy renumeradas(&modelo, &TModeloDeDataSet::FilasRenumeradas);
        QTRY_VERIFY(modelo.PosicionesExactas());
        QCOMPARE(modelo.FilaActual(), numero);
        QCOMPARE(modelo.rowCount(), n);
        QCOMPARE(renumeradas.count(), estimada == numero ? 0 : 1);
        QCOMPARE(grilla.rowViewportPosition(numero), y);
        comprobarPantalla(grilla, modelo);
    }
};

QTEST_MAIN(PruebaPosicionesDeLaGrilla)
#include "test_posicionesdelagrilla.moc"

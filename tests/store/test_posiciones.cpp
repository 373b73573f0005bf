// Where rows stand without counting them all (Ubicar, AmpliarMapa) against
// the rows walked one by one, on a real practice of each engine: whole
// tables, ranges, the free-slot filter and both together, many rows with the
// same key, the map part walked and whole, and after the rows change.
#include "OperadorDePrueba.h"
#include "PracticaTemporal.h"
#include "Tabla.h"

#include <QtTest>

namespace {

const QDate PrimerDia(2024, 3, 4);
constexpr int Dias = 12;
constexpr int TurnosPorDia = 144;
constexpr int Pacientes = 3000;

void sembrar(TBaseDeDatos& base)
{
    TTransaccion transaccion(base);
    TTabla turnos(base, QStringLiteral("Turnos.db"));
    turnos.Abrir();
    for (int d = Dias - 1; d >= 0; --d)
        for (int i = 0; i < TurnosPorDia; ++i) {
            // Booked in runs of uneven length, so free slots fall anywhere.
            const bool reservado = (i * 7 + d) % 5 < 2;
            turnos.AgregarConValores(
                {PrimerDia.addDays(d), QTime(0, 0).addSecs(i * 600), reservado ? 1 : 0,
                 reservado ? QStringLiteral("Paciente %1").arg(i) : QString()});
        }
    TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
    pacientes.Abrir();
    // One name in five is the same: their order is the row ids'.
    for (int i = 0; i < Pacientes; ++i)
        pacientes.AgregarConValores(
            {i + 1,
             i % 5 == 0 ? QStringLiteral("Perez") : QStringLiteral("Apellido%1").arg(i % 997),
             QStringLiteral("Juan")});
    transaccion.Confirmar();
}

// Every visible row, in order, as the dataset walks them.
QVector<Fila> recorrer(TDataSet& d)
{
    QVector<Fila> filas;
    for (d.Primero(); !d.FinDeDatos(); d.Siguiente())
        filas << d.FilaActual();
    return filas;
}

// Rows worth asking about: both ends, both sides of each stretch of the map
// and a spread between them.
QList<int> muestras(int cantidad)
{
    QList<int> r;
    for (int i = 0; i < cantidad; i += 97)
        r << i;
    for (int k = 1; k * 256 <= cantidad; ++k)
        for (int i : {k * 256 - 1, k * 256})
            if (i < cantidad) r << i;
    if (cantidad > 0) r << cantidad - 1;
    return r;
}

} // namespace

class PruebaPosiciones : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;
    std::map<QString, std::unique_ptr<TPracticaTemporal>> practicas_;

    TPracticaTemporal& practica()
    {
        auto& p = practicas_[PracticaTemporal::MotorActual()];
        if (!p) {
            p = std::make_unique<TPracticaTemporal>();
            sembrar(p->Base());
        }
        return *p;
    }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    void cleanupTestCase() { practicas_.clear(); }

    void posiciones_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<int>("dias");      // of the range; 0 for none
        QTest::addColumn<bool>("filtrado"); // free slots only
        QTest::newRow("pacientes") << "Pacientes.DB" << 0 << false;
        QTest::newRow("turnos") << "Turnos.db" << 0 << false;
        QTest::newRow("un dia") << "Turnos.db" << 1 << false;
        QTest::newRow("cinco dias") << "Turnos.db" << 5 << false;
        QTest::newRow("libres") << "Turnos.db" << 0 << true;
        QTest::newRow("libres de cinco dias") << "Turnos.db" << 5 << true;
        QTest::newRow("rango sin filas") << "Turnos.db" << -1 << false;
    }
    // A position is exact or never past the true one; once the map is
    // whole, every position and the count are exact, at whatever row.
    void posiciones()
    {
        QFETCH(QString, tabla);
        QFETCH(int, dias);
        QFETCH(bool, filtrado);
        TTabla t(practica().Base(), tabla);
        t.Abrir();
        if (dias > 0) t.EstablecerRango({PrimerDia.addDays(3)}, {PrimerDia.addDays(2 + dias)});
        if (dias < 0) t.EstablecerRango({QDate(2030, 1, 1)}, {QDate(2030, 1, 2)});
        if (filtrado) {
            t.DefinirFiltroCampoEnBlanco(QStringLiteral("Paciente1"));
            t.EstablecerFiltrado(true);
        }
        const QVector<Fila> filas = recorrer(t);
        const qint64 cantidad = filas.size();
        QCOMPARE(cantidad, qint64(t.CantidadDeRegistros()));

        QVERIFY(!t.AmpliarMapa(0) || cantidad == 0);
        for (int i : muestras(int(cantidad))) {
            const TDataSet::Ubicacion u = t.Ubicar(filas[i]);
            if (u.posicionExacta)
                QCOMPARE(u.posicion, qint64(i + 1));
            else
                QVERIFY2(u.posicion <= i + 1, qPrintable(QString::number(i)));
            if (u.cantidadExacta) QCOMPARE(u.cantidad, cantidad);
            QVERIFY(u.cantidad >= u.posicion);
        }
        int tramos = 0;
        while (!t.AmpliarMapa(1000))
            ++tramos;
        QVERIFY(tramos <= cantidad / 1000 + 1);
        for (int i : muestras(int(cantidad))) {
            const TDataSet::Ubicacion u = t.Ubicar(filas[i]);
            QVERIFY(u.posicionExacta && u.cantidadExacta);
            QCOMPARE(u.posicion, qint64(i + 1));
            QCOMPARE(u.cantidad, cantidad);
        }
    }

    // A row added, moved or deleted changes the rows after it: the map
    // walked before does not answer for them.
    void despuesDeCambiarLasFilas()
    {
        TTabla t(practica().Base(), QStringLiteral("Pacientes.DB"));
        t.Abrir();
        while (!t.AmpliarMapa(100000)) {
        }
        t.AgregarConValores({Pacientes + 1, QStringLiteral("Apellido1"), QStringLiteral("Aaron")});
        auto comprobar = [&t] {
            const QVector<Fila> filas = recorrer(t);
            while (!t.AmpliarMapa(100000)) {
            }
            for (int i : muestras(int(filas.size()))) {
                const TDataSet::Ubicacion u = t.Ubicar(filas[i]);
                QCOMPARE(u.posicion, qint64(i + 1));
                QCOMPARE(u.cantidad, qint64(filas.size()));
            }
        };
        comprobar();
        QVERIFY(t.BuscarClave({QStringLiteral("Apellido1"), QStringLiteral("Aaron")}));
        t.Editar();
        t.Campo(QStringLiteral("Apellido")).AsignarTexto(QStringLiteral("Zzz"));
        t.Grabar();
        comprobar();
        QVERIFY(t.BuscarClave({QStringLiteral("Zzz"), QStringLiteral("Aaron")}));
        t.Eliminar();
        comprobar();
    }
};

QTEST_MAIN(PruebaPosiciones)
#include "test_posiciones.moc"

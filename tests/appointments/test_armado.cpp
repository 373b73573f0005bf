// Building a date's slots, standing on the present time, and the free-slot
// filter, on a real store through the day book panel.
#include "LibroDePrueba.h"
#include "ModeloDeTurnos.h"
#include "ReglasDeTurnos.h"
#include "Tabla.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
const QDate Martes(2030, 1, 15);
const QDate Miercoles(2030, 1, 16);

// Books a slot straight through the data module, as a finished edit leaves it.
void reservar(TLibroDePrueba& l, const QTime& hora, const QString& paciente1,
              const QString& paciente2 = {})
{
    TTabla& t = *l.modulo->tTurnos;
    QVERIFY(t.BuscarClave({l.panel->FechaActiva(), hora}));
    t.Editar();
    t.Campo("Paciente1").AsignarTexto(paciente1);
    t.Campo("Paciente2").AsignarTexto(paciente2);
    t.Grabar();
}
} // namespace

class PruebaArmado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void slotsPorCodigoDeDuracion_data()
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
    }
    // Every code builds the whole day from 00:00, in one go, once.
    void slotsPorCodigoDeDuracion()
    {
        QFETCH(int, codigo);
        QFETCH(int, cantidad);
        QFETCH(QString, segundo);
        QFETCH(QString, ultimo);
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.EscribirDuracion(codigo);
        QSignalSpy reinicios(l.panel->Modelo(), &QAbstractItemModel::modelReset);
        l.Mostrar(Miercoles);
        QCOMPARE(reinicios.size(), 1); // painted once, when the date is ready
        const QStringList horas = l.HorasGuardadas(Miercoles);
        QCOMPARE(horas.size(), cantidad);
        QCOMPARE(horas.first(), QString("00:00"));
        QCOMPARE(horas[1], segundo);
        QCOMPARE(horas.last(), ultimo);
        QCOMPARE(l.panel->Modelo()->rowCount(), cantidad);
        QCOMPARE(l.panel->Modelo()->data(l.panel->Modelo()->index(cantidad - 1, 0)).toString(),
                 ultimo);
        // Every slot starts free.
        const auto fila = l.TurnoGuardado(Miercoles, QTime(0, 0));
        QCOMPARE(fila["ControlPaciente1"], QString("0"));
        QCOMPARE(fila["ControlPaciente2"], QString("0"));
        for (const char* campo : {"Paciente1", "TelefonoPaciente1", "EstadoPaciente1", "Paciente2",
                                  "TelefonoPaciente2", "EstadoPaciente2"})
            QCOMPARE(fila[campo], QString());
        QVERIFY(l.operador.errores.isEmpty());
    }

    // A date already built keeps its slots whatever the length code says now;
    // two dates built under different codes keep different times.
    void unaFechaArmadaNoSeVuelveAArmar()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.EscribirDuracion(2);
        l.Mostrar(Martes);
        l.EscribirDuracion(3);
        l.Mostrar(Miercoles);
        l.EscribirDuracion(0);
        l.Mostrar(Martes);
        l.panel->ArmarTurnosDelDia();
        l.panel->MostrarHoy(); // the clock says Tuesday
        QCOMPARE(l.HorasGuardadas(Martes).size(), 48);
        QCOMPARE(l.HorasGuardadas(Miercoles).size(), 24);
        QCOMPARE(l.panel->Modelo()->rowCount(), 48);
        QCOMPARE(l.NotasGuardadas(Martes), 1);
        QCOMPARE(l.NotasGuardadas(Miercoles), 1);
    }

    // A fully booked date shown with the free-slot filter on has no visible
    // row, and still counts as built.
    void fechaLlenaConFiltroNoSeDuplica()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.EscribirDuracion(3);
        l.Mostrar(Martes);
        for (int h = 0; h < 24; ++h)
            reservar(l, QTime(h, 0), QStringLiteral("Ocupado %1").arg(h));
        l.panel->ActivarFiltro->setChecked(true);
        QCOMPARE(l.panel->Modelo()->rowCount(), 0);
        l.Mostrar(Miercoles);
        QCOMPARE(l.panel->Modelo()->rowCount(), 24); // the filter stays on across dates
        l.Mostrar(Martes);
        QCOMPARE(l.panel->Modelo()->rowCount(), 0);
        QCOMPARE(l.HorasGuardadas(Martes).size(), 24);
        l.panel->ActivarFiltro->setChecked(false);
        QCOMPARE(l.panel->Modelo()->rowCount(), 24);
    }

    // Codes the settings never write build nothing and say nothing; the date
    // is tried again at every showing. A missing or damaged file is the default.
    void codigosFueraDeRangoYArchivosDanados_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("cantidad");
        QTest::newRow("sin Sistema.Ini") << QByteArray() << 48;
        QTest::newRow("7") << QByteArray("[Turnos]\r\nDuracion=7\r\n") << 0;
        QTest::newRow("-1") << QByteArray("[Turnos]\r\nDuracion=-1\r\n") << 0;
        QTest::newRow("no es un numero") << QByteArray("[Turnos]\r\nDuracion=media hora\r\n") << 48;
        QTest::newRow("basura binaria") << QByteArray("\x00\xff[Tur\x01nos\n=\n\n", 13) << 48;
        QTest::newRow("valor vacio") << QByteArray("[Turnos]\r\nDuracion=\r\n") << 48;
    }
    void codigosFueraDeRangoYArchivosDanados()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(int, cantidad);
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        if (!contenido.isNull()) {
            QFile f(l.Carpeta() + "Sistema.Ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        l.Mostrar(Miercoles);
        QCOMPARE(l.HorasGuardadas(Miercoles).size(), cantidad);
        QCOMPARE(l.panel->Modelo()->rowCount(), cantidad);
        QVERIFY(l.operador.errores.isEmpty());
        QVERIFY(l.operador.mostrados.isEmpty());
        if (cantidad == 0) {
            // Nothing to edit on an empty date, and nothing is started.
            l.panel->Agregar();
            l.panel->Eliminar();
            QCOMPARE(l.modulo->tTurnos->Estado(), EstadoDataSet::Consulta);
            QVERIFY(!l.editor->isVisible());
            QCOMPARE(l.HorasGuardadas(Miercoles).size(), 0);
            l.EscribirDuracion(3);
            l.Mostrar(Martes);
            l.Mostrar(Miercoles);
            QCOMPARE(l.HorasGuardadas(Miercoles).size(), 24);
        }
    }

    // Standing on the present time: the first slot at or after it, else the last.
    void seUbicaEnLaHoraActual_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("10:17 media hora") << 2 << QTime(10, 17) << "10:30";
        QTest::newRow("10:30 en punto") << 2 << QTime(10, 30) << "10:30";
        QTest::newRow("10:17 diez minutos") << 0 << QTime(10, 17) << "10:20";
        QTest::newRow("medianoche") << 2 << QTime(0, 0) << "00:00";
        QTest::newRow("despues del ultimo") << 2 << QTime(23, 45) << "23:30";
        QTest::newRow("despues del ultimo, una hora") << 3 << QTime(23, 1) << "23:00";
    }
    void seUbicaEnLaHoraActual()
    {
        QFETCH(int, codigo);
        QFETCH(QTime, hora);
        QFETCH(QString, esperada);
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.EscribirDuracion(codigo);
        l.ahora = QDateTime(Martes, hora);
        l.panel->MostrarHoy();
        QCOMPARE(l.panel->FechaActiva(), Martes);
        QCOMPARE(l.HoraActual(), esperada);
        // Any other date stands on the same time of day.
        l.Mostrar(Miercoles);
        QCOMPARE(l.HoraActual(), esperada);
        // The grid selects that row.
        const QModelIndexList elegidas = l.panel->GrillaTurnos->selectionModel()->selectedRows();
        QCOMPARE(elegidas.size(), 1);
        QCOMPARE(l.panel->Modelo()->data(elegidas.first()).toString(), esperada);
    }

    // The filter looks at the appointment only: a slot holding only an
    // over-appointment is free.
    void filtroDeTurnosLibres()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy(); // Tuesday 10:17, 48 slots
        reservar(l, QTime(10, 0), QString(), QStringLiteral("Solo sobreturno"));
        reservar(l, QTime(10, 30), QStringLiteral("Perez, Juan"));
        reservar(l, QTime(11, 0), QStringLiteral(" "), QString()); // a blank is no name
        l.panel->ActivarFiltro->setChecked(true);
        QCOMPARE(l.panel->Modelo()->rowCount(), 47);
        QCOMPARE(l.HoraActual(), QString("11:00")); // 10:30 is taken
        QStringList visibles;
        for (int i = 0; i < l.panel->Modelo()->rowCount(); ++i)
            visibles << l.panel->Modelo()->data(l.panel->Modelo()->index(i, 0)).toString();
        QVERIFY(visibles.contains("10:00"));
        QVERIFY(!visibles.contains("10:30"));
        l.panel->ActivarFiltro->setChecked(false);
        QCOMPARE(l.panel->Modelo()->rowCount(), 48);
        QCOMPARE(l.HoraActual(), QString("10:30"));
    }

    // The grid reads the shown date's rows only, however many dates the
    // book holds.
    void laGrillaLeeSoloElDia()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.EscribirDuracion(0);
        for (int d = 0; d < 10; ++d)
            l.Mostrar(Martes.addDays(d));
        l.panel->resize(680, 446);
        l.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(l.panel.get()));
        const qint64 antes = l.panel->Modelo()->FilasLeidas();
        l.Mostrar(Martes.addDays(20));
        l.panel->grab();
        l.panel->GrillaTurnos->scrollToBottom();
        l.panel->grab();
        l.panel->GrillaTurnos->scrollToTop();
        l.panel->grab();
        QCOMPARE(l.panel->Modelo()->rowCount(), 144);
        // Pages overlap a little when the grid jumps; the other 1440 rows are
        // never touched.
        QVERIFY2(l.panel->Modelo()->FilasLeidas() - antes <= 2 * 144,
                 qPrintable(QString::number(l.panel->Modelo()->FilasLeidas() - antes)));
        const int fecha = l.modulo->tTurnos->Campo("Fecha").Indice();
        for (int i = 0; i < 144; ++i)
            QCOMPARE(l.panel->Modelo()->FilaEn(i)->valores[fecha].toDate(), Martes.addDays(20));
    }

    // The day header, and the "today" button that does nothing on today.
    void encabezadoYBotonDeHoy()
    {
        QCOMPARE(ReglasDeTurnos::EncabezadoDelDia(QDate(2004, 1, 5)),
                 QString(" Lunes 5 de Enero del 2004"));
        QCOMPARE(ReglasDeTurnos::EncabezadoDelDia(QDate(2026, 8, 1)),
                 QString(" Sábado 1 de Agosto del 2026"));
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        QSignalSpy encabezados(l.panel.get(), &TPanelTurnos::SeleccionActivaCambiada);
        l.panel->MostrarHoy();
        QCOMPARE(encabezados.size(), 1);
        QCOMPARE(encabezados.last().first().toString(), QString(" Martes 15 de Enero del 2030"));
        QCOMPARE(l.panel->TextoDeSeleccion(), QString(" Martes 15 de Enero del 2030"));
        QTest::mouseClick(l.panel->SetearActual, Qt::LeftButton);
        QCOMPARE(encabezados.size(), 1);
        l.Mostrar(Miercoles);
        QCOMPARE(encabezados.size(), 2);
        QTest::mouseClick(l.panel->SetearActual, Qt::LeftButton);
        QCOMPARE(encabezados.size(), 3);
        QCOMPARE(l.panel->FechaActiva(), Martes);
    }
};

QTEST_MAIN(PruebaArmado)
#include "test_armado.moc"

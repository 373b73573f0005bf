// The colours of the day book's cells: working hours, new patients,
// attendance and the selected row, read from the real grid over a real store.
#include "ColoresDeTurnos.h"
#include "Configuracion.h"
#include "LibroDePrueba.h"
#include "ModeloDeTurnos.h"
#include "SinPrivilegios.h"

#include <QBrush>
#include <QCheckBox>
#include <QFile>
#include <QTableView>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

namespace {
// Books appointments through a temporary day book and compares the brush and the spoken
// description that the grid's model gives for single cells. A table-driven test crosses hour,
// column, names, record numbers, state and the highlight box, while the others cover the selected
// row, days with different hours, and the saving of the box. Each test builds its own book, stores
// hours if it needs them, shows a day, and only then reads cells through the helpers below. Hours
// go in before the day is shown, because the grid takes them up at a change of date.
const QDate Lunes(2030, 1, 14);
const QDate Martes(2030, 1, 15);
const QDate Sabado(2030, 1, 19);

// Finds the row by the text of column 0, so callers name a slot by its hour and not by a row
// number. An hour that is not in the grid gives an invalid QVariant, not a failure of its own.
QVariant enCelda(TLibroDePrueba& l, const QString& hora, int columna, int rol)
{
    TModeloDeTurnos* m = l.panel->Modelo();
    for (int fila = 0; fila < m->rowCount(); ++fila)
        if (m->data(m->index(fila, 0)).toString() == hora)
            return m->data(m->index(fila, columna), rol);
    return {};
}

// If the cell has no brush or the hour is not found, the conversion yields a default QBrush, whose
// colour is black.
QColor colorEn(TLibroDePrueba& l, const QString& hora, int columna)
{
    return enCelda(l, hora, columna, Qt::BackgroundRole).value<QBrush>().color();
}

// Monday 08:00 to 12:00 and 14:00 to 20:00.
void horarioDeLunes(TLibroDePrueba& l)
{
    // The second argument numbers the limits of the day: 1 and 2 open and close the morning, 3 and
    // 4 the afternoon. The hour and the minutes follow.
    l.EscribirHorario("Lunes", 1, 8, 0);
    l.EscribirHorario("Lunes", 2, 12, 0);
    l.EscribirHorario("Lunes", 3, 14, 0);
    l.EscribirHorario("Lunes", 4, 20, 0);
}
} // namespace

// The fixture keeps no state between tests: whatever a test stores lives in its local book.
class PruebaColores : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test takes these as global rows, so every test function runs once per engine, and
    // colorDeCelda runs its whole table for each of them.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void colorDeCelda_data()
    {
        // Each row below must stream its values in the order of these columns, and QFETCH must ask
        // for them with the same names and types.
        QTest::addColumn<QString>("hora");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("nombre1");
        QTest::addColumn<int>("control1");
        QTest::addColumn<QString>("estado1");
        QTest::addColumn<QString>("nombre2");
        QTest::addColumn<int>("control2");
        QTest::addColumn<bool>("resaltar");
        QTest::addColumn<QColor>("color");
        // The same told in words, to a screen reader.
        QTest::addColumn<QString>("descripcion");
        using namespace ColoresDeTurnos;
        // Working hours, both ends included.
        QTest::newRow("antes de la mañana")
            << "07:30" << 0 << "" << 0 << ""
            << "" << 0 << true << Gris << QStringLiteral("Fuera de horario");
        QTest::newRow("inicio de la mañana") << "08:00" << 0 << "" << 0 << ""
                                             << "" << 0 << true << Blanco << QString();
        QTest::newRow("fin de la mañana") << "12:00" << 1 << "" << 0 << ""
                                          << "" << 0 << true << Blanco << QString();
        // 12:30 lies between the two ranges, so the midday gap counts as out of hours although the
        // day goes on at 14:00.
        QTest::newRow("mediodia") << "12:30" << 2 << "" << 0 << ""
                                  << "" << 0 << true << Gris << QStringLiteral("Fuera de horario");
        QTest::newRow("inicio de la tarde") << "14:00" << 0 << "" << 0 << ""
                                            << "" << 0 << true << Blanco << QString();
        QTest::newRow("fin de la tarde") << "20:00" << 0 << "" << 0 << ""
                                         << "" << 0 << true << Blanco << QString();
        QTest::newRow("noche") << "20:30" << 1 << "" << 0 << ""
                               << "" << 0 << true << Gris << QStringLiteral("Fuera de horario");
        // New patients: a name with no record number.
        QTest::newRow("nuevo, resaltado")
            << "10:00" << 1 << "Lopez" << 0 << ""
            << "" << 0 << true << PacienteNuevo << QStringLiteral("Paciente nuevo");
        QTest::newRow("nuevo, sin resaltar") << "10:00" << 1 << "Lopez" << 0 << ""
                                             << "" << 0 << false << Blanco << QString();
        // With the highlight off, the new patient drops out of both colour and description, and
        // the grey of the hour shows again.
        QTest::newRow("nuevo fuera de horario, sin resaltar")
            << "07:00" << 1 << "Lopez" << 0 << ""
            << "" << 0 << false << Gris << QStringLiteral("Fuera de horario");
        // The colour can tell only one thing and the new patient wins over the grey, but the
        // description joins both, hours first.
        QTest::newRow("nuevo fuera de horario, resaltado")
            << "07:00" << 1 << "Lopez" << 0 << ""
            << "" << 0 << true << PacienteNuevo
            << QStringLiteral("Fuera de horario, Paciente nuevo");
        // The name is not trimmed: a single blank with record number 0 is already a new patient.
        QTest::newRow("nombre en blanco cuenta")
            << "10:00" << 1 << " " << 0 << ""
            << "" << 0 << true << PacienteNuevo << QStringLiteral("Paciente nuevo");
        QTest::newRow("registrado") << "10:00" << 1 << "Perez, Ana" << 7 << ""
                                    << "" << 0 << true << Blanco << QString();
        // Column 0 holds the hour. Neither the new patient nor the attendance of the slot reaches
        // its colour or its description.
        QTest::newRow("la hora no se resalta") << "10:00" << 0 << "Lopez" << 0 << "Asistio"
                                               << "" << 0 << true << Blanco << QString();
        // Each half looks at its own record number.
        QTest::newRow("sobreturno nuevo")
            << "10:00" << 2 << "Perez, Ana" << 7 << ""
            << "Lopez" << 0 << true << PacienteNuevo << QStringLiteral("Paciente nuevo");
        QTest::newRow("sobreturno registrado") << "10:00" << 2 << "Lopez" << 0 << ""
                                               << "Perez, Ana" << 7 << true << Blanco << QString();
        // The new patient sits in the second half, so column 1, with no name of its own, stays
        // white.
        QTest::newRow("turno vacio junto a sobreturno")
            << "10:00" << 1 << "" << 0 << ""
            << "Lopez" << 0 << true << Blanco << QString();
        // Attendance wins over everything but the selection.
        QTest::newRow("asistio, nuevo")
            << "10:00" << 1 << "Lopez" << 0 << "Asistio"
            << "" << 0 << true << Asistio << QStringLiteral("Paciente nuevo, Asistió");
        // Attendance also covers the grey and does not depend on the highlight box, which is off
        // here.
        QTest::newRow("asistio fuera de horario")
            << "07:00" << 1 << "Perez, Ana" << 7 << "Asistio"
            << "" << 0 << false << Asistio << QStringLiteral("Fuera de horario, Asistió");
        // The state is compared with its exact case: "asistio" is an ordinary text and leaves the
        // cell white.
        QTest::newRow("asistio en minusculas") << "10:00" << 1 << "Perez, Ana" << 7 << "asistio"
                                               << "" << 0 << true << Blanco << QString();
        // Attendance needs a name in the same half; the state alone paints nothing.
        QTest::newRow("asistio sin nombre") << "10:00" << 1 << "" << 0 << "Asistio"
                                            << "" << 0 << true << Blanco << QString();
        QTest::newRow("asistio del turno no pinta el sobreturno")
            << "10:00" << 2 << "Perez, Ana" << 7 << "Asistio"
            << "Gomez, Luis" << 9 << true << Blanco << QString();
    }
    void colorDeCelda()
    {
        QFETCH(QString, hora);
        QFETCH(int, columna);
        QFETCH(QString, nombre1);
        QFETCH(int, control1);
        QFETCH(QString, estado1);
        QFETCH(QString, nombre2);
        QFETCH(int, control2);
        QFETCH(bool, resaltar);
        QFETCH(QColor, color);
        QFETCH(QString, descripcion);
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        horarioDeLunes(l);
        // At 23:59 the current slot is 23:30, later than any hour in the table, so the selection
        // colour cannot hide the one under test. The clock is set before MostrarHoy, which picks
        // the row from it.
        l.ahora = QDateTime(Lunes, QTime(23, 59)); // the selection stays away
        l.panel->MostrarHoy();
        l.panel->ResaltarNuevos->setChecked(resaltar);
        l.Reservar(QTime::fromString(hora, "HH:mm"), {{"Paciente1", nombre1},
                                                      {"ControlPaciente1", control1},
                                                      {"EstadoPaciente1", estado1},
                                                      {"Paciente2", nombre2},
                                                      {"ControlPaciente2", control2}});
        // Checks that booking did not move the selection onto the tested row, which would make the
        // colour below meaningless.
        QCOMPARE(l.HoraActual(), QString("23:30"));
        QCOMPARE(colorEn(l, hora, columna), color);
        QCOMPARE(enCelda(l, hora, columna, Qt::AccessibleDescriptionRole).toString(), descripcion);
    }

    // Every cell of the selected row takes the selection colour.
    void filaSeleccionada()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        horarioDeLunes(l);
        l.ahora = QDateTime(Lunes, QTime(6, 0));
        l.panel->MostrarHoy();
        // This slot is out of hours, new and attended at once, so the selection has to beat every
        // other colour.
        l.Reservar(QTime(6, 0), {{"Paciente1", "Lopez"}, {"EstadoPaciente1", "Asistio"}});
        for (int c = 0; c < 3; ++c)
            QCOMPARE(colorEn(l, "06:00", c), ColoresDeTurnos::Seleccion());
        // Once the selection moves to 10:00, the old row must fall back to its own colour, here
        // attendance.
        l.ElegirTurno(QTime(10, 0));
        QCOMPARE(l.HoraActual(), QString("10:00"));
        QCOMPARE(colorEn(l, "06:00", 1), ColoresDeTurnos::Asistio);
        QCOMPARE(colorEn(l, "10:00", 0), ColoresDeTurnos::Seleccion());
    }

    // Days without hours, days with one range, and Saturday's keys without accent.
    void diasYRangos()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        horarioDeLunes(l);
        // Tuesday has nothing stored: every row grey.
        l.Mostrar(Martes);
        // Limits that are not stored read as "00:00". Even so the 00:00 row is grey below, so an
        // empty range does not count as one that includes its own end.
        QCOMPARE(l.panel->Horario().MananaDesde, QString("00:00"));
        QCOMPARE(l.panel->Horario().TardeHasta, QString("00:00"));
        for (const char* h : {"00:00", "00:30", "10:00", "23:30"})
            QCOMPARE(colorEn(l, h, 1), ColoresDeTurnos::Gris);
        // Saturday: afternoon only, stored under Sabado.
        l.EscribirHorario("Sabado", 3, 14, 0);
        l.EscribirHorario("Sabado", 4, 20, 0);
        // The spy must exist before the date changes, as it records only later signals. The
        // heading carries the accent of "Sábado" while the stored key does not.
        QSignalSpy encabezados(l.panel.get(), &TPanelTurnos::SeleccionActivaCambiada);
        l.Mostrar(Sabado);
        QCOMPARE(encabezados.last().first().toString(), QString(" Sábado 19 de Enero del 2030"));
        QCOMPARE(l.panel->Horario().TardeDesde, QString("14:00"));
        for (const char* h : {"14:00", "17:30", "20:00"})
            QCOMPARE(colorEn(l, h, 1), ColoresDeTurnos::Blanco);
        // 13:30 and 20:30 are the slots just outside the range, and 09:00 shows that no morning is
        // assumed.
        for (const char* h : {"00:30", "09:00", "13:30", "20:30", "23:30"})
            QCOMPARE(colorEn(l, h, 1), ColoresDeTurnos::Gris);
        // Hours changed in the settings show from the next change of date.
        l.EscribirHorario("Sabado", 4, 22, 0);
        // The new limit of 22:00 is already stored, but the grid still works with 20:00, so 21:00
        // stays grey.
        QCOMPARE(colorEn(l, "21:00", 1), ColoresDeTurnos::Gris);
        // Going to Monday and back supplies the change of date that loads the new limit.
        l.Mostrar(Lunes);
        QCOMPARE(l.panel->Horario().MananaDesde, QString("08:00"));
        l.Mostrar(Sabado);
        QCOMPARE(colorEn(l, "21:00", 1), ColoresDeTurnos::Blanco);
    }

    // Every click of the box is written at once and repaints the grid.
    void resaltarNuevosSeGuarda()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        horarioDeLunes(l);
        l.ahora = QDateTime(Lunes, QTime(23, 59));
        l.panel->MostrarHoy();
        l.Reservar(QTime(10, 0), {{"Paciente1", "Lopez"}});
        // The same object is asked after both clicks, so it has to report what is stored at that
        // moment and not a value kept from its construction.
        const TConfiguracion config(l.Carpeta());
        QVERIFY(l.panel->ResaltarNuevos->isChecked());
        // Connected before the click, so that a signal in it proves the repaint came from the box.
        QSignalSpy repintado(l.panel->Modelo(), &QAbstractItemModel::dataChanged);
        QTest::mouseClick(l.panel->ResaltarNuevos, Qt::LeftButton);
        QCOMPARE(config.PacientesNuevos(), false);
        QVERIFY(!repintado.isEmpty());
        QCOMPARE(colorEn(l, "10:00", 1), ColoresDeTurnos::Blanco);
        QTest::mouseClick(l.panel->ResaltarNuevos, Qt::LeftButton);
        QCOMPARE(config.PacientesNuevos(), true);
        QCOMPARE(colorEn(l, "10:00", 1), ColoresDeTurnos::PacienteNuevo);
        QVERIFY(l.operador.errores.isEmpty());
    }

    // A Sistema.Ini the system refuses: the standard error box, and the box
    // and the grid keep the user's choice.
    void resaltarNuevosEnArchivoProtegido()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        l.Reservar(QTime(10, 0), {{"Paciente1", "Lopez"}});
        // Writes the opposite of what the click will ask for, so the last check can tell a refused
        // write from a successful one.
        TConfiguracion(l.Carpeta()).EscribirPacientesNuevos(true);
        QFile ini(l.Carpeta() + "Sistema.Ini");
        QVERIFY(ini.setPermissions(QFile::ReadOwner | QFile::ReadUser));
        {
            // File permissions do not hold back root, hence this object around the click. The
            // braces end its life before the permissions are restored.
            SinPrivilegios sinPrivilegios;
            QTest::mouseClick(l.panel->ResaltarNuevos, Qt::LeftButton);
        }
        // Restored before the checks, since a failing QVERIFY or QCOMPARE returns at once and
        // would leave the file read-only.
        ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!l.panel->ResaltarNuevos->isChecked());
        // Lopez has no record number, so grey instead of the new patient's colour shows that the
        // grid follows the unchecked box even though nothing was saved.
        QCOMPARE(colorEn(l, "10:00", 1), ColoresDeTurnos::Gris); // a day without hours
        QCOMPARE(l.operador.errores.size(), 1);
        QVERIFY2(l.operador.errores.first().contains("Sistema.Ini"),
                 qPrintable(l.operador.errores.first()));
        // A newly built configuration still finds true, the value written before the click.
        QCOMPARE(TConfiguracion(l.Carpeta()).PacientesNuevos(), true);
    }
};

// Supplies a main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PruebaColores)
#include "test_colores.moc"

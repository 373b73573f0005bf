// The appointment editor driven through the day book: booking with the
// patient picker, names typed by hand, the two "Anular" buttons, the state
// list, and texts at and past the width of their fields.
#include "Formatos.h"
#include "LibroDePrueba.h"
#include "ListaDeOpciones.h"
#include "ModeloDeTurnos.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
const QDate Martes(2030, 1, 15);

// The editor's eight values, as the caller reads them.
QStringList valoresDelEditor(const TCargarTurno& e)
{
    return {e.Paciente->text(),          e.TelefonoPaciente->text(),
            e.ControlPaciente->text(),   e.EstadoPaciente->currentText(),
            e.SobreTurno->text(),        e.TelefonoSobreTurno->text(),
            e.ControlSobreturno->text(), e.EstadoSobreturno->currentText()};
}

QStringList valoresGuardados(TLibroDePrueba& l, const QTime& hora)
{
    const auto f = l.TurnoGuardado(Martes, hora);
    return {f["Paciente1"], f["TelefonoPaciente1"], f["ControlPaciente1"], f["EstadoPaciente1"],
            f["Paciente2"], f["TelefonoPaciente2"], f["ControlPaciente2"], f["EstadoPaciente2"]};
}

const QHash<QString, QVariant> AmbasMitades{
    {"Paciente1", "Perez, Juan"},      {"TelefonoPaciente1", "111"},  {"ControlPaciente1", 5},
    {"EstadoPaciente1", "Confirmado"}, {"Paciente2", "Gomez, Luis"},  {"TelefonoPaciente2", "222"},
    {"ControlPaciente2", 9},           {"EstadoPaciente2", "Ausente"}};
} // namespace

class PruebaEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // The whole booking of the overview: the picker finds the patient as the
    // user types, the editor takes the name, the record number, the default
    // communication as phone and the first state, "Aceptar" stores all eight
    // fields, and the patient screens keep their patient.
    void reservaConElSelector()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        const int gomez = l.AgregarPaciente("Gomez", "Luis", {{"Telefono", "4800-1234"}});
        const int juan = l.AgregarPaciente("Perez", "Juan",
                                           {{"Fax", "4800-0000"}, {"Celular", "155-123456"}}, 1);
        const int ana = l.AgregarPaciente(
            "Perez", "Ana", {{"Telefono", "4444-1111"}, {"Email", "ana@correo.com"}}, 1);
        l.AgregarPaciente("Zapata", "Rosa");
        QVERIFY(l.modulo->tPacientes->BuscarClave({"Gomez", "Luis"}));
        l.panel->MostrarHoy();
        QCOMPARE(l.HoraActual(), QString("10:30"));

        bool visto = false;
        AlMostrarse(l.editor.get(), [&] {
            visto = true;
            TCargarTurno& e = *l.editor;
            QCOMPARE(e.windowTitle(),
                     "Turno del día: " + Formatos::TextoDeFecha(Martes) + " - 10:30 horas");
            QCOMPARE(e.focusWidget(), e.Paciente);
            QVERIFY(!e.AnularTurno->isVisible());
            QCOMPARE(e.EstadoPaciente->count(), 3);

            AlMostrarse(l.selector.get(), [&] {
                TSeleccionarPaciente& s = *l.selector;
                QCOMPARE(l.modulo->tPacientes->Campo("Control").ComoEntero(),
                         gomez); // the first patient
                QTest::keyClicks(s.PacienteBuscado, "Perez, Ju");
                QCOMPARE(l.modulo->tPacientes->Campo("Control").ComoEntero(), juan);
                QTest::keyClick(s.PacienteBuscado, Qt::Key_Return);
            });
            QTest::mouseClick(e.PacienteBoton, Qt::LeftButton);
            QCOMPARE(e.Paciente->text(), QString("Perez, Juan"));
            QCOMPARE(e.ControlPaciente->text(), QString::number(juan));
            QCOMPARE(e.TelefonoPaciente->text(), QString("155-123456"));
            QCOMPARE(e.EstadoPaciente->currentText(), QString("Confirmado"));
            QCOMPARE(l.modulo->tPacientes->Campo("Control").ComoEntero(), gomez);

            // Alt+Down in the over-appointment box; an e-mail as default communication.
            e.EstadoSobreturno->setCurrentText("Ausente");
            AlMostrarse(l.selector.get(), [&] {
                QTest::keyClicks(l.selector->PacienteBuscado, "perez");
                QCOMPARE(l.modulo->tPacientes->Campo("Control").ComoEntero(), ana);
                QTest::mouseClick(l.selector->Aceptar, Qt::LeftButton);
            });
            QTest::keyClick(e.SobreTurno, Qt::Key_Down, Qt::AltModifier);
            QCOMPARE(e.SobreTurno->text(), QString("Perez, Ana"));
            QCOMPARE(e.TelefonoSobreTurno->text(), QString("ana@correo.com"));
            QCOMPARE(e.EstadoSobreturno->currentText(), QString("Confirmado"));

            // A cancelled picker changes nothing.
            AlMostrarse(l.selector.get(), [&] {
                QTest::keyClicks(l.selector->PacienteBuscado, "Zapata");
                QTest::keyClick(l.selector->PacienteBuscado, Qt::Key_Escape);
            });
            QTest::mouseClick(e.PacienteBoton, Qt::LeftButton);
            QCOMPARE(e.Paciente->text(), QString("Perez, Juan"));
            QCOMPARE(l.modulo->tPacientes->Campo("Control").ComoEntero(), gomez);

            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
        });
        l.panel->Agregar();
        QVERIFY(visto);
        QCOMPARE(valoresGuardados(l, QTime(10, 30)),
                 (QStringList{"Perez, Juan", "155-123456", QString::number(juan), "Confirmado",
                              "Perez, Ana", "ana@correo.com", QString::number(ana), "Confirmado"}));
        QCOMPARE(l.modulo->tTurnos->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(l.modulo->tPacientes->Campo("Control").ComoEntero(), gomez);
        QCOMPARE(l.panel->Modelo()->data(l.panel->Modelo()->index(21, 1)).toString(),
                 QString("Perez, Juan"));
        QVERIFY(l.operador.mostrados.isEmpty());
        QVERIFY(l.operador.errores.isEmpty());

        // A booked slot opens with the focus in the over-appointment.
        AlMostrarse(l.editor.get(), [&] {
            QCOMPARE(l.editor->focusWidget(), l.editor->SobreTurno);
            QCOMPARE(valoresDelEditor(*l.editor), valoresGuardados(l, QTime(10, 30)));
        });
        l.panel->Modificar();
    }

    // A name typed by hand keeps the record number the slot had.
    void nombreTecleado()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        AlMostrarse(l.editor.get(), [&] {
            Teclear(l.editor->Paciente, "Núñez, José");
            Teclear(l.editor->TelefonoPaciente, "4321");
            QTest::keyClick(l.editor->Paciente, Qt::Key_Return); // the default button
        });
        l.panel->Agregar();
        QCOMPARE(valoresGuardados(l, QTime(10, 30)),
                 (QStringList{"Núñez, José", "4321", "0", "", "", "", "0", ""}));
        // Typed over a registered booking: the number stays.
        l.Reservar(QTime(11, 0), AmbasMitades);
        l.ElegirTurno(QTime(11, 0));
        AlMostrarse(l.editor.get(), [&] {
            l.editor->Paciente->selectAll();
            Teclear(l.editor->Paciente, "Otro nombre");
            QTest::mouseClick(l.editor->Aceptar, Qt::LeftButton);
        });
        l.panel->Agregar();
        QStringList esperado = valoresGuardados(l, QTime(11, 0));
        QCOMPARE(esperado[0], QString("Otro nombre"));
        QCOMPARE(esperado[2], QString("5"));
        QCOMPARE(esperado[1], QString("111"));
    }

    // The two cancelling buttons, followed by "Aceptar" or "Cancelar".
    void anular_data()
    {
        QTest::addColumn<bool>("turno"); // "Anular turno", else "Anular sobreturno"
        QTest::addColumn<bool>("aceptar");
        QTest::addColumn<QStringList>("esperado");
        const QStringList original{"Perez, Juan", "111", "5", "Confirmado",
                                   "Gomez, Luis", "222", "9", "Ausente"};
        QTest::newRow("turno, Aceptar")
            << true << true << QStringList{"Gomez, Luis", "222", "9", "Ausente", "", "", "0", ""};
        QTest::newRow("turno, Cancelar") << true << false << original;
        QTest::newRow("sobreturno, Aceptar")
            << false << true
            << QStringList{"Perez, Juan", "111", "5", "Confirmado", "", "", "0", ""};
        QTest::newRow("sobreturno, Cancelar") << false << false << original;
    }
    void anular()
    {
        QFETCH(bool, turno);
        QFETCH(bool, aceptar);
        QFETCH(QStringList, esperado);
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        l.Reservar(QTime(10, 30), AmbasMitades);
        bool visto = false;
        AlMostrarse(l.editor.get(), [&] {
            visto = true;
            TCargarTurno& e = *l.editor;
            QVERIFY(e.AnularTurno->isVisible());
            QVERIFY(e.AnularSobreTurno->isVisible());
            QTest::mouseClick(turno ? e.AnularTurno : e.AnularSobreTurno, Qt::LeftButton);
            QVERIFY(e.isVisible()); // the buttons do not close the dialog
            QTest::mouseClick(aceptar ? e.Aceptar : e.Cancelar, Qt::LeftButton);
        });
        l.panel->Eliminar();
        QVERIFY(visto);
        QCOMPARE(valoresGuardados(l, QTime(10, 30)), esperado);
        QVERIFY(l.editor->AnularTurno->isHidden());
        QVERIFY(l.editor->AnularSobreTurno->isHidden());
        QCOMPARE(l.modulo->tTurnos->Estado(), EstadoDataSet::Consulta);
    }

    // "Eliminar" on an empty slot says so; on a slot with only an
    // over-appointment it opens the editor, and "Anular turno" frees the slot.
    void eliminarSegunElTurno()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        l.Reservar(QTime(10, 30), {{"Paciente1", "   "}, {"Paciente2", " "}});
        l.panel->Eliminar();
        QCOMPARE(l.operador.mostrados,
                 QStringList{"El Turno y el Sobreturno se encuentran vacios"});
        QVERIFY(l.editor->isHidden());

        l.Reservar(
            QTime(10, 30),
            {{"Paciente1", QString()}, {"Paciente2", "Gomez, Luis"}, {"ControlPaciente2", 9}});
        l.Reservar(
            QTime(11, 0),
            {{"Paciente1", "Perez, Juan"}, {"ControlPaciente1", 5}, {"TelefonoPaciente1", "111"}});
        l.ElegirTurno(QTime(11, 0));
        AlMostrarse(l.editor.get(), [&] {
            QTest::mouseClick(l.editor->AnularTurno, Qt::LeftButton);
            QTest::mouseClick(l.editor->Aceptar, Qt::LeftButton);
        });
        l.panel->Eliminar();
        QCOMPARE(valoresGuardados(l, QTime(11, 0)),
                 (QStringList{"", "", "0", "", "", "", "0", ""}));

        l.ElegirTurno(QTime(10, 30));
        AlMostrarse(l.editor.get(), [&] {
            QTest::mouseClick(l.editor->AnularTurno, Qt::LeftButton);
            QTest::mouseClick(l.editor->Aceptar, Qt::LeftButton);
        });
        l.panel->Eliminar();
        QCOMPARE(valoresGuardados(l, QTime(10, 30)),
                 (QStringList{"Gomez, Luis", "", "9", "", "", "", "0", ""}));
        QCOMPARE(l.operador.mostrados.size(), 1);
    }

    // The state list is read at every opening; a missing one gives the file
    // error and leaves the items as they were, and the row's values still show.
    void listaDeEstados()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        l.Reservar(QTime(10, 30),
                   {{"Paciente1", "Perez, Juan"}, {"EstadoPaciente1", "Fuera de lista"}});
        auto items = [](QComboBox* c) {
            QStringList r;
            for (int i = 0; i < c->count(); ++i)
                r << c->itemText(i);
            return r;
        };
        l.GuardarEstados({"Pendiente", "Asistio"});
        AlMostrarse(l.editor.get(), [&] {
            QCOMPARE(items(l.editor->EstadoPaciente), (QStringList{"Pendiente", "Asistio"}));
            QCOMPARE(items(l.editor->EstadoSobreturno), (QStringList{"Pendiente", "Asistio"}));
            QCOMPARE(l.editor->EstadoPaciente->currentText(), QString("Fuera de lista"));
        });
        l.panel->Agregar();
        const QString lista = l.Carpeta() + "Datos/EstadoDeTurnos.Txt";
        QVERIFY(QFile::remove(lista));
        AlMostrarse(l.editor.get(), [&] {
            QCOMPARE(items(l.editor->EstadoPaciente), (QStringList{"Pendiente", "Asistio"}));
            QCOMPARE(l.editor->Paciente->text(), QString("Perez, Juan"));
            QCOMPARE(l.editor->EstadoPaciente->currentText(), QString("Fuera de lista"));
            QTest::mouseClick(l.editor->Aceptar, Qt::LeftButton);
        });
        l.panel->Agregar();
        QCOMPARE(l.operador.errores.size(), 1);
        QVERIFY2(l.operador.errores.first().contains("EstadoDeTurnos.Txt"),
                 qPrintable(l.operador.errores.first()));
        QCOMPARE(valoresGuardados(l, QTime(10, 30))[3], QString("Fuera de lista"));

        // A fresh editor with no list ever read: empty lists, the row still shows.
        TCargarTurno nuevo(*l.modulo, *l.selector, l.Carpeta());
        l.modulo->tTurnos->Editar();
        AlMostrarse(&nuevo, [&] {
            QCOMPARE(nuevo.EstadoPaciente->count(), 0);
            QCOMPARE(nuevo.Paciente->text(), QString("Perez, Juan"));
        });
        nuevo.exec();
        l.modulo->tTurnos->Cancelar();
        QCOMPARE(l.operador.errores.size(), 2);
    }

    // The state boxes store what the user typed: the pick list proposes in
    // its drop-down, and never completes or replaces a text, whatever its
    // case; an item chosen from the list is stored as the item.
    void estadoComoSeTeclea_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("bajadas"); // Down key presses after typing (choosing from the list)
        QTest::addColumn<QString>("guardado");
        QTest::newRow("comienzo de un item") << "asis" << 0 << "asis";
        QTest::newRow("comienzo de otro item") << "No" << 0 << "No";
        QTest::newRow("item en minusculas") << "asistio" << 0 << "asistio";
        QTest::newRow("item exacto") << "Asistio" << 0 << "Asistio";
        QTest::newRow("texto libre") << "Llega tarde" << 0 << "Llega tarde";
        QTest::newRow("elegido de la lista") << "" << 1 << "Asistio";
    }
    void estadoComoSeTeclea()
    {
        QFETCH(QString, tecleado);
        QFETCH(int, bajadas);
        QFETCH(QString, guardado);
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.GuardarEstados({"Confirmado", "Asistio", "No asistio"});
        l.panel->MostrarHoy();
        AlMostrarse(l.editor.get(), [&] {
            for (QComboBox* estado : {l.editor->EstadoPaciente, l.editor->EstadoSobreturno}) {
                estado->setFocus();
                Teclear(estado->lineEdit(), tecleado);
                for (int i = 0; i < bajadas; ++i)
                    QTest::keyClick(estado, Qt::Key_Down);
                QCOMPARE(estado->currentText(), guardado);
            }
            // Enter in the box is the dialog's default button.
            QTest::keyClick(l.editor->EstadoSobreturno->lineEdit(), Qt::Key_Return);
            QVERIFY(!l.editor->isVisible());
        });
        l.panel->Agregar();
        const QStringList guardados = valoresGuardados(l, QTime(10, 30));
        QCOMPARE(guardados[3], guardado);
        QCOMPARE(guardados[7], guardado);
    }

    // Texts longer than their fields are cut to the field; accents and
    // blanks survive the store and come back into the editor as typed.
    void textosLargosYAcentos()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        const QString largo = QString("Ñandú Güemes, María José ").repeated(3); // 78 characters
        const QString estado = "Confirmó por teléfono hoy";                     // 25
        AlMostrarse(l.editor.get(), [&] {
            TCargarTurno& e = *l.editor;
            e.Paciente->setFocus();
            Teclear(e.Paciente, largo);
            e.TelefonoPaciente->setFocus();
            Teclear(e.TelefonoPaciente, "+54 (351) 422-1234 int. 56");
            e.EstadoPaciente->setFocus();
            Teclear(e.EstadoPaciente->lineEdit(), estado);
            e.SobreTurno->setText("  Ávila, Ñoño  ");
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
        });
        l.panel->Agregar();
        const QStringList guardado = valoresGuardados(l, QTime(10, 30));
        QCOMPARE(guardado[0], largo.left(50));
        QCOMPARE(guardado[1], QString("+54 (351) 422-1234 i"));
        QCOMPARE(guardado[3], estado.left(20));
        QCOMPARE(guardado[4], QString("  Ávila, Ñoño  "));
        AlMostrarse(l.editor.get(), [&] { QCOMPARE(valoresDelEditor(*l.editor), guardado); });
        l.panel->Modificar();
        QCOMPARE(valoresGuardados(l, QTime(10, 30)), guardado);
    }

    // Accepting the picker on an empty patient table gives no patient: the
    // slot keeps 0, never a failure.
    void selectorSinPacientes()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        AlMostrarse(l.editor.get(), [&] {
            AlMostrarse(l.selector.get(), [&] {
                QCOMPARE(l.selector->Modelo()->rowCount(), 0);
                QTest::mouseClick(l.selector->Aceptar, Qt::LeftButton);
            });
            QTest::mouseClick(l.editor->PacienteBoton, Qt::LeftButton);
            QCOMPARE(l.editor->ControlPaciente->text(), QString("0"));
            QCOMPARE(l.editor->Paciente->text(), QString());
            QTest::mouseClick(l.editor->Aceptar, Qt::LeftButton);
        });
        l.panel->Agregar();
        QCOMPARE(valoresGuardados(l, QTime(10, 30))[2], QString("0"));
        QVERIFY(l.operador.errores.isEmpty());
    }
};

QTEST_MAIN(PruebaEditor)
#include "test_editor.moc"

// The day book next to another copy of the program, a real second process on
// the same practice: slot and note locks, and a slot changed between the
// grid's reading and the edit.
#include "LibroDePrueba.h"
#include "ModeloDeTurnos.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {
const QString Bloqueado = "El registro del turno esta siendo usado por otro usuario";
const QString Actualizado = "El registro del turno ha sido actualizado por otro usuario";
const QString NotaBloqueada = "La registro de la nota esta siendo usada por otro usuario";

QString notaGuardada(TLibroDePrueba& l, const QDate& fecha)
{
    TTabla t(l.modulo->Base(), "Notas.db");
    t.Abrir();
    return t.BuscarClave({fecha}) ? t.Campo("Notas").ComoTexto() : QString("(sin nota)");
}
} // namespace

class PruebaProcesos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // A slot the other copy is editing: the lock message, no editor, the slot
    // as stored, no lock left behind; and the other way round.
    void turnoEnUsoPorOtraCopia()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy(); // 2030-01-15, on 10:30
        l.Reservar(QTime(10, 30), {{"Paciente1", "Perez, Juan"}, {"ControlPaciente1", 5}});
        TProcesoAuxiliar otra("aux_turnos", l.ArgumentosDeCopia());
        QVERIFY2(otra.Leer() == "LISTO", qPrintable(otra.Errores()));
        QCOMPARE(otra.Pedir("turno 2030-01-15 10:30"), QString("EDITANDO"));

        bool abierto = false;
        AlMostrarse(
            l.editor.get(), [&] { abierto = true; }, 300);
        l.panel->Agregar();
        QCOMPARE(l.operador.mostrados, QStringList{Bloqueado});
        l.panel->Eliminar();
        QCOMPARE(l.operador.mostrados, (QStringList{Bloqueado, Bloqueado}));
        QTest::qWait(350);
        QVERIFY(!abierto);
        QVERIFY(l.editor->AnularTurno->isHidden());
        QCOMPARE(l.modulo->tTurnos->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(l.HoraActual(), QString("10:30")); // the grid stays on the slot
        QCOMPARE(l.TurnoGuardado(QDate(2030, 1, 15), QTime(10, 30))["Paciente1"],
                 QString("Perez, Juan"));

        // Released there, it can be edited here; while the editor is open the
        // other copy is refused.
        QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));
        l.operador.mostrados.clear();
        AlMostrarse(l.editor.get(), [&] {
            abierto = true;
            QCOMPARE(otra.Pedir("turno 2030-01-15 10:30"), QString("BLOQUEADO"));
            l.editor->SobreTurno->setText("Gomez, Luis");
            QTest::mouseClick(l.editor->Aceptar, Qt::LeftButton);
        });
        l.panel->Modificar();
        QVERIFY(abierto);
        QVERIFY(l.operador.mostrados.isEmpty());
        QCOMPARE(l.TurnoGuardado(QDate(2030, 1, 15), QTime(10, 30))["Paciente2"],
                 QString("Gomez, Luis"));
        QCOMPARE(otra.Pedir("turno 2030-01-15 10:30"), QString("EDITANDO"));
        QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));

        // Cancelling the editor releases the lock too.
        AlMostrarse(l.editor.get(), [&] { QTest::mouseClick(l.editor->Cancelar, Qt::LeftButton); });
        l.panel->Agregar();
        QCOMPARE(otra.Pedir("turno 2030-01-15 10:30"), QString("EDITANDO"));
    }

    // A name changed by the other copy after the grid read the slot: the
    // notice, then the editor on the stored values.
    void turnoActualizadoPorOtraCopia()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        TProcesoAuxiliar otra("aux_turnos", l.ArgumentosDeCopia());
        QVERIFY2(otra.Leer() == "LISTO", qPrintable(otra.Errores()));
        QCOMPARE(l.panel->Modelo()->data(l.panel->Modelo()->index(21, 1)).toString(), QString());
        QCOMPARE(otra.Pedir("nombre 2030-01-15 10:30 Lopez, María"), QString("GRABADO"));

        bool abierto = false;
        AlMostrarse(l.editor.get(), [&] {
            abierto = true;
            QCOMPARE(l.operador.mostrados, QStringList{Actualizado});
            QCOMPARE(l.editor->Paciente->text(), QString("Lopez, María"));
            QCOMPARE(l.editor->focusWidget(), l.editor->SobreTurno);
            QTest::mouseClick(l.editor->Cancelar, Qt::LeftButton);
        });
        l.panel->Agregar();
        QVERIFY(abierto);
        QCOMPARE(l.panel->Modelo()->data(l.panel->Modelo()->index(21, 1)).toString(),
                 QString("Lopez, María"));
        QCOMPARE(l.HoraActual(), QString("10:30"));

        // Nothing changed since: no notice.
        l.operador.mostrados.clear();
        AlMostrarse(l.editor.get(), [&] { QTest::mouseClick(l.editor->Cancelar, Qt::LeftButton); });
        l.panel->Agregar();
        QVERIFY(l.operador.mostrados.isEmpty());
    }

    // The day note: locked while the memo has the focus, saved when it
    // leaves; a note the other copy holds cannot be entered.
    void notaDelDia()
    {
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        l.panel->show();
        l.panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(l.panel.get()));
        QCOMPARE(notaGuardada(l, QDate(2030, 1, 15)), QString());
        TProcesoAuxiliar otra("aux_turnos", l.ArgumentosDeCopia());
        QVERIFY2(otra.Leer() == "LISTO", qPrintable(otra.Errores()));

        QCOMPARE(otra.Pedir("nota 2030-01-15"), QString("EDITANDO"));
        l.panel->PaginasTurnos->setCurrentIndex(1);
        QCOMPARE(l.operador.mostrados, QStringList{NotaBloqueada});
        QVERIFY(l.panel->PaginasTurnos->isAncestorOf(QApplication::focusWidget()) &&
                !l.panel->NotasDelDia->hasFocus());
        QCOMPARE(l.modulo->tNotas->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));

        l.operador.mostrados.clear();
        l.panel->NotasDelDia->setFocus();
        QVERIFY(l.panel->NotasDelDia->hasFocus());
        QCOMPARE(l.modulo->tNotas->Estado(), EstadoDataSet::Edicion);
        QCOMPARE(otra.Pedir("nota 2030-01-15"), QString("BLOQUEADO"));
        Teclear(l.panel->NotasDelDia, "Llamar al laboratorio, pedir prótesis Ñ");
        l.panel->PaginasTurnos->setCurrentIndex(0); // the focus goes to the grid
        QVERIFY(l.panel->GrillaTurnos->hasFocus());
        QCOMPARE(l.modulo->tNotas->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(notaGuardada(l, QDate(2030, 1, 15)),
                 QString("Llamar al laboratorio, pedir prótesis Ñ"));
        QCOMPARE(otra.Pedir("nota 2030-01-15"), QString("EDITANDO"));
        QVERIFY(l.operador.mostrados.isEmpty());

        // Each date has its own note.
        QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));
        l.Mostrar(QDate(2030, 1, 16));
        QCOMPARE(notaGuardada(l, QDate(2030, 1, 16)), QString());
        QCOMPARE(l.panel->NotasDelDia->toPlainText(), QString());
        l.Mostrar(QDate(2030, 1, 15));
        QCOMPARE(l.panel->NotasDelDia->toPlainText(),
                 QString("Llamar al laboratorio, pedir prótesis Ñ"));
        QCOMPARE(l.NotasGuardadas(QDate(2030, 1, 15)), 1);
    }
};

QTEST_MAIN(PruebaProcesos)
#include "test_procesos.moc"

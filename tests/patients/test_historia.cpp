// The clinical history on a real practice, through its widgets: the new
// entry dialog and its wrapping time, entries added and listed in date
// order with their long date, the text held while it has the focus and
// saved when it leaves, the messages when there is no entry, the delete
// question that defaults to Cancel, and an entry held by another copy.
#include "Campos.h"
#include "FichaDePrueba.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
const QString Bloqueada = "El registro de Historia Clinica esta siendo usado por otro usuario";

// Accepts the new-entry dialog with the moment given.
void nuevaEntrada(TNuevaHC& d, const QDateTime& momento)
{
    AlMostrarse(&d, [&d, momento] {
        d.FechaHC->setSelectedDate(momento.date());
        d.Hora->setValue(momento.time().hour());
        d.Minutos->setValue(momento.time().minute());
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    });
}

QString textoGuardado(TFichaDePrueba& f, int control, const QDateTime& fecha)
{
    QString texto = "(sin entrada)";
    f.Base().Leer("SELECT \"Texto\" FROM \"HistoriasClinicas\" WHERE \"Control\" = ? AND "
                  "\"Fecha\" = ?",
                  {control, f.Base().AValorSql(TipoCampo::FechaHora, fecha)},
                  [&](const TLectorDeFilas& l) { texto = l.Valor(0).toString(); });
    return texto;
}
} // namespace

class PruebaHistoria : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // Opens on today at the current time in two digits; hours and minutes
    // wrap on their own; the close box adds nothing.
    void dialogo()
    {
        TFichaDePrueba f;
        f.AgregarPaciente("Pérez", "Luis");
        bool visto = false;
        AlMostrarse(f.nueva.get(), [&] {
            visto = true;
            QCOMPARE(f.nueva->FechaHC->selectedDate(), f.ahora.date());
            QCOMPARE(f.nueva->Hora->text(), QString("09"));
            QCOMPARE(f.nueva->Minutos->text(), QString("05"));
            f.nueva->Hora->setValue(23);
            f.nueva->Hora->stepUp();
            QCOMPARE(f.nueva->Hora->text(), QString("00"));
            f.nueva->Hora->stepDown();
            QCOMPARE(f.nueva->Hora->text(), QString("23"));
            f.nueva->Minutos->setValue(59);
            f.nueva->Minutos->stepUp();
            QCOMPARE(f.nueva->Minutos->text(), QString("00"));
            QCOMPARE(f.nueva->Hora->value(), 23);
            f.nueva->close();
        });
        f.historia->Agregar();
        QVERIFY(visto);
        QCOMPARE(f.modulo->tHC->CantidadDeRegistros(), 0);
    }

    // Entries sort by their moment whatever the order they were made in,
    // each shown with its long date; the new one is selected and its text
    // held until the focus leaves it, when it is stored.
    void agregarYEditar()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        f.historia->show();
        QVERIFY(QTest::qWaitForWindowActive(f.historia.get()));
        const QDateTime marzo14(QDate(2030, 3, 14), QTime(8, 30));
        const QDateTime marzo10(QDate(2030, 3, 10), QTime(17, 45));
        nuevaEntrada(*f.nueva, marzo14);
        f.historia->Agregar();
        QTRY_VERIFY(f.historia->dbHCtexto->hasFocus());
        QCOMPARE(f.modulo->tHC->Estado(), EstadoDataSet::Edicion);
        QCOMPARE(textoGuardado(f, perez, marzo14), QString());
        Teclear(f.historia->dbHCtexto, "Extracción pieza 36");
        f.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.modulo->tHC->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(textoGuardado(f, perez, marzo14), QString("Extracción pieza 36"));

        nuevaEntrada(*f.nueva, marzo10);
        f.historia->Agregar();
        QTRY_VERIFY(f.historia->dbHCtexto->hasFocus());
        Teclear(f.historia->dbHCtexto, "Control");
        f.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
        const QAbstractItemModel* m = f.historia->GrillaHC->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(0, 0).data().toString(), QString("10 de marzo del 2030, 17:45"));
        QCOMPARE(m->index(1, 0).data().toString(), QString("14 de marzo del 2030, 08:30"));
        QCOMPARE(f.historia->GrillaHC->currentIndex().row(), 0);

        // "Modificar" goes back into the text, and what is typed is kept.
        f.modulo->tHC->Ultimo();
        f.historia->Modificar();
        QVERIFY(f.historia->dbHCtexto->hasFocus());
        QCOMPARE(f.modulo->tHC->Estado(), EstadoDataSet::Edicion);
        QTest::keyClick(f.historia->dbHCtexto, Qt::Key_End, Qt::ControlModifier);
        Teclear(f.historia->dbHCtexto, ", sin complicaciones");
        f.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
        QCOMPARE(textoGuardado(f, perez, marzo14),
                 QString("Extracción pieza 36, sin complicaciones"));
        QVERIFY(f.operador.mostrados.isEmpty());
        QVERIFY(f.operador.errores.isEmpty());
    }

    // A click on the empty part of the list, below its rows, leaves the
    // current entry where it was and selected, in the selection's colour.
    void clicDebajoDeLasEntradas()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        TTabla& hc = *f.modulo->tHC;
        for (const QDateTime& momento : {QDateTime(QDate(2030, 3, 10), QTime(8, 0)),
                                         QDateTime(QDate(2030, 3, 14), QTime(9, 0))})
            hc.AgregarConValores({perez, momento, QString("Control")});
        f.historia->show();
        QVERIFY(QTest::qWaitForWindowActive(f.historia.get()));
        QTableView* g = f.historia->GrillaHC;
        hc.Primero();
        QCOMPARE(g->currentIndex().row(), 0);
        const QPoint vacio(20, g->viewport()->height() - 5);
        QVERIFY(!g->indexAt(vacio).isValid());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, vacio);
        QCOMPARE(g->selectionModel()->selectedRows(), QModelIndexList{g->model()->index(0, 0)});
        QCOMPARE(hc.Campo(Campos::HistoriasClinicas::Fecha).Valor().toDateTime(),
                 QDateTime(QDate(2030, 3, 10), QTime(8, 0)));
        // A click on the other entry still moves to it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(1, 0)).center());
        QCOMPARE(g->selectionModel()->selectedRows(), QModelIndexList{g->model()->index(1, 0)});
        QCOMPARE(hc.Campo(Campos::HistoriasClinicas::Fecha).Valor().toDateTime(),
                 QDateTime(QDate(2030, 3, 14), QTime(9, 0)));
    }

    // Without entries each command says so and the text box sends the
    // focus back to the list; the delete question defaults to Cancel.
    void sinEntradasYEliminar()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        f.historia->show();
        QVERIFY(QTest::qWaitForWindowActive(f.historia.get()));
        f.historia->Modificar();
        f.historia->Eliminar();
        f.historia->dbHCtexto->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.operador.mostrados,
                 (QStringList{"No existen registros de Historias Clinicas para modificar",
                              "No existen registros de Historias Clinicas para eliminar",
                              "No existe registro de Historia Clinica para modificar"}));
        QVERIFY(f.historia->GrillaHC->hasFocus());
        QCOMPARE(f.modulo->tHC->CantidadDeRegistros(), 0);

        const QDateTime momento(QDate(2030, 3, 14), QTime(8, 30));
        nuevaEntrada(*f.nueva, momento);
        f.historia->Agregar();
        QTRY_VERIFY(f.historia->dbHCtexto->hasFocus());
        f.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
        f.operador.Reiniciar();
        f.historia->Eliminar(); // Enter at the question: Cancel
        QCOMPARE(f.operador.preguntas,
                 QStringList{"¿Esta seguro que desea eliminar el registro de Historia Clinica?"});
        QCOMPARE(textoGuardado(f, perez, momento), QString());
        f.operador.respuestas = {true};
        f.historia->Eliminar();
        QCOMPARE(textoGuardado(f, perez, momento), QString("(sin entrada)"));
        QCOMPARE(f.modulo->tHC->CantidadDeRegistros(), 0);
    }

    // An entry another copy is editing: the message, the focus back on the
    // list, the stored text unchanged, nothing saved on leaving.
    void entradaEnUso()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        const QDateTime momento(QDate(2030, 3, 14), QTime(8, 30));
        f.modulo->tHC->AgregarConValores({perez, momento, "Primera consulta"});
        f.historia->show();
        QVERIFY(QTest::qWaitForWindowActive(f.historia.get()));
        f.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
        TProcesoAuxiliar otra("aux_pacientes", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        QCOMPARE(otra.Pedir(QString("hc %1").arg(perez)), QString("EDITANDO"));

        f.historia->Modificar();
        QCOMPARE(f.operador.mostrados, QStringList{Bloqueada});
        QVERIFY(f.historia->GrillaHC->hasFocus());
        QCOMPARE(f.modulo->tHC->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(f.historia->dbHCtexto->toPlainText(), QString("Primera consulta"));
        QCOMPARE(textoGuardado(f, perez, momento), QString("Primera consulta"));

        QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));
        f.operador.Reiniciar();
        f.historia->Modificar();
        QVERIFY(f.operador.mostrados.isEmpty());
        QCOMPARE(f.modulo->tHC->Estado(), EstadoDataSet::Edicion);
        QCOMPARE(otra.Pedir(QString("hc %1").arg(perez)), QString("BLOQUEADO"));
    }
};

QTEST_MAIN(PruebaHistoria)
#include "test_historia.moc"

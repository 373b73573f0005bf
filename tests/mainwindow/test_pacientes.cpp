// A newcomer's first patient, through the whole program: added under
// "Pacientes" - "Datos" with a phone, a clinical-history entry written under
// "Historia", then booked in the day book, whose editor shows that phone;
// and a health insurer added in its directory, then chosen on a card.
#include "AlAbrirse.h"
#include "CargarComunicacion.h"
#include "CargarTurno.h"
#include "NuevaHC.h"
#include "PaginaDomicilios.h"
#include "PanelDatosPacientes.h"
#include "PanelDirectorio.h"
#include "PanelHistoriaPacientes.h"
#include "ProgramaDePrueba.h"
#include "SeleccionarPaciente.h"
#include "Tabla.h"
#include "Teclado.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

// Drives the main window by clicks and typed text, then checks both what the widgets show and what
// the data module's tables hold. Each slot builds its own TProgramaDePrueba and depends on the
// order of its steps: a later screen reads what an earlier one entered. A click that opens a
// dialog returns only once the dialog has closed, so the handler that fills and accepts it is
// installed before the click. Both slots end by requiring that the operator was shown no errors.
class PruebaPacientes : public QObject
{
    Q_OBJECT

private slots:
    void primerPaciente()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        // The window has to be active, not merely visible: hasFocus() on the history text further
        // down is false in an inactive window.
        p.MostrarActiva();
        QTest::mouseClick(f.Header2, Qt::LeftButton);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        QVERIFY(f.pDatosPacientes->isVisible());

        QTest::mouseClick(f.sbAgregar, Qt::LeftButton);
        Teclear(f.pDatosPacientes->dbApellido, "Muñoz");
        Teclear(f.pDatosPacientes->dbNombre, "Inés");
        QCOMPARE(f.SeleccionActiva->text(), QString(" Muñoz, Inés"));
        {
            // The handler lives only for this block, so it does not meet the dialogs opened later.
            // It receives a plain QDialog, and the cast lets it act on the expected class alone.
            TAlAbrirse cerrador([](QDialog* d) {
                auto* c = qobject_cast<TCargarComunicacion*>(d);
                if (!c) return;
                c->eTipo->setEditText("Teléfono");
                c->eDetalle->setText("351 555-0101");
                QTest::mouseClick(c->Aceptar, Qt::LeftButton);
            });
            f.pDatosPacientes->Domicilios->pmcAgregarClick();
            QCOMPARE(cerrador.Abiertos, QStringList{"TCargarComunicacion"});
        }
        // The whole list is compared, so a second message, or one shown by an earlier step, would
        // fail here too.
        QCOMPARE(p.Operador.mostrados,
                 QStringList{"La comunicación ha sido incorporada como predeterminada"});

        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QVERIFY(f.pHistoriaPacientes->isVisible());
        {
            TAlAbrirse cerrador([](QDialog* d) {
                if (auto* n = qobject_cast<TNuevaHC*>(d))
                    QTest::mouseClick(n->Aceptar, Qt::LeftButton);
            });
            QTest::mouseClick(f.sbAgregar, Qt::LeftButton);
            QCOMPARE(cerrador.Abiertos, QStringList{"TNuevaHC"});
        }
        // The entry is held already; the offscreen desktop does not always
        // hand the activation back after a dialog, so the test does.
        QCOMPARE(p.Modulo().tHC->Estado(), EstadoDataSet::Edicion);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTRY_VERIFY(f.pHistoriaPacientes->dbHCtexto->hasFocus());
        Teclear(f.pHistoriaPacientes->dbHCtexto, "Primera consulta");
        // Moving the focus off the text is what ends the edit: no save is called, yet the table
        // must be back in Consulta with the typed text in its one row.
        f.pHistoriaPacientes->GrillaHC->setFocus(Qt::MouseFocusReason);
        QCOMPARE(p.Modulo().tHC->CantidadDeRegistros(), 1);
        QCOMPARE(p.Modulo().tHC->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(p.Modulo().tHC->Campo("Texto").ComoTexto(), QString("Primera consulta"));

        // Booked from the day book, the editor takes the patient's phone.
        QTest::mouseClick(f.Header1, Qt::LeftButton);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        // Declared outside the handler because the comparison comes after the editor has been
        // accepted; a QCOMPARE inside the lambda would leave only the lambda, not the test.
        QString telefono;
        TAlAbrirse cerrador([&](QDialog* d) {
            auto* editor = qobject_cast<TCargarTurno*>(d);
            if (!editor) return;
            // Installed from within the editor's own handler, since the selector opens on top of
            // the editor. The phone is read between the selector's acceptance and the editor's,
            // once the patient is chosen.
            AlAbrirse<TSeleccionarPaciente>([](TSeleccionarPaciente* selector) {
                // Typed in lower case on purpose to match the stored "Muñoz" without regard to
                // case.
                Teclear(selector->PacienteBuscado, "muñoz");
                QTest::mouseClick(selector->Aceptar, Qt::LeftButton);
            });
            QTest::mouseClick(editor->PacienteBoton, Qt::LeftButton);
            telefono = editor->TelefonoPaciente->text();
            QTest::mouseClick(editor->Aceptar, Qt::LeftButton);
        });
        QTest::mouseClick(f.sbAgregar, Qt::LeftButton);
        QCOMPARE(cerrador.Abiertos, QStringList{"TCargarTurno"});
        QCOMPARE(telefono, QString("351 555-0101"));
        // The phone must also be stored in the booked slot, not just displayed in the editor.
        QCOMPARE(p.Modulo().tTurnos->Campo("TelefonoPaciente1").ComoTexto(),
                 QString("351 555-0101"));
        QCOMPARE(p.Modulo().tPacientes->Campo("Apellido").ComoTexto(), QString("Muñoz"));
        QVERIFY(p.Operador.errores.isEmpty());
    }

    // A newcomer adds a health insurer in its directory and picks it on a
    // patient's card, without leaving the program.
    void obraSocialNueva()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        QTest::mouseClick(f.Header4, Qt::LeftButton);
        QTest::mouseClick(f.BotonesDeDirectorios[1], Qt::LeftButton);
        QVERIFY(f.pDatosObrasSociales->isVisible());
        QTest::mouseClick(f.sbAgregar, Qt::LeftButton);
        Teclear(f.pDatosObrasSociales->Cajas.first(), "Salud Plena");
        QCOMPARE(f.SeleccionActiva->text(), QString(" Salud Plena"));

        // The insurer is not saved explicitly; going to the patients' view must be enough for the
        // combo box to offer it.
        QTest::mouseClick(f.Header2, Qt::LeftButton);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        QTest::mouseClick(f.sbAgregar, Qt::LeftButton);
        Teclear(f.pDatosPacientes->dbApellido, "Muñoz");
        QComboBox* obra = f.pDatosPacientes->dbObraSocial;
        const int indice = obra->findText("Salud Plena");
        // findText gives -1 when the text is missing; 0 is refused as well, so the new insurer may
        // not be the first item.
        QVERIFY(indice > 0);
        obra->setCurrentIndex(indice);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the test emits it itself.
        emit obra->activated(indice);
        p.Modulo().tPacientes->Grabar();
        // The card keeps the insurer's Control number, while nObraSocial gives its name. The
        // comparison relies on tObrasSociales still standing on the row just added.
        QCOMPARE(p.Modulo().tPacientes->Campo("ObraSocial").ComoEntero(),
                 p.Modulo().tObrasSociales->Campo("Control").ComoEntero());
        QCOMPARE(p.Modulo().tPacientes->Campo("nObraSocial").ComoTexto(), QString("Salud Plena"));
        QVERIFY(p.Operador.errores.isEmpty());
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp rather than in a header.
QTEST_MAIN(PruebaPacientes)
#include "test_pacientes.moc"

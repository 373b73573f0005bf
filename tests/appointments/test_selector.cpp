// The patient picker over a real patient table: the incremental search, the
// first patient on showing, the grid and its bands, and how it closes.
#include "LibroDePrueba.h"
#include "ModeloDeDataSet.h"

#include <QBrush>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <map>

class PruebaSelector : public QObject
{
    Q_OBJECT

    // One practice with seven patients per engine, kept for every test.
    std::map<QString, std::unique_ptr<TLibroDePrueba>> libros_;
    TLibroDePrueba* libro_ = nullptr;

    QString actual() const { return libro_->modulo->tPacientes->Campo("Paciente").ComoTexto(); }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    void init()
    {
        const QString motor = PracticaTemporal::MotorActual();
        std::unique_ptr<TLibroDePrueba>& libro = libros_[motor];
        if (!libro) {
            libro = std::make_unique<TLibroDePrueba>(motor);
            for (const auto& [apellido, nombre] :
                 QList<QPair<QString, QString>>{{"Perez", "Zulema"},
                                                {"Zapata", "Rosa"},
                                                {"Perez", "Juan"},
                                                {"Alvarez", "Ana"},
                                                {"Perez", "Julia"},
                                                {"Perez", "Ana"},
                                                {"Gomez", "Luis"}})
                libro->AgregarPaciente(apellido, nombre);
        }
        libro_ = libro.get();
        // The automatic operator of this engine's book answers.
        TOperador::Instalar(&libro_->operador);
    }
    void cleanupTestCase() { libros_.clear(); }

    // Made at start and hidden, the picker's grid reads nothing of the
    // patient table until the dialog first shows.
    void ocultoNoLeeNada() { QVERIFY(!libro_->selector->GrillaDeBusqueda->model()); }

    // The cases of the search itself are the store's (test_busqueda_de_pacientes).
    void busqueda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("paciente");
        QTest::newRow("apellido y parte del nombre") << "Perez, Ju"
                                                     << "Perez, Juan";
        QTest::newRow("despues de todos") << "zzz"
                                          << "Zapata, Rosa";
    }
    // Each text moves the table to the nearest patient as it is typed, and
    // emptying the box goes back to the first.
    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, paciente);
        TSeleccionarPaciente& s = *libro_->selector;
        bool visto = false;
        AlMostrarse(&s, [&] {
            visto = true;
            QCOMPARE(s.PacienteBuscado->text(), QString());
            QCOMPARE(actual(), QString("Alvarez, Ana"));
            s.PacienteBuscado->setFocus();
            Teclear(s.PacienteBuscado, texto);
            QCOMPARE(actual(), paciente);
            const int fila = s.Modelo()->FilaActual();
            QCOMPARE(s.GrillaDeBusqueda->selectionModel()->selectedRows().value(0).row(), fila);
            QCOMPARE(s.Modelo()->data(s.Modelo()->index(fila, 0)).toString(), paciente);
            s.PacienteBuscado->clear();
            QCOMPARE(actual(), QString("Alvarez, Ana"));
            Teclear(s.PacienteBuscado, texto);
            QTest::mouseClick(s.Aceptar, Qt::LeftButton);
        });
        // Wherever the table was before, showing starts from the first patient.
        libro_->modulo->tPacientes->Ultimo();
        QCOMPARE(s.exec(), int(QDialog::Accepted));
        QVERIFY(visto);
        QCOMPARE(actual(), paciente);
    }

    // Cancel, Escape and the close box give Cancel and leave the table where
    // the user left it.
    void cerrarSinElegir()
    {
        TSeleccionarPaciente& s = *libro_->selector;
        AlMostrarse(&s, [&] {
            Teclear(s.PacienteBuscado, "Perez, Julia");
            QTest::mouseClick(s.Cancelar, Qt::LeftButton);
        });
        QCOMPARE(s.exec(), int(QDialog::Rejected));
        QCOMPARE(actual(), QString("Perez, Julia"));
        AlMostrarse(&s, [&] {
            Teclear(s.PacienteBuscado, "Zapata");
            QTest::keyClick(s.PacienteBuscado, Qt::Key_Escape);
        });
        QCOMPARE(s.exec(), int(QDialog::Rejected));
        QCOMPARE(actual(), QString("Zapata, Rosa"));
        AlMostrarse(&s, [&] {
            Teclear(s.PacienteBuscado, "Gomez");
            s.close();
        });
        QCOMPARE(s.exec(), int(QDialog::Rejected));
        QCOMPARE(actual(), QString("Gomez, Luis"));
    }

    // A click on a row chooses that patient.
    void clicEnLaGrilla()
    {
        TSeleccionarPaciente& s = *libro_->selector;
        AlMostrarse(&s, [&] {
            const QRect celda = s.GrillaDeBusqueda->visualRect(s.Modelo()->index(3, 0));
            QTest::mouseClick(s.GrillaDeBusqueda->viewport(), Qt::LeftButton, {}, celda.center());
            QTest::mouseClick(s.Aceptar, Qt::LeftButton);
        });
        QCOMPARE(s.exec(), int(QDialog::Accepted));
        QCOMPARE(actual(), QString("Perez, Juan")); // Alvarez, Gomez, Perez Ana, Perez Juan
    }

    // The dialog as laid out once shown: caption, size, columns, bands.
    void aspecto()
    {
        TSeleccionarPaciente& s = *libro_->selector;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.hide();
        QCOMPARE(s.windowTitle(), QString("Seleccionar paciente"));
        QCOMPARE(s.size(), QSize(654, 404));
        QCOMPARE(s.PacienteBuscado->maxLength(), 25);
        QVERIFY(s.Aceptar->isDefault());
        const QStringList titulos{"Paciente", "Fecha de nacimiento", "Obra social",
                                  "Nro. de afiliado"};
        const int anchos[] = {300, 110, 110, 110};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(s.Modelo()->headerData(c, Qt::Horizontal).toString(), titulos[c]);
            QCOMPARE(s.GrillaDeBusqueda->columnWidth(c), anchos[c]);
            QCOMPARE(s.Modelo()->data(s.Modelo()->index(0, c), Qt::TextAlignmentRole).toInt(),
                     int(Qt::AlignCenter));
        }
        QCOMPARE(s.Modelo()->rowCount(), 7);
        QCOMPARE(
            s.Modelo()->data(s.Modelo()->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 255, 255));
        QCOMPARE(
            s.Modelo()->data(s.Modelo()->index(1, 2), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(225, 230, 225));
        QCOMPARE(
            s.Modelo()->data(s.Modelo()->index(2, 3), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 255, 255));
    }
};

QTEST_MAIN(PruebaSelector)
#include "test_selector.moc"

// The patient picker over a real patient table: the incremental search, the
// first patient on showing, the grid and its bands, what it gives back and
// the patient table put back where it was.
#include "FichaDePrueba.h"
#include "ModeloDeDataSet.h"
#include "SeleccionarPaciente.h"

#include <QBrush>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <map>

namespace {

// The patient screens of one practice and a picker over its patients.
struct TPracticaDelSelector
{
    explicit TPracticaDelSelector(const QString& motor) : ficha(motor), selector(*ficha.modulo) {}

    TFichaDePrueba ficha;
    TSeleccionarPaciente selector;
    QHash<QString, int> controles; // "surname, name" -> record number
};

} // namespace

class PruebaSelector : public QObject
{
    Q_OBJECT

    // One practice with seven patients per engine, kept for every test.
    std::map<QString, std::unique_ptr<TPracticaDelSelector>> practicas_;
    TPracticaDelSelector* practica_ = nullptr;

    TTabla& pacientes() const { return *practica_->ficha.modulo->tPacientes; }
    QString actual() const { return pacientes().Campo("Paciente").ComoTexto(); }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    void init()
    {
        const QString motor = PracticaTemporal::MotorActual();
        std::unique_ptr<TPracticaDelSelector>& practica = practicas_[motor];
        if (!practica) {
            practica = std::make_unique<TPracticaDelSelector>(motor);
            for (const auto& [apellido, nombre] :
                 QList<QPair<QString, QString>>{{"Perez", "Zulema"},
                                                {"Zapata", "Rosa"},
                                                {"Perez", "Juan"},
                                                {"Alvarez", "Ana"},
                                                {"Perez", "Julia"},
                                                {"Perez", "Ana"},
                                                {"Gomez", "Luis"}})
                practica->controles.insert(apellido + ", " + nombre,
                                           practica->ficha.AgregarPaciente(apellido, nombre));
        }
        practica_ = practica.get();
        // The operator of this engine's practice answers.
        TOperador::Instalar(&practica_->ficha.operador);
    }
    void cleanupTestCase()
    {
        TOperador::Instalar(nullptr);
        practicas_.clear();
    }

    // Made at start and hidden, the picker's grid reads nothing of the
    // patient table until the dialog first shows.
    void ocultoNoLeeNada() { QVERIFY(!practica_->selector.GrillaDeBusqueda->model()); }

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
    // emptying the box goes back to the first; accepted, the picker gives
    // that patient and puts the table back where it was.
    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, paciente);
        TSeleccionarPaciente& s = practica_->selector;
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
        pacientes().Ultimo();
        const std::optional<TPacienteElegido> elegido = s.Elegir();
        QVERIFY(visto);
        QVERIFY(elegido);
        QCOMPARE(elegido->nombre, paciente);
        QCOMPARE(elegido->control, practica_->controles.value(paciente));
        QCOMPARE(actual(), QString("Zapata, Rosa"));
    }

    // Cancel, Escape and the close box give no patient, and the table is
    // back where it was whatever the user moved to.
    void cerrarSinElegir()
    {
        TSeleccionarPaciente& s = practica_->selector;
        practica_->ficha.IrAPaciente(practica_->controles.value("Perez, Ana"));
        AlMostrarse(&s, [&] {
            Teclear(s.PacienteBuscado, "Perez, Julia");
            QTest::mouseClick(s.Cancelar, Qt::LeftButton);
        });
        QVERIFY(!s.Elegir());
        QCOMPARE(actual(), QString("Perez, Ana"));
        AlMostrarse(&s, [&] {
            Teclear(s.PacienteBuscado, "Zapata");
            QTest::keyClick(s.PacienteBuscado, Qt::Key_Escape);
        });
        QVERIFY(!s.Elegir());
        QCOMPARE(actual(), QString("Perez, Ana"));
        AlMostrarse(&s, [&] {
            Teclear(s.PacienteBuscado, "Gomez");
            s.close();
        });
        QVERIFY(!s.Elegir());
        QCOMPARE(actual(), QString("Perez, Ana"));
    }

    // A click on a row chooses that patient.
    void clicEnLaGrilla()
    {
        TSeleccionarPaciente& s = practica_->selector;
        AlMostrarse(&s, [&] {
            const QRect celda = s.GrillaDeBusqueda->visualRect(s.Modelo()->index(3, 0));
            QTest::mouseClick(s.GrillaDeBusqueda->viewport(), Qt::LeftButton, {}, celda.center());
            QTest::mouseClick(s.Aceptar, Qt::LeftButton);
        });
        const std::optional<TPacienteElegido> elegido = s.Elegir();
        QVERIFY(elegido);
        QCOMPARE(elegido->nombre, QString("Perez, Juan")); // Alvarez, Gomez, Perez Ana, Perez Juan
    }

    // The dialog as laid out once shown: caption, size, columns, bands.
    void aspecto()
    {
        TSeleccionarPaciente& s = practica_->selector;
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

// The patient search of the picker and the records screen, at the store on
// each engine: a text typed as "surname, name" moves the patient table to
// the first patient at or after it in the Spanish order (case and accents
// never separate names, ñ after n), blanks around either part and a second
// comma taken as the name's; past the last patient, the last one.
#include "BusquedaDePacientes.h"
#include "PracticaTemporal.h"
#include "Tabla.h"

#include <QtTest>
#include <map>

class PruebaBusquedaDePacientes : public QObject
{
    Q_OBJECT

    // One practice per engine with the same patients, kept for every case.
    std::map<QString, std::unique_ptr<TPracticaTemporal>> practicas_;

    TPracticaTemporal& practica()
    {
        const QString motor = PracticaTemporal::MotorActual();
        std::unique_ptr<TPracticaTemporal>& p = practicas_[motor];
        if (!p) {
            p = std::make_unique<TPracticaTemporal>(motor);
            TTabla t(p->Base(), QStringLiteral("Pacientes.DB"));
            t.Abrir();
            int control = 0;
            for (const auto& [apellido, nombre] :
                 QList<QPair<QString, QString>>{{"Perez", "Zulema"},
                                                {"Zapata", "Rosa"},
                                                {"Perez", "Juan"},
                                                {"Alvarez", "Ana"},
                                                {"Perez", "Julia"},
                                                {"Perez", "Ana"},
                                                {"Gomez", "Luis"},
                                                {"Pérez", "Luis"},
                                                {"Gomez", "Juan"},
                                                {"Zapata", "Óscar"},
                                                {"Núñez", "Carla"},
                                                {"Acosta", "Beatriz"},
                                                {"D'Angelo", "Rosa"},
                                                {"Gómez", "Ana"}})
                t.AgregarConValores({++control, apellido, nombre});
        }
        return *p;
    }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    void cleanupTestCase() { practicas_.clear(); }

    void busqueda_data()
    {
        // In order: Acosta Beatriz, Alvarez Ana, D'Angelo Rosa, Gómez Ana,
        // Gomez Juan, Gomez Luis, Núñez Carla, Perez Ana, Perez Juan,
        // Perez Julia, Pérez Luis, Perez Zulema, Zapata Óscar, Zapata Rosa.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("paciente");
        QTest::newRow("vacío") << ""
                               << "Acosta, Beatriz";
        QTest::newRow("coma sola") << ","
                                   << "Acosta, Beatriz";
        QTest::newRow("blancos y coma") << "   ,  "
                                        << "Acosta, Beatriz";
        QTest::newRow("apellido") << "Perez"
                                  << "Perez, Ana";
        QTest::newRow("apellido sin acentos ni mayúsculas") << "gomez"
                                                            << "Gómez, Ana";
        QTest::newRow("parte del apellido") << "Go"
                                            << "Gómez, Ana";
        QTest::newRow("apellido y nombre en otras mayúsculas") << "GÓMEZ, juan"
                                                               << "Gomez, Juan";
        QTest::newRow("apellido y parte del nombre") << "Perez, Ju"
                                                     << "Perez, Juan";
        QTest::newRow("nombre que sigue") << "Perez, Jul"
                                          << "Perez, Julia";
        QTest::newRow("blancos alrededor de la coma") << "  Perez ,  Juan "
                                                      << "Perez, Juan";
        QTest::newRow("blancos alrededor") << "  Perez ,  Luis  "
                                           << "Pérez, Luis";
        QTest::newRow("sin blancos") << "Perez,Juan"
                                     << "Perez, Juan";
        QTest::newRow("segunda coma es del nombre") << "Perez, Juan, x"
                                                    << "Perez, Julia";
        QTest::newRow("nombre desconocido") << "Gomez, Pedro"
                                            << "Núñez, Carla";
        QTest::newRow("nombre después de todos") << "Perez, Zz"
                                                 << "Zapata, Óscar";
        QTest::newRow("eñe después de ene") << "Nun"
                                            << "Núñez, Carla";
        QTest::newRow("apóstrofo") << "d'an"
                                   << "D'Angelo, Rosa";
        QTest::newRow("después del último") << "Zz"
                                            << "Zapata, Rosa";
        QTest::newRow("muy después del último") << "zzz"
                                                << "Zapata, Rosa";
    }

    // Wherever the table was, the search lands on the same patient.
    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, paciente);
        TTabla t(practica().Base(), QStringLiteral("Pacientes.DB"));
        t.Abrir();
        for (const bool desdeElFinal : {false, true}) {
            if (desdeElFinal) t.Ultimo();
            BuscarPaciente(t, texto);
            QCOMPARE(t.Campo(QStringLiteral("Apellido")).ComoTexto() + QStringLiteral(", ") +
                         t.Campo(QStringLiteral("Nombre")).ComoTexto(),
                     paciente);
        }
    }
};

QTEST_GUILESS_MAIN(PruebaBusquedaDePacientes)
#include "test_busqueda_de_pacientes.moc"

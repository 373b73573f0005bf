// The patient list while another workstation, a real process, writes the
// same patients, on both engines: a click on a patient the other deleted
// drops it with the screen's message once; after the save question the row
// left reads as stored, and the highlight is on the patient whose card and
// caption show, wherever the saved row now sorts. The patient picker, open,
// lists what the other adds and finds it as typed.
#include "Campos.h"
#include "FichaDePrueba.h"
#include "ProcesosAuxiliares.h"
#include "SeleccionarPaciente.h"
#include "Tabla.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

const QString Eliminado = "El registro del paciente ha sido eliminado por otro usuario";
const QString Modificada = "La ficha del paciente ha sido modificada, ¿desea guardar los cambios?";
// How long another copy's commit may take to show: the goal is under a
// second; the bound is generous for a loaded machine.
constexpr int LlegadaMs = 10000;

QStringList filas(QTableView* grilla)
{
    QStringList texto;
    for (int i = 0; i < grilla->model()->rowCount(); ++i)
        texto << grilla->model()->index(i, 0).data().toString();
    return texto;
}

QString pacienteActual(TFichaDePrueba& f)
{
    return f.modulo->tPacientes->Campo(Campos::Pacientes::Paciente).ComoTexto();
}

void clicEn(QTableView* grilla, const QString& paciente)
{
    const int fila = filas(grilla).indexOf(paciente);
    QVERIFY2(fila >= 0, qPrintable(paciente));
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {},
                      grilla->visualRect(grilla->model()->index(fila, 0)).center());
}

} // namespace

class PruebaLista : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void conOtroPuesto_data()
    {
        QTest::addColumn<QString>("otro");      // what the other copy does first
        QTest::addColumn<QString>("desde");     // the patient on screen
        QTest::addColumn<QString>("apellido");  // typed into the card, when any
        QTest::addColumn<bool>("guardar");      // the answer to the save question
        QTest::addColumn<QString>("clic");      // the row clicked
        QTest::addColumn<QString>("actual");    // the patient then on the card
        QTest::addColumn<QStringList>("lista"); // the list then, as stored
        QTest::addColumn<QStringList>("avisos");

        const QStringList conBravo{"Acosta, Ana", "Bravo, Otro puesto", "Gómez, Ana",
                                   "Mmm, Luis",   "Pérez, Juan",        "Zapata, Óscar"};
        QTest::newRow("borrado por el otro")
            << "borrar Gómez"
            << "Acosta, Ana"
            << "" << false << "Gómez, Ana"
            << "Acosta, Ana"
            << QStringList{"Acosta, Ana", "Mmm, Luis", "Pérez, Juan", "Zapata, Óscar"}
            << QStringList{Eliminado};
        QTest::newRow("borrado por el otro, con la ficha cambiada")
            << "borrar Gómez"
            << "Pérez, Juan"
            << "Paz" << true << "Gómez, Ana"
            << "Paz, Juan" << QStringList{"Acosta, Ana", "Mmm, Luis", "Paz, Juan", "Zapata, Óscar"}
            << QStringList{Eliminado};
        QTest::newRow("cancelar") << "agregar Bravo"
                                  << "Pérez, Juan"
                                  << "Cambiado" << false << "Zapata, Óscar"
                                  << "Zapata, Óscar" << conBravo << QStringList{};
        QTest::newRow("aceptar, la fila pasa más abajo")
            << "agregar Bravo"
            << "Acosta, Ana"
            << "Ruiz" << true << "Gómez, Ana"
            << "Gómez, Ana" << QStringList{"Bravo, Otro puesto", "Gómez, Ana", "Mmm, Luis",
                                           "Pérez, Juan",        "Ruiz, Ana",  "Zapata, Óscar"}
            << QStringList{};
        QTest::newRow("aceptar, la fila pasa más arriba")
            << "agregar Bravo"
            << "Pérez, Juan"
            << "Aaron" << true << "Mmm, Luis"
            << "Mmm, Luis" << QStringList{"Aaron, Juan", "Acosta, Ana", "Bravo, Otro puesto",
                                          "Gómez, Ana",  "Mmm, Luis",   "Zapata, Óscar"}
            << QStringList{};
    }
    // Whatever happened on the way, the list is the table as stored, the
    // highlight is on the patient the card and the caption show, and the
    // list repeats no message.
    void conOtroPuesto()
    {
        QFETCH(QString, otro);
        QFETCH(QString, desde);
        QFETCH(QString, apellido);
        QFETCH(bool, guardar);
        QFETCH(QString, clic);
        QFETCH(QString, actual);
        QFETCH(QStringList, lista);
        QFETCH(QStringList, avisos);

        TFichaDePrueba f;
        QHash<QString, int> controles;
        for (const auto& [a, n] :
             {std::pair{"Acosta", "Ana"}, std::pair{"Gómez", "Ana"}, std::pair{"Mmm", "Luis"},
              std::pair{"Pérez", "Juan"}, std::pair{"Zapata", "Óscar"}})
            controles.insert(QString(a), f.AgregarPaciente(QString(a), QString(n)));
        f.modulo->EstablecerCabeceraActiva(QStringLiteral("Pacientes"));
        f.modulo->SeguirLosCambiosDeOtrosPuestos();
        QTRY_VERIFY_WITH_TIMEOUT(f.modulo->Base().SiguiendoCambios(), LlegadaMs);
        QTableView* grilla = f.datos->GrillaPacientes;
        f.datos->resize(TPanelDeTrabajo::Tamano);
        f.datos->show();
        QVERIFY(QTest::qWaitForWindowActive(f.datos.get()));
        f.IrAPaciente(controles.value(desde.section(u',', 0, 0)));
        QCOMPARE(pacienteActual(f), desde);

        TProcesoAuxiliar otra("aux_otro_puesto", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        // What the other adds shows first (a list being edited waits for
        // the edit to end); what it deletes is clicked before this copy
        // hears of it.
        const bool borra = otro.startsWith(u"borrar ");
        if (!borra) {
            QVERIFY(otra.Pedir(otro).startsWith(u"AGREGADO"));
            QTRY_VERIFY_WITH_TIMEOUT(filas(grilla).contains("Bravo, Otro puesto"), LlegadaMs);
        }
        if (!apellido.isEmpty()) {
            f.datos->Modificar();
            f.datos->dbApellido->setFocus(Qt::TabFocusReason);
            f.datos->dbApellido->selectAll();
            Teclear(f.datos->dbApellido, apellido);
            grilla->setFocus(Qt::TabFocusReason);
            QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Edicion);
        }
        if (borra) {
            const int control = controles.value(otro.section(u' ', 1));
            QCOMPARE(otra.Pedir(QString("borrar %1").arg(control)), QString("BORRADO"));
            QVERIFY(filas(grilla).contains(clic));
        }

        QSignalSpy titulo(f.modulo.get(), &TModulo::SeleccionActivaCambiada);
        f.operador.Reiniciar();
        f.operador.respuestas = {guardar};
        clicEn(grilla, clic);
        QCOMPARE(f.operador.preguntas,
                 apellido.isEmpty() ? QStringList{} : QStringList{Modificada});
        QCOMPARE(f.operador.mostrados, avisos);
        QCOMPARE(f.operador.errores, QStringList{});
        QCOMPARE(pacienteActual(f), actual);
        QCOMPARE(filas(grilla), lista);
        const QModelIndex resaltada = grilla->model()->index(lista.indexOf(actual), 0);
        QCOMPARE(grilla->selectionModel()->selectedRows(), QModelIndexList{resaltada});
        QCOMPARE(grilla->currentIndex().row(), resaltada.row());
        if (!titulo.isEmpty()) QCOMPARE(titulo.last().value(0).toString(), u' ' + actual);
        QCOMPARE(f.datos->dbApellido->text(), actual.section(u',', 0, 0));

        // The other copy's later changes still show, the place kept.
        QVERIFY(otra.Pedir("agregar Yáñez").startsWith(u"AGREGADO"));
        QTRY_VERIFY_WITH_TIMEOUT(filas(grilla).contains("Yáñez, Otro puesto"), LlegadaMs);
        QCOMPARE(pacienteActual(f), actual);
        const int ahora = filas(grilla).indexOf(actual);
        QCOMPARE(grilla->selectionModel()->selectedRows(),
                 QModelIndexList{grilla->model()->index(ahora, 0)});
        QCOMPARE(f.operador.mostrados, avisos); // said once
    }

    void selectorSigueAOtroPuesto()
    {
        TFichaDePrueba f;
        f.AgregarPaciente("Acosta", "Ana");
        f.AgregarPaciente("Zapata", "Óscar");
        f.modulo->SeguirLosCambiosDeOtrosPuestos();
        QTRY_VERIFY_WITH_TIMEOUT(f.modulo->Base().SiguiendoCambios(), LlegadaMs);
        TProcesoAuxiliar otra("aux_otro_puesto", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        TSeleccionarPaciente s(*f.modulo);
        AlMostrarse(&s, [&] {
            QCOMPARE(filas(s.GrillaDeBusqueda), (QStringList{"Acosta, Ana", "Zapata, Óscar"}));
            QVERIFY(otra.Pedir("agregar Bravo").startsWith(u"AGREGADO"));
            QTRY_COMPARE_WITH_TIMEOUT(
                filas(s.GrillaDeBusqueda),
                (QStringList{"Acosta, Ana", "Bravo, Otro puesto", "Zapata, Óscar"}), LlegadaMs);
            Teclear(s.PacienteBuscado, "br");
            QCOMPARE(s.GrillaDeBusqueda->currentIndex().row(), 1);
            QTest::mouseClick(s.Aceptar, Qt::LeftButton);
        });
        const std::optional<TPacienteElegido> elegido = s.Elegir();
        QVERIFY(elegido);
        QCOMPARE(elegido->nombre, QString("Bravo, Otro puesto"));
    }
};

QTEST_MAIN(PruebaLista)
#include "test_lista.moc"

// Deleting a patient from the records screen on a real practice: the
// dialog that asks first, the rows that go with the patient and the ones
// that stay, and a deletion that touches nothing when another copy holds
// any of the patient's rows.
#include "Campos.h"
#include "FichaDePrueba.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// A row written through a table of its own, with no master to fill in the
// owner: the test says whose it is.
void agregarFila(TBaseDeDatos& base, const QString& archivo,
                 const QList<QPair<QString, QVariant>>& valores)
{
    TTabla t(base, archivo);
    t.Abrir();
    t.Agregar();
    for (const auto& [campo, valor] : valores)
        t.Campo(campo).AsignarValor(valor);
    t.Grabar();
}

// Every kind of row a patient owns, one of each.
void darleDeTodo(TBaseDeDatos& base, int control)
{
    agregarFila(base, "Comunicar.DB",
                {{"Control", control}, {"Tipo", "Celular"}, {"Detalle", "1"}});
    agregarFila(base, "Direcciones.db",
                {{"Control", control}, {"Tipo", "Casa"}, {"Calle", "Mitre"}});
    agregarFila(base, "HistoriasClinicas.DB",
                {{"Control", control},
                 {"Fecha", QDateTime(QDate(2026, 3, 2), QTime(10, 0))},
                 {"Texto", "Extracción"}});
    agregarFila(base, "Imagenes.db",
                {{"ControlPaciente", control},
                 {"Fecha", QDate(2026, 3, 2)},
                 {"Archivo", "/practica/Imagenes/rx.png"},
                 {"Tipo", 0}});
}

struct TCuentas
{
    int comunicar, direcciones, historia, imagenes, paciente;
    bool operator==(const TCuentas&) const = default;
};

TCuentas cuentas(TFichaDePrueba& f, int control)
{
    return {f.CantidadGuardada("Comunicar", "Control", control),
            f.CantidadGuardada("Direcciones", "Control", control),
            f.CantidadGuardada("HistoriasClinicas", "Control", control),
            f.CantidadGuardada("Imagenes", "ControlPaciente", control),
            f.CantidadGuardada("Pacientes", "Control", control)};
}

QString pacienteActual(TFichaDePrueba& f)
{
    return f.modulo->tPacientes->Campo(Campos::Pacientes::Paciente).ComoTexto();
}

// "Eliminar" with the dialog answered by `respuesta` once it shows.
void eliminar(TFichaDePrueba& f, std::function<void()> respuesta)
{
    AlMostrarse(f.borrar.get(), std::move(respuesta));
    f.datos->Eliminar();
}

void aceptar(TFichaDePrueba& f)
{
    eliminar(f, [&f] { QTest::mouseClick(f.borrar->Aceptar, Qt::LeftButton); });
}

} // namespace

namespace QTest {
template <> char* toString(const TCuentas& c)
{
    return qstrdup(QByteArray::number(c.comunicar) + ' ' + QByteArray::number(c.direcciones) + ' ' +
                   QByteArray::number(c.historia) + ' ' + QByteArray::number(c.imagenes) + ' ' +
                   QByteArray::number(c.paciente));
}
} // namespace QTest

class PruebaBorrado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // The patient and its four kinds of rows go; another patient's rows, a
    // laboratory's address and communication, the appointment and the cash
    // movement naming the patient stay. The list moves to the next patient.
    void borraSoloLoDelPaciente()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        const int ruiz = f.AgregarPaciente("Ruiz", "Ana");
        const int solo = f.AgregarPaciente("Sosa", "Eva");
        darleDeTodo(f.Base(), perez);
        darleDeTodo(f.Base(), ruiz);
        const int laboratorio = 9000;
        agregarFila(f.Base(), "Comunicar.DB", {{"Control", laboratorio}, {"Detalle", "4"}});
        agregarFila(f.Base(), "Direcciones.db", {{"Control", laboratorio}, {"Calle", "Sur"}});
        agregarFila(f.Base(), "Turnos.db",
                    {{"Fecha", QDate(2026, 3, 2)},
                     {"Hora", QTime(10, 0)},
                     {"ControlPaciente1", perez},
                     {"Paciente1", "Pérez, Luis"}});
        agregarFila(f.Base(), "MovimientosDeCaja.db",
                    {{"Control", 1},
                     {"Fecha", QDate(2026, 3, 2)},
                     {"Paciente", "Pérez, Luis"},
                     {"Importe", 100.0}});

        f.IrAPaciente(perez);
        aceptar(f);
        QCOMPARE(f.borrar->NombreDelPaciente->text(), QString("Pérez, Luis"));
        QCOMPARE(f.operador.errores, QStringList());
        QCOMPARE(cuentas(f, perez), (TCuentas{0, 0, 0, 0, 0}));
        QCOMPARE(cuentas(f, ruiz), (TCuentas{1, 1, 1, 1, 1}));
        QCOMPARE(f.CantidadGuardada("Comunicar", "Control", laboratorio), 1);
        QCOMPARE(f.CantidadGuardada("Direcciones", "Control", laboratorio), 1);
        QCOMPARE(f.Guardado("Turnos", "ControlPaciente1", perez, "Paciente1").toString(),
                 QString("Pérez, Luis"));
        QCOMPARE(f.CantidadGuardada("MovimientosDeCaja", "Paciente", "Pérez, Luis"), 1);
        QCOMPARE(pacienteActual(f), QString("Ruiz, Ana"));
        QCOMPARE(f.modulo->tComunicar->CantidadDeRegistros(), 1);
        QCOMPARE(f.modulo->tComunicar->Campo(Campos::Comunicar::Control).ComoEntero(), ruiz);

        // A patient with nothing of its own; the last one leaves the one
        // before it current.
        f.IrAPaciente(solo);
        aceptar(f);
        QCOMPARE(cuentas(f, solo), (TCuentas{0, 0, 0, 0, 0}));
        QCOMPARE(pacienteActual(f), QString("Ruiz, Ana"));
        QCOMPARE(f.modulo->tPacientes->CantidadDeRegistros(), 1);
    }

    // Enter and Escape both answer "Cancelar", wherever the focus was left.
    void teclasQueCancelan_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("foco_en_aceptar");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter del teclado numérico") << int(Qt::Key_Enter) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter con el foco en Aceptar") << int(Qt::Key_Return) << true;
    }
    void teclasQueCancelan()
    {
        QFETCH(int, tecla);
        QFETCH(bool, foco_en_aceptar);
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        darleDeTodo(f.Base(), perez);
        f.IrAPaciente(perez);
        bool cerrado = false;
        eliminar(f, [&] {
            if (foco_en_aceptar) f.borrar->Aceptar->setFocus();
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            QTest::keyClick(foco, Qt::Key(tecla));
            cerrado = !f.borrar->isVisible();
        });
        QVERIFY(cerrado);
        QCOMPARE(cuentas(f, perez), (TCuentas{1, 1, 1, 1, 1}));
        QCOMPARE(pacienteActual(f), QString("Pérez, Luis"));
    }

    // Another copy holding any one of the patient's rows: nothing of the
    // patient is deleted, the user is told what is held, and the screen
    // still shows the patient and its rows. Once the other copy lets go, the
    // same command deletes everything.
    void otraCopiaRetieneUnaFila_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("mensaje");
        const QString inicio = "No se eliminó ningún dato del paciente: otro usuario está usando ";
        QTest::newRow("comunicación")
            << "detalle Comunicar.DB %1" << inicio + "una de sus comunicaciones.";
        QTest::newRow("dirección")
            << "detalle Direcciones.db %1" << inicio + "una de sus direcciones.";
        QTest::newRow("historia") << "hc %1" << inicio + "una entrada de su historia clínica.";
        QTest::newRow("imagen") << "detalle Imagenes.db %1"
                                << inicio + "una de sus imágenes o videos.";
        QTest::newRow("paciente") << "paciente %1" << inicio + "el registro del paciente.";
    }
    void otraCopiaRetieneUnaFila()
    {
        QFETCH(QString, orden);
        QFETCH(QString, mensaje);
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        f.AgregarPaciente("Ruiz", "Ana");
        darleDeTodo(f.Base(), perez);
        f.IrAPaciente(perez);
        TProcesoAuxiliar otra("aux_pacientes", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        QCOMPARE(otra.Pedir(orden.arg(perez)), QString("EDITANDO"));

        aceptar(f);
        QCOMPARE(f.operador.errores, QStringList{mensaje});
        QCOMPARE(cuentas(f, perez), (TCuentas{1, 1, 1, 1, 1}));
        QCOMPARE(pacienteActual(f), QString("Pérez, Luis"));
        for (TTabla* t :
             {f.modulo->tComunicar, f.modulo->tDirecciones, f.modulo->tHC, f.modulo->tImagenes})
            QVERIFY2(t->TieneFila() && t->CantidadDeRegistros() == 1, qPrintable(t->Nombre()));

        QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));
        aceptar(f);
        QCOMPARE(f.operador.errores.size(), 1);
        QCOMPARE(cuentas(f, perez), (TCuentas{0, 0, 0, 0, 0}));
        QCOMPARE(pacienteActual(f), QString("Ruiz, Ana"));
    }

    // With no patients there is nothing to ask about.
    void sinPacientes()
    {
        TFichaDePrueba f;
        f.datos->Eliminar();
        QCOMPARE(f.operador.mostrados,
                 QStringList{"No existen registros de Pacientes para eliminar"});
        QVERIFY(!f.borrar->isVisible());
    }
};

QTEST_MAIN(PruebaBorrado)
#include "test_borrado.moc"

// A patient's addresses and communications on a real practice, through the
// page's menus and the two dialogs: the menus as the lists allow, the
// address proposed from the practice's town, the first row of each kind
// becoming the default, the default set in browse and in edit state,
// change and delete, the splitter's limits, and an owner held by another
// copy leaving nothing half-written.
#include "Campos.h"
#include "FichaDePrueba.h"
#include "PaginaDomicilios.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QtTest>

namespace {
const QString DomicilioPredeterminado = "El domicilio ha sido incorporado como predeterminado";
const QString ComunicacionPredeterminada =
    "La comunicación ha sido incorporada como predeterminada";

// Fills the address dialog when it shows and accepts it; `propuesto` gets
// what the boxes held on arrival.
void cargarDireccion(TCargarDireccion& d, const QString& tipo, const QString& calle,
                     QStringList* propuesto = nullptr)
{
    AlMostrarse(&d, [&d, tipo, calle, propuesto] {
        if (propuesto)
            for (const auto& [campo, texto] : d.Valores())
                *propuesto << QString(campo) + "=" + texto;
        d.eTipo->setEditText(tipo);
        d.eCalle->setText(calle);
        d.eNro->setText("120");
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    });
}

void cargarComunicacion(TCargarComunicacion& d, const QString& tipo, const QString& detalle,
                        const QString& otros)
{
    AlMostrarse(&d, [&d, tipo, detalle, otros] {
        d.eTipo->setEditText(tipo);
        d.eDetalle->setText(detalle);
        d.eOtros->setEditText(otros);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    });
}

QList<bool> habilitados(QMenu* menu)
{
    QList<bool> r;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) r << a->isEnabled();
    return r;
}
} // namespace

class PruebaDomicilios : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // The first address is proposed with the practice's town and becomes the
    // default with its message; the second changes nothing in the patient.
    // The menu offers only "Agregar" while the list is empty.
    void direcciones()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        TPaginaDomicilios& p = *f.datos->Domicilios;
        p.pmDireccionesPopup();
        QCOMPARE(habilitados(p.pmDirecciones), (QList<bool>{true, false, false, false}));

        QStringList propuesto;
        cargarDireccion(*f.direccion, "Particular", "Rivadavia", &propuesto);
        p.pmdAgregarClick();
        QCOMPARE(propuesto,
                 (QStringList{"Tipo=", "Calle=", "Nro=", "Piso=", "Dpto=", "CP=5000",
                              "Localidad=Villa Norte", "Provincia=Córdoba", "Pais=Argentina"}));
        QCOMPARE(f.operador.mostrados, QStringList{DomicilioPredeterminado});
        const int primera =
            f.modulo->tDirecciones->Campo(Campos::Direcciones::ControlDirecciones).ComoEntero();
        QVERIFY(primera > 0);
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Direccion").toInt(), primera);
        QCOMPARE(f.Guardado("Direcciones", "ControlDirecciones", primera, "Control").toInt(),
                 perez);
        QCOMPARE(p.GrillaDirecciones->model()->index(0, 1).data().toString(),
                 QString("Rivadavia nro. 120, 5000, Villa Norte"));
        p.pmDireccionesPopup();
        QCOMPARE(habilitados(p.pmDirecciones), (QList<bool>{true, true, true, true}));

        // The boxes come back as proposed, whatever the last use left.
        propuesto.clear();
        cargarDireccion(*f.direccion, "Laboral", "Colón", &propuesto);
        p.pmdAgregarClick();
        QCOMPARE(propuesto.mid(0, 2), (QStringList{"Tipo=", "Calle="}));
        QCOMPARE(f.operador.mostrados.size(), 1);
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Direccion").toInt(), primera);
        QCOMPARE(f.modulo->tDirecciones->CantidadDeRegistros(), 2);
        QCOMPARE(f.modulo->tDirecciones->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Consulta);

        // Changing: the dialog arrives with the row's values.
        f.modulo->tDirecciones->Primero(); // "Laboral" sorts first
        QStringList mostrado;
        AlMostrarse(f.direccion.get(), [&] {
            mostrado << f.direccion->eTipo->currentText() << f.direccion->eCalle->text();
            f.direccion->ePiso->setText("4");
            QTest::mouseClick(f.direccion->Aceptar, Qt::LeftButton);
        });
        p.pmdModificarClick();
        QCOMPARE(mostrado, (QStringList{"Laboral", "Colón"}));
        QCOMPARE(f.modulo->tDirecciones->Campo(Campos::Direcciones::Piso).ComoTexto(),
                 QString("4"));
        QCOMPARE(f.modulo->tDirecciones->Estado(), EstadoDataSet::Consulta);
        QVERIFY(f.operador.errores.isEmpty());
    }

    // The first communication becomes the default even while the card is
    // being edited: the card's other changes are saved with it and the card
    // stays in edit state. "Predeterminado" in browse state moves the
    // default; deleting the default row leaves the patient's field alone.
    void comunicaciones()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        TPaginaDomicilios& p = *f.datos->Domicilios;
        f.datos->Modificar();
        Teclear(f.datos->dbNombre, " María");
        cargarComunicacion(*f.comunicacion, "Teléfono", "351 555-0101", "Particular");
        p.pmcAgregarClick();
        QCOMPARE(f.operador.mostrados, QStringList{ComunicacionPredeterminada});
        TTabla& c = *f.modulo->tComunicar;
        const int primera = c.Campo(Campos::Comunicar::ControlComunicar).ComoEntero();
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Telefono").toInt(), primera);
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Nombre").toString(),
                 QString("Luis María"));
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Edicion);
        // The box under "Detalle de comunicación" fills Otros.
        QCOMPARE(f.Guardado("Comunicar", "ControlComunicar", primera, "Otros").toString(),
                 QString("Particular"));
        QCOMPARE(f.Guardado("Comunicar", "ControlComunicar", primera, "Detalle").toString(),
                 QString("351 555-0101"));
        f.modulo->tPacientes->Grabar();

        cargarComunicacion(*f.comunicacion, "Correo", "luis@example.com", "");
        p.pmcAgregarClick();
        QCOMPARE(f.operador.mostrados.size(), 1);
        const int segunda = c.Campo(Campos::Comunicar::ControlComunicar).ComoEntero();
        QVERIFY(segunda != primera);
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Telefono").toInt(), primera);
        p.pmcPredeterminadoClick();
        QCOMPARE(f.operador.mostrados.last(), ComunicacionPredeterminada);
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Telefono").toInt(), segunda);
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Consulta);

        // The delete question; Cancel keeps the row, OK removes it alone.
        f.operador.respuestas = {false, true};
        p.pmcEliminarClick();
        QCOMPARE(f.CantidadGuardada("Comunicar", "ControlComunicar", segunda), 1);
        p.pmcEliminarClick();
        QCOMPARE(f.operador.preguntas,
                 QStringList(2, "¿Esta seguro que desea eliminar el registro de comunicación del "
                                "paciente?"));
        QCOMPARE(f.CantidadGuardada("Comunicar", "ControlComunicar", segunda), 0);
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Telefono").toInt(), segunda);
        QCOMPARE(c.CantidadDeRegistros(), 1);
        QVERIFY(f.operador.errores.isEmpty());
    }

    // The patient held by another copy: the first communication cannot be
    // made the default, so neither it nor the default is stored; the
    // message says why and the tables are in browse state.
    void propietarioBloqueado()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        TProcesoAuxiliar otra("aux_pacientes", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        QCOMPARE(otra.Pedir(QString("paciente %1").arg(perez)), QString("EDITANDO"));
        cargarComunicacion(*f.comunicacion, "Teléfono", "351 555-0101", "");
        f.datos->Domicilios->pmcAgregarClick();
        QCOMPARE(f.operador.errores.size(), 1);
        QVERIFY(f.operador.mostrados.isEmpty());
        QCOMPARE(f.CantidadGuardada("Comunicar", "Control", perez), 0);
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Telefono").toInt(), 0);
        QCOMPARE(f.modulo->tComunicar->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(f.modulo->tComunicar->CantidadDeRegistros(), 0);
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Consulta);

        // Released, the same request goes through.
        QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));
        cargarComunicacion(*f.comunicacion, "Teléfono", "351 555-0101", "");
        f.datos->Domicilios->pmcAgregarClick();
        QCOMPARE(f.operador.mostrados, QStringList{ComunicacionPredeterminada});
        QCOMPARE(f.CantidadGuardada("Comunicar", "Control", perez), 1);
    }

    void divisor_data()
    {
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("99") << 99 << false;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("280") << 280 << true;
        QTest::newRow("281") << 281 << false;
        QTest::newRow("400") << 400 << false;
    }

    // The address area is never lower than 100 nor higher than 280 pixels.
    void divisor()
    {
        QFETCH(int, alto);
        QFETCH(bool, aceptado);
        QCOMPARE(spPacientesCanResize(alto), aceptado);
        TFichaDePrueba f;
        f.datos->show();
        f.datos->PaginasPacientes->setCurrentIndex(2);
        QSplitter* s = f.datos->Domicilios->spPacientes;
        QVERIFY(QTest::qWaitForWindowExposed(f.datos.get()));
        QCOMPARE(s->sizes().value(0), 100);
        // The handle dragged as far as the user asks.
        QSplitterHandle* h = s->handle(1);
        const QPoint medio(h->width() / 2, 1);
        QTest::mousePress(h, Qt::LeftButton, {}, medio);
        QTest::mouseMove(h, medio + QPoint(0, alto - 100));
        QTest::mouseRelease(h, Qt::LeftButton, {}, medio + QPoint(0, alto - 100));
        const int logrado = s->sizes().value(0);
        QVERIFY2(spPacientesCanResize(logrado), qPrintable(QString::number(logrado)));
        // Within the pixel the handle was taken by.
        QVERIFY2(qAbs(logrado - qBound(100, alto, 280)) <= 1, qPrintable(QString::number(logrado)));
    }
};

QTEST_MAIN(PruebaDomicilios)
#include "test_domicilios.moc"

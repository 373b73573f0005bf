// The directory screens on a real practice, through their widgets: an
// entry added from the counter and named in place, its first address and
// communication becoming its defaults, the shared address and
// communication lists following whichever directory is in view, the
// search, rows removed by another copy meanwhile, and deleting an entry
// with all its rows or none of them (a row held by a real second process,
// an insurer that patients still name).
#include "BaseDeDatos.h"
#include "Campos.h"
#include "Directorio.h"
#include "Directorios.h"
#include "FichaDePrueba.h"
#include "PaginaDomicilios.h"
#include "PanelDirectorio.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

const QString DomicilioPredeterminado = "El domicilio ha sido incorporado como predeterminado";
const QString ComunicacionPredeterminada =
    "La comunicación ha sido incorporada como predeterminada";

// The patient screens' fixture with the four directory panels beside them.
struct TDirectoriosDePrueba
{
    TFichaDePrueba f;
    std::unique_ptr<TPanelDirectorio> laboratorios, obras, proveedores, tarjetas;

    TDirectoriosDePrueba()
    {
        TModulo& m = *f.modulo;
        laboratorios = std::make_unique<TPanelDirectorio>(m, TDirectorio::Laboratorios(m),
                                                          *f.direccion, *f.comunicacion);
        obras = std::make_unique<TPanelDirectorio>(m, TDirectorio::ObrasSociales(m), *f.direccion,
                                                   *f.comunicacion);
        proveedores = std::make_unique<TPanelDirectorio>(m, TDirectorio::Proveedores(m),
                                                         *f.direccion, *f.comunicacion);
        tarjetas = std::make_unique<TPanelDirectorio>(m, TDirectorio::Tarjetas(m), *f.direccion,
                                                      *f.comunicacion);
        for (TPanelDirectorio* p :
             {laboratorios.get(), obras.get(), proveedores.get(), tarjetas.get()})
            p->Preparar();
    }
    ~TDirectoriosDePrueba()
    {
        tarjetas.reset();
        proveedores.reset();
        obras.reset();
        laboratorios.reset();
    }

    // An entry added through the panel's "Agregar" and named in its box, as
    // the user does; gives its Control.
    int Agregar(TPanelDirectorio& p, const QString& nombre)
    {
        p.Agregar();
        Teclear(p.Cajas.first(), nombre);
        emit p.Cajas.first()->editingFinished();
        return p.Directorio().tabla->Campo(Campos::Laboratorios::Control).ComoEntero();
    }

    void IrA(TPanelDirectorio& p, int control)
    {
        TTabla& t = *p.Directorio().tabla;
        for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
            if (t.Campo(Campos::Laboratorios::Control).ComoEntero() == control) return;
        QFAIL("No existe la entrada");
    }

    // The shown panel, its lists on the page of addresses.
    void Mostrar(TPanelDirectorio& p)
    {
        p.show();
        p.MostrarVista(1);
    }

    QStringList Lista(QTableView* grilla, int columna = 1)
    {
        QStringList r;
        for (int i = 0; i < grilla->model()->rowCount(); ++i)
            r << grilla->model()->index(i, columna).data().toString();
        return r;
    }
};

void cargarDireccion(TCargarDireccion& d, const QString& tipo, const QString& calle)
{
    AlMostrarse(&d, [&d, tipo, calle] {
        d.eTipo->setEditText(tipo);
        d.eCalle->setText(calle);
        d.eNro->setText("10");
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    });
}

void cargarComunicacion(TCargarComunicacion& d, const QString& tipo, const QString& detalle)
{
    AlMostrarse(&d, [&d, tipo, detalle] {
        d.eTipo->setEditText(tipo);
        d.eDetalle->setText(detalle);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    });
}

// Removes a row as another copy would, through a store object of its own.
void eliminarDesdeOtraCopia(TBaseDeDatos& otra, const QString& tabla, const QString& campo,
                            int valor)
{
    otra.EjecutarDirecto(
        QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = %3").arg(tabla, campo).arg(valor));
}

} // namespace

class PruebaDirectorios : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // A new laboratory takes its number from the counter shared with the
    // patients; its first address is stored with its Control, shows in the
    // list at once and becomes its default with the message; the second
    // changes nothing; the first communication becomes the default too.
    void primeraDireccionDeLaboratorio()
    {
        TDirectoriosDePrueba d;
        TFichaDePrueba& f = d.f;
        const int paciente = f.AgregarPaciente("Pérez", "Luis");
        TPanelDirectorio& p = *d.laboratorios;
        QVERIFY(!p.Paginas->isEnabled());
        d.Mostrar(p);
        const int lab = d.Agregar(p, "Dental Sur");
        QCOMPARE(lab, paciente + 1);
        QVERIFY(p.Paginas->isEnabled());
        QCOMPARE(f.Guardado("Laboratorios", "Control", lab, "Laboratorio").toString(),
                 QString("Dental Sur"));
        QCOMPARE(f.modulo->tLaboratorios->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(d.Lista(p.Grilla, 0), QStringList{"Dental Sur"});
        QCOMPARE(p.Grilla->model()->headerData(0, Qt::Horizontal).toString(),
                 QString("Laboratorio"));

        p.Paginas->setCurrentIndex(1);
        TPaginaDomicilios& dom = *p.Domicilios;
        QCOMPARE(dom.GrillaDirecciones->objectName(), QString("GrillaDireccionesLaboratorios"));
        dom.pmDireccionesPopup();
        QVERIFY(dom.pmdAgregar->isEnabled() && !dom.pmdModificar->isEnabled());
        cargarDireccion(*f.direccion, "Fiscal", "San Martín");
        dom.pmdAgregarClick();
        QCOMPARE(f.operador.mostrados, QStringList{DomicilioPredeterminado});
        const int primera =
            f.modulo->qDirecciones->Campo(Campos::Direcciones::ControlDirecciones).ComoEntero();
        QCOMPARE(f.Guardado("Direcciones", "ControlDirecciones", primera, "Control").toInt(), lab);
        QCOMPARE(f.Guardado("Laboratorios", "Control", lab, "Direccion").toInt(), primera);
        QCOMPARE(d.Lista(dom.GrillaDirecciones),
                 QStringList{"San Martín nro. 10, 5000, Villa Norte"});
        // The patient's own list and default are not touched.
        QCOMPARE(f.Guardado("Pacientes", "Control", paciente, "Direccion").toInt(), 0);
        QCOMPARE(f.modulo->tDirecciones->CantidadDeRegistros(), 0);

        cargarDireccion(*f.direccion, "Depósito", "Colón");
        dom.pmdAgregarClick();
        QCOMPARE(f.operador.mostrados.size(), 1);
        QCOMPARE(f.Guardado("Laboratorios", "Control", lab, "Direccion").toInt(), primera);
        QCOMPARE(d.Lista(dom.GrillaDirecciones).size(), 2);

        cargarComunicacion(*f.comunicacion, "Teléfono", "351 444-0000");
        dom.pmcAgregarClick();
        QCOMPARE(f.operador.mostrados.last(), ComunicacionPredeterminada);
        QCOMPARE(f.Guardado("Laboratorios", "Control", lab, "Telefono").toInt(),
                 f.modulo->qComunicar->Campo(Campos::Comunicar::ControlComunicar).ComoEntero());
        QVERIFY(f.operador.errores.isEmpty());
    }

    // One pair of lists serves every directory: the one in view binds them,
    // moving along its entries reads each entry's rows again, and changing or
    // deleting a directory's address leaves the patient's list as it was.
    void listasCompartidasYOrden()
    {
        TDirectoriosDePrueba d;
        TFichaDePrueba& f = d.f;
        const int paciente = f.AgregarPaciente("Pérez", "Luis");
        for (const char* calle : {"Belgrano", "Alem"}) {
            cargarDireccion(*f.direccion, "Particular", calle);
            f.datos->Domicilios->pmdAgregarClick();
        }
        const QStringList delPaciente = d.Lista(f.datos->Domicilios->GrillaDirecciones);
        QCOMPARE(delPaciente.size(), 2);

        TPanelDirectorio& p = *d.proveedores;
        d.Mostrar(p);
        const int uno = d.Agregar(p, "Insumos Uno");
        const int dos = d.Agregar(p, "Insumos Dos");
        d.IrA(p, uno);
        cargarDireccion(*f.direccion, "Local", "Mitre");
        p.Domicilios->pmdAgregarClick();
        d.IrA(p, dos);
        cargarDireccion(*f.direccion, "Local", "Sarmiento");
        p.Domicilios->pmdAgregarClick();
        cargarComunicacion(*f.comunicacion, "Correo", "ventas@dos.example");
        p.Domicilios->pmcAgregarClick();
        p.Paginas->setCurrentIndex(1);

        // Scrolling the list re-reads both lists for each supplier.
        p.Grilla->setFocus();
        QTest::keyClick(p.Grilla, Qt::Key_Home);
        QCOMPARE(p.Directorio().tabla->Campo(Campos::Proveedores::Control).ComoEntero(), dos);
        QCOMPARE(d.Lista(p.Domicilios->GrillaDirecciones, 1).value(0).left(9),
                 QString("Sarmiento"));
        QCOMPARE(d.Lista(p.Domicilios->GrillaComunicaciones, 1), QStringList{"ventas@dos.example"});
        QTest::keyClick(p.Grilla, Qt::Key_Down);
        QCOMPARE(d.Lista(p.Domicilios->GrillaDirecciones, 1).value(0).left(5), QString("Mitre"));
        QVERIFY(d.Lista(p.Domicilios->GrillaComunicaciones).isEmpty());

        // Another directory in view takes the lists over; its own entry shows.
        TPanelDirectorio& lab = *d.laboratorios;
        p.hide();
        d.Mostrar(lab);
        d.Agregar(lab, "Prótesis Norte");
        lab.Paginas->setCurrentIndex(1);
        QCOMPARE(f.modulo->qDirecciones->FuenteDeParametros(), f.modulo->dLaboratorios);
        QCOMPARE(f.modulo->qComunicar->FuenteDeParametros(), f.modulo->dLaboratorios);
        QVERIFY(d.Lista(lab.Domicilios->GrillaDirecciones).isEmpty());
        lab.hide();
        d.Mostrar(p);
        QCOMPARE(d.Lista(p.Domicilios->GrillaDirecciones, 1).value(0).left(5), QString("Mitre"));

        // Change and delete a supplier's address: the patient's list stays put.
        f.IrAPaciente(paciente);
        AlMostrarse(f.direccion.get(), [&] {
            QCOMPARE(f.direccion->eCalle->text(), QString("Mitre"));
            f.direccion->eCalle->setText("Mitre bis");
            QTest::mouseClick(f.direccion->Aceptar, Qt::LeftButton);
        });
        p.Domicilios->pmdModificarClick();
        QCOMPARE(d.Lista(p.Domicilios->GrillaDirecciones, 1).value(0).left(9),
                 QString("Mitre bis"));
        QCOMPARE(d.Lista(f.datos->Domicilios->GrillaDirecciones), delPaciente);
        f.operador.respuestas = {true};
        p.Domicilios->pmdEliminarClick();
        QCOMPARE(f.operador.preguntas.last(),
                 QString("¿Esta seguro que desea eliminar el registro de domicilio?"));
        QVERIFY(d.Lista(p.Domicilios->GrillaDirecciones).isEmpty());
        QCOMPARE(f.CantidadGuardada("Direcciones", "Control", uno), 0);
        QCOMPARE(d.Lista(f.datos->Domicilios->GrillaDirecciones), delPaciente);
        QCOMPARE(f.modulo->tPacientes->Campo(Campos::Pacientes::Control).ComoEntero(), paciente);
        QVERIFY(f.operador.errores.isEmpty());
    }

    void busqueda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("hallado");
        QTest::newRow("vacío") << ""
                               << "Alfa";
        QTest::newRow("igual") << "Gama"
                               << "Gama";
        QTest::newRow("prefijo") << "Be"
                                 << "Beta";
        QTest::newRow("entre dos") << "Bz"
                                   << "Gama";
        QTest::newRow("mayúsculas y acentos") << "ÓMEGA"
                                              << "Omega";
        QTest::newRow("después de todos") << "Zzz"
                                          << "Omega";
    }

    // The list moves to the first name equal to the text or after it; past
    // the last name, to the last entry.
    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, hallado);
        TDirectoriosDePrueba d;
        TPanelDirectorio& p = *d.tarjetas;
        for (const char* n : {"Omega", "Beta", "Alfa", "Gama"})
            d.Agregar(p, n);
        p.Buscar->setText("x");
        p.Buscar->setText(texto);
        QCOMPARE(p.Directorio().tabla->Campo(Campos::Tarjetas::Tarjeta).ComoTexto(), hallado);
    }

    // Rows another copy removed while shown: an address changed or deleted
    // writes nothing and the list is read again; the entry itself, named,
    // given an address or deleted, is reported gone and leaves the list.
    void eliminadosPorOtraCopia()
    {
        TDirectoriosDePrueba d;
        TFichaDePrueba& f = d.f;
        TPanelDirectorio& p = *d.laboratorios;
        d.Mostrar(p);
        const int lab = d.Agregar(p, "Dental Sur");
        cargarDireccion(*f.direccion, "Fiscal", "San Martín");
        p.Domicilios->pmdAgregarClick();
        const int direccion =
            f.modulo->qDirecciones->Campo(Campos::Direcciones::ControlDirecciones).ComoEntero();
        eliminarDesdeOtraCopia(f.Base(), "Direcciones", "ControlDirecciones", direccion);

        bool mostrado = false;
        AlMostrarse(f.direccion.get(), [&] {
            mostrado = true;
            f.direccion->eCalle->setText("Otra");
            QTest::mouseClick(f.direccion->Aceptar, Qt::LeftButton);
        });
        p.Domicilios->pmdModificarClick();
        QVERIFY(mostrado);
        QCOMPARE(f.operador.errores, QStringList{"El registro fue eliminado por otro usuario"});
        QCOMPARE(f.CantidadGuardada("Direcciones", "Control", lab), 0);
        QVERIFY(d.Lista(p.Domicilios->GrillaDirecciones).isEmpty());
        QCOMPARE(f.modulo->qDirecciones->Estado(), EstadoDataSet::Consulta);

        // A row gone before the delete: nothing to delete, the list re-read.
        cargarComunicacion(*f.comunicacion, "Teléfono", "351 444-0000");
        p.Domicilios->pmcAgregarClick();
        eliminarDesdeOtraCopia(f.Base(), "Comunicar", "Control", lab);
        f.operador.Reiniciar();
        f.operador.respuestas = {true};
        p.Domicilios->pmcEliminarClick();
        QVERIFY(f.operador.errores.isEmpty());
        QVERIFY(d.Lista(p.Domicilios->GrillaComunicaciones).isEmpty());

        // The entry itself gone: naming it says so and the list drops it.
        const int otro = d.Agregar(p, "Zeta Lab");
        d.IrA(p, lab);
        eliminarDesdeOtraCopia(f.Base(), "Laboratorios", "Control", lab);
        f.operador.Reiniciar();
        Teclear(p.Cajas.first(), "x");
        QCOMPARE(f.operador.mostrados,
                 QStringList{"El registro del laboratorio ha sido eliminado por otro usuario"});
        QCOMPARE(d.Lista(p.Grilla, 0), QStringList{"Zeta Lab"});
        QCOMPARE(f.CantidadGuardada("Laboratorios", "Control", lab), 0);

        // Given an address while gone: nothing is stored for it.
        const int tercero = d.Agregar(p, "Tercero");
        eliminarDesdeOtraCopia(f.Base(), "Laboratorios", "Control", tercero);
        f.operador.Reiniciar();
        cargarDireccion(*f.direccion, "Fiscal", "Huérfana");
        p.Domicilios->pmdAgregarClick();
        QCOMPARE(f.operador.errores.size(), 1);
        QCOMPARE(f.CantidadGuardada("Direcciones", "Control", tercero), 0);
        QCOMPARE(d.Lista(p.Grilla, 0), QStringList{"Zeta Lab"});

        // Deleted while gone: reported, nothing else touched.
        d.IrA(p, otro);
        eliminarDesdeOtraCopia(f.Base(), "Laboratorios", "Control", otro);
        f.operador.Reiniciar();
        f.operador.respuestas = {true};
        p.Eliminar();
        QCOMPARE(f.operador.mostrados,
                 QStringList{"El registro del laboratorio ha sido eliminado por otro usuario"});
        QVERIFY(d.Lista(p.Grilla, 0).isEmpty());
        QVERIFY(!p.Paginas->isEnabled());
    }

    // Each directory's list follows what another copy adds and deletes,
    // in order, keeping the entry the user is on.
    void sigueAOtraCopia()
    {
        TDirectoriosDePrueba d;
        TFichaDePrueba& f = d.f;
        f.modulo->SeguirLosCambiosDeOtrosPuestos();
        TProcesoAuxiliar otra("aux_directorios", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        const QList<QPair<TPanelDirectorio*, QString>> paneles{
            {d.laboratorios.get(), "Laboratorios"},
            {d.obras.get(), "ObrasSociales"},
            {d.proveedores.get(), "Proveedores"},
            {d.tarjetas.get(), "Tarjetas"}};
        for (const auto& [p, tabla] : paneles) {
            d.Mostrar(*p);
            const int medio = d.Agregar(*p, "Medio");
            QVERIFY(otra.Pedir("agregar " + tabla + " Alfa Uno").startsWith("AGREGADO"));
            const QString zeta = otra.Pedir("agregar " + tabla + " Zeta Dos");
            QTRY_COMPARE(d.Lista(p->Grilla, 0), (QStringList{"Alfa Uno", "Medio", "Zeta Dos"}));
            QCOMPARE(p->Directorio().tabla->Campo(Campos::Laboratorios::Control).ComoEntero(),
                     medio);
            QCOMPARE(p->Grilla->currentIndex().data().toString(), QString("Medio"));
            QCOMPARE(otra.Pedir("borrar " + tabla + " " + zeta.section(' ', 1)),
                     QString("BORRADO"));
            QTRY_COMPARE(d.Lista(p->Grilla, 0), (QStringList{"Alfa Uno", "Medio"}));
            QVERIFY2(f.operador.errores.isEmpty(), qPrintable(f.operador.errores.join('\n')));
            p->hide();
        }
    }

    // An entry goes with every address and communication it owns, or, when
    // another copy holds any of them (or the entry), nothing goes.
    void eliminarEntrada()
    {
        TDirectoriosDePrueba d;
        TFichaDePrueba& f = d.f;
        TPanelDirectorio& p = *d.proveedores;
        d.Mostrar(p);
        const int vecino = d.Agregar(p, "Vecino");
        cargarDireccion(*f.direccion, "Local", "Lejos");
        p.Domicilios->pmdAgregarClick();
        const int prov = d.Agregar(p, "Insumos");
        for (const char* calle : {"Mitre", "Alsina"}) {
            cargarDireccion(*f.direccion, "Local", calle);
            p.Domicilios->pmdAgregarClick();
        }
        cargarComunicacion(*f.comunicacion, "Teléfono", "351 444-0000");
        p.Domicilios->pmcAgregarClick();

        TProcesoAuxiliar otra("aux_directorios", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        const QStringList tomas{QString("comunicacion %1").arg(prov),
                                QString("direccion %1").arg(prov),
                                QString("entrada Proveedores %1").arg(prov)};
        for (const QString& toma : tomas) {
            QCOMPARE(otra.Pedir(toma), QString("EDITANDO"));
            f.operador.Reiniciar();
            f.operador.respuestas = {true};
            d.IrA(p, prov);
            p.Eliminar();
            QCOMPARE(f.operador.preguntas,
                     QStringList{"¿Esta seguro que desea eliminar el registro del proveedor "
                                 "\"Insumos\" con sus domicilios y comunicaciones?"});
            QVERIFY2(f.operador.mostrados.value(0).startsWith(
                         "Se ha producido un error al intentar eliminar el registro del proveedor"),
                     qPrintable(toma));
            QCOMPARE(f.CantidadGuardada("Proveedores", "Control", prov), 1);
            QCOMPARE(f.CantidadGuardada("Direcciones", "Control", prov), 2);
            QCOMPARE(f.CantidadGuardada("Comunicar", "Control", prov), 1);
            QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));
        }

        // Answered "Cancelar": nothing goes.
        f.operador.respuestas = {false};
        p.Eliminar();
        QCOMPARE(f.CantidadGuardada("Proveedores", "Control", prov), 1);

        f.operador.Reiniciar();
        f.operador.respuestas = {true};
        p.Eliminar();
        QVERIFY(f.operador.mostrados.isEmpty());
        QVERIFY(f.operador.errores.isEmpty());
        QCOMPARE(f.CantidadGuardada("Proveedores", "Control", prov), 0);
        QCOMPARE(f.CantidadGuardada("Direcciones", "Control", prov), 0);
        QCOMPARE(f.CantidadGuardada("Comunicar", "Control", prov), 0);
        QCOMPARE(f.CantidadGuardada("Direcciones", "Control", vecino), 1);
        QCOMPARE(d.Lista(p.Grilla, 0), QStringList{"Vecino"});
        QCOMPARE(d.Lista(p.Domicilios->GrillaDirecciones, 1).value(0).left(5), QString("Lejos"));

        // The other copy deletes with the same rule.
        QCOMPARE(otra.Pedir(QString("borrar Proveedores %1").arg(vecino)), QString("BORRADO"));
        QCOMPARE(f.CantidadGuardada("Direcciones", "Control", vecino), 0);
        QCOMPARE(otra.Pedir("salir"), QString());
    }

    void obraSocialEnUso_data()
    {
        QTest::addColumn<int>("pacientes");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("uno") << 1
                             << "No se puede eliminar la obra social: 1 paciente la tiene como su "
                                "obra social";
        QTest::newRow("tres") << 3
                              << "No se puede eliminar la obra social: 3 pacientes la tienen "
                                 "como su obra social";
    }

    // An insurer that patients still name stays, with its rows, and the
    // message counts them; once none names it, it goes.
    void obraSocialEnUso()
    {
        QFETCH(int, pacientes);
        QFETCH(QString, mensaje);
        TDirectoriosDePrueba d;
        TFichaDePrueba& f = d.f;
        TPanelDirectorio& p = *d.obras;
        d.Mostrar(p);
        const int obra = d.Agregar(p, "Salud Plena");
        const int otra = d.Agregar(p, "Otra");
        d.IrA(p, obra);
        cargarComunicacion(*f.comunicacion, "Teléfono", "0800 555");
        p.Domicilios->pmcAgregarClick();
        QList<int> controles;
        for (int i = 0; i < pacientes; ++i)
            controles << f.AgregarPaciente(QString("Paciente%1").arg(i), "Ana");
        const int conOtra = f.AgregarPaciente("Zeta", "Otra");
        auto darObraSocial = [&](const QList<int>& aQuienes, int cual) {
            TTabla& t = *f.modulo->tPacientes;
            for (int c : aQuienes) {
                f.IrAPaciente(c);
                t.Editar();
                t.Campo(Campos::Pacientes::ObraSocial).AsignarEntero(cual);
                t.Grabar();
            }
        };
        darObraSocial(controles, obra);
        darObraSocial({conOtra}, otra);

        f.operador.Reiniciar();
        f.operador.respuestas = {true};
        d.IrA(p, obra);
        p.Eliminar();
        QCOMPARE(f.operador.mostrados, QStringList{mensaje});
        QCOMPARE(f.CantidadGuardada("ObrasSociales", "Control", obra), 1);
        QCOMPARE(f.CantidadGuardada("Comunicar", "Control", obra), 1);

        darObraSocial(controles, -1);
        f.operador.Reiniciar();
        f.operador.respuestas = {true};
        d.IrA(p, obra);
        p.Eliminar();
        QVERIFY(f.operador.mostrados.isEmpty());
        QCOMPARE(f.CantidadGuardada("ObrasSociales", "Control", obra), 0);
        QCOMPARE(f.CantidadGuardada("Comunicar", "Control", obra), 0);
    }

    // "Agregar" again while the new entry is still blank keeps that one, in
    // every directory; once named, the next one adds another.
    void agregarRepetido()
    {
        TDirectoriosDePrueba d;
        for (TPanelDirectorio* p :
             {d.laboratorios.get(), d.obras.get(), d.proveedores.get(), d.tarjetas.get()}) {
            d.Mostrar(*p);
            const QString tabla = p->Directorio().tabla->Definicion().nombre;
            auto entradas = [&] {
                int n = 0;
                d.f.Base().Leer(QString("SELECT COUNT(*) FROM \"%1\"").arg(tabla), {},
                                [&](const TLectorDeFilas& l) { n = l.Valor(0).toInt(); });
                return n;
            };
            const int antes = entradas();
            p->Agregar();
            p->Agregar();
            QCOMPARE(entradas(), antes + 1);
            QVERIFY(p->Cajas.first()->hasFocus() || !p->isActiveWindow());
            Teclear(p->Cajas.first(), "Primera");
            p->Agregar();
            p->Agregar();
            QCOMPARE(entradas(), antes + 2);
            p->hide();
        }
        QVERIFY(d.f.operador.errores.isEmpty());
    }

    // The page control lies wholly inside the part of the panel the main
    // window shows (all but its rightmost 10 pixels).
    void paginasALaVista()
    {
        TDirectoriosDePrueba d;
        TPanelDirectorio& p = *d.laboratorios;
        p.resize(680, 446);
        d.Mostrar(p);
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QVERIFY2(p.Paginas->geometry().right() < 670,
                 qPrintable(QString::number(p.Paginas->geometry().right())));
        QCOMPARE(p.Paginas->size(), QSize(340, 435));
    }

    // An insurer added in its directory is offered on the patient's card at
    // once, by the name typed, and chosen there.
    void obraSocialNuevaEnLaFicha()
    {
        TDirectoriosDePrueba d;
        TFichaDePrueba& f = d.f;
        const int paciente = f.AgregarPaciente("Pérez", "Luis");
        TPanelDirectorio& p = *d.obras;
        d.Mostrar(p);
        p.Agregar();
        Teclear(p.Cajas.first(), "Salud Plena");
        Teclear(p.Cajas.value(1), "30-12345678-9");
        const int obra = p.Directorio().tabla->Campo(Campos::ObrasSociales::Control).ComoEntero();
        // Leaving the directory stores what was typed.
        p.hide();
        QCOMPARE(f.Guardado("ObrasSociales", "Control", obra, "CUIT").toString(),
                 QString("30-12345678-9"));

        f.IrAPaciente(paciente);
        QComboBox* caja = f.datos->dbObraSocial;
        const int indice = caja->findText("Salud Plena");
        QVERIFY(indice > 0);
        f.datos->Modificar();
        caja->setCurrentIndex(indice);
        emit caja->activated(indice);
        f.modulo->tPacientes->Grabar();
        QCOMPARE(f.Guardado("Pacientes", "Control", paciente, "ObraSocial").toInt(), obra);
        QVERIFY(f.operador.errores.isEmpty());
    }
};

QTEST_MAIN(PruebaDirectorios)
#include "test_directorios.moc"

// A save that fails under the screens keeps what was typed on screen, in
// edit, and the next try stores it: each screen's save path, on each
// engine, with the failure a user meets there. On the embedded engine the
// disk answers every write as a full disk (or a failing one) does; on the
// server the server restarts under the program, ending its session. This
// program runs a server of its own in place of the shared one, since it
// restarts it.
#include "CajaDeImporte.h"
#include "CajaDiaria.h"
#include "Campos.h"
#include "EscriturasFallidas.h"
#include "FichaDePrueba.h"
#include "LibroDePrueba.h"
#include "PaginaDomicilios.h"
#include "PanelDirectorio.h"
#include "ProgramaDePrueba.h"
#include "PuestoDeCaja.h"
#include "ServidorPostgres.h"
#include "Seteos.h"
#include "Tabla.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace {

TServidorPropio* servidor = nullptr;

using EscriturasFallidas::TFalla;

// The failure of each engine: set before the save, taken away before the
// next try. A restarted server is back at once; only the session is lost.
void cortar(TFalla falla)
{
    if (PracticaTemporal::MotorActual() == QLatin1String("postgresql")) {
        QVERIFY2(servidor->Reiniciar(), qPrintable(servidor->Error()));
    } else {
        EscriturasFallidas::Establecer(falla);
    }
}

void reponer()
{
    EscriturasFallidas::Establecer(TFalla::Ninguna);
}

// A stored value, read through a table of its own on another connection.
QString guardado(TPracticaTemporal& practica, const QString& tabla, const QString& campoClave,
                 const QVariant& clave, const QString& campo)
{
    auto base = practica.AbrirBase();
    TTabla t(*base, tabla);
    t.Abrir();
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        if (t.Campo(campoClave).Valor() == clave) return t.Campo(campo).ComoTexto();
    return QStringLiteral("(sin fila)");
}

// Clicks "Aceptar" (or "Cerrar") until the dialog closes, at most twice: the
// first click meets the failure; before the second, what the dialog shows
// is noted and the failure taken away.
void aceptarHastaGrabar(QDialog* d, QAbstractButton* aceptar, const std::function<QString()>& ver,
                        QStringList& vistos)
{
    QTest::mouseClick(aceptar, Qt::LeftButton);
    if (!d->isVisible()) return;
    vistos << ver();
    reponer();
    QTest::mouseClick(aceptar, Qt::LeftButton);
}

} // namespace

class PruebaGrabadoFallido : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("falla");
        QTest::newRow("sqlite, disco lleno") << QStringLiteral("sqlite") << int(TFalla::DiscoLleno);
        QTest::newRow("sqlite, error del disco")
            << QStringLiteral("sqlite") << int(TFalla::ErrorDelDisco);
        if (servidor)
            QTest::newRow("postgresql, reinicio")
                << QStringLiteral("postgresql") << int(TFalla::Ninguna);
    }

    void cleanup() { reponer(); }

    // The card of a patient just added, its surname typed; "Agregar" again
    // asks to save it, the save fails: the surname stays in its box, in
    // edit, and the next "Agregar" asks again and stores it.
    void fichaDelPaciente()
    {
        QFETCH_GLOBAL(int, falla);
        TFichaDePrueba f;
        f.datos->show();
        QVERIFY(QTest::qWaitForWindowActive(f.datos.get()));
        TTabla& t = *f.modulo->tPacientes;
        f.datos->Agregar();
        const int control = t.Campo(Campos::Pacientes::Control).ComoEntero();
        Teclear(f.datos->dbApellido, "Perdido");
        f.datos->dbNombre->setFocus(Qt::TabFocusReason);

        cortar(TFalla(falla));
        f.datos->Agregar();
        QCOMPARE(f.operador.preguntas.size(), 1);
        QCOMPARE(f.operador.errores.size(), 1);
        QCOMPARE(f.datos->dbApellido->text(), QString("Perdido"));
        QCOMPARE(t.Estado(), EstadoDataSet::Edicion);
        QVERIFY(t.Modificado());
        QCOMPARE(t.Campo(Campos::Pacientes::Control).ComoEntero(), control);

        reponer();
        f.datos->Agregar();
        QCOMPARE(f.operador.preguntas.size(), 2);
        QCOMPARE(f.operador.errores.size(), 1);
        QCOMPARE(guardado(f.practica, "Pacientes", "Control", control, "Apellido"),
                 QString("Perdido"));
        // And the new blank patient is the one in edit now.
        QVERIFY(t.Campo(Campos::Pacientes::Control).ComoEntero() != control);
        QCOMPARE(t.Estado(), EstadoDataSet::Edicion);
    }

    // An entry's text is stored when the focus leaves it: a failed save
    // keeps the text in edit, and leaving it again stores it.
    void historiaClinica()
    {
        QFETCH_GLOBAL(int, falla);
        TFichaDePrueba f;
        const int control = f.AgregarPaciente("Pérez", "Luis");
        f.IrAPaciente(control);
        f.historia->show();
        QVERIFY(QTest::qWaitForWindowActive(f.historia.get()));
        AlMostrarse(f.nueva.get(), [&] { QTest::mouseClick(f.nueva->Aceptar, Qt::LeftButton); });
        f.historia->Agregar();
        QTRY_VERIFY(f.historia->dbHCtexto->hasFocus());
        Teclear(f.historia->dbHCtexto, "Extracción pieza 36");

        cortar(TFalla(falla));
        f.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.operador.mostrados.size(), 1);
        QCOMPARE(f.modulo->tHC->Estado(), EstadoDataSet::Edicion);
        QCOMPARE(f.historia->dbHCtexto->toPlainText(), QString("Extracción pieza 36"));

        reponer();
        f.historia->dbHCtexto->setFocus(Qt::MouseFocusReason);
        f.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.modulo->tHC->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(guardado(f.practica, "HistoriasClinicas", "Control", control, "Texto"),
                 QString("Extracción pieza 36"));
        QCOMPARE(f.operador.mostrados.size(), 1);
    }

    // A patient's address, from its editor: what was accepted and not
    // stored is shown again as typed; accepting it again stores it.
    void domicilio()
    {
        QFETCH_GLOBAL(int, falla);
        TFichaDePrueba f;
        const int control = f.AgregarPaciente("Pérez", "Luis");
        f.IrAPaciente(control);
        TCargarDireccion& d = *f.direccion;
        QStringList vistos;
        int aperturas = 0;
        TAlAbrirse alAbrirse([&](QDialog*) {
            if (++aperturas == 1) {
                d.eCalle->setText("Rivadavia");
                d.eNro->setText("120");
                cortar(TFalla(falla));
            } else {
                vistos << d.eCalle->text() + " " + d.eNro->text();
                reponer();
            }
            QTest::mouseClick(d.Aceptar, Qt::LeftButton);
        });
        f.datos->Domicilios->pmdAgregarClick();
        QCOMPARE(aperturas, 2);
        QCOMPARE(vistos, QStringList{"Rivadavia 120"});
        QCOMPARE(f.operador.errores.size(), 1);
        QCOMPARE(guardado(f.practica, "Direcciones", "Control", control, "Calle"),
                 QString("Rivadavia"));
    }

    // A directory entry being named: "Agregar" stores it first; when that
    // fails the name stays, in edit, and no new entry is begun.
    void directorio()
    {
        QFETCH_GLOBAL(int, falla);
        TFichaDePrueba f;
        TModulo& m = *f.modulo;
        TPanelDirectorio p(m, TDirectorio::Laboratorios(m), *f.direccion, *f.comunicacion);
        p.Preparar();
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        TTabla& t = *p.Directorio().tabla;
        p.Agregar();
        const int control = t.Campo(Campos::Laboratorios::Control).ComoEntero();
        Teclear(p.Cajas.first(), "Laboratorio Sur");

        cortar(TFalla(falla));
        p.Agregar();
        QCOMPARE(f.operador.errores.size(), 1);
        QCOMPARE(t.Estado(), EstadoDataSet::Edicion);
        QCOMPARE(t.Campo(Campos::Laboratorios::Control).ComoEntero(), control);
        QCOMPARE(p.Cajas.first()->text(), QString("Laboratorio Sur"));

        reponer();
        p.Agregar();
        QCOMPARE(f.operador.errores.size(), 1);
        QCOMPARE(guardado(f.practica, "Laboratorios", "Control", control, "Laboratorio"),
                 QString("Laboratorio Sur"));
        // Left before it goes, as the main window leaves its panels.
        p.hide();
    }

    // The appointment editor: a booking accepted but not stored is shown
    // again as typed; accepting it again stores it.
    void turno()
    {
        QFETCH_GLOBAL(int, falla);
        TLibroDePrueba l(PracticaTemporal::MotorActual());
        l.panel->MostrarHoy();
        const QTime hora = QTime::fromString(l.HoraActual(), QStringLiteral("HH:mm"));
        TCargarTurno& e = *l.editor;
        QStringList vistos;
        int aperturas = 0;
        TAlAbrirse alAbrirse([&](QDialog* d) {
            if (++aperturas == 1) {
                e.Paciente->setText("Gómez, Ana");
                e.TelefonoPaciente->setText("4800-1234");
                cortar(TFalla(falla));
            } else {
                vistos << e.Paciente->text() + " " + e.TelefonoPaciente->text();
                reponer();
            }
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        l.panel->Agregar();
        QCOMPARE(aperturas, 2);
        QCOMPARE(vistos, QStringList{"Gómez, Ana 4800-1234"});
        QCOMPARE(l.operador.errores.size(), 1);
        QCOMPARE(l.modulo->tTurnos->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(l.TurnoGuardado(l.ahora.date(), hora).value("Paciente1"), QString("Gómez, Ana"));
    }

    // The cash movement editor, a new movement and a change: what was
    // accepted and not stored is shown again (or the editor stays open, when
    // its own check meets the failure first) and stored on the next try.
    void movimientoDeCaja_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::newRow("nuevo") << true;
        QTest::newRow("cambio") << false;
    }
    void movimientoDeCaja()
    {
        QFETCH_GLOBAL(int, falla);
        QFETCH(bool, nuevo);
        TPuestoDeCaja p;
        if (!nuevo) p.Movimiento(Hoy, 100);
        TCargarCaja& e = *p.editor;
        QStringList vistos;
        TAlAbrirse alAbrirse([&](QDialog* d) {
            if (vistos.isEmpty() && e.Paciente->text() != "Guardado, Ana") {
                e.Paciente->setText("Guardado, Ana");
                e.Importe->EstablecerValor(250);
                cortar(TFalla(falla));
                QTest::mouseClick(e.Aceptar, Qt::LeftButton);
                if (!d->isVisible()) return; // shown again by the panel
            }
            vistos << e.Paciente->text() + " " + QString::number(e.Importe->Valor());
            reponer();
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
        });
        if (nuevo)
            p.panel->Agregar();
        else
            p.panel->Modificar();
        QCOMPARE(vistos, QStringList{"Guardado, Ana 250"});
        QCOMPARE(p.operador.errores.size(), 1);
        QVERIFY(p.operador.mostrados.isEmpty());
        TTabla& caja = *p.modulo->tCaja;
        QCOMPARE(caja.Estado(), EstadoDataSet::Consulta);
        const int control = caja.Campo(Campos::MovimientosDeCaja::Control).ComoEntero();
        QCOMPARE(guardado(p.practica, "MovimientosDeCaja", "Control", control, "Paciente"),
                 QString("Guardado, Ana"));
        QCOMPARE(CajaDiaria::MovimientosDelDia(p.Base(), Hoy).size(), 1);
    }

    // The professional's address in the settings: "Cerrar" that cannot
    // store it keeps the dialog open with it; the next "Cerrar" stores it.
    void datosDelProfesional()
    {
        QFETCH_GLOBAL(int, falla);
        TPantallaDePrueba pantalla;
        TSeteos seteos(*pantalla.modulo, pantalla.Carpeta(), pantalla.practica.CarpetaWindows());
        seteos.show();
        QVERIFY(QTest::qWaitForWindowExposed(&seteos));
        seteos.eCalle->setFocus();
        QTest::keyClicks(seteos.eCalle, "Av. Corrientes");
        cortar(TFalla(falla));
        QStringList vistos;
        aceptarHastaGrabar(
            &seteos, seteos.bCerrar, [&] { return seteos.eCalle->text(); }, vistos);
        QCOMPARE(vistos, QStringList{"Av. Corrientes"});
        QVERIFY(!seteos.isVisible());
        QCOMPARE(pantalla.operador.errores.size(), 1);
        QCOMPARE(guardado(pantalla.practica, "Profesional", "Profesional",
                          PracticaTemporal::Profesional, "Calle"),
                 QString("Av. Corrientes"));
    }

    // Leaving the program stores what is still being typed; when that fails
    // the user is asked, and saying no keeps the program open with the edit,
    // which the next leaving stores.
    void alSalir()
    {
        QFETCH_GLOBAL(QString, motor);
        QFETCH_GLOBAL(int, falla);
        if (motor != QLatin1String("sqlite")) QSKIP("El programa entero de prueba es de SQLite.");
        TProgramaDePrueba p;
        p.Mostrar();
        TTabla& profesional = *p.Modulo().tProfesional;
        profesional.Primero();
        profesional.Editar();
        profesional.Campo(Campos::Profesional::Calle).AsignarTexto("Av. Corrientes");

        cortar(TFalla(falla));
        p.Operador.respuestas = {true, false}; // leave; then not at the price of the edit
        p.Forma().close();
        QVERIFY(p.Forma().isVisible());
        QCOMPARE(p.Operador.preguntas.size(), 2);
        QCOMPARE(p.Operador.errores.size(), 1);
        QCOMPARE(profesional.Estado(), EstadoDataSet::Edicion);
        QCOMPARE(profesional.Campo(Campos::Profesional::Calle).ComoTexto(),
                 QString("Av. Corrientes"));

        reponer();
        p.Operador.respuestas = {true};
        p.Forma().close();
        QVERIFY(!p.Forma().isVisible());
        QCOMPARE(p.Operador.preguntas.size(), 3);
        TBaseSqlite base(p.CarpetaDelPrograma() + "Datos/Prelvo.db", p.CarpetaDelPrograma());
        TTabla guardada(base, QStringLiteral("Profesional.db"));
        guardada.Abrir();
        QCOMPARE(guardada.Campo(Campos::Profesional::Calle).ComoTexto(), QString("Av. Corrientes"));
    }
};

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    EscriturasFallidas::Instalar();
    // The server cases restart a server of their own: every practice on the
    // server engine is made on it.
    if (!PracticaTemporal::ServidorDePruebas().isEmpty()) {
        qunsetenv("PRELVO_PRUEBAS_PG");
        if (!PruebasPostgres::Programas().isEmpty()) {
            servidor = new TServidorPropio;
            if (!servidor->Error().isEmpty()) qFatal("%s", qPrintable(servidor->Error()));
            qputenv("PRELVO_PRUEBAS_PG", servidor->Conexion().toUtf8());
            // After the practices this program made are dropped from it.
            qAddPostRoutine([] { delete std::exchange(servidor, nullptr); });
        }
    }
    PruebaGrabadoFallido prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_grabado_fallido.moc"

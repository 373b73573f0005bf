// The patient records screen on a real practice, through its widgets: the
// search, adding a patient in place, editing under another copy's lock, the
// question on leaving a changed patient, the lookup of the insurer, the
// list's colours and the appointment history.
#include "Campos.h"
#include "FichaDePrueba.h"
#include "Formatos.h"
#include "ModeloDeDataSet.h"
#include "PaginasEnFilas.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"
#include "Utilidades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
const QString Bloqueado = "El registro del paciente esta siendo usado por otro usuario";
const QString Eliminado = "El registro del paciente ha sido eliminado por otro usuario";
const QString Modificada = "La ficha del paciente ha sido modificada, ¿desea guardar los cambios?";

QString pacienteActual(TFichaDePrueba& f)
{
    return f.modulo->tPacientes->Campo(Campos::Pacientes::Paciente).ComoTexto();
}
} // namespace

class PruebaDatos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // The cases of the search itself are the store's (test_busqueda_de_pacientes).
    void busqueda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vacío") << ""
                               << "Acosta, Beatriz";
        QTest::newRow("apellido y nombre") << "GÓMEZ, juan"
                                           << "Gomez, Juan";
        QTest::newRow("25 caracteres") << QString(30, u'Z') << "Zapata, Óscar";
    }
    // Each text positions the list and the card on the first patient at or
    // after it; the grid's selected row is that patient.
    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        TFichaDePrueba f;
        for (const auto& [a, n] : QList<QPair<QString, QString>>{{"Pérez", "Luis"},
                                                                 {"Gomez", "Juan"},
                                                                 {"Zapata", "Óscar"},
                                                                 {"Núñez", "Carla"},
                                                                 {"Acosta", "Beatriz"},
                                                                 {"D'Angelo", "Rosa"},
                                                                 {"Gómez", "Ana"}})
            f.AgregarPaciente(a, n);
        f.datos->PacienteBuscado->setText("Pérez");
        f.datos->PacienteBuscado->setText(texto);
        QVERIFY(f.datos->PacienteBuscado->text().size() <= 25);
        QCOMPARE(pacienteActual(f), esperado);
        QCOMPARE(f.datos->GrillaPacientes->currentIndex().data().toString(), esperado);
        QCOMPARE(f.datos->dbApellido->text(), esperado.section(", ", 0, 0));
        QVERIFY(f.operador.errores.isEmpty());
    }

    // "Agregar" stores the blank patient at once, sorted first as ", ", born
    // today; the card opens on its first page, steps to "Datos generales"
    // when the birth date is given and to "Domicilios y teléfonos" when the
    // member number is left, which ends the adding; what is typed stays
    // pending until the user leaves the patient and says to save it.
    void agregar()
    {
        TFichaDePrueba f;
        f.AgregarPaciente("Pérez", "Luis");
        f.datos->show();
        QVERIFY(QTest::qWaitForWindowActive(f.datos.get()));
        QVERIFY(!f.datos->PaginasPacientes->widget(0)->isEnabled());
        QVERIFY(!f.datos->PaginasPacientes->widget(1)->isEnabled());

        f.datos->Agregar();
        TTabla& t = *f.modulo->tPacientes;
        const int control = t.Campo(Campos::Pacientes::Control).ComoEntero();
        QCOMPARE(f.CantidadGuardada("Pacientes", "Control", control), 1);
        QCOMPARE(f.Guardado("Pacientes", "Control", control, "FechaDeAlta").toDate(),
                 QDate::currentDate());
        QCOMPARE(t.Estado(), EstadoDataSet::Edicion);
        QCOMPARE(f.datos->GrillaPacientes->model()->index(0, 0).data().toString(), QString(", "));
        QCOMPARE(f.datos->GrillaPacientes->currentIndex().row(), 0);
        QCOMPARE(f.datos->pEdad->text(), QString(" "));
        QCOMPARE(f.datos->pAlta->text(), Formatos::TextoDeFecha(QDate::currentDate()));
        QVERIFY(f.datos->PaginasPacientes->widget(0)->isEnabled());
        QCOMPARE(f.datos->PaginasPacientes->currentIndex(), 0);
        QVERIFY(f.datos->dbApellido->hasFocus());
        QVERIFY(f.datos->AgregandoPaciente);

        Teclear(f.datos->dbApellido, "O'Higgins Ñandú");
        f.datos->dbFechaDeNacimiento->setFocus(Qt::TabFocusReason);
        const QDate nacimiento = QDate::currentDate().addYears(-1).addMonths(-1).addDays(-3);
        f.datos->dbFechaDeNacimiento->setDate(nacimiento);
        QCOMPARE(f.datos->pEdad->text(), u' ' + EdadEnTexto(nacimiento, f.ahora));
        QCOMPARE(f.datos->PaginasPacientes->currentIndex(), 0);
        f.datos->PacienteBuscado->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.datos->PaginasPacientes->currentIndex(), 1);
        f.datos->dbNroAfiliado->setFocus(Qt::TabFocusReason);
        QVERIFY(f.datos->AgregandoPaciente);
        Teclear(f.datos->dbNroAfiliado, "A-77");
        f.datos->PacienteBuscado->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.datos->PaginasPacientes->currentIndex(), 2);
        QVERIFY(!f.datos->AgregandoPaciente);
        // Adding is over: the birth date no longer turns the pages.
        f.datos->dbFechaDeNacimientoExit(true);
        QCOMPARE(f.datos->PaginasPacientes->currentIndex(), 2);

        // Nothing typed is stored yet; leaving the patient asks, and saves.
        QCOMPARE(f.Guardado("Pacientes", "Control", control, "Apellido").toString().trimmed(),
                 QString());
        f.operador.respuestas = {true};
        f.datos->PacienteBuscado->setText("Pérez");
        QCOMPARE(f.operador.preguntas, QStringList{Modificada});
        QCOMPARE(f.Guardado("Pacientes", "Control", control, "Apellido").toString(),
                 QString("O'Higgins Ñandú"));
        QCOMPARE(f.Guardado("Pacientes", "Control", control, "NroAfiliado").toString(),
                 QString("A-77"));
        QCOMPARE(f.Guardado("Pacientes", "Control", control, "FechaDeNacimiento").toDate(),
                 nacimiento);
        QCOMPARE(t.Estado(), EstadoDataSet::Consulta);
        QVERIFY(f.operador.errores.isEmpty());
    }

    void edad_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("futura");
        QTest::addColumn<bool>("confirmada");
        QTest::newRow("un año y un mes") << -(365 + 31 + 3) << false << false;
        QTest::newRow("nacido hoy") << 0 << false << false;
        QTest::newRow("fecha futura corregida") << 30 << true << false;
        QTest::newRow("fecha futura confirmada") << 30 << true << true;
    }

    // The age of the date given; a date to come says so, and leaving the
    // box asks once whether it is right. While adding, a date that gives an
    // age, or a date to come the user confirmed, turns the card's page; a
    // date to come not confirmed takes the user back to the box.
    void edad()
    {
        QFETCH(int, dias);
        QFETCH(bool, futura);
        QFETCH(bool, confirmada);
        TFichaDePrueba f;
        f.datos->show();
        QVERIFY(QTest::qWaitForWindowActive(f.datos.get()));
        f.datos->Agregar();
        const QDate fecha = f.ahora.date().addDays(dias);
        f.datos->dbFechaDeNacimiento->setFocus(Qt::TabFocusReason);
        f.datos->dbFechaDeNacimiento->setDate(fecha);
        f.operador.respuestas = {confirmada};
        f.datos->dbApellido->setFocus(Qt::TabFocusReason);
        const QString pregunta = "La fecha de nacimiento " + Formatos::TextoDeFecha(fecha) +
                                 " es posterior a la fecha de hoy. ¿Es correcta?";
        QCOMPARE(f.operador.preguntas, futura ? QStringList{pregunta} : QStringList{});
        QCOMPARE(f.datos->pEdad->text(),
                 futura ? QString(" fecha futura") : u' ' + EdadEnTexto(fecha, f.ahora));
        QCOMPARE(f.datos->PaginasPacientes->currentIndex(), futura && !confirmada ? 0 : 1);
        if (futura && !confirmada) QTRY_VERIFY(f.datos->dbFechaDeNacimiento->hasFocus());
        // Asked once: leaving the box again with the same date asks nothing.
        f.datos->dbFechaDeNacimientoExit(true);
        QCOMPARE(f.operador.preguntas.size(), futura ? 1 : 0);
        QCOMPARE(f.modulo->tPacientes->Campo(Campos::Pacientes::FechaDeNacimiento).ComoFecha(),
                 fecha);
        f.modulo->tPacientes->Grabar();
        QCOMPARE(f.Guardado("Pacientes", "Control",
                            f.modulo->tPacientes->Campo(Campos::Pacientes::Control).ComoEntero(),
                            "FechaDeNacimiento")
                     .toDate(),
                 fecha);
    }

    void fechaTecleada_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QDate>("guardada"); // invalid: refused, the date stays as it was
        const QDate agosto(1977, 8, 11);
        QTest::newRow("barras") << "11/08/1977" << agosto;
        QTest::newRow("guiones") << "11-08-1977" << agosto;
        QTest::newRow("puntos") << "11.08.1977" << agosto;
        QTest::newRow("solo cifras") << "11081977" << agosto;
        QTest::newRow("día y mes de una cifra") << "1/8/1977" << QDate(1977, 8, 1);
        QTest::newRow("guiones de una cifra") << "1-8-1977" << QDate(1977, 8, 1);
        QTest::newRow("año de dos cifras") << "1/8/77" << QDate();
    }

    // The birth date typed as it is written, "/", "-" or "." ending each
    // part; what is not a whole date is refused with a message and the date
    // stays as it was, stored for both engines.
    void fechaTecleada()
    {
        QFETCH(QString, teclas);
        QFETCH(QDate, guardada);
        TFichaDePrueba f;
        f.datos->show();
        QVERIFY(QTest::qWaitForWindowActive(f.datos.get()));
        f.datos->Agregar();
        TTabla& t = *f.modulo->tPacientes;
        const QDate antes = t.Campo(Campos::Pacientes::FechaDeNacimiento).ComoFecha();
        f.datos->dbNombre->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.datos->dbNombre, Qt::Key_Tab);
        QVERIFY(f.datos->dbFechaDeNacimiento->hasFocus());
        QTest::keyClicks(f.datos->dbFechaDeNacimiento, teclas);
        // Tab from the year, its last part, leaves the box.
        QTest::keyClick(f.datos->dbFechaDeNacimiento, Qt::Key_Tab);
        QVERIFY(!f.datos->dbFechaDeNacimiento->hasFocus());
        const QDate esperada = guardada.isValid() ? guardada : antes;
        QCOMPARE(t.Campo(Campos::Pacientes::FechaDeNacimiento).ComoFecha(), esperada);
        QCOMPARE(f.datos->dbFechaDeNacimiento->date(), esperada);
        QCOMPARE(f.operador.mostrados.size(), guardada.isValid() ? 0 : 1);
        t.Grabar();
        QCOMPARE(f.Guardado("Pacientes", "Control",
                            t.Campo(Campos::Pacientes::Control).ComoEntero(), "FechaDeNacimiento")
                     .toDate(),
                 esperada);
    }

    // "Agregar" again while the new patient is still blank keeps that one:
    // a double click, or five, store a single blank patient; once named, the
    // next "Agregar" adds another.
    void agregarRepetido()
    {
        TFichaDePrueba f;
        f.AgregarPaciente("Pérez", "Luis");
        f.datos->show();
        QVERIFY(QTest::qWaitForWindowActive(f.datos.get()));
        auto pacientes = [&] {
            int n = 0;
            f.Base().Leer("SELECT COUNT(*) FROM \"Pacientes\"", {},
                          [&](const TLectorDeFilas& l) { n = l.Valor(0).toInt(); });
            return n;
        };
        for (int vez = 0; vez < 5; ++vez)
            f.datos->Agregar();
        QCOMPARE(pacientes(), 2);
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Edicion);
        QVERIFY(f.datos->dbApellido->hasFocus());
        Teclear(f.datos->dbApellido, "Zapata");
        f.operador.respuestas = {true};
        f.datos->Agregar();
        QCOMPARE(pacientes(), 3);
        QCOMPARE(f.Guardado("Pacientes", "Apellido", "Zapata", "Apellido").toString(),
                 QString("Zapata"));
        QVERIFY(f.operador.errores.isEmpty());
    }

    // Typing into a memo puts the row in edit state by itself; leaving the
    // patient asks, and Cancel drops the change; a 64 KB memo is kept whole.
    void memosYPregunta()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        f.AgregarPaciente("Zapata", "Óscar");
        f.IrAPaciente(perez);
        Teclear(f.datos->dbObservaciones, "alérgico");
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Edicion);
        f.operador.respuestas = {false};
        f.datos->PacienteBuscado->setText("Zapata");
        QCOMPARE(f.operador.preguntas, QStringList{Modificada});
        QCOMPARE(pacienteActual(f), QString("Zapata, Óscar"));
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Observaciones").toString(), QString());

        // Moving from an unchanged patient asks nothing.
        f.operador.Reiniciar();
        f.datos->PacienteBuscado->setText("Perez");
        QVERIFY(f.operador.preguntas.isEmpty());

        const QString largo = QString("línea de texto ñ\n").repeated(64 * 1024 / 17);
        f.datos->dbContraindicaciones->setPlainText(largo);
        f.operador.respuestas = {true};
        f.datos->PacienteBuscado->setText("Zapata");
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "Contraindicaciones").toString(), largo);
    }

    // Another copy holds the patient: "Modificar" and typing into the card
    // say so and change nothing; once that copy is killed the patient can be
    // edited again. A patient deleted by another copy is reported, and
    // nothing is written back.
    void otraCopia()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        const int zapata = f.AgregarPaciente("Zapata", "Óscar");
        f.IrAPaciente(perez);
        TProcesoAuxiliar otra("aux_pacientes", f.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QString("LISTO"));
        QCOMPARE(otra.Pedir(QString("paciente %1").arg(perez)), QString("EDITANDO"));

        f.datos->Modificar();
        QCOMPARE(f.operador.mostrados, QStringList{Bloqueado});
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Consulta);
        QVERIFY(!f.datos->PaginasPacientes->widget(0)->isEnabled());
        QVERIFY(!f.datos->AgregandoPaciente);
        Teclear(f.datos->dbObservaciones, "x");
        QCOMPARE(f.operador.mostrados.last(), Bloqueado);
        QCOMPARE(f.datos->dbObservaciones->toPlainText(), QString());
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Consulta);

        // The dead copy's lock goes with it; the bound is generous, only a
        // lock that stays would reach it.
        otra.Matar();
        QTRY_VERIFY_WITH_TIMEOUT(
            (f.datos->Modificar(), f.modulo->tPacientes->Estado() == EstadoDataSet::Edicion),
            20000);
        QVERIFY(f.datos->PaginasPacientes->widget(0)->isEnabled());
        f.modulo->tPacientes->Cancelar();

        TProcesoAuxiliar borradora("aux_pacientes", f.ArgumentosDeCopia());
        QCOMPARE(borradora.Leer(), QString("LISTO"));
        f.IrAPaciente(zapata);
        QCOMPARE(borradora.Pedir(QString("borrar %1").arg(zapata)), QString("BORRADO"));
        f.operador.Reiniciar();
        f.datos->Modificar();
        QCOMPARE(f.operador.mostrados, QStringList{Eliminado});
        QCOMPARE(f.modulo->tPacientes->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(f.CantidadGuardada("Pacientes", "Control", zapata), 0);
        QCOMPARE(f.modulo->tPacientes->CantidadDeRegistros(), 1);
    }

    // The insurer box lists the insurers' names and stores the Control of
    // the one chosen, -1 for none; the lookup field follows.
    void obraSocial()
    {
        TFichaDePrueba f;
        TTabla& os = *f.modulo->tObrasSociales;
        os.Agregar();
        os.Campo(Campos::ObrasSociales::ObraSocial).AsignarTexto("Salud Total");
        os.Grabar();
        const int salud = os.Campo(Campos::ObrasSociales::Control).ComoEntero();
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        QComboBox* caja = f.datos->dbObraSocial;
        QCOMPARE(caja->count(), 2);
        QCOMPARE(caja->currentText(), QString());
        f.datos->Modificar();
        const int i = caja->findText("Salud Total");
        caja->setCurrentIndex(i);
        emit caja->activated(i);
        QCOMPARE(f.modulo->tPacientes->Campo(Campos::Pacientes::ObraSocial).ComoEntero(), salud);
        f.modulo->tPacientes->Grabar();
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "ObraSocial").toInt(), salud);
        QCOMPARE(f.modulo->tPacientes->Campo(Campos::Pacientes::nObraSocial).ComoTexto(),
                 QString("Salud Total"));
        caja->setCurrentIndex(0);
        emit caja->activated(0);
        f.modulo->tPacientes->Grabar();
        QCOMPARE(f.Guardado("Pacientes", "Control", perez, "ObraSocial").toInt(), -1);
    }

    // Insurers without a name are not offered: a blank item would look
    // like "none".
    void obrasSocialesSinNombre()
    {
        TFichaDePrueba f;
        TTabla& os = *f.modulo->tObrasSociales;
        for (const QString& nombre : {QString("Salud Total"), QString(), QString("   ")}) {
            os.Agregar();
            os.Campo(Campos::ObrasSociales::ObraSocial).AsignarTexto(nombre);
            os.Grabar();
        }
        f.AgregarPaciente("Pérez", "Luis");
        QComboBox* caja = f.datos->dbObraSocial;
        QStringList items;
        for (int i = 0; i < caja->count(); ++i)
            items << caja->itemText(i);
        QCOMPARE(items, (QStringList{QString(), "Salud Total"}));
    }

    // Every tab of the card is in view, on as many rows as it takes, and a
    // click on one shows its page.
    void pestanas()
    {
        TFichaDePrueba f;
        f.datos->resize(680, 446);
        f.datos->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.datos.get()));
        QTabWidget* paginas = f.datos->PaginasPacientes;
        for (QToolButton* flecha : paginas->findChildren<QToolButton*>())
            QVERIFY2(!flecha->isVisible(), "flechas de desplazamiento de las pestañas");
        auto* filas = qobject_cast<TPaginasEnFilas*>(paginas);
        QVERIFY(filas);
        QVERIFY(filas->Filas() > 1);
        for (int i = 0; i < paginas->count(); ++i) {
            const QRect r = filas->RectanguloDePestana(i);
            QVERIFY2(paginas->rect().contains(r), qPrintable(paginas->tabText(i)));
            QVERIFY(r.width() > paginas->fontMetrics().horizontalAdvance(paginas->tabText(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY(!r.intersects(filas->RectanguloDePestana(j)));
        }
        // From the keyboard as from a tab bar.
        paginas->setFocus(Qt::TabFocusReason);
        QVERIFY(paginas->hasFocus());
        QTest::keyClick(paginas, Qt::Key_End);
        QCOMPARE(paginas->currentIndex(), paginas->count() - 1);
        QTest::keyClick(paginas, Qt::Key_Left);
        QCOMPARE(paginas->currentIndex(), paginas->count() - 2);
        QTest::keyClick(paginas, Qt::Key_Home);
        QCOMPARE(paginas->currentIndex(), 0);
        for (int i : {4, 5, 0, 3}) {
            QTest::mouseClick(paginas, Qt::LeftButton, {}, filas->RectanguloDePestana(i).center());
            QCOMPARE(paginas->currentIndex(), i);
            QVERIFY(paginas->widget(i)->isVisible());
            // The row of the tab chosen is the one next to its page.
            for (int j = 0; j < paginas->count(); ++j)
                QVERIFY(filas->RectanguloDePestana(j).top() <= filas->RectanguloDePestana(i).top());
        }
    }

    // Rows alternate white and pale grey-green by position; the selected
    // row is the current patient.
    void colores()
    {
        TFichaDePrueba f;
        for (const char* a : {"Acosta", "Benítez", "Castro"})
            f.AgregarPaciente(a, "Ana");
        f.datos->PacienteBuscado->setText("Benitez");
        const QAbstractItemModel* m = f.datos->GrillaPacientes->model();
        const QColor esperados[] = {Qt::white, QColor(225, 230, 225), Qt::white};
        for (int fila = 0; fila < 3; ++fila)
            QCOMPARE(m->index(fila, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                     esperados[fila]);
        QCOMPARE(f.datos->GrillaPacientes->selectionModel()->selectedRows(),
                 QModelIndexList{m->index(1, 0)});
    }

    // With the box checked, the patient's bookings in date order, as
    // "Turno" with the appointment's state or "Sobreturno" with the
    // over-appointment's; a patient without bookings has none; unchecked,
    // the grid is empty.
    void historialDeTurnos()
    {
        TFichaDePrueba f;
        const int perez = f.AgregarPaciente("Pérez", "Luis");
        const int zapata = f.AgregarPaciente("Zapata", "Óscar");
        TTabla& t = *f.modulo->tTurnos;
        t.AgregarConValores({QDate(2030, 1, 10), QTime(10, 0), perez, "Pérez, Luis", "",
                             "Confirmado", 0, "", "", ""});
        t.AgregarConValores({QDate(2030, 1, 9), QTime(11, 30), 99, "Otro", "", "Asistio", perez,
                             "Pérez, Luis", "", "Ausente"});
        t.AgregarConValores(
            {QDate(2030, 1, 9), QTime(12, 0), 99, "Otro", "", "Asistio", 0, "", "", ""});
        f.IrAPaciente(perez);
        const QAbstractItemModel* m = f.datos->GrillaConsultaDeTurnos->model();
        QCOMPARE(m->rowCount(), 0);
        f.datos->ActivarConsultaDeTurnos->setChecked(true);
        auto fila = [&](int r) {
            QStringList s;
            for (int c = 0; c < 4; ++c)
                s << m->index(r, c).data().toString();
            return s.join(" | ");
        };
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(fila(0),
                 Formatos::TextoDeFecha(QDate(2030, 1, 9)) + " | 11:30 | Sobreturno | Ausente");
        QCOMPARE(fila(1),
                 Formatos::TextoDeFecha(QDate(2030, 1, 10)) + " | 10:00 | Turno | Confirmado");
        f.IrAPaciente(zapata);
        QCOMPARE(m->rowCount(), 0);
        f.IrAPaciente(perez);
        QCOMPARE(m->rowCount(), 2);
        f.datos->ActivarConsultaDeTurnos->setChecked(false);
        QCOMPARE(m->rowCount(), 0);
        QVERIFY(f.operador.errores.isEmpty());
    }
};

QTEST_MAIN(PruebaDatos)
#include "test_datos.moc"

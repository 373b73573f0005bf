// The main window on a real practice: what it shows when it first appears,
// how the navigation bar switches views, and where each toolbar command goes.
#include "AlAbrirse.h"
#include "BarraDeNavegacion.h"
#include "CajaDeMensajes.h"
#include "CargarTurno.h"
#include "FilasDePrueba.h"

#include "Formatos.h"
#include "ImagenesDePacientes.h"
#include "PanelImagenesPacientes.h"
#include "PanelTurnos.h"
#include "ProgramaDePrueba.h"
#include "Teclas.h"
#include "Utilidades.h"
#include <optional>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// The day header, worked out here on its own: " Lunes 5 de Enero del 2004".
QString Encabezado(const QDate& fecha)
{
    // Qt numbers days from 1 for Monday to 7 for Sunday, so the remainder by 7 sends Sunday to
    // index 0 and leaves Monday at 1; months run from 1 and lose one. For 5 January 2004, a
    // Monday, the indexes are 1 and 0. No space is added after either name, so the entries in both
    // tables must bring their own.
    return u' ' + NombresDeDias[size_t(fecha.dayOfWeek() % 7)] + QString::number(fecha.day()) +
           QStringLiteral(" de ") + NombresDeMeses[size_t(fecha.month() - 1)] +
           QStringLiteral("del ") + QString::number(fecha.year());
}

// Presses a button as the user would, with a mouse event at its centre, and only if it is on
// screen.
void Pulsar(QAbstractButton* boton)
{
    // A failed check leaves only this function: the failure is recorded and the click is not made,
    // but the calling test goes on with its next line.
    QVERIFY2(boton->isVisible(), qPrintable(boton->objectName()));
    QTest::mouseClick(boton, Qt::LeftButton);
}

// The work panels on screen, by name.
QStringList PanelesVisibles(TFormaPrincipal& forma)
{
    // A widget counts as visible only when its parents are shown too, so before the main window
    // appears this list is empty. The names come in the order in which the panels were registered.
    QStringList visibles;
    for (QWidget* p : forma.PanelesDeTrabajo())
        if (p->isVisible()) visibles << p->objectName();
    return visibles;
}

// A panel as a later part of the program brings one: it names two of its
// operations and notes every call the main window makes.
class TPanelDePrueba : public TPanelDeTrabajo
{
public:
    // The names go by position: add, modify, delete, print. A null one means that the command has
    // no branch in this panel, so neither the signal nor the panel's method should follow when its
    // button is pressed.
    TPanelDePrueba() : TPanelDeTrabajo({"AgregarPrueba", nullptr, "EliminarPrueba", nullptr})
    {
        // PanelesVisibles reports panels by object name, so without this one the tests could not
        // recognise the panel on screen.
        setObjectName(QStringLiteral("pPrueba"));
    }
    // The calls in the order they came, piling up until a test clears the list; the comparisons
    // depend on both the order and the repetitions.
    QStringList hechos;
    void Agregar() override { hechos << "Agregar"; }
    void Modificar() override { hechos << "Modificar"; } // unnamed: never run
    void Eliminar() override { hechos << "Eliminar"; }
    // Only answers with a fixed text and leaves no note in the list, so the window may ask for it
    // as often as it likes without upsetting the expected calls.
    QString SeleccionActiva() const override { return QStringLiteral(" De prueba"); }
    void Preparar() override { hechos << "Preparar"; }
    void AbrirCabecera() override { hechos << "AbrirCabecera"; }
    // The number goes into the note so that a test can tell the header's first view from the one
    // its button asked for.
    void MostrarVista(int vista) override { hechos << QStringLiteral("Vista %1").arg(vista); }
};

// A double click as the window system delivers it: a click, then the
// second press as a double click.
void DobleClic(QAbstractItemView* grilla, const QPoint& donde)
{
    // The events go to the viewport, the child widget in which an item view receives its mouse
    // input; `donde` must therefore be in viewport coordinates, as visualRect gives them.
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, donde);
    QTest::mouseDClick(grilla->viewport(), Qt::LeftButton, {}, donde);
}

// Turns the recorded signals into the branch names they carried as first argument, oldest first
// and with repeats kept, so one comparison checks which branches ran, how many times and in what
// order.
QStringList Tomadas(const QSignalSpy& ramas)
{
    QStringList tomadas;
    for (const QList<QVariant>& r : ramas)
        tomadas << r.at(0).toString();
    return tomadas;
}

} // namespace

// Each test builds its own TProgramaDePrueba, adds the rows or settings it needs, shows the window
// and then drives it through real mouse events, so no test depends on what another left behind.
// Results are read from three places: the window's widgets, the RamaEjecutada signal for the
// branch a command took, and the dialogs and messages noted by the test helpers. Spies and dialog
// watchers are created just before the action they observe, so that earlier steps do not count.
class PruebaNavegacion : public QObject
{
    Q_OBJECT

private slots:
    // The window's frame, toolbar, navigation bar and caption bars, as the
    // user meets them; every picture comes from the icon theme.
    void armadoDeLaVentana()
    {
        // The measures below fit together: a toolbar 69 high over a bar 120 wide and a work area
        // 670 wide, both 500 high, fill the 790 by 569 window. A change to one of them has to be
        // carried to its neighbours.
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        QCOMPARE(f.size(), QSize(790, 569));
        // Equal minimum and maximum sizes are what stops the user from resizing the window; the
        // missing maximize button goes with that.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);

        // One expected toolbar button: the widget, its left edge within the toolbar, its caption,
        // and its hint without the keys.
        struct Boton
        {
            QToolButton* boton;
            int izquierda;
            const char* titulo;
            const char* ayuda;
        };
        // Buttons 80 wide stand side by side from 5, so the first five start at 5, 85, 165, 245
        // and 325. The last two stand apart at 625 and 705, and the final one ends at 785, five
        // short of the window's edge.
        const Boton botones[] = {
            {f.sbAgregar, 5, "Agregar", "Agregar elemento"},
            {f.sbModificar, 85, "Modificar", "Modificar elemento"},
            {f.sbImprimir, 165, "Imprimir", "Imprimir elemento"},
            {f.sbEliminar, 245, "Eliminar", "Eliminar elemento"},
            {f.sbCerrar, 325, "Cerrar", "Cerrar el sistema"},
            {f.sbSeteos, 625, "Seteos", "Seteos del sistema"},
            {f.sbAcercaDe, 705, "Acerca de", "Acerca de"},
        };
        QCOMPARE(f.BarraDeHerramientas->geometry(), QRect(0, 0, 790, 69));
        for (const Boton& b : botones) {
            const QString nombre = b.boton->objectName();
            QCOMPARE(b.boton->geometry().left(), b.izquierda);
            QCOMPARE(b.boton->size(), QSize(80, 65));
            // QRect's bottom is the last row inside the rectangle, top + height - 1. With a height
            // of 65 this lets the top be 4 at most: 4 + 65 - 1 = 68, the toolbar's last row.
            QVERIFY2(b.boton->geometry().bottom() < 69, qPrintable(nombre));
            // The tables hold plain character arrays, read as UTF-8 to compare with the widget's
            // text.
            QCOMPARE(b.boton->text(), QString::fromUtf8(b.titulo));
            // The hint, then the keys.
            QCOMPARE(b.boton->toolTip().section(QStringLiteral(" ("), 0, 0),
                     QString::fromUtf8(b.ayuda));
            QCOMPARE(b.boton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY2(b.boton->autoRaise(), qPrintable(nombre));
            QVERIFY2(!b.boton->icon().isNull(), qPrintable(nombre));
            // Pressing a toolbar button must not take the keyboard focus away from the control the
            // user was in.
            QCOMPARE(b.boton->focusPolicy(), Qt::NoFocus);
        }

        QCOMPARE(f.mxOutlookBar1->geometry(), QRect(0, 69, 120, 500));
        for (QPushButton* h : {f.Header1, f.Header2, f.Header3, f.Header4})
            QCOMPARE(h->height(), 22);
        QCOMPARE(f.Header1->text(), QString("Turnos"));
        QCOMPARE(f.Header2->text(), QString("Pacientes"));
        QCOMPARE(f.Header3->text(), QString("Caja"));
        QCOMPARE(f.Header4->text(), QString("Directorios"));
        // The directory buttons have no members of their own and are reached by position, so this
        // table also fixes their order in BotonesDeDirectorios.
        const QList<QPair<QToolButton*, QString>> navegacion = {
            {f.Button1, "Turnos"},
            {f.Button2, "Datos"},
            {f.Button3, "Historia"},
            {f.Button6, "Imagenes"},
            {f.Button4, "Movimientos"},
            {f.Button5, "Cierre"},
            {f.BotonesDeDirectorios[0], "Laboratorios"},
            {f.BotonesDeDirectorios[1], "Obras sociales"},
            {f.BotonesDeDirectorios[2], "Proveedores"},
            {f.BotonesDeDirectorios[3], "Tarjetas"}};
        for (const auto& [boton, titulo] : navegacion) {
            QCOMPARE(boton->text(), titulo);
            // 60 by 60, wider only where the caption would not fit whole.
            QCOMPARE(boton->height(), 60);
            // The width depends on the font in use, so it is worked out from it: a caption 50 wide
            // needs 58 and gets 60, one 70 wide gets 78.
            QCOMPARE(boton->width(),
                     std::max(60, boton->fontMetrics().horizontalAdvance(titulo) + 8));
            QCOMPARE(boton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY2(!boton->icon().isNull(), qPrintable(titulo));
        }
        // Only the open header's buttons show, and every header caption stays in view.
        QVERIFY(f.Button1->isVisible());
        // Isolated from the header that is open, these buttons belong to "Pacientes" and "Caja",
        // which are closed when the window first appears.
        for (QToolButton* b : {f.Button2, f.Button3, f.Button6, f.Button4, f.Button5})
            QVERIFY(!b->isVisible());
        for (QPushButton* h : {f.Header1, f.Header2, f.Header3, f.Header4}) {
            QVERIFY(h->isVisible());
            // Being visible is not enough: a header pushed past the end of the bar would still
            // count as visible, so its whole rectangle must lie inside.
            QVERIFY(f.mxOutlookBar1->rect().contains(h->geometry()));
        }

        QCOMPARE(f.AreaDeTrabajo->geometry(), QRect(120, 69, 670, 500));
        // Both caption bars share one look and lie one under the other, at 0 and 27. Together they
        // take 54, which is where the panels begin in the other tests.
        for (QLabel* l : {f.Titulo, f.SeleccionActiva}) {
            QCOMPARE(l->width(), 670);
            QCOMPARE(l->height(), 27);
            QCOMPARE(l->font().pixelSize(), 19);
            QVERIFY(l->font().bold());
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::white));
        }
        QCOMPARE(f.Titulo->y(), 0);
        QCOMPARE(f.SeleccionActiva->y(), 27);

        // The panels no navigation reaches exist, named; the empty ones show their name.
        for (const char* nombre :
             {"CtaCtePacientes", "PedidosLaboratorios", "CtaCteLaboratorios",
              "LiquidacionesObrasSociales", "CtaCteObrasSociales", "LiquidacionesTarjetas",
              "CtaCteTarjetas", "CtaCteProveedores"}) {
            // A panel's object name is the letter p before the name it displays, so one list
            // serves for finding the panel and for checking its label.
            auto* panel = f.findChild<QWidget*>(u'p' + QString::fromLatin1(nombre));
            QVERIFY2(panel, nombre);
            QVERIFY2(panel->findChild<QLabel*>()->text() == QString::fromLatin1(nombre), nombre);
        }
        // Counts the registered panels, those with no navigation button included, so adding or
        // removing one in the program means changing this number.
        QCOMPARE(f.PanelesDeTrabajo().size(), 18);
    }

    // First showing: the folders, the caption after the professional, the
    // header "Turnos" open on today's day book and the new-patients box as
    // Sistema.Ini has it.
    void alMostrarse_data()
    {
        // The first column is the whole text of the settings file, the second the state the
        // new-patients box must take from it.
        QTest::addColumn<QString>("sistemaIni");
        QTest::addColumn<bool>("resaltarNuevos");
        // An empty text means that no file is written at all, so this row checks the default: the
        // box is ticked.
        QTest::newRow("sin Sistema.Ini") << QString() << true;
        QTest::newRow("PacientesNuevos=0") << QString("[Turnos]\r\nPacientesNuevos=0\r\n") << false;
        QTest::newRow("PacientesNuevos=1") << QString("[Turnos]\r\nPacientesNuevos=1\r\n") << true;
    }
    void alMostrarse()
    {
        QFETCH(QString, sistemaIni);
        QFETCH(bool, resaltarNuevos);
        TProgramaDePrueba p(QStringLiteral("Dra. Ana Pérez"));
        // The settings must be on disk before the window is first shown, since that is when they
        // are applied. The QFile is local to this block, so it is closed, and its text written
        // out, on leaving it.
        if (!sistemaIni.isEmpty()) {
            // The file name is joined on without a separator, so the program's folder has to end
            // in one; the check on the media folders relies on the same.
            QFile ini(p.CarpetaDelPrograma() + QStringLiteral("Sistema.Ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(sistemaIni.toLatin1());
        }
        TFormaPrincipal& f = p.Forma();
        QVERIFY(f.Titulo->text().isEmpty()); // nothing is built before the first showing
        p.Mostrar();

        QCOMPARE(f.CarpetaDelSistema, p.CarpetaDelPrograma());
        // The test makes neither folder itself, so finding them proves that showing the window
        // created them or found them ready.
        for (const char* media : {"Imagenes", "Videos"})
            QVERIFY2(QFileInfo(p.CarpetaDelPrograma() + QString::fromLatin1(media)).isDir(), media);
        QCOMPARE(f.windowTitle(), QString("Consultorio Odontológico Dra. Ana Pérez"));
        QCOMPARE(f.CabeceraActiva(), QString("Turnos"));
        QCOMPARE(f.VistaActiva, 1);
        QCOMPARE(PanelesVisibles(f), QStringList{"pTurnos"});
        // The panel starts under the two caption bars and reaches the bottom of the work area: 54
        // + 446 = 500.
        QCOMPARE(f.pTurnos->geometry(), QRect(0, 54, 680, 446));
        QCOMPARE(f.Titulo->text(), QString(" Turnos"));
        const QDate hoy = QDate::currentDate();
        QCOMPARE(f.pTurnos->FechaActiva(), hoy);
        QCOMPARE(f.SeleccionActiva->text(), Encabezado(hoy));
        // Today's slots were built, once: 48 of 30 minutes.
        QCOMPARE(p.Modulo().tTurnos->CantidadDeRegistros(), 48);
        QCOMPARE(p.Modulo().tTurnos->Campo(QStringLiteral("Fecha")).ComoFecha(), hoy);
        QCOMPARE(f.pTurnos->ResaltarNuevos->isChecked(), resaltarNuevos);
        // The first showing must be silent: no error reported and no message put before the user.
        QVERIFY(p.Operador.errores.isEmpty());
        QVERIFY(p.Operador.mostrados.isEmpty());
    }

    // With no professional row the caption is the fixed text alone.
    void sinProfesional()
    {
        TProgramaDePrueba p;
        // Eliminar acts on the current row, so the cursor is put on the first one beforehand. Both
        // come before the window is shown, because the caption is composed then.
        p.Modulo().tProfesional->Primero();
        p.Modulo().tProfesional->Eliminar();
        p.Mostrar();
        // The final space belongs to the fixed text; the professional's name is simply added after
        // it when there is one.
        QCOMPARE(p.Forma().windowTitle(), QString("Consultorio Odontológico "));
    }

    // Each navigation button: the titles, the view number and the one panel on screen.
    void navegar_data()
    {
        // Header and button are given by object name because the data are built before any window
        // exists; the test looks the widgets up in its own window.
        QTest::addColumn<QString>("cabecera");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<bool>("conCierres");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("seleccion");
        // View numbers start again at 1 under each header, so the number alone does not identify a
        // view: "Turnos", "Datos", "Movimientos" and "Laboratorios" all have 1. Title and panel
        // tell them apart.
        QTest::addColumn<int>("vista");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Turnos") << "Header1"
                                << "Button1" << false << " Turnos"
                                << Encabezado(QDate::currentDate()) << 1 << "pTurnos";
        QTest::newRow("Datos") << "Header2"
                               << "Button2" << false << " Pacientes - Datos"
                               << " Gómez, Ana" << 1 << "pDatosPacientes";
        QTest::newRow("Historia") << "Header2"
                                  << "Button3" << false << " Pacientes - Historia"
                                  << " Gómez, Ana" << 2 << "pHistoriaPacientes";
        QTest::newRow("Imagenes") << "Header2"
                                  << "Button6" << false << " Pacientes - Imagenes"
                                  << " Gómez, Ana" << 3 << "pImagenesPacientes";
        // With no closing stored, the caption says so in words instead of showing an empty date.
        QTest::newRow("Movimientos sin cierres")
            << "Header3"
            << "Button4" << false << " Caja - Movimientos"
            << " Fecha del último cierre: No existen registros" << 1 << "pMovimientosCaja";
        // The expected date is the latest of the three closings the test adds, 2 March 2024,
        // written with the program's own date format so that the test does not fix that format
        // itself.
        QTest::newRow("Movimientos con cierres")
            << "Header3"
            << "Button4" << true << " Caja - Movimientos"
            << " Fecha del último cierre: " + Formatos::TextoDeFecha(QDate(2024, 3, 2)) << 1
            << "pMovimientosCaja";
        // "Cierre" shares its panel with "Movimientos": the title and view number 2 are what
        // change, besides the closing dialog that opens on the way.
        QTest::newRow("Cierre") << "Header3"
                                << "Button5" << true << " Caja - Cierre"
                                << " Fecha del último cierre: " +
                                       Formatos::TextoDeFecha(QDate(2024, 3, 2))
                                << 2 << "pMovimientosCaja";
        // The directories have no current selection to show, so the caption bar keeps just its
        // leading space.
        QTest::newRow("Laboratorios") << "Header4"
                                      << "Button7" << false << " Directorios - Laboratorios"
                                      << " " << 1 << "pDatosLaboratorios";
        QTest::newRow("Tarjetas") << "Header4"
                                  << "Button10" << false << " Directorios - Tarjetas"
                                  << " " << 4 << "pDatosTarjetas";
    }
    void navegar()
    {
        QFETCH(QString, cabecera);
        QFETCH(QString, boton);
        QFETCH(bool, conCierres);
        QFETCH(QString, titulo);
        QFETCH(QString, seleccion);
        QFETCH(int, vista);
        QFETCH(QString, panel);
        TProgramaDePrueba p;
        // The patient is stored before the window is shown and becomes the current one, which the
        // three "Pacientes" rows expect in the caption as surname, comma, name.
        AgregarPaciente(p.Modulo(), QStringLiteral("Gómez"), QStringLiteral("Ana"));
        // The closings go in out of order, 28 February, 2 March, 1 March, so the latest is neither
        // the first nor the last added. Code that took either of those by position would show the
        // wrong date.
        if (conCierres)
            for (const QDate& d : {QDate(2024, 2, 28), QDate(2024, 3, 2), QDate(2024, 3, 1)})
                AgregarCierre(p.Modulo(), d);
        // Moves the cursor off wherever the insertions left it, so the position checked at the end
        // does not merely come from adding the rows.
        p.Modulo().tCierreDeCaja->Primero();
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        // Start from another header, so that every row really changes the view.
        Pulsar(f.findChild<QPushButton*>(cabecera == "Header1" ? "Header2" : "Header1"));
        // The "Turnos" row begins at "Datos" and the others at "Turnos". Without this the "Turnos"
        // row would pass by simply staying where the window opens.
        Pulsar(f.findChild<QToolButton*>(cabecera == "Header1" ? "Button2" : "Button1"));

        // Created after the starting view is reached and before the presses under test, so its
        // list holds only the dialogs which those presses open.
        TAlAbrirse cerrador;
        Pulsar(f.findChild<QPushButton*>(cabecera));
        Pulsar(f.findChild<QToolButton*>(boton));
        // "Cierre" opens the daily closing, and only it.
        QCOMPARE(cerrador.Abiertos,
                 boton == "Button5" ? QStringList{"TCerrarCaja"} : QStringList{});
        QCOMPARE(f.CabeceraActiva(), f.findChild<QPushButton*>(cabecera)->text());
        QCOMPARE(f.Titulo->text(), titulo);
        QCOMPARE(f.SeleccionActiva->text(), seleccion);
        QCOMPARE(f.VistaActiva, vista);
        QCOMPARE(PanelesVisibles(f), QStringList{panel});
        QCOMPARE(f.findChild<QWidget*>(panel)->geometry(), QRect(0, 54, 680, 446));
        // For both views of "Caja" the closings table must end up standing on the latest closing,
        // not just have its date shown in the caption.
        if (cabecera == "Header3" && conCierres)
            QCOMPARE(p.Modulo().tCierreDeCaja->Campo(QStringLiteral("Fecha")).ComoFecha(),
                     QDate(2024, 3, 2));
    }

    // Opening a closed header by a click leaves the view as it was; the
    // commands and the current-patient caption already follow it.
    void abrirUnaCabeceraNoCambiaLaVista()
    {
        TProgramaDePrueba p;
        // Two patients are needed so that the current one can change; by surname as by order of
        // entry, Gómez comes before Pérez.
        AgregarPaciente(p.Modulo(), QStringLiteral("Gómez"), QStringLiteral("Ana"));
        AgregarPaciente(p.Modulo(), QStringLiteral("Pérez"), QStringLiteral("Juan"));
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        // The spy starts once the window is up, so it hears only what the header clicks cause.
        QSignalSpy ramas(&f, &TFormaPrincipal::RamaEjecutada);
        const QString titulo = f.Titulo->text();
        const QString seleccion = f.SeleccionActiva->text();

        // Header3 appears twice on purpose: clicking a header that is already open must leave it
        // open. Header2 comes last because the patient checks that follow need it open.
        for (QPushButton* cabecera : {f.Header3, f.Header3, f.Header2}) {
            Pulsar(cabecera);
            QCOMPARE(f.CabeceraActiva(), cabecera->text());
            QCOMPARE(f.Titulo->text(), titulo);
            // Even on opening "Pacientes" the caption keeps the day's date: it is a change of
            // patient, not the opening, that replaces it.
            QCOMPARE(f.SeleccionActiva->text(), seleccion);
            QCOMPARE(f.VistaActiva, 1);
            QCOMPARE(PanelesVisibles(f), QStringList{"pTurnos"});
        }
        // Opening a header only redirects later commands; it must not run one itself.
        QVERIFY(ramas.isEmpty());

        // Under "Pacientes" the caption bar follows the current patient ...
        p.Modulo().tPacientes->Primero();
        // From Gómez on to Pérez: the move to another row is what makes the caption change, while
        // the day book is still the panel on screen.
        p.Modulo().tPacientes->Siguiente();
        QCOMPARE(f.SeleccionActiva->text(), QString(" Pérez, Juan"));
        // ... and under any other header it does not.
        Pulsar(f.Header1);
        // Back to Gómez, this time with "Turnos" open: the caption must stay at " Pérez, Juan",
        // the last text written while "Pacientes" was open.
        p.Modulo().tPacientes->Primero();
        QCOMPARE(f.SeleccionActiva->text(), QString(" Pérez, Juan"));
        QCOMPARE(PanelesVisibles(f), QStringList{"pTurnos"});
    }

    // Which branch each toolbar command takes, by open header and view. Under
    // "Turnos" the branches reach the day book: editing opens the appointment
    // editor, cancelling an empty slot only says so.
    void despacho_data()
    {
        // An empty text in any of these columns is an expectation too: no header click, no branch,
        // no dialog or no message.
        QTest::addColumn<QString>("vista");    // the navigation button pressed first
        QTest::addColumn<QString>("cabecera"); // a header opened afterwards by a click, if any
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("rama");
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<QString>("mensaje");
        // One row of the table below. The message comes last and has a default, so rows that
        // expect none can leave it out.
        struct Fila
        {
            const char* nombre;
            const char* vista;
            const char* cabecera;
            const char* comando;
            const char* rama;
            const char* dialogo;
            const char* mensaje = "";
        };
        // The test stores no patients, pictures or cash entries, so modifying and deleting take
        // their branch and then stop at a message. A row with an empty branch expects the button
        // to do nothing at all. In "Cierre, cabecera Pacientes/Agregar", Button5 leaves view 2 and
        // opening Header2 keeps that number; view 2 of "Pacientes" is "Historia", hence
        // AgregarHistoria. After Button1 the number is 1 and the same command gives
        // AgregarPaciente.
        const Fila filas[] = {
            {"Turnos/Agregar", "Button1", "", "sbAgregar", "AgregarTurno", "TCargarTurno"},
            {"Turnos/Modificar", "Button1", "", "sbModificar", "ModificarTurno", "TCargarTurno"},
            {"Turnos/Eliminar", "Button1", "", "sbEliminar", "AnularTurno", "",
             "El Turno y el Sobreturno se encuentran vacios"},
            {"Turnos/Imprimir", "Button1", "", "sbImprimir", "ImprimirTurnos", ""},
            {"Datos/Agregar", "Button2", "", "sbAgregar", "AgregarPaciente", ""},
            {"Datos/Modificar", "Button2", "", "sbModificar", "ModificarPaciente", "",
             "No existen registros de Pacientes para modificar"},
            {"Datos/Eliminar", "Button2", "", "sbEliminar", "EliminarPaciente", "",
             "No existen registros de Pacientes para eliminar"},
            {"Datos/Imprimir", "Button2", "", "sbImprimir", "", ""},
            {"Historia/Agregar", "Button3", "", "sbAgregar", "AgregarHistoria", ""},
            {"Historia/Modificar", "Button3", "", "sbModificar", "ModificarHistoria", "",
             "No existen registros de Historias Clinicas para modificar"},
            {"Historia/Eliminar", "Button3", "", "sbEliminar", "EliminarHistoria", "",
             "No existen registros de Historias Clinicas para eliminar"},
            {"Historia/Imprimir", "Button3", "", "sbImprimir", "", ""},
            {"Imagenes/Agregar", "Button6", "", "sbAgregar", "AgregarImagen", ""},
            {"Imagenes/Modificar", "Button6", "", "sbModificar", "ModificarImagen", "",
             "No existen registros de Imagenes para modificar"},
            {"Imagenes/Eliminar", "Button6", "", "sbEliminar", "EliminarImagen", "",
             "No existen registros de Imagenes para eliminar"},
            {"Imagenes/Imprimir", "Button6", "", "sbImprimir", "", ""},
            {"Movimientos/Agregar", "Button4", "", "sbAgregar", "AgregarMovimientoDeCaja",
             "TCargarCaja"},
            {"Movimientos/Modificar", "Button4", "", "sbModificar", "ModificarMovimientoDeCaja", "",
             "No existen registros de Caja para modificar"},
            {"Movimientos/Eliminar", "Button4", "", "sbEliminar", "EliminarMovimientoDeCaja", "",
             "No existen registros de Caja para eliminar"},
            {"Movimientos/Imprimir", "Button4", "", "sbImprimir", "ImprimirCaja", "TImprimirCaja"},
            {"Cierre/Agregar", "Button5", "", "sbAgregar", "AgregarMovimientoDeCaja",
             "TCargarCaja"},
            {"Cierre/Modificar", "Button5", "", "sbModificar", "ModificarMovimientoDeCaja", "",
             "No existen registros de Caja para modificar"},
            {"Cierre/Eliminar", "Button5", "", "sbEliminar", "EliminarMovimientoDeCaja", "",
             "No existen registros de Caja para eliminar"},
            {"Cierre/Imprimir", "Button5", "", "sbImprimir", "ImprimirCaja", "TImprimirCaja"},
            {"Obras sociales/Agregar", "Button8", "", "sbAgregar", "AgregarObraSocial", ""},
            {"Obras sociales/Modificar", "Button8", "", "sbModificar", "", ""},
            {"Obras sociales/Eliminar", "Button8", "", "sbEliminar", "EliminarObraSocial", "",
             "No existen registros de Obras sociales para eliminar"},
            {"Proveedores/Imprimir", "Button9", "", "sbImprimir", "", ""},
            // A header opened by a click takes the commands over; under
            // "Pacientes" the view number left by the last button decides.
            {"Turnos, cabecera Caja/Agregar", "Button1", "Header3", "sbAgregar",
             "AgregarMovimientoDeCaja", "TCargarCaja"},
            {"Turnos, cabecera Pacientes/Agregar", "Button1", "Header2", "sbAgregar",
             "AgregarPaciente", ""},
            {"Cierre, cabecera Pacientes/Agregar", "Button5", "Header2", "sbAgregar",
             "AgregarHistoria", ""},
            {"Historia, cabecera Turnos/Eliminar", "Button3", "Header1", "sbEliminar",
             "AnularTurno", "", "El Turno y el Sobreturno se encuentran vacios"},
            {"Seteos", "Button2", "", "sbSeteos", "MostrarSeteos", "TSeteos"},
        };
        // Qt Test stores a plain character array as a QString, which is what the columns declare,
        // so the values need no conversion here.
        for (const Fila& f : filas)
            QTest::newRow(f.nombre)
                << f.vista << f.cabecera << f.comando << f.rama << f.dialogo << f.mensaje;
    }
    void despacho()
    {
        QFETCH(QString, vista);
        QFETCH(QString, cabecera);
        QFETCH(QString, comando);
        QFETCH(QString, rama);
        QFETCH(QString, dialogo);
        QFETCH(QString, mensaje);
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        // The view "Cierre" opens the daily closing on its way.
        std::optional<TAlAbrirse> alNavegar(std::in_place);
        // A navigation button can be pressed only while its header is open, so the header is
        // derived from the button. Whatever is not named here, Button7 to Button10, belongs to
        // "Directorios".
        QPushButton* suCabecera = vista == "Button1" ? f.Header1
                                  : vista == "Button2" || vista == "Button3" || vista == "Button6"
                                      ? f.Header2
                                  : vista == "Button4" || vista == "Button5" ? f.Header3
                                                                             : f.Header4;
        // The window starts with "Turnos" open, so the rows that begin at Button1 need no header
        // click.
        if (!f.mxOutlookBar1->EstaAbierta(suCabecera)) Pulsar(suCabecera);
        Pulsar(f.findChild<QToolButton*>(vista));
        if (!cabecera.isEmpty()) Pulsar(f.findChild<QPushButton*>(cabecera));
        // Ends the first watcher before the second is made, so the closing dialog met while
        // navigating is not counted among those the command opens.
        alNavegar.reset();
        // Taken after the optional header click, so the comparison at the end measures the effect
        // of the command alone.
        const QString titulo = f.Titulo->text();
        const QStringList paneles = PanelesVisibles(f);

        QSignalSpy ramas(&f, &TFormaPrincipal::RamaEjecutada);
        TAlAbrirse cerrador;
        Pulsar(f.findChild<QToolButton*>(comando));

        // A command with no branch must emit nothing, not a signal with an empty name; the
        // comparison with an empty list tells the two apart.
        QCOMPARE(Tomadas(ramas), rama.isEmpty() ? QStringList{} : QStringList{rama});
        QCOMPARE(cerrador.Abiertos, dialogo.isEmpty() ? QStringList{} : QStringList{dialogo});
        // This list has been filling since the program was made, so it also proves that navigating
        // showed no message.
        QCOMPARE(p.Operador.mostrados, mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
        // A command never changes the view.
        QCOMPARE(f.Titulo->text(), titulo);
        QCOMPARE(PanelesVisibles(f), paneles);
    }

    // A new panel is registered for its header and views, and from then on
    // it is what those views show and where the toolbar's commands go; it is
    // prepared with the others when the window first shows.
    void unPanelNuevoSeRegistra()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        // Registered before the first showing so that it is prepared along with the others. It
        // claims views 1 and 2 of "Caja", which otherwise show pMovimientosCaja.
        auto* panel = f.AgregarPanel(new TPanelDePrueba, {{"Caja", 1}, {"Caja", 2}});
        // The work area becomes the panel's parent, and so its owner: Qt deletes the panel with it
        // and the test must not.
        QCOMPARE(panel->parentWidget(), f.AreaDeTrabajo);
        QCOMPARE(f.PanelesDeTrabajo().last(), panel);
        p.Mostrar();
        // The full list is compared, so preparing twice, or showing a view too early, would fail
        // here.
        QCOMPARE(panel->hechos, QStringList{"Preparar"});
        // Being prepared does not bring a panel into view; it waits hidden until one of its views
        // is chosen.
        QVERIFY(panel->isHidden());

        QSignalSpy ramas(&f, &TFormaPrincipal::RamaEjecutada);
        Pulsar(f.Header3);
        Pulsar(f.Button4);
        QCOMPARE(PanelesVisibles(f), QStringList{"pPrueba"});
        QCOMPARE(panel->geometry(), QRect(0, 54, 680, 446));
        QCOMPARE(f.Titulo->text(), QString(" Caja - Movimientos"));
        QCOMPARE(f.SeleccionActiva->text(), QString(" De prueba"));
        // The button opens its header's first view, then its own.
        QCOMPARE(panel->hechos, (QStringList{"Preparar", "Vista 1", "AbrirCabecera", "Vista 1"}));
        // Drops the notes made while navigating, so that what follows holds only the calls made by
        // the commands.
        panel->hechos.clear();
        for (QToolButton* b : {f.sbAgregar, f.sbModificar, f.sbEliminar, f.sbImprimir})
            Pulsar(b);
        // Four presses give two branches. Modificar is overridden in the panel, yet it does not
        // run, because its name is null: the name decides, not the method.
        QCOMPARE(Tomadas(ramas), (QStringList{"AgregarPrueba", "EliminarPrueba"}));
        QCOMPARE(panel->hechos, (QStringList{"Agregar", "Eliminar"}));

        // Its second view, and what it says about itself while in use.
        Pulsar(f.Button5);
        QCOMPARE(f.VistaActiva, 2);
        QCOMPARE(PanelesVisibles(f), QStringList{"pPrueba"});
        // The first two entries are the "Agregar" and "Eliminar" of the commands above, and mid(2)
        // skips them. The rest shows the same path as before, ending in view 2.
        QCOMPARE(panel->hechos.mid(2), (QStringList{"Vista 1", "AbrirCabecera", "Vista 2"}));
        // While the panel is in use it can change the caption bar by itself, with no navigation
        // and no change of view.
        emit panel->SeleccionActivaCambiada(QStringLiteral(" Otra cosa"));
        QCOMPARE(f.SeleccionActiva->text(), QString(" Otra cosa"));
        ramas.clear();
        // A request made by the panel goes the same way as the toolbar's button and announces the
        // same branch; double clicks on a grid rely on this equivalence.
        emit panel->ComandoPedido(TComando::Agregar);
        QCOMPARE(Tomadas(ramas), QStringList{"AgregarPrueba"});
        // The other headers keep theirs.
        Pulsar(f.Header1);
        // The new panel took over views of "Caja" alone, so "Turnos" must still bring up its own.
        Pulsar(f.Button1);
        QCOMPARE(PanelesVisibles(f), QStringList{"pTurnos"});
    }

    // A double click on a slot is the toolbar's "Agregar": under "Turnos" it
    // edits the slot; with another header opened by a click it goes where
    // the toolbar's button would.
    void dobleClicEnLaGrillaDeTurnos()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        QTableView* grilla = f.pTurnos->GrillaTurnos;
        // Uses the row at the top of the viewport, not row 0, because the day book may be scrolled
        // and a row out of sight cannot be clicked. The centre of its cell is already in viewport
        // coordinates.
        const QPoint celda =
            grilla->visualRect(grilla->model()->index(grilla->rowAt(0), 1)).center();
        QSignalSpy ramas(&f, &TFormaPrincipal::RamaEjecutada);
        {
            // The inner block ends this watcher before the next is created, so each list belongs
            // to one double click.
            TAlAbrirse cerrador;
            DobleClic(grilla, celda);
            QCOMPARE(cerrador.Abiertos, QStringList{"TCargarTurno"});
        }
        // The gesture is made of several mouse events but must count as one command: one branch
        // and one editor.
        QCOMPARE(Tomadas(ramas), QStringList{"AgregarTurno"});
        // The day book stays on screen, so the same cell can be double-clicked again with "Caja"
        // now receiving the commands.
        Pulsar(f.Header3);
        TAlAbrirse cerrador;
        DobleClic(grilla, celda);
        // The spy was not cleared, so the list holds both double clicks in order: the first under
        // "Turnos", the second under "Caja".
        QCOMPARE(Tomadas(ramas), (QStringList{"AgregarTurno", "AgregarMovimientoDeCaja"}));
        QCOMPARE(cerrador.Abiertos, QStringList{"TCargarCaja"});
    }

    // A double click on a picture row is the toolbar's "Modificar": the
    // row's dialog opens.
    void dobleClicEnLaGrillaDeImagenes()
    {
        TProgramaDePrueba p;
        AgregarPaciente(p.Modulo(), QStringLiteral("Gómez"), QStringLiteral("Ana"));
        // The picture's path names no real file: the row must still be listed and its dialog must
        // still open.
        AgregarImagen(p.Modulo(), {QDate(2030, 1, 1), QStringLiteral("/no/esta.png"),
                                   TTipoDeImagen::Foto, QString()});
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        Pulsar(f.Header2);
        Pulsar(f.Button6);
        QCOMPARE(f.VistaActiva, 3);
        QTableView* grilla = f.pImagenesPacientes->GrillaImagenes;
        // Makes sure that the row is there before clicking; without it the cell's rectangle would
        // be empty and the double click would land on nothing.
        QCOMPARE(grilla->model()->rowCount(), 1);
        QSignalSpy ramas(&f, &TFormaPrincipal::RamaEjecutada);
        TAlAbrirse cerrador;
        DobleClic(grilla, grilla->visualRect(grilla->model()->index(0, 1)).center());
        // Here the double click stands for modifying, whereas in the day book it stands for
        // adding.
        QCOMPARE(Tomadas(ramas), QStringList{"ModificarImagen"});
        QCOMPARE(cerrador.Abiertos, QStringList{"TCargarImagenes"});
    }

    // Every dialog opens in the middle of the screen, wherever the main
    // window has been moved, and again after being moved itself.
    void dialogosCentradosEnLaPantalla()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        // The reference is the area left free by the system's bars, and the main window itself
        // must start centred on it.
        const QPoint centro = f.screen()->availableGeometry().center();
        QCOMPARE(f.frameGeometry().center(), centro);
        QStringList vistos;
        // Runs for each dialog as it opens: notes its class, checks its place and then pushes it
        // away. The check leaves only this function when it fails, so the test continues, without
        // that push.
        auto revisar = [&](QDialog* d) {
            vistos << QString::fromLatin1(d->metaObject()->className());
            const QPoint suyo = d->frameGeometry().center();
            // One pixel in one direction is allowed, since halving an odd size rounds: an offset
            // of (1, 0) adds up to 1 and passes, (1, 1) adds up to 2 and fails.
            QVERIFY2((suyo - centro).manhattanLength() <= 1,
                     qPrintable(vistos.last() +
                                QStringLiteral(" en %1,%2").arg(suyo.x()).arg(suyo.y())));
            // If a dialog merely kept its last position, its next opening would be off by 90 and
            // 70 and would fail.
            d->move(d->pos() + QPoint(90, 70)); // the user moves it
        };
        // Three places for the main window, the last partly off the left edge. A dialog centred on
        // its parent instead of the screen would be caught.
        for (const QPoint& lugar : {QPoint(0, 0), QPoint(400, 300), QPoint(-200, 150)}) {
            f.move(lugar);
            TAlAbrirse cerrador([&](QDialog* d) {
                revisar(d);
                if (auto* editor = qobject_cast<TCargarTurno*>(d)) {
                    // The patient selector opens from inside the editor, so it needs a watcher of
                    // its own, alive during the click, while the editor is still open.
                    TAlAbrirse delSelector(revisar);
                    QTest::mouseClick(editor->PacienteBoton, Qt::LeftButton);
                }
            });
            Pulsar(f.sbModificar);
            Pulsar(f.sbAcercaDe);
        }
        // Each of the three places gives three dialogs: the editor, the selector opened from it
        // and the about box. The count proves that none was missed, since a dialog that never
        // opened would fail no other check.
        QCOMPARE(vistos.size(), 9);
        QCOMPARE(vistos.mid(0, 3),
                 (QStringList{"TCargarTurno", "TSeleccionarPaciente", "TAboutBox"}));
    }

    // Resting the pointer on a toolbar button shows its hint and its keys,
    // also once a command's dialog or message box has closed: the
    // main window is the active window again.
    void ayudasDeLaBarra()
    {
        // Declared before the program so that it is destroyed after it: the program must not be
        // left with a message handler that no longer exists.
        TCajaDeMensajes cajas;
        TProgramaDePrueba p;
        // From here on messages come up as real boxes instead of being noted in p.Operador; the
        // test needs a window that truly takes the activation away and gives it back.
        TOperador::Instalar(&cajas);
        TFormaPrincipal& f = p.Forma();
        // Qt normally shows hints only in the active window, so this test asks for activation and
        // not just for the window to be visible.
        p.MostrarActiva();
        const QList<QPair<QToolButton*, QString>> botones{
            {f.sbAgregar, "Agregar elemento"},   {f.sbModificar, "Modificar elemento"},
            {f.sbImprimir, "Imprimir elemento"}, {f.sbEliminar, "Eliminar elemento"},
            {f.sbCerrar, "Cerrar el sistema"},   {f.sbSeteos, "Seteos del sistema"},
            {f.sbAcercaDe, "Acerca de"}};
        // Goes over the whole toolbar; `cuando` only says in the failure text at which of the
        // three moments a hint was missing.
        auto revisar = [&](const char* cuando) {
            for (const auto& [boton, ayuda] : botones) {
                // The pointer first leaves for the title and the old hint must vanish, otherwise
                // the previous button's hint could still be up when the next one is examined.
                QTest::mouseMove(f.Titulo);
                QTRY_VERIFY(!QToolTip::isVisible());
                QTest::mouseMove(boton, boton->rect().center());
                // The keys are asked of the button itself, so the test checks that the hint agrees
                // with the shortcut in force without fixing which one it is.
                const QString conTeclas =
                    ayuda + QStringLiteral(" (") + Teclas::Texto(Teclas::De(boton)) + u')';
                // A hint appears only after the pointer has rested for a while, so the condition
                // is tried repeatedly until it holds or the time runs out.
                QTRY_VERIFY2(QToolTip::isVisible() && QToolTip::text() == conTeclas,
                             qPrintable(boton->objectName() + u' ' + QString::fromLatin1(cuando)));
            }
        };
        revisar("al comenzar");
        {
            // The block ends the watcher before the hints are looked at again, so it cannot act on
            // anything that opens later.
            TAlAbrirse cerrador;
            Pulsar(f.sbModificar);
            QCOMPARE(cerrador.Abiertos, QStringList{"TCargarTurno"});
        }
        revisar("tras el editor");
        {
            TAlAbrirse cerrador; // a free slot: "El Turno y el Sobreturno ..."
            Pulsar(f.sbEliminar);
            // The class name confirms that a real message box was shown, which is the case the
            // next round of hints is about.
            QCOMPARE(cerrador.Abiertos, QStringList{"QMessageBox"});
        }
        revisar("tras un mensaje");
    }
};

// Supplies main with a QApplication and runs the private slots in order of declaration; a slot
// whose name ends in _data is not a test but gives the rows to the one it is named after.
QTEST_MAIN(PruebaNavegacion)
#include "test_navegacion.moc"

// The program by keys alone, on a real practice: where the focus goes and
// what is stored when a user types, switches views and runs commands without
// the mouse. Each case is a script of steps run one after another, also
// inside the modal dialogs the steps open.
#include "AlAbrirse.h"
#include "BarraDeNavegacion.h"
#include "Configuracion.h"
#include "FilasDePrueba.h"
#include "PanelTurnos.h"
#include "PrimerInicio.h"
#include "ProgramaDePrueba.h"
#include "Teclado.h"
#include "Teclas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// The first column of the first row a query gives, as text.
QString Leer(TProgramaDePrueba& p, const QString& sql)
{
    QString valor = QStringLiteral("(nada)");
    bool primera = true;
    p.Modulo().Base().Leer(sql, {}, [&](const TLectorDeFilas& l) {
        if (std::exchange(primera, false)) valor = l.Valor(0).toString();
    });
    return valor;
}

// The window the user works in: the active one, else the main window.
QWidget* Arriba(TProgramaDePrueba& p)
{
    QWidget* activa = QApplication::activeWindow();
    return activa ? activa : &p.Forma();
}

// A control by its name, else its class ("TVistaPrevia").
QString Nombre(const QWidget* w)
{
    if (!w) return QStringLiteral("(nadie)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// One step of a script:
//   "tecla Ctrl+P"  a key (QKeySequence's portable text) to the control with the focus;
//   "texto abc"     text typed into it;
//   "clic Nombre"   a mouse click on the button so named in the window on top;
//   "pestaña Paginas Título"  a mouse click on the tab so captioned of that page control;
//   "enfocar Nombre" the focus put on that control of the window on top;
//   "foco Nombre"   the control with the focus is that one, and on screen;
//   "foco !Nombre"  the focus has left that control;
//   "dentro Nombre" the control with the focus is inside that one, and on screen;
//   "ventana Clase" the active window is of that class (waited for a while);
//   "cerrada Clase" no window of that class is on screen;
//   "emergente Clase" the pop-up open (a calendar, a list) is of that class;
//   "fecha Nombre hoy-1" the date box so named shows that date (today, a
//                   number of days from today, or "2030-01-09").
// What goes wrong is noted in `fallas`.
void Ejecutar(TProgramaDePrueba& p, int numero, const QString& paso, QStringList& fallas)
{
    const QString accion = paso.section(u' ', 0, 0);
    const QString resto = paso.section(u' ', 1);
    auto fallar = [&](const QString& que) {
        fallas << QStringLiteral("paso %1 (%2): %3").arg(numero + 1).arg(paso, que);
    };
    QWidget* foco = QApplication::focusWidget();
    if (accion == u"tecla" || accion == u"texto") {
        // A window without a control that takes the focus gets the keys itself.
        QWidget* destino = foco ? foco : QApplication::activeWindow();
        if (!destino) return fallar(QStringLiteral("nada tiene el foco"));
        foco = destino;
        if (accion == u"texto") return Teclear(foco, resto);
        const QKeyCombination tecla = QKeySequence(resto, QKeySequence::PortableText)[0];
        QTest::keyClick(foco, tecla.key(), tecla.keyboardModifiers());
    } else if (accion == u"clic") {
        auto* boton = Arriba(p)->findChild<QAbstractButton*>(resto);
        if (!boton || !boton->isVisible()) return fallar(QStringLiteral("no está a la vista"));
        QTest::mouseClick(boton, Qt::LeftButton);
    } else if (accion == u"pestaña") {
        auto* paginas = Arriba(p)->findChild<QTabWidget*>(resto.section(u' ', 0, 0));
        const QString titulo = resto.section(u' ', 1);
        if (!paginas || !paginas->isVisible()) return fallar(QStringLiteral("no está a la vista"));
        QTabBar* barra = paginas->tabBar();
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i) == titulo)
                return QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        fallar(QStringLiteral("no hay tal página"));
    } else if (accion == u"enfocar") {
        auto* control = Arriba(p)->findChild<QWidget*>(resto);
        if (!control || !control->isVisible()) return fallar(QStringLiteral("no está a la vista"));
        control->setFocus(Qt::TabFocusReason);
    } else if (accion == u"foco") {
        const bool fuera = resto.startsWith(u'!');
        const bool bien = fuera ? Nombre(foco) != resto.mid(1) && foco && foco->isVisible()
                                : Nombre(foco) == resto && foco->isVisible();
        if (!bien)
            fallar(QStringLiteral("el foco está en %1%2")
                       .arg(Nombre(foco),
                            foco && !foco->isVisible() ? QStringLiteral(" (oculto)") : QString()));
    } else if (accion == u"dentro") {
        auto* control = Arriba(p)->findChild<QWidget*>(resto);
        if (!control || !foco || !control->isAncestorOf(foco) || !foco->isVisible())
            fallar(QStringLiteral("el foco está en %1").arg(Nombre(foco)));
    } else if (accion == u"cerrada") {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(resto.toLatin1().constData()))
                fallar(QStringLiteral("sigue a la vista"));
    } else if (accion == u"emergente") {
        QWidget* emergente = QApplication::activePopupWidget();
        if (!emergente || !emergente->inherits(resto.toLatin1().constData()))
            fallar(QStringLiteral("la emergente es %1").arg(Nombre(emergente)));
    } else if (accion == u"fecha") {
        auto* caja = Arriba(p)->findChild<QDateEdit*>(resto.section(u' ', 0, 0));
        const QString valor = resto.section(u' ', 1);
        const QDate esperada = valor.startsWith(QStringLiteral("hoy"))
                                   ? QDate::currentDate().addDays(valor.mid(3).toInt())
                                   : QDate::fromString(valor, Qt::ISODate);
        if (!caja) return fallar(QStringLiteral("no hay tal caja"));
        if (caja->date() != esperada)
            fallar(QStringLiteral("la fecha es %1").arg(caja->date().toString(Qt::ISODate)));
    } else if (accion == u"ventana") {
        // Checked by Correr, which waits for it.
    } else {
        fallar(QStringLiteral("paso desconocido"));
    }
}

// Runs the steps from `numero` on, each from a timer of its own, so that a
// step that opens a modal dialog is followed inside it; at the end every
// dialog still open is closed and `fin` set.
int esperas = 0;

void Correr(TProgramaDePrueba& p, const QStringList& pasos, int numero, QStringList& fallas,
            bool& fin)
{
    if (numero == pasos.size()) {
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i)
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
            else
                QApplication::activeModalWidget()->close();
        fin = true;
        return;
    }
    // A window just opened or closed is first made the active one (or the one
    // beneath it is); a closed window is looked for at once.
    const QString paso = pasos[numero];
    const QString accion = paso.section(u' ', 0, 0), resto = paso.section(u' ', 1);
    QWidget* activa = QApplication::activeWindow();
    QWidget* modal = QApplication::activeModalWidget();
    const bool esperar =
        accion == u"cerrada" ? false
        : accion == u"ventana"
            ? !activa || (Nombre(activa) != resto &&
                          QString::fromLatin1(activa->metaObject()->className()) != resto)
            : !activa || (modal && activa != modal);
    if (esperar) {
        if (++esperas < 300) {
            QTimer::singleShot(10, [&, numero] { Correr(p, pasos, numero, fallas, fin); });
            return;
        }
        fallas << QStringLiteral("paso %1 (%2): la ventana activa es %3")
                      .arg(numero + 1)
                      .arg(paso, Nombre(QApplication::activeWindow()));
    }
    esperas = 0;
    QTimer::singleShot(10, [&, numero] { Correr(p, pasos, numero + 1, fallas, fin); });
    Ejecutar(p, numero, pasos[numero], fallas);
}

struct TCaso
{
    const char* nombre;
    QStringList pasos;
    // What the practice holds afterwards, when the case is about that.
    std::function<QString(TProgramaDePrueba&)> guardado = {};
    QString esperado = {};
    std::function<void(TProgramaDePrueba&)> preparar = {};
};

void ConPaciente(TProgramaDePrueba& p)
{
    AgregarPaciente(p.Modulo(), QStringLiteral("Gómez"), QStringLiteral("Ana"));
}

QString Historia(TProgramaDePrueba& p)
{
    return Leer(p, QStringLiteral("SELECT \"Texto\" FROM \"HistoriasClinicas\""));
}

QString Nota(TProgramaDePrueba& p)
{
    return Leer(p, QStringLiteral("SELECT \"Notas\" FROM \"Notas\" WHERE \"Notas\" <> ''"));
}

// A panel that hides hands the focus to the one that shows: nothing typed
// afterwards goes into the hidden one.
QList<TCaso> CasosDelFoco()
{
    return {
        {"historia, luego Turnos",
         {"clic Header2", "clic Button3", "foco GrillaHC", "clic sbAgregar", "clic Aceptar",
          "foco dbHCtexto", "texto Extraccion pieza 36", "clic Header1", "clic Button1",
          "foco GrillaTurnos", "texto  y algo mas"},
         Historia,
         "Extraccion pieza 36",
         ConPaciente},
        {"nota del día, luego Pacientes - Datos",
         {"foco GrillaTurnos", "pestaña PaginasTurnos Notas", "foco NotasDelDia",
          "texto Llamar al laboratorio", "clic Header2", "clic Button2", "foco GrillaPacientes",
          "texto Perez"},
         Nota,
         "Llamar al laboratorio"},
    };
}

// Every command by a key.
QList<TCaso> CasosDeLasTeclas()
{
    auto pacientesYPreguntas = [](TProgramaDePrueba& p) {
        return Leer(p, QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\"")) + u' ' +
               p.Operador.preguntas.join(u'|');
    };
    return {
        {"Ctrl+N agrega un paciente",
         {"tecla Ctrl+2", "foco GrillaPacientes", "tecla Ctrl+N", "foco dbApellido"}},
        {"Supr en la grilla elimina el paciente",
         {"tecla Ctrl+2", "foco GrillaPacientes", "tecla Del", "ventana TBorrarPaciente"},
         {},
         {},
         ConPaciente},
        {"Supr en una caja borra texto, no el paciente",
         {"tecla Ctrl+2", "tecla F2", "foco dbApellido", "tecla Home", "tecla Del"},
         pacientesYPreguntas,
         "1 ",
         ConPaciente},
        {"F2 modifica el turno", {"tecla F2", "ventana TCargarTurno"}},
        {"Enter en la agenda es el doble clic",
         {"foco GrillaTurnos", "tecla Return", "ventana TCargarTurno"}},
        {"Alt+C abre la caja",
         {"tecla Alt+C", "foco GrillaCaja", "tecla Alt+T", "foco GrillaTurnos"}},
        {"Ctrl+, abre los seteos", {"tecla Ctrl+,", "ventana TSeteos"}},
        {"F1 abre Acerca de", {"tecla F1", "ventana TAboutBox"}},
        {"Ctrl+Q pregunta antes de salir",
         {"tecla Ctrl+Q"},
         [](TProgramaDePrueba& p) { return p.Operador.preguntas.join(u'|'); },
         "¿Esta seguro que desea cerrar el sistema?",
         [](TProgramaDePrueba& p) { p.Operador.respuestas = {false}; }},
    };
}

// Tab and Shift+Tab leave a grid; the cash report dialog starts where Enter prints.
QList<TCaso> CasosDeLasGrillas()
{
    auto conCierre = [](TProgramaDePrueba& p) { AgregarCierre(p.Modulo(), QDate(2030, 1, 2)); };
    return {
        {"Tab sale de la agenda",
         {"foco GrillaTurnos", "tecla Tab", "foco ActivarFiltro", "tecla Shift+Tab",
          "foco GrillaTurnos"}},
        {"el diálogo de reportes de caja, de punta a punta",
         {"tecla Ctrl+5", "foco GrillaCaja", "tecla Ctrl+P", "ventana TImprimirCaja",
          "foco GrillaCierresDeCaja", "tecla Tab", "foco rbPorFecha", "tecla Tab",
          "foco FechaSeleccionada", "tecla Tab", "foco Imprimir", "tecla Tab", "foco Cerrar",
          "tecla Tab", "foco GrillaCierresDeCaja", "tecla Shift+Tab", "foco Cerrar"},
         {},
         {},
         conCierre},
        {"Enter en los cierres imprime",
         {"tecla Ctrl+5", "tecla Ctrl+P", "ventana TImprimirCaja", "foco GrillaCierresDeCaja",
          "tecla Return", "ventana TVistaPrevia"},
         {},
         {},
         conCierre},
    };
}

// Tab leaves a multi-line box; Ctrl+Tab types a tab where one is wanted.
QList<TCaso> CasosDeLosMemos()
{
    // A new entry of the clinical history, from the day book on.
    const QStringList entrada{"tecla Ctrl+3",     "foco GrillaHC", "tecla Ins",
                              "ventana TNuevaHC", "clic Aceptar",  "foco dbHCtexto"};
    return {
        {"Tab sale de la historia",
         entrada + QStringList{"texto Dolor en molar.", "tecla Tab", "foco !dbHCtexto"}, Historia,
         "Dolor en molar.", ConPaciente},
        {"Ctrl+Tab escribe un tabulador en la historia",
         entrada + QStringList{"texto Pieza", "tecla Ctrl+Tab", "texto 36", "tecla Tab"}, Historia,
         "Pieza\t36", ConPaciente},
        {"Tab sale de la nota del día",
         {"pestaña PaginasTurnos Notas", "foco NotasDelDia", "texto Llamar", "tecla Tab",
          "foco !NotasDelDia"},
         Nota,
         "Llamar"},
        {"Tab sale de la lista de opciones",
         {"tecla Ctrl+,", "ventana TSeteos", "pestaña Paginas Listas", "enfocar ElementosDeLaLista",
          "tecla Tab", "foco !ElementosDeLaLista"}},
    };
}

// Tab lands on the checked option of a group; Space there keeps it.
QList<TCaso> CasosDeLasOpciones()
{
    auto treintaMinutos = [](TProgramaDePrueba& p) {
        TConfiguracion(p.CarpetaDelPrograma()).EscribirDuracion(2);
    };
    auto duracion = [](TProgramaDePrueba& p) {
        return QString::number(TConfiguracion(p.CarpetaDelPrograma()).Duracion());
    };
    return {
        {"Tab a la duración elegida",
         {"tecla Ctrl+,", "ventana TSeteos", "pestaña Paginas Turnos", "enfocar eMinuto4",
          "tecla Tab", "foco rbDuracion2", "tecla Space", "foco rbDuracion2"},
         // The third length, "30 minutos".
         duracion,
         "2",
         treintaMinutos},
        // The arrow keys still move along the group, and choose.
        {"las flechas recorren la duración",
         {"tecla Ctrl+,", "ventana TSeteos", "pestaña Paginas Turnos", "enfocar eMinuto4",
          "tecla Tab", "foco rbDuracion2", "tecla Right", "foco rbDuracion3", "tecla Tab",
          "foco !rbDuracion2"},
         duracion,
         "3",
         treintaMinutos},
    };
}

// Escape closes the print preview.
QList<TCaso> CasosDeLaVistaPrevia()
{
    return {
        {"Escape cierra la vista previa",
         {"tecla Ctrl+P", "ventana TVistaPrevia", "tecla Esc", "cerrada TVistaPrevia"}},
    };
}

// F4 and Alt+Down open a date box's calendar and never step the date; a
// calendar-only box takes the calendar's keys and is left with one Tab.
QList<TCaso> CasosDeLasFechas()
{
    auto conCierre = [](TProgramaDePrueba& p) { AgregarCierre(p.Modulo(), QDate(2030, 1, 2)); };
    return {
        {"Alt+Abajo abre el calendario del cierre",
         {"tecla Ctrl+6", "ventana TCerrarCaja", "enfocar FechaDeCierre", "tecla Alt+Down",
          "emergente QCalendarPopup", "fecha FechaDeCierre hoy", "tecla Left", "tecla Return",
          "cerrada QCalendarPopup", "fecha FechaDeCierre hoy-1", "foco FechaDeCierre", "tecla Tab",
          "foco !FechaDeCierre"}},
        {"F4 abre el calendario del movimiento",
         {"tecla Ctrl+5", "tecla Ins", "ventana TCargarCaja", "foco Fecha", "tecla F4",
          "emergente QCalendarPopup", "tecla Esc", "cerrada QCalendarPopup", "foco Fecha",
          "fecha Fecha hoy", "tecla Alt+Down", "emergente QCalendarPopup", "tecla Esc",
          "fecha Fecha hoy"}},
        {"las flechas eligen el período del reporte",
         {"tecla Ctrl+5",
          "tecla Ctrl+P",
          "ventana TImprimirCaja",
          "foco GrillaCierresDeCaja",
          "tecla Tab",
          "foco rbPorFecha",
          "tecla Down",
          "foco rbEntreFechas",
          "tecla Tab",
          "foco DesdeFecha",
          "tecla Down",
          "emergente QCalendarPopup",
          "foco qt_calendar_calendarview",
          "tecla PgDown",
          "foco qt_calendar_calendarview",
          "tecla Return",
          "cerrada QCalendarPopup",
          "fecha DesdeFecha 2030-02-09",
          "tecla Tab",
          "foco HastaFecha",
          "tecla Tab",
          "foco Imprimir"},
         {},
         {},
         conCierre},
    };
}

// The cash editor's "Nombre" opens the patient picker by keys; Enter there
// stores nothing.
QList<TCaso> CasosDelNombreDeCaja()
{
    auto movimientos = [](TProgramaDePrueba& p) {
        QString filas;
        p.Modulo().Base().Leer(
            QStringLiteral("SELECT \"Paciente\", \"Importe\" FROM \"MovimientosDeCaja\""), {},
            [&](const TLectorDeFilas& l) {
                filas +=
                    l.Valor(0).toString() + u' ' + QString::number(l.Valor(1).toDouble()) + u';';
            });
        return filas;
    };
    const QStringList editor{"tecla Ctrl+5", "tecla Ins", "ventana TCargarCaja",
                             "enfocar Paciente"};
    return {
        {"Enter con el nombre a medias no guarda",
         editor + QStringList{"texto Góm", "tecla Return", "foco Detalle", "texto Consulta",
                              "tecla Tab", "foco Importe", "texto 1500", "tecla Return",
                              "cerrada TCargarCaja"},
         movimientos, "Góm 1500;"},
        {"F4 elige el paciente",
         editor + QStringList{"tecla F4", "ventana TSeleccionarPaciente", "tecla Return",
                              "ventana TCargarCaja", "foco Paciente", "tecla Return",
                              "foco Detalle", "tecla Esc", "cerrada TCargarCaja"},
         movimientos, "", ConPaciente},
        {"Alt+Abajo elige el paciente",
         editor + QStringList{"tecla Alt+Down", "ventana TSeleccionarPaciente", "tecla Return",
                              "ventana TCargarCaja", "tecla Tab", "tecla Tab", "texto 20",
                              "tecla Return", "cerrada TCargarCaja"},
         movimientos, "Gómez, Ana 20;", ConPaciente},
    };
}

// Adding a patient, the card steps to its next page as the user moves on:
// Tab goes on in the page just shown, never back to the list.
QList<TCaso> CasosDeLaFicha()
{
    return {
        {"la ficha sigue en la página siguiente",
         {"tecla Ctrl+2",
          "foco GrillaPacientes",
          "tecla Ctrl+N",
          "foco dbApellido",
          "texto Pérez",
          "tecla Tab",
          "foco dbNombre",
          "texto Juan",
          "tecla Tab",
          "foco dbFechaDeNacimiento",
          "texto 01/02/1990",
          "tecla Tab",
          "foco dbTipoDeDocumento",
          "tecla Tab",
          "foco dbNroDeDocumento",
          "tecla Tab",
          "foco dbObraSocial",
          "tecla Tab",
          "foco dbNroAfiliado",
          "tecla Tab",
          "dentro tsPacientesComunicaciones"}},
    };
}

const QList<TCaso>& Casos()
{
    static const QList<TCaso> casos = CasosDelFoco() + CasosDeLasTeclas() + CasosDeLasGrillas() +
                                      CasosDeLosMemos() + CasosDeLasOpciones() +
                                      CasosDeLaVistaPrevia() + CasosDeLasFechas() +
                                      CasosDelNombreDeCaja() + CasosDeLaFicha();
    return casos;
}

} // namespace

class PruebaTeclado : public QObject
{
    Q_OBJECT

private slots:
    // Each case: its steps from the main window just shown and active, then
    // what the practice holds.
    void porTeclado_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < Casos().size(); ++i)
            QTest::newRow(Casos()[i].nombre) << i;
    }
    void porTeclado()
    {
        QFETCH(int, caso);
        const TCaso& c = Casos()[caso];
        TProgramaDePrueba p;
        if (c.preparar) c.preparar(p);
        p.MostrarActiva();

        QStringList fallas;
        bool fin = false;
        Correr(p, c.pasos, 0, fallas, fin);
        QTRY_VERIFY_WITH_TIMEOUT(fin, 60000);
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        if (c.guardado) QCOMPARE(c.guardado(p), c.esperado);
    }

    // Every toolbar command, navigation header and view has keys of its own,
    // named in its hint and in the about box's list, and a key does what
    // the click does.
    void cadaComandoTieneSuTecla()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.MostrarActiva();
        const QList<QAbstractButton*> barra{f.sbAgregar, f.sbModificar, f.sbImprimir, f.sbEliminar,
                                            f.sbCerrar,  f.sbSeteos,    f.sbAcercaDe};
        const QList<QPushButton*> cabeceras{f.Header1, f.Header2, f.Header3, f.Header4};
        QList<QToolButton*> vistas{f.Button1, f.Button2, f.Button3,
                                   f.Button6, f.Button4, f.Button5};
        vistas += f.BotonesDeDirectorios;
        QList<QAbstractButton*> todos = barra;
        for (QPushButton* c : cabeceras)
            todos << c;
        for (QToolButton* v : vistas)
            todos << v;
        QSet<QKeySequence> usadas;
        QString lista;
        for (const auto& [teclas, que] : f.ListaDeTeclas())
            lista += teclas + u' ' + que + u'\n';
        for (QAbstractButton* b : todos) {
            const QList<QKeySequence> teclas = Teclas::De(b);
            QVERIFY2(!teclas.isEmpty(), qPrintable(b->text()));
            QVERIFY2(b->toolTip().endsWith(u'(' + Teclas::Texto(teclas) + u')'),
                     qPrintable(b->toolTip()));
            for (const QKeySequence& t : teclas) {
                QVERIFY2(!usadas.contains(t), qPrintable(t.toString()));
                usadas << t;
            }
            QVERIFY2(lista.contains(Teclas::Texto(teclas).section(u',', 0, 0)),
                     qPrintable(b->text()));
        }

        // What a press does: the operations announced, the dialogs opened,
        // what was asked, and the view shown.
        auto efecto = [&](const std::function<void()>& accion) {
            QSignalSpy ramas(&f, &TFormaPrincipal::RamaEjecutada);
            p.Operador.preguntas.clear();
            p.Operador.respuestas = {false};
            QStringList abiertos;
            {
                TAlAbrirse cerrador;
                accion();
                abiertos = cerrador.Abiertos;
            }
            QStringList hecho;
            for (const QList<QVariant>& r : ramas)
                hecho << r.at(0).toString();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &f && w->isVisible() && !qobject_cast<QDialog*>(w)) {
                    hecho << QString::fromLatin1(w->metaObject()->className());
                    w->close();
                }
            return (hecho + abiertos + p.Operador.preguntas +
                    QStringList{f.CabeceraActiva(), f.Titulo->text()})
                .join(u'|');
        };
        auto enTurnos = [&] {
            f.Button1Click();
            // A preview just closed may leave no window active.
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            f.pTurnos->GrillaTurnos->setFocus();
        };
        auto tecla = [](const QKeySequence& t) {
            return [t] {
                QWidget* foco = QApplication::focusWidget();
                QVERIFY(foco);
                QTest::keyClick(foco, t[0].key(), t[0].keyboardModifiers());
            };
        };
        for (QAbstractButton* b : barra) {
            enTurnos();
            const QString porClic = efecto([b] { QTest::mouseClick(b, Qt::LeftButton); });
            for (const QKeySequence& t : Teclas::De(b)) {
                enTurnos();
                QCOMPARE(efecto(tecla(t)), porClic);
            }
        }
        // A header's key opens it on its first view; a view's key opens its header too.
        for (QPushButton* c : cabeceras) {
            enTurnos();
            const QString porClic = efecto([&] {
                QTest::mouseClick(c, Qt::LeftButton);
                for (QToolButton* v : vistas)
                    if (f.mxOutlookBar1->CabeceraDe(v) == c) return v->click();
            });
            enTurnos();
            QCOMPARE(efecto(tecla(Teclas::De(c).first())), porClic);
        }
        for (QToolButton* v : vistas) {
            enTurnos();
            const QString porClic = efecto([&] {
                QTest::mouseClick(f.mxOutlookBar1->CabeceraDe(v), Qt::LeftButton);
                QTest::mouseClick(v, Qt::LeftButton);
            });
            enTurnos();
            QCOMPARE(efecto(tecla(Teclas::De(v).first())), porClic);
        }
    }

    // The first start's "Aceptar" says why it cannot be pressed yet, in its
    // hint and beside it, until both values are in.
    void primerInicioDiceQueFalta()
    {
        TPrimerInicio d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* aceptar = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        auto* falta = d.findChild<QLabel*>(QStringLiteral("Falta"));
        QVERIFY(falta);
        struct Paso
        {
            const char* profesional;
            const char* matricula;
            const char* motivo;
        };
        const Paso pasos[] = {
            {"", "", "Falta ingresar el profesional y la matrícula."},
            {"Dra. Ana Pérez", "", "Falta ingresar la matrícula."},
            {"", "1234", "Falta ingresar el profesional."},
            {"Dra. Ana Pérez", "1234", ""},
        };
        for (const Paso& paso : pasos) {
            d.eProfesional->setText(QString::fromUtf8(paso.profesional));
            d.eMatricula->setText(QString::fromUtf8(paso.matricula));
            const QString motivo = QString::fromUtf8(paso.motivo);
            QCOMPARE(aceptar->isEnabled(), motivo.isEmpty());
            QCOMPARE(aceptar->toolTip(), motivo);
            QCOMPARE(falta->isVisible(), !motivo.isEmpty());
            if (!motivo.isEmpty()) QCOMPARE(falta->text(), motivo);
        }
    }

    // After every change of view the focus is on a control of the panel
    // in view, whatever had it before (a grid, a box being typed into).
    void elFocoSigueALaVista()
    {
        TProgramaDePrueba p;
        AgregarPaciente(p.Modulo(), QStringLiteral("Gómez"), QStringLiteral("Ana"));
        TFormaPrincipal& f = p.Forma();
        p.MostrarActiva();
        // The view "Cierre" opens the daily closing on its way.
        TAlAbrirse cerrador;
        const QList<QPair<QPushButton*, QList<QToolButton*>>> vistas{
            {f.Header1, {f.Button1}},
            {f.Header2, {f.Button2, f.Button3, f.Button6}},
            {f.Header3, {f.Button4, f.Button5}},
            {f.Header4, f.BotonesDeDirectorios}};
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (const auto& [cabecera, botones] : vistas) {
                QTest::mouseClick(cabecera, Qt::LeftButton);
                for (QToolButton* boton : botones) {
                    // Something typed into the panel first (its search box, its text).
                    if (vuelta == 1)
                        for (QLineEdit* caja : f.findChildren<QLineEdit*>())
                            if (caja->isVisible() && caja->isEnabled() && !caja->isReadOnly()) {
                                caja->setFocus();
                                break;
                            }
                    QTest::mouseClick(boton, Qt::LeftButton);
                    QWidget* foco = QApplication::focusWidget();
                    const QString donde = boton->text() + QStringLiteral(": ") + Nombre(foco);
                    QVERIFY2(foco && foco->isVisible(), qPrintable(donde));
                    QVERIFY2(f.PanelDeLosComandos()->isAncestorOf(foco), qPrintable(donde));
                }
            }
    }
};

QTEST_MAIN(PruebaTeclado)
#include "test_teclado.moc"

// The cash panel and the movement editor on every engine, through their
// widgets: the toolbar's refusals, the sign rules, the date check of
// "Aceptar", the amount box, the detail lists, and a movement held by a
// real second copy.
#include "CajaDeImporte.h"
#include "Campos.h"
#include "Formatos.h"
#include "ListaDeOpciones.h"
#include "ModeloDeCaja.h"
#include "OperadorDePrueba.h"
#include "ProcesosAuxiliares.h"
#include "PuestoDeCaja.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// Reads the number kept in the control table. Tests take it before and after an action to show
// that a refused or cancelled one used up no number. The query has no filter, so it counts on a
// single row.
int ultimoNumero(TBaseDeDatos& base)
{
    return ProcesosValor(base, QStringLiteral("SELECT \"%1\" FROM \"%2\"")
                                   .arg(Campos::Control::Control, Tablas::Control))
        .toInt();
}

// Counts in the store itself, not in the grid, so it also shows whether a modification replaced
// the row or added another.
qint64 movimientos(TBaseDeDatos& base)
{
    return ProcesosValor(
               base, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(Tablas::MovimientosDeCaja))
        .toLongLong();
}

// Reads the current row of tCaja, so the result depends on where the last operation left it: after
// Agregar or Modificar that is the movement just stored.
double importeActual(TPuestoDeCaja& p)
{
    return p.modulo->tCaja->Campo(Campos::MovimientosDeCaja::Importe).ComoFlotante();
}

// Types an amount into the box as a user does: the whole amount replaced.
void teclear(TCajaDeImporte* caja, const QString& teclas)
{
    // The whole text is selected because the box starts with an amount such as 0.00; without that
    // the keys would be inserted into it instead of replacing it.
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, teclas);
}

} // namespace

// The panel's commands open dialogs that hold up the test until they close, so what happens inside
// them is written as a TAlAbrirse callback set up beforehand. Messages, questions and errors are
// read afterwards from the lists of the test operator.
class PruebaMovimientosDeCaja : public QObject
{
    Q_OBJECT

private slots:
    // The global rows multiply the rows of each test: every amount, refusal and date below is
    // tried once per engine.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void signos_data()
    {
        QTest::addColumn<bool>("entrada");
        QTest::addColumn<QString>("teclas");
        // The amount as stored: what was typed for an entry, and the same with its sign reversed
        // for an exit.
        QTest::addColumn<double>("guardado");
        QTest::addColumn<QString>("entradas");
        QTest::addColumn<QString>("salidas");
        // On reopening, the kind comes from the stored sign and not from the button first chosen,
        // so the two can differ.
        QTest::addColumn<bool>("reabreComoEntrada");
        // The grid shows amounts as a Spanish desktop writes them.
        QTest::newRow("entrada") << true << "1234.5" << 1234.5 << "1.234,50"
                                 << "" << true;
        QTest::newRow("salida de 150") << false << "150" << -150.0 << ""
                                       << "150,00" << false;
        // An entry of -20 keeps its sign, so it is stored as -20, appears as 20,00 under Salidas
        // and opens again as an exit.
        QTest::newRow("negativo como entrada") << true << "-20" << -20.0 << ""
                                               << "20,00" << false;
        // The two minus signs cancel: an exit of -20 is stored as 20, which the grid and the
        // editor then treat as an entry.
        QTest::newRow("negativo como salida") << false << "-20" << 20.0 << "20,00"
                                              << "" << true;
        // Zero falls on different sides: the grid writes it under Entradas, while the editor
        // reopens it as an exit, because only amounts above zero reopen as entries.
        QTest::newRow("cero") << true << "0" << 0.0 << "0,00"
                              << "" << false;
    }
    void signos()
    {
        QFETCH(bool, entrada);
        QFETCH(QString, teclas);
        QFETCH(double, guardado);
        QFETCH(QString, entradas);
        QFETCH(QString, salidas);
        QFETCH(bool, reabreComoEntrada);
        TPuestoDeCaja p;
        TCargarCaja& e = *p.editor;
        {
            // Kept in a block of its own so that this callback is gone before the one for
            // Modificar is set up. It first checks what a new movement starts with: an entry,
            // dated today, with a zero amount.
            TAlAbrirse alAbrirse([&](QDialog*) {
                QVERIFY(e.Entrada->isChecked());
                QCOMPARE(e.Fecha->date(), Hoy);
                QCOMPARE(e.Importe->text(), Formatos::TextoDeImporte(0));
                (entrada ? e.Entrada : e.Salida)->click();
                e.Paciente->setText(QStringLiteral("Pérez, Ana"));
                e.Detalle->setEditText(QStringLiteral("Consulta"));
                teclear(e.Importe, teclas);
                QTest::mouseClick(e.Aceptar, Qt::LeftButton);
            });
            p.panel->Agregar();
            QCOMPARE(alAbrirse.Abiertos, QStringList{"TCargarCaja"});
        }
        QCOMPARE(p.operador.mostrados, QStringList{});
        QCOMPARE(importeActual(p), guardado);
        // The columns are date, name, detail, entries and exits, from 0 to 4, and row 0 is the
        // only movement there is.
        const TModeloDeCaja& m = *p.panel->Modelo();
        QCOMPARE(m.data(m.index(0, 3)).toString(), entradas);
        QCOMPARE(m.data(m.index(0, 4)).toString(), salidas);
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("Pérez, Ana"));

        // Opened again: the kind from the sign, the amount without it.
        TAlAbrirse alAbrirse([&](QDialog*) {
            QCOMPARE(e.Entrada->isChecked(), reabreComoEntrada);
            QCOMPARE(e.Salida->isChecked(), !reabreComoEntrada);
            QCOMPARE(e.Importe->Valor(), qAbs(guardado));
            QCOMPARE(e.Detalle->currentText(), QStringLiteral("Consulta"));
            // Accepting without touching anything must give back the same amount: -20 is shown as
            // 20 with Salida checked, and storing it reverses the sign to -20 again.
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
        });
        p.panel->Modificar();
        QCOMPARE(alAbrirse.Abiertos, QStringList{"TCargarCaja"});
        // Stored again unchanged, number and all.
        QCOMPARE(importeActual(p), guardado);
        QCOMPARE(movimientos(p.Base()), qint64(1));
    }

    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        // When true, the test stores a movement today and closes today, so the refusal comes from
        // the closed date; when false the table is empty and the refusal comes from that.
        QTest::addColumn<bool>("conMovimientos");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("agregar con hoy cerrado")
            << "Agregar" << true << "No puede ingresar registros a una Caja con fecha cerrada";
        QTest::newRow("modificar sin movimientos")
            << "Modificar" << false << "No existen registros de Caja para modificar";
        QTest::newRow("eliminar sin movimientos")
            << "Eliminar" << false << "No existen registros de Caja para eliminar";
        QTest::newRow("modificar de fecha cerrada")
            << "Modificar" << true << "No puede modificar registros de Caja con fecha ya cerrada";
        QTest::newRow("eliminar de fecha cerrada")
            << "Eliminar" << true << "No puede eliminar registros de Caja con fechas ya cerradas";
    }
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(bool, conMovimientos);
        QFETCH(QString, mensaje);
        TPuestoDeCaja p;
        if (conMovimientos) {
            p.Movimiento(Hoy, 10);
            p.Cerrar(Hoy);
        }
        // Read after the preparation, so that a number taken there by the stored movement is not
        // mistaken for one taken by the command.
        const int numero = ultimoNumero(p.Base());
        // Without a callback it only records the dialogs that open, and here the list must stay
        // empty.
        TAlAbrirse alAbrirse;
        // Any text other than the first two runs Eliminar, so a new row must spell its command
        // exactly as it is compared here.
        p.panel->Ejecutar(comando == "Agregar"     ? TComando::Agregar
                          : comando == "Modificar" ? TComando::Modificar
                                                   : TComando::Eliminar);
        QCOMPARE(alAbrirse.Abiertos, QStringList{});
        QCOMPARE(p.operador.mostrados, QStringList{mensaje});
        // The refusal has to come before the question: the operator must not be asked to confirm a
        // deletion that cannot be done.
        QCOMPARE(p.operador.preguntas, QStringList{});
        QCOMPARE(movimientos(p.Base()), qint64(conMovimientos ? 1 : 0));
        QCOMPARE(ultimoNumero(p.Base()), numero);
    }

    // "Aceptar" with a date on or before the last closing keeps the dialog
    // open with the two-line message; a later date passes.
    void fechaDelMovimiento()
    {
        TPuestoDeCaja p;
        const QDate cierre = Hoy.addDays(-10);
        // A day without movements can be closed too, which is enough to set the last closing to 10
        // May, ten days before Hoy.
        p.Cerrar(cierre);
        TCargarCaja& e = *p.editor;
        QStringList abierto;
        TAlAbrirse alAbrirse([&](QDialog* d) {
            // Tries both sides of the limit: 10 May, the day of the closing itself, is refused and
            // 11 May is accepted.
            e.Fecha->setDate(cierre);
            teclear(e.Importe, QStringLiteral("5"));
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
            // Whether the dialog is still visible can be seen only in here, so it is noted now and
            // compared once Agregar has returned.
            abierto << (d->isVisible() ? "abierto" : "cerrado");
            // The focus should return to the date to be corrected. When the test's window is not
            // the active one no widget has the focus, and the check is let through.
            QVERIFY(e.Fecha->hasFocus() || !QApplication::focusWidget());
            e.Fecha->setDate(cierre.addDays(1));
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
            abierto << (d->isVisible() ? "abierto" : "cerrado");
        });
        p.panel->Agregar();
        QCOMPARE(abierto, (QStringList{"abierto", "cerrado"}));
        QCOMPARE(p.operador.mostrados,
                 QStringList{"La Fecha del movimiento debe ser mayor a la \r\nFecha del último "
                             "cierre realizado: " +
                             Formatos::TextoDeFecha(cierre)});
        // One movement only: the refused attempt stored nothing and the second one stored its own.
        QCOMPARE(movimientos(p.Base()), qint64(1));
        QCOMPARE(p.modulo->tCaja->Campo(Campos::MovimientosDeCaja::Fecha).ComoFecha(),
                 cierre.addDays(1));
    }

    void fechaTecleada_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QDate>("guardada"); // invalid: refused, the date stays as it was
        QTest::newRow("barras") << "19/04/2025" << QDate(2025, 4, 19);
        QTest::newRow("guiones") << "19-04-2025" << QDate(2025, 4, 19);
        QTest::newRow("puntos de una cifra") << "1.4.2025" << QDate(2025, 4, 1);
        // A year of two figures does not make a whole date, so the invalid QDate marks the row as
        // refused and the movement is expected under Hoy.
        QTest::newRow("año de dos cifras") << "19/4/25" << QDate();
    }
    // The movement's date typed as it is written, "/", "-" or "." ending
    // each part; what is not a whole date is refused with a message and
    // the date stays as it was.
    void fechaTecleada()
    {
        QFETCH(QString, teclas);
        QFETCH(QDate, guardada);
        // The date written as in Spanish, day, month and year in figures.
        const TEnCastellano castellano;
        // Built after the locale is set, because Qt widgets take the default locale when they are
        // created; the other way round the date box would keep the machine's format.
        TPuestoDeCaja p;
        TCargarCaja& e = *p.editor;
        TAlAbrirse alAbrirse([&](QDialog* d) {
            // Focus moves, and leaving the box is noticed, in the active window.
            QVERIFY(QTest::qWaitForWindowActive(d));
            e.Fecha->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(e.Fecha, teclas);
            // Moving to the amount leaves the date box, and there an incomplete date is refused
            // and put back. Aceptar then finds a valid date, which is why a movement is stored
            // even in the refused row.
            teclear(e.Importe, QStringLiteral("5"));
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
        });
        p.panel->Agregar();
        QCOMPARE(p.operador.mostrados.size(), guardada.isValid() ? 0 : 1);
        QCOMPARE(movimientos(p.Base()), qint64(1));
        QCOMPARE(p.modulo->tCaja->Campo(Campos::MovimientosDeCaja::Fecha).ComoFecha(),
                 guardada.isValid() ? guardada : Hoy);
    }

    void cancelarNoTomaNumero()
    {
        TPuestoDeCaja p;
        const int numero = ultimoNumero(p.Base());
        TAlAbrirse alAbrirse([&](QDialog*) {
            // Something is typed first so that Cancelar has a change to discard.
            teclear(p.editor->Importe, QStringLiteral("99"));
            QTest::mouseClick(p.editor->Cancelar, Qt::LeftButton);
        });
        p.panel->Agregar();
        QCOMPARE(alAbrirse.Abiertos, QStringList{"TCargarCaja"});
        QCOMPARE(ultimoNumero(p.Base()), numero);
        QCOMPARE(movimientos(p.Base()), qint64(0));
    }

    // Deleting asks with "Cancelar" as the default; taking the default keeps it.
    void eliminar()
    {
        TPuestoDeCaja p;
        p.Movimiento(Hoy, 10);
        // No answer has been queued, so the test operator takes the default of the question and
        // the movement must remain.
        p.panel->Eliminar();
        QCOMPARE(p.operador.preguntas,
                 QStringList{"¿Esta seguro que desea eliminar el registro de Caja?"});
        QCOMPARE(movimientos(p.Base()), qint64(1));
        // Queues a yes for the next question only, so the same command now deletes.
        p.operador.respuestas.push_back(true);
        p.panel->Eliminar();
        QCOMPARE(movimientos(p.Base()), qint64(0));
        QCOMPARE(p.operador.mostrados, QStringList{});
    }

    void cajaDeImporte_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<double>("valor");
        // Taken from the default locale, the one the box uses in this test, so the rows hold on a
        // machine with a decimal comma as well as on one with a point.
        const QString sep = QLocale().decimalPoint();
        QTest::newRow("entero") << "1234" << 1234.0;
        QTest::newRow("decimales") << "12" + sep + "34" << 12.34;
        QTest::newRow("letras") << "1a2b" << 12.0;
        // The extra figure is dropped, not rounded: 1.239 stays at 1.23, where rounding would give
        // 1.24.
        QTest::newRow("tercer decimal") << "1" + sep + "239" << 1.23;
        // The second separator is ignored and the 7 after it still enters as the second decimal,
        // giving 1.57.
        QTest::newRow("dos separadores") << "1" + sep + "5" + sep + "7" << 1.57;
        QTest::newRow("mil millones") << "1000000000" << 1e9;
        // Ten zeros are typed but the last one would take the amount past 1000000000, so that key
        // has no effect and the largest amount stays.
        QTest::newRow("más de mil millones") << "10000000000" << 1e9;
        // Selecting the text and typing nothing leaves the box at its starting zero.
        QTest::newRow("vacío") << "" << 0.0;
    }
    void cajaDeImporte()
    {
        QFETCH(QString, teclas);
        QFETCH(double, valor);
        TCajaDeImporte caja;
        caja.show();
        teclear(&caja, teclas);
        QCOMPARE(caja.Valor(), valor);
        // Always shown with separators and two decimals, also while typing.
        QCOMPARE(caja.text(), QLocale().toString(valor, 'f', 2));
    }

    void importePegado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceptado");
        const QString sep = QLocale().decimalPoint();
        QTest::newRow("importe") << "1" + QLocale().groupSeparator() + "234" + sep + "5" << true;
        QTest::newRow("letras") << "12a" << false;
        QTest::newRow("dos separadores") << "1" + sep + "2" + sep + "3" << false;
        // Typing drops a third decimal, but a text given whole is refused altogether.
        QTest::newRow("tres decimales") << "1" + sep + "234" << false;
        // One cent above the largest amount the box takes.
        QTest::newRow("demasiado") << "1000000000" + sep + "01" << false;
        QTest::newRow("vacío") << "" << false;
    }
    void importePegado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceptado);
        TCajaDeImporte caja;
        // A value no row contains, so that a refused text can be seen to leave the earlier amount
        // untouched.
        caja.EstablecerValor(7);
        QCOMPARE(caja.EstablecerTexto(texto), aceptado);
        // The value expected for an accepted text is fixed at 1234.5, so another accepted row
        // would need a column for its own value.
        QCOMPARE(caja.Valor(), aceptado ? 1234.5 : 7.0);
    }

    // With Spanish separators the box takes what it shows: a comma is the
    // decimal point, a dot followed by three digits separates thousands, a
    // dot followed by fewer is the decimal point as the keypad's key is, and
    // whatever cannot be told apart is refused with a message.
    void importeConSeparadores_data()
    {
        // The way the text gets in: main keyboard, the same with the dot sent from the keypad, or
        // pasted from the clipboard.
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("texto");
        // For refused rows, what must remain: when typing, what the accepted keys made; when
        // pasting, the 7 set beforehand, as a paste goes in whole or not at all.
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("rechazado");
        // The dot is first taken as decimal or thousands according to what follows: with three
        // zeros after it, "1.000" ends as a thousand.
        QTest::newRow("mil") << "teclas"
                             << "1.000" << 1000.0 << false;
        QTest::newRow("diez mil") << "teclas"
                                  << "10.000" << 10000.0 << false;
        QTest::newRow("un millón") << "teclas"
                                   << "1.000.000" << 1e6 << false;
        QTest::newRow("miles y decimales") << "teclas"
                                           << "1.234,56" << 1234.56 << false;
        QTest::newRow("coma decimal") << "teclas"
                                      << "1234,56" << 1234.56 << false;
        QTest::newRow("punto decimal") << "teclas"
                                       << "1234.5" << 1234.5 << false;
        QTest::newRow("un centavo") << "teclas"
                                    << "0,01" << 0.01 << false;
        QTest::newRow("negativo") << "teclas"
                                  << "-50" << -50.0 << false;
        // The second dot is refused; what came before it stays.
        QTest::newRow("dos puntos") << "teclas"
                                    << "1.2.3" << 1.23 << true;
        QTest::newRow("tres decimales") << "teclas"
                                        << "0,001" << 0.0 << true;
        // Three figures after the dot would mean thousands, but no group of thousands can follow a
        // lone 0, so the amount is refused instead of becoming 1 or 0.001.
        QTest::newRow("cero punto tres cifras") << "teclas"
                                                << "0.001" << 0.0 << true;
        // The keypad's key is always the decimal point.
        QTest::newRow("tecla decimal") << "teclado numérico"
                                       << "12.5" << 12.5 << false;
        // The same keys that make a thousand on the main keyboard are one with decimals here: the
        // third zero is one decimal too many, so it is refused with a message and 1,00 remains.
        QTest::newRow("tecla decimal y tres cifras") << "teclado numérico"
                                                     << "1.000" << 1.0 << true;
        QTest::newRow("pegado con miles") << "pegado"
                                          << "1.234,56" << 1234.56 << false;
        QTest::newRow("pegado mil") << "pegado"
                                    << "1.000" << 1000.0 << false;
        QTest::newRow("pegado con punto decimal") << "pegado"
                                                  << "1234.5" << 1234.5 << false;
        QTest::newRow("pegado dos puntos") << "pegado"
                                           << "1.2.3" << 7.0 << true;
        QTest::newRow("pegado tres decimales") << "pegado"
                                               << "0,001" << 7.0 << true;
        // The group after the dot has two figures before the comma, so the dot can be neither a
        // thousands separator nor the decimal point.
        QTest::newRow("pegado miles mal agrupados") << "pegado"
                                                    << "12.34,5" << 7.0 << true;
        QTest::newRow("pegado cero y tres cifras") << "pegado"
                                                   << "0.001" << 7.0 << true;
    }
    void importeConSeparadores()
    {
        QFETCH(QString, como);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(bool, rechazado);
        const TEnCastellano castellano;
        // There is no TPuestoDeCaja in this test to bring an operator, so one is created here to
        // record the refusals.
        TOperadorDePrueba operador;
        TCajaDeImporte caja;
        caja.show();
        caja.EstablecerValor(7);
        caja.setFocus();
        caja.selectAll();
        if (como == "pegado") {
            // Pasted with the keyboard shortcut so that the text goes through the box's own
            // handling of a paste, not through EstablecerTexto called directly.
            QApplication::clipboard()->setText(texto);
            QTest::keySequence(&caja, QKeySequence::Paste);
        } else {
            for (QChar c : texto) {
                // Only the dot carries the keypad modifier, since that is what tells the box to
                // read it as the decimal point whatever follows.
                if (c == u'.' && como == "teclado numérico")
                    QTest::keyClick(&caja, Qt::Key_Period, Qt::KeypadModifier);
                else
                    QTest::keyClicks(&caja, QString(c));
            }
        }
        QCOMPARE(caja.Valor(), valor);
        QCOMPARE(caja.text(), QLocale().toString(valor, 'f', 2));
        QCOMPARE(operador.mostrados.size(), rechazado ? 1 : 0);
        // The refusal must show the operator an amount correctly written, with both separators.
        if (rechazado) QVERIFY(operador.mostrados[0].contains("1.234,56"));
    }

    // Typed with thousands separators into the editor, stored to the cent.
    void importeConSeparadoresGuardado()
    {
        const TEnCastellano castellano;
        TPuestoDeCaja p;
        TCargarCaja& e = *p.editor;
        // Both amounts go into the same practice, one movement after the other, and each is read
        // back from the row just added.
        for (const auto& [teclas, importe] :
             {std::pair{QStringLiteral("1.000"), 1000.0}, {QStringLiteral("1.234,56"), 1234.56}}) {
            TAlAbrirse alAbrirse([&](QDialog*) {
                teclear(e.Importe, teclas);
                QTest::mouseClick(e.Aceptar, Qt::LeftButton);
            });
            p.panel->Agregar();
            QCOMPARE(importeActual(p), importe);
        }
        QCOMPARE(p.operador.mostrados, QStringList{});
    }

    // Each kind loads its own list; a missing file gets the standard error
    // and the dialog stays usable with what it had.
    void listasDeDetalles()
    {
        TPuestoDeCaja p;
        TCargarCaja& e = *p.editor;
        e.ElegirTipo(false);
        QCOMPARE(e.Detalle->itemText(0), OpcionesIniciales(ListaSalidasDeCaja).value(0));
        // Back to entries, so that the click on Salida further down is a real change of kind and
        // has to read the file removed in between.
        e.ElegirTipo(true);
        QCOMPARE(e.Detalle->itemText(0), OpcionesIniciales(ListaEntradasDeCaja).value(0));
        // Checking the result also proves that the file was there, so the error that follows is
        // due to its removal.
        QVERIFY(QFile::remove(p.practica.CarpetaDelPrograma() +
                              ListasDeOpciones[ListaSalidasDeCaja].archivo));
        e.Salida->click();
        QCOMPARE(p.operador.errores.size(), 1);
        QVERIFY(p.operador.errores[0].contains(QLatin1String("SalidasDeCaja.Txt")));
        QVERIFY(e.Salida->isChecked());
        e.Detalle->setEditText(QStringLiteral("Luz"));
        QCOMPARE(e.Detalle->currentText(), QStringLiteral("Luz"));
    }

    // Names and details longer than the fields are cut when stored.
    void textosLargos()
    {
        TPuestoDeCaja p;
        TCargarCaja& e = *p.editor;
        // Ten characters more than the 50 each field keeps; the same text serves for the name and
        // the detail.
        const QString largo(60, u'x');
        TAlAbrirse alAbrirse([&](QDialog*) {
            e.Paciente->setText(largo);
            e.Detalle->setEditText(largo);
            teclear(e.Importe, QStringLiteral("1"));
            QTest::mouseClick(e.Aceptar, Qt::LeftButton);
        });
        p.panel->Agregar();
        const TTabla& t = *p.modulo->tCaja;
        QCOMPARE(t.Campo(Campos::MovimientosDeCaja::Paciente).ComoTexto(), largo.left(50));
        QCOMPARE(t.Campo(Campos::MovimientosDeCaja::Detalle).ComoTexto(), largo.left(50));
    }

    void movimientoRetenidoPorOtraCopia()
    {
        TPuestoDeCaja p;
        p.Movimiento(Hoy, 10);
        TProcesoAuxiliar otra(QStringLiteral("aux_caja"), p.practica.ArgumentosDeCopia());
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        // The helper is a separate process and holds movement 1, the first of this new practice,
        // in edition, so the refusal crosses from one process to another.
        QCOMPARE(otra.Pedir(QStringLiteral("editar 1")), QStringLiteral("EDITANDO"));
        TAlAbrirse alAbrirse;
        p.panel->Modificar();
        // The movement has to be taken before the editor opens, so a held one shows the message
        // and no dialog.
        QCOMPARE(alAbrirse.Abiertos, QStringList{});
        QCOMPARE(p.operador.mostrados,
                 QStringList{"El movimiento de caja esta siendo usado por otro usuario"});
    }

    // Amounts are shown in full to the cent, up to the largest one, and
    // the amount columns are wide enough for it.
    void importesGrandesEnLaGrilla()
    {
        const TEnCastellano castellano;
        TPuestoDeCaja p;
        p.Movimiento(Hoy.addDays(-2), 99999999.99);
        // The largest amount the box accepts, as an exit: its minus sign is not shown, because the
        // column Salidas already says it.
        p.Movimiento(Hoy.addDays(-1), -1000000000.0);
        p.Movimiento(Hoy, 12345678.9);
        p.panel->show();
        QTableView* g = p.panel->GrillaCaja;
        const QAbstractItemModel* m = g->model();
        QCOMPARE(m->data(m->index(0, 3)).toString(), QString("99.999.999,99"));
        QCOMPARE(m->data(m->index(1, 4)).toString(), QString("1.000.000.000,00"));
        QCOMPARE(m->data(m->index(2, 3)).toString(), QString("12.345.678,90"));
        // The text and the cell's margins on both sides, as the grid draws it.
        const int margen = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        const int necesario =
            g->fontMetrics().horizontalAdvance(QString("1.000.000.000,00")) + 2 * margen;
        // Both columns are measured against the largest amount, although here it appears only
        // under Salidas, since an entry can be just as large.
        for (int columna : {3, 4})
            QVERIFY2(g->columnWidth(columna) >= necesario,
                     qPrintable(QString::number(g->columnWidth(columna))));
    }

    // The panel opens on the last movement, and a double click modifies.
    void panel()
    {
        TPuestoDeCaja p;
        // Stored out of date order on purpose: the last one stored is 3, but the latest by date is
        // 2, and that is where the panel has to open.
        p.Movimiento(Hoy.addDays(-2), 1);
        p.Movimiento(Hoy, 2);
        p.Movimiento(Hoy.addDays(-1), 3);
        // Moves to the first row, so that ending on the last one can only be the work of
        // AbrirCabecera.
        p.modulo->tCaja->Primero();
        p.panel->AbrirCabecera();
        QCOMPARE(importeActual(p), 2.0);
        QTableView* g = p.panel->GrillaCaja;
        // The amount columns only widen, for the largest amount at this font.
        for (int i = 0; i < 5; ++i)
            QVERIFY(i < 3 ? g->columnWidth(i) == TModeloDeCaja::Anchos[i]
                          : g->columnWidth(i) >= TModeloDeCaja::Anchos[i]);
        const QStringList titulos{"Fecha", "Nombre", "Detalle", "Entradas", "Salidas"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(g->model()->headerData(i, Qt::Horizontal).toString(), titulos[i]);
        // The second row has a background colour of its own, which the model supplies through its
        // data and not the grid's style.
        QCOMPARE(
            g->model()->data(g->model()->index(1, 0), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(225, 230, 225));
        QSignalSpy pedidos(p.panel.get(), &TPanelDeTrabajo::ComandoPedido);
        // The signal is emitted directly, without a mouse position to work out. What is expected
        // is a request through ComandoPedido carrying the command, so no dialog has to be attended
        // here.
        emit g->doubleClicked(g->model()->index(0, 0));
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos[0][0].value<TComando>(), TComando::Modificar);
    }
};

QTEST_MAIN(PruebaMovimientosDeCaja)
#include "test_movimientosdecaja.moc"

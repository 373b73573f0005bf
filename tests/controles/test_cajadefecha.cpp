// The date box as the user types into it, in each of the program's kinds
// (a date with the short format; a birth date that may be none): "/", "-"
// and "." end the part being typed, and what is not a whole date when the
// box is left is refused with a message, the date staying as it was.
#include "CajaDeFecha.h"
#include "Formatos.h"
#include "OperadorDePrueba.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QDate Antes(2026, 5, 20);

// The box of one kind beside another box to leave it for.
struct TVentana
{
    QWidget ventana;
    TCajaDeFecha* caja = new TCajaDeFecha(&ventana);
    QLineEdit* otra = new QLineEdit(&ventana);

    explicit TVentana(const QString& clase)
    {
        auto* columna = new QVBoxLayout(&ventana);
        columna->addWidget(caja);
        columna->addWidget(otra);
        if (clase == QLatin1String("nacimiento")) {
            caja->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            caja->setMinimumDate(QDate(1800, 1, 1));
            caja->setSpecialValueText(QStringLiteral(" "));
        } else {
            caja->setDisplayFormat(Formatos::FormatoFechaCorta());
        }
        caja->setCalendarPopup(true);
        caja->setDate(Antes);
        ventana.show();
    }
};

} // namespace

class PruebaCajaDeFecha : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;

private slots:
    void init() { operador_.Reiniciar(); }

    void tecleada_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QDate>("fecha"); // invalid: refused
        const QDate agosto(1977, 8, 11);
        for (const QString clase : {"corta", "nacimiento"}) {
            auto fila = [&](const char* nombre) {
                return &QTest::newRow(qPrintable(clase + ": " + QString::fromUtf8(nombre)));
            };
            *fila("barras") << clase << "11/08/1977" << agosto;
            *fila("guiones") << clase << "11-08-1977" << agosto;
            *fila("puntos") << clase << "11.08.1977" << agosto;
            *fila("solo cifras") << clase << "11081977" << agosto;
            *fila("partes de una cifra") << clase << "1/8/1977" << QDate(1977, 8, 1);
            *fila("guiones de una cifra") << clase << "1-8-1977" << QDate(1977, 8, 1);
            *fila("día que se completa solo") << clase << "4.5.2026" << QDate(2026, 5, 4);
            *fila("separador al final") << clase << "11/08/1977/" << agosto;
            // Typed after the day, a shorter month does not cut it.
            *fila("29 de febrero bisiesto") << clase << "29/02/2024" << QDate(2024, 2, 29);
            *fila("31 de marzo") << clase << "31.3.2025" << QDate(2025, 3, 31);
            *fila("31 de abril") << clase << "31/04/2026" << QDate();
            *fila("29 de febrero no bisiesto") << clase << "29/02/2025" << QDate();
            *fila("año de dos cifras") << clase << "1/8/77" << QDate();
            // The parts not typed keep what they showed.
            *fila("sin año") << clase << "11/08/" << QDate(2026, 8, 11);
        }
    }
    void tecleada()
    {
        QFETCH(QString, clase);
        QFETCH(QString, teclas);
        QFETCH(QDate, fecha);
        TVentana v(clase);
        QVERIFY(QTest::qWaitForWindowActive(&v.ventana));
        v.caja->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(v.caja, teclas);
        v.otra->setFocus(Qt::TabFocusReason);
        QCOMPARE(v.caja->date(), fecha.isValid() ? fecha : Antes);
        if (fecha.isValid()) {
            QCOMPARE(operador_.mostrados, QStringList{});
        } else {
            QCOMPARE(operador_.mostrados.size(), 1);
            QVERIFY2(operador_.mostrados[0].startsWith("La fecha "),
                     qPrintable(operador_.mostrados[0]));
        }
    }

    // Enter on a date that is not whole refuses it as leaving does, and
    // the box keeps the focus.
    void enterConFechaIncompleta()
    {
        TVentana v(QStringLiteral("corta"));
        QVERIFY(QTest::qWaitForWindowActive(&v.ventana));
        QSignalSpy terminada(v.caja, &QAbstractSpinBox::editingFinished);
        v.caja->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(v.caja, QStringLiteral("3/9/26"));
        QTest::keyClick(v.caja, Qt::Key_Return);
        QCOMPARE(v.caja->date(), Antes);
        QCOMPARE(operador_.mostrados.size(), 1);
        QVERIFY(v.caja->hasFocus());
        QTest::keyClicks(v.caja, QStringLiteral("3/9/2026"));
        QTest::keyClick(v.caja, Qt::Key_Return);
        QCOMPARE(v.caja->date(), QDate(2026, 9, 3));
        QCOMPARE(operador_.mostrados.size(), 1);
        QVERIFY(!terminada.isEmpty());
    }

    // A birth date that is none shows blank and stays none when the box is
    // passed through without typing.
    void ningunaFecha()
    {
        TVentana v(QStringLiteral("nacimiento"));
        QVERIFY(QTest::qWaitForWindowActive(&v.ventana));
        v.caja->setDate(v.caja->minimumDate());
        QCOMPARE(v.caja->text(), QStringLiteral(" "));
        QSignalSpy dejada(v.caja, &TCajaDeFecha::Dejada);
        v.caja->setFocus(Qt::TabFocusReason);
        v.otra->setFocus(Qt::TabFocusReason);
        QCOMPARE(v.caja->date(), v.caja->minimumDate());
        QCOMPARE(operador_.mostrados, QStringList{});
        QCOMPARE(dejada.size(), 1);
    }
};

QTEST_MAIN(PruebaCajaDeFecha)
#include "test_cajadefecha.moc"

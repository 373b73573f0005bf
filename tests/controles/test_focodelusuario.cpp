// The focus helper on real widgets: which ways into and out of a box count
// as the user's, a window that is left and taken back again counts nothing,
// and a panel destroyed with the focus in its box runs none of its actions.
#include "FocoDelUsuario.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A panel with two boxes, the first one watched.
struct TVentana : QWidget
{
    explicit TVentana(QStringList& registro) : registro_(registro)
    {
        primera = new QLineEdit(this);
        segunda = new QLineEdit(this);
        auto* columna = new QVBoxLayout(this);
        columna->addWidget(primera);
        columna->addWidget(segunda);
        foco_.Vigilar(
            primera, [this] { registro_ << "entra"; }, [this] { registro_ << "sale"; });
    }

    QLineEdit* primera;
    QLineEdit* segunda;

private:
    QStringList& registro_;
    TFocoDelUsuario foco_;
};

} // namespace

class PruebaFocoDelUsuario : public QObject
{
    Q_OBJECT

private slots:
    void motivos_data()
    {
        QTest::addColumn<int>("motivo");
        QTest::addColumn<bool>("cuenta");
        QTest::newRow("tabulador") << int(Qt::TabFocusReason) << true;
        QTest::newRow("tabulador hacia atrás") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("ratón") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("atajo") << int(Qt::ShortcutFocusReason) << true;
        QTest::newRow("el programa") << int(Qt::OtherFocusReason) << true;
        QTest::newRow("otra ventana") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("menú o ventana emergente") << int(Qt::PopupFocusReason) << false;
    }
    void motivos()
    {
        QFETCH(int, motivo);
        QFETCH(bool, cuenta);
        QStringList registro;
        TVentana v(registro);
        for (QEvent::Type tipo : {QEvent::FocusIn, QEvent::FocusOut}) {
            QFocusEvent evento(tipo, Qt::FocusReason(motivo));
            QCoreApplication::sendEvent(v.primera, &evento);
        }
        QCOMPARE(registro, cuenta ? (QStringList{"entra", "sale"}) : QStringList{});
        // The box not watched tells nothing, whatever the reason.
        registro.clear();
        QFocusEvent evento(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(v.segunda, &evento);
        QCOMPARE(registro, QStringList{});
    }

    // The user moves between the boxes; another window comes and goes.
    void ventanaActiva()
    {
        QStringList registro;
        TVentana v(registro);
        v.show();
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        v.segunda->setFocus(Qt::TabFocusReason);
        registro.clear();
        v.primera->setFocus(Qt::TabFocusReason);
        QCOMPARE(registro, QStringList{"entra"});

        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QVERIFY(v.primera->hasFocus());
        QCOMPARE(registro, QStringList{"entra"});

        v.segunda->setFocus(Qt::MouseFocusReason);
        QCOMPARE(registro, (QStringList{"entra", "sale"}));
    }

    // A panel destroyed with the focus in its box, its window staying: the
    // box gives up the focus when the panel is half gone, and nothing of the
    // panel runs.
    void panelDestruido()
    {
        QStringList registro;
        QWidget ventana;
        auto* panel = new TVentana(registro);
        auto* columna = new QVBoxLayout(&ventana);
        columna->addWidget(panel);
        ventana.show();
        ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        panel->primera->setFocus(Qt::TabFocusReason);
        QVERIFY(panel->primera->hasFocus());
        registro.clear();
        delete panel;
        QCOMPARE(registro, QStringList{});
    }
};

QTEST_MAIN(PruebaFocoDelUsuario)
#include "test_focodelusuario.moc"

// Spanish everywhere, and every control reachable by the name the user
// sees: Qt's own buttons and dialogs in Spanish, the closing question with
// "Aceptar" and "Cancelar", every box of every window and dialog made at
// start named by its label, every button by its caption.
#include "AcercaDe.h"
#include "AlAbrirse.h"
#include "CajaDeMensajes.h"
#include "PrimerInicio.h"
#include "ProgramaDePrueba.h"
#include "Traducciones.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

QString sinAtajo(QString texto)
{
    return texto.remove(u'&');
}

QStringList textosDeBotones(const QList<QAbstractButton*>& botones)
{
    QStringList textos;
    for (const QAbstractButton* b : botones)
        textos << sinAtajo(b->text());
    return textos;
}

QString nombreAccesible(QWidget* control)
{
    QAccessibleInterface* interfaz = QAccessible::queryAccessibleInterface(control);
    return interfaz ? interfaz->text(QAccessible::Name) : QString();
}

// Inside a compound control of Qt's (the calendar's month and year, a
// combo box's own edit box, a spin box's, a grid's corner): part of that
// control, which carries the name.
bool dentroDeUnControl(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

bool esCaja(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QCalendarWidget*>(w);
}

bool sinLetras(const QString& texto)
{
    for (QChar c : texto)
        if (c.isLetter()) return false;
    return true;
}

// A box is named by its label; where the label alone would not tell it from
// another box of its window ("Nro.:" twice), by the label followed by what
// tells them apart. A label of punctuation alone (":" between an hour and
// its minutes) names nothing: the box has a name of its own.
bool nombradaPor(const QString& nombre, const QString& etiqueta)
{
    if (sinLetras(etiqueta)) return !sinLetras(nombre);
    return nombre == etiqueta || nombre.startsWith(etiqueta + u' ');
}

// The caption of the tab page a control is on, when the page is all it has.
QString leyendaDePagina(QWidget* w)
{
    for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto* paginas = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
            if (const int i = paginas->indexOf(p); i >= 0) return sinAtajo(paginas->tabText(i));
    return {};
}

// What is wrong with a window: boxes without a label, buttons without a
// caption or named otherwise than they read.
QStringList revisarVentana(QWidget* ventana)
{
    QStringList fallas;
    const QString donde = ventana->objectName() + QStringLiteral(": ");
    const QList<QLabel*> etiquetas = ventana->findChildren<QLabel*>();
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (dentroDeUnControl(w)) continue;
        const QString nombre = w->objectName().isEmpty()
                                   ? QString::fromLatin1(w->metaObject()->className())
                                   : w->objectName();
        if (esCaja(w)) {
            const QLabel* suya = nullptr;
            for (const QLabel* l : etiquetas)
                if (l->buddy() == w) suya = l;
            if (suya) {
                if (sinAtajo(suya->text()).trimmed().isEmpty())
                    fallas << donde + nombre + QStringLiteral(" tiene una etiqueta vacía");
                else if (!nombradaPor(nombreAccesible(w), sinAtajo(suya->text())))
                    fallas << donde + nombre + QStringLiteral(" se llama \"") + nombreAccesible(w) +
                                  QStringLiteral("\"");
            } else if (leyendaDePagina(w).isEmpty() ||
                       !nombradaPor(nombreAccesible(w), leyendaDePagina(w))) {
                fallas << donde + nombre + QStringLiteral(" no tiene etiqueta");
            }
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QString texto = sinAtajo(b->text()).trimmed();
            if (texto.isEmpty())
                fallas << donde + nombre + QStringLiteral(" no tiene texto");
            else if (nombreAccesible(b) != sinAtajo(b->text()) &&
                     !(sinLetras(texto) && !sinLetras(nombreAccesible(b))))
                fallas << donde + nombre + QStringLiteral(" se llama \"") + nombreAccesible(b) +
                              QStringLiteral("\" y dice \"") + texto + u'"';
        }
    }
    return fallas;
}

} // namespace

class PruebaEspanol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(InstalarTraducciones()); }

    // Qt's standard buttons and dialogs speak Spanish.
    void dialogosDeQt()
    {
        QMessageBox caja(QMessageBox::NoIcon, "Mensaje al operador", "Texto",
                         QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(textosDeBotones(caja.buttons()), (QStringList{"Aceptar", "Cancelar"}));
        QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                 QDialogButtonBox::Close);
        QStringList deLaCaja = textosDeBotones(botones.buttons());
        deLaCaja.sort();
        QCOMPARE(deLaCaja, (QStringList{"Aceptar", "Cancelar", "Cerrar"}));
        QFileDialog archivos(nullptr, "Elegir");
        archivos.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList deArchivos =
            textosDeBotones(archivos.findChild<QDialogButtonBox*>()->buttons());
        QVERIFY2(deArchivos.contains("Abrir") && deArchivos.contains("Cancelar"),
                 qPrintable(deArchivos.join(", ")));
    }

    // The closing question, as the program shows it: "Mensaje al operador",
    // no icon, "Aceptar" (the default) and "Cancelar".
    void preguntaAlCerrar()
    {
        TCajaDeMensajes cajas;
        TProgramaDePrueba p;
        TOperador::Instalar(&cajas);
        p.Mostrar();
        for (const char* respuesta : {"Cancelar", "Aceptar"}) {
            QString fallas;
            TAlAbrirse cerrador([&](QDialog* d) {
                auto* caja = qobject_cast<QMessageBox*>(d);
                if (!caja) return;
                if (caja->windowTitle() != "Mensaje al operador") fallas += "titulo ";
                if (caja->text() != "¿Esta seguro que desea cerrar el sistema?") fallas += "texto ";
                if (caja->icon() != QMessageBox::NoIcon) fallas += "icono ";
                if (textosDeBotones(caja->buttons()) != QStringList{"Aceptar", "Cancelar"})
                    fallas += textosDeBotones(caja->buttons()).join(u'/') + u' ';
                if (!caja->defaultButton() || sinAtajo(caja->defaultButton()->text()) != "Aceptar")
                    fallas += "predeterminado ";
                for (QAbstractButton* b : caja->buttons())
                    if (nombreAccesible(b) != sinAtajo(b->text())) fallas += "nombre accesible ";
                for (QAbstractButton* b : caja->buttons())
                    if (sinAtajo(b->text()) == QString::fromUtf8(respuesta))
                        QTest::mouseClick(b, Qt::LeftButton);
            });
            QTest::mouseClick(p.Forma().sbCerrar, Qt::LeftButton);
            QCOMPARE(cerrador.Abiertos, QStringList{"QMessageBox"});
            QVERIFY2(fallas.isEmpty(), qPrintable(fallas));
            QCOMPARE(p.Forma().isVisible(), QByteArray(respuesta) == "Cancelar");
        }
    }

    // Every window and dialog made at start, and the first-start dialog:
    // each box has its label as buddy (a memo alone on a tab page is named
    // by the page), and each button its caption as the name it is reached by
    // (a caption without words, "..." or "100%", its hint).
    void etiquetasYBotones()
    {
        TProgramaDePrueba p;
        p.Mostrar();
        HacerDialogosDiferidos(p.Programa->Dialogos);
        QList<QWidget*> ventanas{&p.Forma()};
        for (QDialog* d : p.Forma().findChildren<QDialog*>())
            ventanas << d;
        TPrimerInicio primerInicio;
        primerInicio.setObjectName("PrimerInicio");
        ventanas << &primerInicio;
        QStringList nombres;
        QStringList fallas;
        for (QWidget* v : ventanas) {
            nombres << v->objectName();
            fallas << revisarVentana(v);
        }
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        for (const char* esperada :
             {"FormaPrincipal", "Seteos", "SeleccionarPaciente", "CargarTurno", "AboutBox",
              "CopiarSistema", "PrimerInicio", "CargarImagenes"})
            QVERIFY2(nombres.contains(esperada), esperada);
    }
};

QTEST_MAIN(PruebaEspanol)
#include "test_espanol.moc"

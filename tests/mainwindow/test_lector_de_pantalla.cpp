// The program as a screen reader reads it: every window's accessible tree,
// walked as it is on screen (each view of the main window, each page of a
// dialog), has a name for every control the keyboard reaches, the name the
// user reads beside it, never the value it holds, and no two alike in one
// window.
#include "AlAbrirse.h"
#include "BarraDeNavegacion.h"
#include "FilasDePrueba.h"
#include "PrimerInicio.h"
#include "ProgramaDePrueba.h"
#include "VistaPrevia.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

QString Nombre(const QObject* o)
{
    if (!o) return QStringLiteral("(nadie)");
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

// The controls the keyboard reaches under `i` that are on screen. The items
// of a grid, a list or a compound box are the control's own: the control
// carries the name.
void Recorrer(QAccessibleInterface* i, QList<QAccessibleInterface*>& controles)
{
    if (!i || i->state().invisible) return;
    // A control that hands its focus to another is read as that one.
    auto* w = qobject_cast<QWidget*>(i->object());
    if (i->state().focusable && !(w && w->focusProxy())) controles << i;
    switch (i->role()) {
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::PageTabList:
        return;
    default:
        break;
    }
    for (int k = 0; k < i->childCount(); ++k)
        Recorrer(i->child(k), controles);
}

// What a screen reader finds wrong in `ventana` as it is now.
QStringList Revisar(QWidget* ventana, const QString& vista)
{
    QStringList fallas;
    QAccessibleInterface* raiz = QAccessible::queryAccessibleInterface(ventana);
    const QString donde = Nombre(ventana) + vista + QStringLiteral(": ");
    if (!raiz) return {donde + QStringLiteral("no tiene interfaz accesible")};
    if (raiz->role() != QAccessible::Window && raiz->role() != QAccessible::Dialog)
        fallas << donde + QStringLiteral("la ventana tiene el rol %1").arg(raiz->role());
    QList<QAccessibleInterface*> controles;
    for (int k = 0; k < raiz->childCount(); ++k)
        Recorrer(raiz->child(k), controles);
    QHash<QString, QString> vistos;
    for (QAccessibleInterface* c : controles) {
        const QString nombre = c->text(QAccessible::Name).trimmed();
        const QString quien = donde + Nombre(c->object());
        bool conLetras = false;
        for (QChar ch : nombre)
            conLetras = conLetras || ch.isLetter();
        if (!conLetras) {
            fallas << quien + QStringLiteral(" se llama \"%1\"").arg(nombre);
            continue;
        }
        const QString valor = c->text(QAccessible::Value).trimmed();
        if (c->role() == QAccessible::ComboBox && nombre == valor)
            fallas << quien + QStringLiteral(" se llama por su valor \"%1\"").arg(valor);
        if (vistos.contains(nombre))
            fallas << quien +
                          QStringLiteral(" se llama \"%1\" como %2").arg(nombre, vistos[nombre]);
        vistos.insert(nombre, Nombre(c->object()));
    }
    return fallas;
}

// `ventana` page by page: each page of each of its page controls in view.
QStringList RevisarPaginas(QWidget* ventana, const QString& vista)
{
    QStringList fallas = Revisar(ventana, vista);
    for (QTabWidget* paginas : ventana->findChildren<QTabWidget*>()) {
        if (!paginas->isVisible()) continue;
        const int antes = paginas->currentIndex();
        for (int i = 0; i < paginas->count(); ++i) {
            if (i == antes) continue;
            paginas->setCurrentIndex(i);
            fallas << Revisar(ventana, vista + u'/' + paginas->tabText(i));
        }
        paginas->setCurrentIndex(antes);
    }
    return fallas;
}

} // namespace

class PruebaLectorDePantalla : public QObject
{
    Q_OBJECT

private slots:
    // Every view of the main window, and every dialog and window the
    // program makes, each page in view in its turn.
    void cadaVentanaSeLeeBien()
    {
        TProgramaDePrueba p;
        AgregarPaciente(p.Modulo(), QStringLiteral("Gómez"), QStringLiteral("Ana"));
        TFormaPrincipal& f = p.Forma();
        p.MostrarActiva();
        QStringList fallas;

        // The view "Cierre" opens the daily closing on its way: it is read there.
        TAlAbrirse lector([&](QDialog* d) { fallas << RevisarPaginas(d, QString()); });
        QList<QToolButton*> vistas{f.Button1, f.Button2, f.Button3,
                                   f.Button6, f.Button4, f.Button5};
        vistas += f.BotonesDeDirectorios;
        for (QToolButton* v : vistas) {
            QTest::mouseClick(f.mxOutlookBar1->CabeceraDe(v), Qt::LeftButton);
            QTest::mouseClick(v, Qt::LeftButton);
            fallas << RevisarPaginas(&f, u'/' + v->text());
        }

        HacerDialogosDiferidos(p.Programa->Dialogos);
        QList<QWidget*> ventanas;
        for (QDialog* d : f.findChildren<QDialog*>())
            ventanas << d;
        ventanas << p.Programa->Dialogos.VistaPrevia;
        TPrimerInicio primerInicio;
        ventanas << &primerInicio;
        for (QWidget* v : ventanas) {
            v->show();
            if (!QTest::qWaitForWindowExposed(v))
                fallas << Nombre(v) + QStringLiteral(": no se ve");
            fallas << RevisarPaginas(v, QString());
            v->hide();
        }
        fallas.removeDuplicates();
        for (const QString& falla : fallas)
            qWarning("%s", qPrintable(falla));
        QVERIFY2(fallas.isEmpty(), qPrintable(QStringLiteral("%1 fallas").arg(fallas.size())));
    }
};

QTEST_MAIN(PruebaLectorDePantalla)
#include "test_lector_de_pantalla.moc"

/*
 * Changes how two kinds of widget are presented to assistive technology, through a factory
 * registered with Qt. Cifra marks a line edit with a dynamic property, and the factory gives a
 * marked box an interface that reports static text with its figure in the name.
 */
#include "Accesibilidad.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QVariant>

namespace {

constexpr char PropiedadDeCifra[] = "prelvoCifra";

// A read-only box with a figure: text, not an edit box.
class TCifraAccesible : public QAccessibleWidget
{
public:
    explicit TCifraAccesible(QLineEdit* caja) : QAccessibleWidget(caja, QAccessible::StaticText) {}

    // With the label "Saldo Final:" and the figure "$ 10,00" the name is "Saldo Final: $ 10,00";
    // an empty box keeps the label alone.
    QString text(QAccessible::Text t) const override
    {
        const QString cifra = static_cast<const QLineEdit*>(widget())->text();
        if (t == QAccessible::Value) return cifra;
        const QString texto = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && !cifra.isEmpty()) return texto + u' ' + cifra;
        return texto;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

// Qt asks with the object's class name and then those of its base classes; a null answer lets the
// search go on to Qt's own interfaces.
QAccessibleInterface* fabrica(const QString& clase, QObject* objeto)
{
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w) return nullptr;
    // Reached for a class of the program's own whose nearest Qt class is QWidget.
    if (clase == QLatin1String("QWidget") && w->isWindow())
        return new QAccessibleWidget(w, QAccessible::Window);
    if (clase == QLatin1String("QLineEdit") && w->property(PropiedadDeCifra).toBool())
        return new TCifraAccesible(static_cast<QLineEdit*>(w));
    return nullptr;
}

} // namespace

namespace Accesibilidad {

void Instalar()
{
    // A function-local static runs its initialiser once, so repeated calls to Cifra do not
    // register the factory again.
    static const bool instalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    Q_UNUSED(instalada);
}

void Cifra(QLineEdit* caja)
{
    Instalar();
    caja->setReadOnly(true);
    caja->setProperty(PropiedadDeCifra, true);
}

} // namespace Accesibilidad

/*
 * Routes toolbar commands to a panel's virtual methods and lets a grid inside the panel ask for
 * the same commands. A command's name doubles as its switch: Ejecutar looks it up through Rama and
 * stops when there is none. Requests from the grid go the other way, out as ComandoPedido, and run
 * nothing here by themselves.
 */
#include "PanelDeTrabajo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <functional>

namespace {

// Runs an action for Enter (either key) pressed in the widget it watches.
class TAlPulsarEnter : public QObject
{
public:
    // A child of the control, so Qt deletes the filter along with it.
    TAlPulsarEnter(QWidget* control, std::function<void()> accion)
        : QObject(control), accion_(std::move(accion))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // The keypad's Enter arrives with KeypadModifier set; masking it lets both keys match,
            // while Ctrl+Enter still reaches the control.
            const auto modificadores = tecla->modifiers() & ~Qt::KeypadModifier;
            if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                modificadores == Qt::NoModifier) {
                accion_();
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> accion_;
};

} // namespace

TPanelDeTrabajo::TPanelDeTrabajo(const TRamas& ramas, QWidget* padre) : QFrame(padre), ramas_(ramas)
{
    resize(Tamano);
    // Hidden until a view places it.
    hide();
}

QString TPanelDeTrabajo::Rama(TComando comando) const
{
    // The enum's order is the array's index: Modificar is 1, so it reads the second name.
    const char* nombre = ramas_[size_t(comando)];
    return nombre ? QString::fromLatin1(nombre) : QString();
}

void TPanelDeTrabajo::Ejecutar(TComando comando)
{
    if (Rama(comando).isEmpty()) return;
    switch (comando) {
    case TComando::Agregar:
        Agregar();
        break;
    case TComando::Modificar:
        Modificar();
        break;
    case TComando::Eliminar:
        Eliminar();
        break;
    case TComando::Imprimir:
        Imprimir();
        break;
    }
}

void TPanelDeTrabajo::PedirConLaGrilla(QAbstractItemView* grilla, TComando comando)
{
    connect(grilla, &QAbstractItemView::doubleClicked, this,
            [this, comando] { emit ComandoPedido(comando); });
    new TAlPulsarEnter(grilla, [this, comando] { emit ComandoPedido(comando); });
}

// Visibility is tested relative to the panel, so a panel still hidden finds its control too. The
// chain is circular, and coming back to this ends the search.
QWidget* TPanelDeTrabajo::PrimerFoco() const
{
    // The window's focus chain, from this panel on, holds its controls in Tab order.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

void TPanelDeTrabajo::Enfocar()
{
    QWidget* foco = PrimerFoco();
    (foco ? foco : this)->setFocus(Qt::OtherFocusReason);
}

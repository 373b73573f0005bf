#include "PanelDeTrabajo.h"

TPanelDeTrabajo::TPanelDeTrabajo(const TRamas& ramas, QWidget* padre) : QFrame(padre), ramas_(ramas)
{
    resize(Tamano);
    // Hidden until a view places it.
    hide();
}

QString TPanelDeTrabajo::Rama(TComando comando) const
{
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

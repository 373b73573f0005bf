#include "Dialogo.h"

#include <QScreen>
#include <QShowEvent>

void CentrarEnLaPantalla(QWidget* ventana)
{
    // A dialog is on its parent's screen even before it first shows.
    const QWidget* dueno = ventana->parentWidget() ? ventana->parentWidget()->window() : ventana;
    QScreen* pantalla = dueno->screen();
    if (!pantalla) return;
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}

TDialogo::TDialogo(QWidget* padre) : QDialog(padre) {}

void TDialogo::showEvent(QShowEvent* evento)
{
    // Qt would place a dialog over the middle of its parent window.
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) CentrarEnLaPantalla(this);
}

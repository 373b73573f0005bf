#include "Dialogo.h"

#include <QApplication>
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

void DevolverActivacion(QWidget* ventana)
{
    if (!ventana || !ventana->isVisible()) return;
    // The window just closed may still count as active until the window
    // system says otherwise.
    const QWidget* activa = QApplication::activeWindow();
    if (activa && activa != ventana && activa->isVisible()) return;
    ventana->activateWindow();
}

TDialogo::TDialogo(QWidget* padre) : QDialog(padre) {}

void TDialogo::showEvent(QShowEvent* evento)
{
    // Qt would place a dialog over the middle of its parent window.
    QDialog::showEvent(evento);
    if (evento->spontaneous()) return;
    CentrarEnLaPantalla(this);
    // Not yet on screen: the active window is the one it is opened from.
    anterior_ = QApplication::activeWindow();
}

void TDialogo::hideEvent(QHideEvent* evento)
{
    QDialog::hideEvent(evento);
    if (!evento->spontaneous()) DevolverActivacion(anterior_);
}

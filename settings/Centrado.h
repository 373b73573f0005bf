#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// The settings dialogs open in the middle of the screen the program is on,
// wherever the main window was moved.
inline void CentrarEnLaPantalla(QWidget* ventana)
{
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}

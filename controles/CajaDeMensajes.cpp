/*
 * Shows the operator's notices, questions and errors as modal message boxes. Each public method
 * picks icon, caption and buttons and leaves the rest to one helper, which waits for the answer
 * and then restores the active window.
 */
#include "CajaDeMensajes.h"

#include "Dialogo.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

int mostrar(QWidget* padre, QMessageBox::Icon icono, const QString& titulo, const QString& texto,
            QMessageBox::StandardButtons botones, QMessageBox::StandardButton porDefecto)
{
    QMessageBox caja(icono, titulo, texto, botones, padre);
    caja.setDefaultButton(porDefecto);
    // Escape answers Cancel where that button exists and OK otherwise, so dismissing a question
    // never counts as accepting it.
    caja.setEscapeButton(botones & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::Ok);
    // Noted before exec, while the calling window is still the active one; the QPointer turns null
    // if that window is destroyed while the box is open.
    const QPointer<QWidget> activa = QApplication::activeWindow();
    const int respuesta = caja.exec();
    DevolverActivacion(activa);
    return respuesta;
}

} // namespace

void TCajaDeMensajes::Aviso(const QString& texto)
{
    mostrar(padre_, QMessageBox::NoIcon, Titulo, texto, QMessageBox::Ok, QMessageBox::Ok);
}

bool TCajaDeMensajes::Pregunta(const QString& texto, bool aceptarPorDefecto)
{
    return mostrar(padre_, QMessageBox::NoIcon, Titulo, texto,
                   QMessageBox::Ok | QMessageBox::Cancel,
                   aceptarPorDefecto ? QMessageBox::Ok : QMessageBox::Cancel) == QMessageBox::Ok;
}

void TCajaDeMensajes::Error(const QString& texto)
{
    mostrar(padre_, QMessageBox::Critical, QApplication::applicationName(), texto, QMessageBox::Ok,
            QMessageBox::Ok);
}

void TCajaDeMensajes::AvisoDeAplicacion(const QString& texto)
{
    mostrar(padre_, QMessageBox::NoIcon, QApplication::applicationName(), texto, QMessageBox::Ok,
            QMessageBox::Ok);
}

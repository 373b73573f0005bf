/*
 * Polls with a 10 ms timer for the modal dialog on top, and hands the first one the predicate
 * accepts to the action from inside that dialog's own event loop. One wrapper owns its timer for
 * as long as it lives and logs class names; the other waits for one given dialog with a timer that
 * disposes of itself.
 */
#include "AlAbrirse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

QTimer* DialogosDePrueba::Vigilar(std::function<bool(QDialog*)> elegido,
                                  std::function<void(QDialog*)> accion, bool unaVez, int esperaMs)
{
    auto* reloj = new QTimer;
    QElapsedTimer espera;
    espera.start();
    QObject::connect(reloj, &QTimer::timeout, reloj,
                     [reloj, espera, unaVez, esperaMs, elegido = std::move(elegido),
                      accion = std::move(accion)] {
                         // The action may destroy the dialog; the guarded pointer then turns null
                         // and the final reject is skipped.
                         QPointer<QDialog> dialogo =
                             qobject_cast<QDialog*>(QApplication::activeModalWidget());
                         if (!dialogo || !dialogo->isVisible() || !elegido(dialogo)) {
                             // Time counts from the call to Vigilar, since the lambda copies an
                             // already started clock. With 30000, a one-time watcher gives up on
                             // the first tick after 30 s that finds no match.
                             if (unaVez && espera.hasExpired(esperaMs)) {
                                 reloj->stop();
                                 reloj->deleteLater();
                             }
                             return;
                         }
                         if (unaVez) {
                             // Deletion is deferred because the connection owns this running
                             // lambda, whose captures are still used below.
                             reloj->stop();
                             reloj->deleteLater();
                         }
                         // Qt never runs a timer's slot again while it is still
                         // running, so a dialog the action opens needs a
                         // watcher of its own.
                         if (accion) accion(dialogo);
                         if (dialogo && dialogo->isVisible()) dialogo->reject();
                     });
    reloj->start(10);
    return reloj;
}

TAlAbrirse::TAlAbrirse(std::function<void(QDialog*)> accion)
    : reloj_(DialogosDePrueba::Vigilar([](QDialog*) { return true; },
                                       [this, accion = std::move(accion)](QDialog* d) {
                                           // Noted before the action runs, as the action may close
                                           // or destroy the dialog.
                                           Abiertos
                                               << QString::fromLatin1(d->metaObject()->className());
                                           if (accion) accion(d);
                                       },
                                       false))
{
}

TAlAbrirse::~TAlAbrirse()
{
    // Ends the ticks whose lambda holds `this`.
    delete reloj_;
}

void AlMostrarse(QDialog* dialogo, std::function<void()> accion, int esperaMs)
{
    // The pointer is only compared, never dereferenced, while waiting.
    DialogosDePrueba::Vigilar([dialogo](QDialog* d) { return d == dialogo; },
                              [accion = std::move(accion)](QDialog*) { accion(); }, true, esperaMs);
}

/*
 * Filters the focus events of the watched boxes, leaves out those due to window activation or
 * pop-ups, and runs the action stored for the box before the box itself handles the event.
 */
#include "FocoDelUsuario.h"

#include <QFocusEvent>
#include <QWidget>

void TFocoDelUsuario::Vigilar(QWidget* caja, std::function<void()> alEntrar,
                              std::function<void()> alSalir)
{
    cajas_.insert(caja, {std::move(alEntrar), std::move(alSalir)});
    caja->installEventFilter(this);
    // The table is keyed by address, which a later widget may take over: the entry must go with
    // its box.
    connect(caja, &QObject::destroyed, this, [this, caja] { cajas_.remove(caja); });
}

bool TFocoDelUsuario::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
        const bool delUsuario =
            motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        const auto it = cajas_.constFind(objeto);
        if (delUsuario && it != cajas_.cend()) {
            // A copy: the action may change what is watched.
            const std::function<void()> accion =
                tipo == QEvent::FocusIn ? it->alEntrar : it->alSalir;
            motivo_ = motivo;
            if (accion) accion();
        }
    }
    // The event is not consumed, so the box still handles its focus as usual.
    return QObject::eventFilter(objeto, evento);
}

#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

// Tells a window when the user moves the focus into or out of one of its
// boxes. Focus that comes and goes with the whole window (another program, a
// message box, a menu, a pop-up) is not the user's moving it, and is not told.
//
// The window holds it as a member: it goes, and the actions with it, before
// the window's boxes do, so a box that gives up the focus as it is destroyed
// calls nothing of a window half gone.
class TFocoDelUsuario : public QObject
{
public:
    // `alEntrar` runs when the user enters `caja`, `alSalir` when the user
    // leaves it; either may be empty.
    void Vigilar(QWidget* caja, std::function<void()> alEntrar, std::function<void()> alSalir);
    // Inside an action, how the user moved the focus (Tab, a click...).
    Qt::FocusReason Motivo() const { return motivo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TAcciones
    {
        std::function<void()> alEntrar;
        std::function<void()> alSalir;
    };
    QHash<const QObject*, TAcciones> cajas_;
    Qt::FocusReason motivo_ = Qt::OtherFocusReason;
};

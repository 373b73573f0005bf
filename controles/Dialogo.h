#pragma once

#include <QDialog>
#include <QPointer>

// The program's dialogs: made once (at start, or the first time they are
// asked for) and shown modally again and again, each time centred on the screen the program is on,
// wherever the main window has been moved. When one closes, the window it was opened from is the
// active window again.
class TDialogo : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogo(QWidget* padre = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QPointer<QWidget> anterior_;
};

// Moves a top-level window to the middle of its screen's free area.
void CentrarEnLaPantalla(QWidget* ventana);

// Gives the activation back to `ventana` if it is still on screen and no
// other window took it. Without it, a desktop that does not hand the
// activation back leaves the program with no active window after a dialog
// or a message box, and hints stop showing until the user clicks a window.
void DevolverActivacion(QWidget* ventana);

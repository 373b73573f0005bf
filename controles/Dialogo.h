#pragma once

#include <QDialog>

// The program's dialogs: made once at start and shown modally again and
// again, each time centred on the screen the program is on, wherever the
// main window has been moved.
class TDialogo : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogo(QWidget* padre = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
};

// Moves a top-level window to the middle of its screen's free area.
void CentrarEnLaPantalla(QWidget* ventana);

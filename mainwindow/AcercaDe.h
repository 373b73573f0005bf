#pragma once

#include "Dialogo.h"

class QLabel;
class QPushButton;

// The about box: the program's picture, name, version, maker and rights,
// centred in a framed panel, and "Aceptar" below it.
class TAboutBox : public TDialogo
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* padre = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;
};

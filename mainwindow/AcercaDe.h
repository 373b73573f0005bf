#pragma once

#include "Dialogo.h"

#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QPushButton;

// The about box: the program's picture, name, version, maker and rights,
// centred in a framed panel, the program's keys under it, and "Aceptar" below.
class TAboutBox : public TDialogo
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* padre = nullptr);

    // The keys of the main window, each row its keys and what they do; the
    // box grows down to show them all.
    void MostrarTeclas(const QList<QPair<QString, QString>>& filas);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QLabel* Teclas;
    QPushButton* OKButton;
};

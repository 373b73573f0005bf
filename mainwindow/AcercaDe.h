#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's picture, name, version, maker and rights,
// centred in a framed panel, and "OK" below it.
class TAboutBox : public QDialog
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

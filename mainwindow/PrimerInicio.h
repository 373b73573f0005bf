#pragma once

#include "Dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Asked once, on a folder without a practice: the professional's name and
// registration number, both required. The program never edits them again.
class TPrimerInicio : public TDialogo
{
    Q_OBJECT

public:
    explicit TPrimerInicio(QWidget* padre = nullptr);

    QString Profesional() const;
    QString Matricula() const;

    QLineEdit* eProfesional;
    QLineEdit* eMatricula;

private:
    void actualizar();

    QPushButton* bAceptar_;
    QLabel* falta_;
};

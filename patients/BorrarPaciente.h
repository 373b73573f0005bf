#pragma once

#include "Dialogo.h"

class QLabel;
class QPushButton;

// "Eliminar registro del paciente": names the patient and the kinds of data
// that go with it, and asks to go on. "Cancelar" is the default: Enter and
// Escape both keep the patient.
class TBorrarPaciente : public TDialogo
{
    Q_OBJECT

public:
    explicit TBorrarPaciente(QWidget* padre = nullptr);

    // Asks about the patient named `paciente`; true when the user goes on.
    bool Confirmar(const QString& paciente);

    QLabel* NombreDelPaciente;
    QPushButton* Aceptar;
    QPushButton* Cancelar;

protected:
    void showEvent(QShowEvent* evento) override;
};

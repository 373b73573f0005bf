#pragma once

#include "Dialogo.h"

class TModulo;
class TSeleccionarPaciente;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The appointment editor: the booking of the slot row tTurnos is on, which
// the caller has already put into edit state and posts or cancels after.
// "Aceptar" writes the eight booking fields into the row; "Anular turno" and
// "Anular sobreturno" (shown only when the caller asks) empty one half of
// the slot on screen, and nothing is written until "Aceptar".
class TCargarTurno : public TDialogo
{
    Q_OBJECT

public:
    TCargarTurno(TModulo& modulo, TSeleccionarPaciente& selector, const QString& carpetaDelSistema,
                 QWidget* padre = nullptr);

    // The appointment (Tag 1) and the over-appointment (Tag 2).
    QLineEdit* Paciente;
    QToolButton* PacienteBoton;
    QLineEdit* TelefonoPaciente;
    QComboBox* EstadoPaciente;
    QLabel* ControlPaciente; // never visible: the record number as text
    QLineEdit* SobreTurno;
    QToolButton* SobreTurnoBoton;
    QLineEdit* TelefonoSobreTurno;
    QComboBox* EstadoSobreturno;
    QLabel* ControlSobreturno; // never visible
    QPushButton* AnularTurno;
    QPushButton* AnularSobreTurno;
    QPushButton* Aceptar;
    QPushButton* Cancelar;

    // Shows or hides "Anular turno" and "Anular sobreturno" for the openings
    // to come; the caller that shows them hides them again after.
    void MostrarBotonesDeAnular(bool mostrar);

    // Handlers, public so the day book and tests reach them by name.
    void FormShow();
    void PacienteButtonClick(QLineEdit* emisor);
    void AceptarClick();
    void AnularTurnoClick();
    void AnularSobreTurnoClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cargarEstados();

    TModulo& modulo_;
    TSeleccionarPaciente& selector_;
    QString carpetaDelSistema_;
};

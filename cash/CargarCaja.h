#pragma once

#include "Dialogo.h"

#include <QDate>

class TModulo;
class TSeleccionarPaciente;
class TCajaDeImporte;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The cash movement editor: the kind (entry or exit, each with its pick list
// of details), the date, the name, the detail and the amount, typed
// positive. "Aceptar" closes it only for a date after the most recent
// closing; what it shows is stored by its caller.
class TCargarCaja : public TDialogo
{
    Q_OBJECT

public:
    TCargarCaja(TModulo& modulo, TSeleccionarPaciente& selector, const QString& carpetaDelSistema,
                QWidget* padre = nullptr);

    QRadioButton* Entrada;
    QRadioButton* Salida;
    QDateEdit* Fecha;
    QLineEdit* Paciente;
    QToolButton* PacienteBoton;
    QComboBox* Detalle;
    TCajaDeImporte* Importe;
    QPushButton* Aceptar;
    QPushButton* Cancelar;

    // The amount as stored: the typed amount for an entry, times -1 for an exit.
    double ImporteConSigno() const;

    // Selects the kind and loads its details, whichever was selected before.
    void ElegirTipo(bool entrada);

    // Handlers, public so the cash panel and tests reach them by name.
    void EntradaClick();
    void SalidaClick();
    void PacienteButtonClick();
    void AceptarClick();

private:
    void cargarDetalles(int lista);

    TModulo& modulo_;
    TSeleccionarPaciente& selector_;
    QString carpetaDelSistema_;
};

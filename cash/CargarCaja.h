#pragma once

#include "CajaDiaria.h"
#include "Dialogo.h"

#include <QDate>
#include <optional>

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
// closing; the movement accepted is handed back, for the caller to store.
// In "Nombre", F4 or Alt+Down opens the patient picker as its button does,
// and Enter moves on to "Detalle": a name half typed is no movement ready.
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

    // A new movement dated `fecha`: an entry, with no name, detail nor amount.
    // The movement the user accepted, or none when the dialog was cancelled.
    std::optional<CajaDiaria::TMovimiento> Agregar(const QDate& fecha);
    // `movimiento` to change: its kind from its sign (a positive amount is an
    // entry, any other an exit), its amount shown without the sign.
    std::optional<CajaDiaria::TMovimiento> Editar(const CajaDiaria::TMovimiento& movimiento);

    // The amount as stored: the typed amount for an entry, times -1 for an exit.
    double ImporteConSigno() const;

    // Selects the kind and loads its details, whichever was selected before.
    void ElegirTipo(bool entrada);

    // Handlers, public so tests reach them by name.
    void EntradaClick();
    void SalidaClick();
    void PacienteButtonClick();
    void AceptarClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::optional<CajaDiaria::TMovimiento> mostrar(const CajaDiaria::TMovimiento& movimiento,
                                                   bool entrada);
    void cargarDetalles(int lista);

    TModulo& modulo_;
    TSeleccionarPaciente& selector_;
    QString carpetaDelSistema_;
};

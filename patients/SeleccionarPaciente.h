#pragma once

#include "BusquedaDePacientes.h"
#include "Dialogo.h"

#include <QString>
#include <optional>

class TModulo;
class TModeloDeDataSet;
class QLineEdit;
class QPushButton;
class QTableView;

// The patient a picker gives back: its record number and its name as the
// list shows it ("surname, name"). Accepted on an empty list, no patient:
// number 0 and no name.
struct TPacienteElegido
{
    int control = 0;
    QString nombre;
};

// The patient picker: every patient in surname and name order, and a search
// box that moves to the nearest patient as the user types "surname, name".
// It walks tPacientes, the patient screens' own table, and puts it back on
// the patient it was on when it closes.
class TSeleccionarPaciente : public TDialogo
{
    Q_OBJECT

public:
    TSeleccionarPaciente(TModulo& modulo, QWidget* padre = nullptr);

    // Shows the picker; accepted, the patient chosen, none when cancelled.
    // Either way tPacientes is back where it was, so the patient screens keep
    // their selection. A store error is shown to the operator.
    std::optional<TPacienteElegido> Elegir();

    QTableView* GrillaDeBusqueda;
    QLineEdit* PacienteBuscado;
    QPushButton* Aceptar;
    QPushButton* Cancelar;

    TModeloDeDataSet* Modelo() const { return modelo_; }

    // Handlers, public so tests reach them by name.
    void FormShow();
    void PacienteBuscadoChange(const QString& texto);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TModulo& modulo_;
    TModeloDeDataSet* modelo_;
};

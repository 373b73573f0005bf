#pragma once

#include "BusquedaDePacientes.h"
#include "Dialogo.h"

class TModulo;
class TModeloDeDataSet;
class QLineEdit;
class QPushButton;
class QTableView;

// The patient picker: every patient in surname and name order, and a search
// box that moves to the nearest patient as the user types "surname, name".
// Accepted, it leaves tPacientes on the chosen patient; it never puts the
// table back where it was, which is its caller's business.
class TSeleccionarPaciente : public TDialogo
{
    Q_OBJECT

public:
    TSeleccionarPaciente(TModulo& modulo, QWidget* padre = nullptr);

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

#pragma once

#include "FocoDelUsuario.h"
#include "PanelDeTrabajo.h"

class TModulo;
class TNuevaHC;
class QPlainTextEdit;
class QTableView;

// The clinical history, the work panel pHistoriaPacientes: the selected
// patient's dated entries and the text of the one selected. An entry is
// held (its row locked) while the focus is in its text and saved when the
// focus leaves. Under "Pacientes" - "Historia" the toolbar adds an entry
// (date and time from TNuevaHC), edits the selected one and deletes it.
class TPanelHistoriaPacientes : public TPanelDeTrabajo
{
    Q_OBJECT

public:
    TPanelHistoriaPacientes(TModulo& modulo, TNuevaHC& nueva, QWidget* padre = nullptr);

    void Agregar() override;
    void Modificar() override;
    void Eliminar() override;
    QString SeleccionActiva() const override;

    QTableView* GrillaHC;
    QPlainTextEdit* dbHCtexto;

    // Handlers, public so tests reach them by name.
    void dbHCtextoEnter();
    void dbHCtextoExit();

private:
    bool sinEntradas() const;
    void enfocarTexto();

    TModulo& modulo_;
    TNuevaHC& nueva_;
    // Entering the text was refused: leaving it saves nothing.
    bool rechazado_ = false;
    int entradas_ = 0; // times the text was entered
    TFocoDelUsuario foco_;
};

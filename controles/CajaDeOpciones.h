#pragma once

#include <QComboBox>

// A drop-down box over a pick list that also takes free text. The list only
// proposes: what the user types stays exactly as typed (no completion from
// the items, no item put in its place when Enter is pressed), and choosing
// an item from the list puts that item's text in the box.
class TCajaDeOpciones : public QComboBox
{
    Q_OBJECT

public:
    explicit TCajaDeOpciones(QWidget* padre = nullptr);
};

// Makes an existing drop-down box behave as a TCajaDeOpciones.
void SoloProponer(QComboBox* caja);

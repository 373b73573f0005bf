#include "CajaDeOpciones.h"

#include <QLineEdit>

void SoloProponer(QComboBox* caja)
{
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    // Qt's default completer fills in the rest of an item while typing, and
    // ignores case when Enter makes it look for an item to select.
    caja->setCompleter(nullptr);
}

TCajaDeOpciones::TCajaDeOpciones(QWidget* padre) : QComboBox(padre)
{
    SoloProponer(this);
}

#pragma once

#include "CargarDetalle.h"

// The communication editor "Carga de Comunicaciones", shared by every owner
// of communications.
class TCargarComunicacion : public TCargarDetalle
{
    Q_OBJECT

public:
    TCargarComunicacion(const QString& carpetaDelSistema, QWidget* padre = nullptr);

    QComboBox* eTipo;
    QComboBox* eOtros;
    QLineEdit* eDetalle;
};

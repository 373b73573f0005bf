#pragma once

#include "CargarDetalle.h"

// The address editor "Carga de Direcciones", shared by every owner of
// addresses.
class TCargarDireccion : public TCargarDetalle
{
    Q_OBJECT

public:
    TCargarDireccion(const QString& carpetaDelSistema, QWidget* padre = nullptr);

    QComboBox* eTipo;
    QLineEdit* eCalle;
    QLineEdit* eNro;
    QLineEdit* ePiso;
    QLineEdit* eDpto;
    QLineEdit* eCP;
    QLineEdit* eLocalidad;
    QLineEdit* eProvincia;
    QLineEdit* ePais;
};

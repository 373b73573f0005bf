#pragma once

#include "PanelDeTrabajo.h"

class TModulo;

// A work panel with nothing on it: the framed panels no navigation shows,
// and those whose screens come with later parts of the program. An empty
// panel with a caption shows only that caption, in its middle.
class TPanelVacio : public TPanelDeTrabajo
{
    Q_OBJECT

public:
    TPanelVacio(const QString& nombre, const TRamas& ramas = {}, const QString& leyenda = {},
                QWidget* padre = nullptr);
};

// Until the cash screens exist: the two views of "Caja", about the last
// closing, whose operations do nothing yet. Opening the header stands both
// cash tables on their last rows.
class TPanelCajaProvisorio : public TPanelVacio
{
    Q_OBJECT

public:
    TPanelCajaProvisorio(TModulo& modulo, QWidget* padre = nullptr);
    QString SeleccionActiva() const override;
    void AbrirCabecera() override;

private:
    TModulo& modulo_;
};

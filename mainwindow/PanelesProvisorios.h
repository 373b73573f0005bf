#pragma once

#include "PanelDeTrabajo.h"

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

/*
 * Builds a raised, framed panel under the given object name; a non-empty caption adds a child
 * label centred over the Tamano area.
 */
#include "PanelesProvisorios.h"

#include <QLabel>

TPanelVacio::TPanelVacio(const QString& nombre, const TRamas& ramas, const QString& leyenda,
                         QWidget* padre)
    : TPanelDeTrabajo(ramas, padre)
{
    setObjectName(nombre);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    if (!leyenda.isEmpty()) {
        auto* l = new QLabel(leyenda, this);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(QRect(QPoint(), Tamano));
    }
}

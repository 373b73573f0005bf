#include "ColoresDeTurnos.h"

#include <QApplication>
#include <QPalette>

namespace ColoresDeTurnos {

QColor Seleccion()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor ColorDeCelda(const TCeldaDeTurno& celda, const THorarioDelDia& h, bool resaltarNuevos)
{
    // With one range empty the other still marks a working day: white base.
    const bool sinManana = h.MananaDesde == h.MananaHasta;
    const bool sinTarde = h.TardeDesde == h.TardeHasta;
    QColor color = sinManana && sinTarde ? Gris : Blanco;

    const QString& hora = celda.fHora;
    if (hora < h.MananaDesde) color = Gris;
    if (hora > h.MananaHasta && hora < h.TardeDesde) color = Gris;
    if (hora > h.TardeHasta) color = Gris;

    if (celda.columna != TCeldaDeTurno::Hora && !celda.texto.isEmpty()) {
        if (resaltarNuevos && celda.control == 0) color = PacienteNuevo;
        if (celda.estado == QLatin1String("Asistio")) color = Asistio;
    }
    if (celda.seleccionada) color = Seleccion();
    return color;
}

} // namespace ColoresDeTurnos

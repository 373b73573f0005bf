/*
 * Decides how a day book cell is marked and turns the marks into a background colour or into
 * words. Both go through MarcasDeCelda, so that they cannot disagree.
 */
#include "ColoresDeTurnos.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>

namespace ColoresDeTurnos {

QColor Seleccion()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

TMarcas MarcasDeCelda(const TCeldaDeTurno& celda, const THorarioDelDia& h, bool resaltarNuevos)
{
    TMarcas m;
    // With one range empty the other still marks a working day.
    const bool sinManana = h.MananaDesde == h.MananaHasta;
    const bool sinTarde = h.TardeDesde == h.TardeHasta;
    const QString& hora = celda.fHora;
    // The limits themselves count as working time. With 08:00 to 12:00 and 16:00 to 20:00, a slot
    // at 12:00 is unmarked, 12:15 is marked and 16:00 is unmarked again.
    m.fueraDeHorario = (sinManana && sinTarde) || hora < h.MananaDesde ||
                       (hora > h.MananaHasta && hora < h.TardeDesde) || hora > h.TardeHasta;
    if (celda.columna != TCeldaDeTurno::Hora && !celda.texto.isEmpty()) {
        m.pacienteNuevo = resaltarNuevos && celda.control == 0;
        // Compared exactly, without the accent that DescripcionDeCelda shows.
        m.asistio = celda.estado == QLatin1String("Asistio");
    }
    return m;
}

QColor ColorDeCelda(const TCeldaDeTurno& celda, const THorarioDelDia& h, bool resaltarNuevos)
{
    const TMarcas m = MarcasDeCelda(celda, h, resaltarNuevos);
    QColor color = m.fueraDeHorario ? Gris : Blanco;
    // The order sets the priority: a new patient who attended gets the attendance colour.
    if (m.pacienteNuevo) color = PacienteNuevo;
    if (m.asistio) color = Asistio;
    if (celda.seleccionada) color = Seleccion();
    return color;
}

QString DescripcionDeCelda(const TCeldaDeTurno& celda, const THorarioDelDia& h, bool resaltarNuevos)
{
    const TMarcas m = MarcasDeCelda(celda, h, resaltarNuevos);
    QStringList marcas;
    if (m.fueraDeHorario) marcas << QStringLiteral("Fuera de horario");
    if (m.pacienteNuevo) marcas << QStringLiteral("Paciente nuevo");
    if (m.asistio) marcas << QStringLiteral("Asistió");
    return marcas.join(QStringLiteral(", "));
}

} // namespace ColoresDeTurnos

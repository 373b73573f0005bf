/*
 * Presents the day's slots as a three-column grid and adds colour and accessible descriptions to
 * what the base model supplies. Celda gathers the facts about one cell, and data passes them to
 * ColoresDeTurnos with the current hours and highlight choice. Changing either of those two
 * repaints the cells.
 */
#include "ModeloDeTurnos.h"

#include <QBrush>

// The field positions are looked up once here and used at each paint, so the dataset must already
// know its fields and keep their order.
TModeloDeTurnos::TModeloDeTurnos(TDataSet* turnos, QObject* padre)
    : TModeloDeDataSet(
          turnos,
          {QStringLiteral("fHora"), QStringLiteral("Paciente1"), QStringLiteral("Paciente2")},
          padre),
      control1_(turnos->Campo(Campos::Turnos::ControlPaciente1).Indice()),
      control2_(turnos->Campo(Campos::Turnos::ControlPaciente2).Indice()),
      estado1_(turnos->Campo(Campos::Turnos::EstadoPaciente1).Indice()),
      estado2_(turnos->Campo(Campos::Turnos::EstadoPaciente2).Indice()),
      hora_(turnos->Campo(Campos::Turnos::fHora).Indice())
{
    EstablecerTitulos(
        {QStringLiteral("Hora"), QStringLiteral("Paciente"), QStringLiteral("Sobreturno")});
}

TCeldaDeTurno TModeloDeTurnos::Celda(const QModelIndex& indice) const
{
    TCeldaDeTurno c;
    // Relies on the enum following the column order given to the base class: 0 time, 1
    // appointment, 2 over-appointment.
    c.columna = TCeldaDeTurno::Columna(indice.column());
    c.seleccionada = indice.row() == FilaActual();
    const Fila* f = FilaEn(indice.row());
    // Without a row the cell keeps its default texts and record number.
    if (!f) return c;
    c.fHora = f->valores.value(hora_).toString();
    c.texto = TModeloDeDataSet::data(indice, Qt::DisplayRole).toString();
    if (c.columna == TCeldaDeTurno::Paciente1) {
        c.control = f->valores.value(control1_).toInt();
        c.estado = f->valores.value(estado1_).toString();
    } else if (c.columna == TCeldaDeTurno::Paciente2) {
        c.control = f->valores.value(control2_).toInt();
        c.estado = f->valores.value(estado2_).toString();
    }
    return c;
}

QVariant TModeloDeTurnos::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid()) return {};
    if (rol == Qt::BackgroundRole)
        return QBrush(ColoresDeTurnos::ColorDeCelda(Celda(indice), horario_, resaltarNuevos_));
    if (rol == Qt::AccessibleDescriptionRole)
        return ColoresDeTurnos::DescripcionDeCelda(Celda(indice), horario_, resaltarNuevos_);
    if (rol == Qt::TextAlignmentRole && indice.column() == 0) return int(Qt::AlignCenter);
    return TModeloDeDataSet::data(indice, rol);
}

QVariant TModeloDeTurnos::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return TModeloDeDataSet::headerData(seccion, orientacion, rol);
}

void TModeloDeTurnos::EstablecerHorario(const THorarioDelDia& horario)
{
    horario_ = horario;
    repintar();
}

void TModeloDeTurnos::EstablecerResaltarNuevos(bool resaltar)
{
    resaltarNuevos_ = resaltar;
    repintar();
}

void TModeloDeTurnos::repintar()
{
    // An empty model has no last cell to name. The roles limit the refresh to what the hours and
    // the highlight can change.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::AccessibleDescriptionRole});
}

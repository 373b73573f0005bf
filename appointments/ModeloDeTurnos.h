#pragma once

#include "ColoresDeTurnos.h"
#include "ModeloDeDataSet.h"

// The day book grid's view of tTurnos: the slot time, the appointment and
// the over-appointment, each cell coloured by working hours, new patients,
// attendance and selection.
class TModeloDeTurnos : public TModeloDeDataSet
{
    Q_OBJECT

public:
    explicit TModeloDeTurnos(TDataSet* turnos, QObject* padre = nullptr);

    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    void EstablecerHorario(const THorarioDelDia& horario);
    void EstablecerResaltarNuevos(bool resaltar);
    const THorarioDelDia& Horario() const { return horario_; }

    // The cell as the colouring sees it; for tests and the report.
    TCeldaDeTurno Celda(const QModelIndex& indice) const;

private:
    void repintar();

    THorarioDelDia horario_;
    bool resaltarNuevos_ = true;
    int control1_, control2_, estado1_, estado2_, hora_;
};

#pragma once

#include "ModeloDeDataSet.h"

// The cash grid's view of tCaja: date, name, detail, entries and exits,
// the date centred and the amounts on the right, under centred titles.
class TModeloDeCaja : public TModeloDeDataSet
{
    Q_OBJECT

public:
    explicit TModeloDeCaja(TDataSet* caja, QObject* padre = nullptr);

    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    // Column widths, in the order of the columns.
    static constexpr int Anchos[] = {90, 163, 180, 100, 100};
};

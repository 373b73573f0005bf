#pragma once

#include "ModeloDeDataSet.h"

// The closings as the cash report dialog lists them: date, opening balance,
// entries, exits and closing balance, the amounts as the cash grid shows
// them.
class TModeloDeCierres : public TModeloDeDataSet
{
    Q_OBJECT

public:
    explicit TModeloDeCierres(TDataSet* cierres, QObject* padre = nullptr);

    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    static constexpr int AnchoDeColumna = 100;
};

#pragma once

#include "DataSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

// A grid's view of a dataset: one column per field named, one row per visible
// row of the dataset. Rows are read a page at a time around the ones asked
// for, walking from the nearest row already known (the current row, the first
// or the last), and kept until the visible rows change. The dataset's
// current row is the grid's current row; clicking a row makes it current.
class TModeloDeDataSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    TModeloDeDataSet(TDataSet* dataSet, const QStringList& campos, QObject* padre = nullptr);

    void EstablecerTitulos(const QStringList& titulos) { titulos_ = titulos; }
    TDataSet* DataSet() const { return ds_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    // The grid row of the dataset's current row; -1 when it has none.
    int FilaActual() const;
    // Makes the row at `fila` the dataset's current row.
    void IrAFila(int fila);
    // The row at `fila` as read (its values in declared field order).
    const Fila* FilaEn(int fila) const;

    // How many rows the model has read from the engine since it was made.
    qint64 FilasLeidas() const { return filasLeidas_; }

signals:
    void FilaActualCambiada(int fila);

private:
    void releer();
    void alCambiarFila();
    const Fila* obtener(int fila) const;

    TDataSet* ds_;
    QStringList campos_;
    QStringList titulos_;
    QVector<int> indices_;
    mutable int cantidad_ = 0;
    mutable QHash<int, Fila> filas_; // by 0-based grid row
    mutable qint64 filasLeidas_ = 0;
    int actual_ = -1;
};

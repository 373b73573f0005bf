#pragma once

#include "DataSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTimer>

// A grid's view of a dataset: one column per field named, one row per visible
// row of the dataset. Rows are read a page at a time around the ones asked
// for, walking from the nearest row already known (the current row, the first
// or the last), and kept until the visible rows change. The dataset's
// current row is the grid's current row; clicking a row makes it current.
//
// Nothing here counts the visible rows on the way to the screen: a row's
// place comes from the dataset's map of positions (Ubicar), which costs a
// few hundred rows at most. Until the map has been walked far enough (it is,
// a stretch at a time, while the grid is on screen and the program is idle)
// the row count and the current row's place may be estimates; the rows
// around it are still numbered from it, so neighbours always band apart.
// When the exact figures come, the rows move to their true numbers at once
// (FilasRenumeradas says by how much).
class TModeloDeDataSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    TModeloDeDataSet(TDataSet* dataSet, const QStringList& campos, QObject* padre = nullptr);

    void EstablecerTitulos(const QStringList& titulos) { titulos_ = titulos; }
    // How each column's cells and title are aligned (left and centred
    // vertically when not given).
    void EstablecerAlineaciones(const QList<Qt::Alignment>& alineaciones)
    {
        alineaciones_ = alineaciones;
    }
    // The titles' alignments, when they differ from their cells'.
    void EstablecerAlineacionesDeTitulos(const QList<Qt::Alignment>& alineaciones)
    {
        alineacionesDeTitulos_ = alineaciones;
    }
    TDataSet* DataSet() const { return ds_; }
    // What a click on a row another copy deleted says ("El registro del
    // paciente ha sido eliminado por otro usuario"): each screen names its
    // own record. Empty, the store's own message is shown.
    void EstablecerMensajeDeEliminada(const QString& mensaje) { mensajeDeEliminada_ = mensaje; }
    const QString& MensajeDeEliminada() const { return mensajeDeEliminada_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    // The grid row of the dataset's current row; -1 when it has none.
    int FilaActual() const;
    // Makes the row at `fila` the dataset's current row. A row gone from the
    // store since it was read fails with RegistroInexistente.
    void IrAFila(int fila);
    // The row at `fila` as read (its values in declared field order).
    const Fila* FilaEn(int fila) const;

    // Whether row numbers and the row count are the dataset's true
    // positions and count, or still estimates.
    bool PosicionesExactas() const;

    // Asleep, the model shows no rows and reads nothing: a grid made at start
    // and hidden behind another panel costs nothing until it first shows,
    // however large its table. Waking reads the rows as a reset.
    void Dormir() { dormido_ = true; }
    void Despertar();

    // How many rows the model has read from the engine since it was made.
    qint64 FilasLeidas() const { return filasLeidas_; }

signals:
    void FilaActualCambiada(int fila);
    // The rows were numbered again, each `desplazamiento` rows further on
    // than before the model reset that tells it.
    void FilasRenumeradas(int desplazamiento);

private:
    void releer();
    void alCambiarFila();
    // Places the current row (and the count) after the visible rows changed.
    void ubicar() const;
    void guardar(int fila, const Fila& f) const;
    void olvidarFilas() const;
    // The row typed into, once the edit is over or the dataset left it, is
    // read again as stored: what was dropped is not painted.
    void olvidarEditada();
    const Fila* obtener(int fila) const;
    // While the grid is on screen, the map is walked a stretch at a time.
    void programarMapa() const;
    void trabajarEnElMapa();
    // The exact figures arrived: the rows move to their true numbers.
    void corregir();

    TDataSet* ds_;
    QStringList campos_;
    QStringList titulos_;
    QString mensajeDeEliminada_;
    QList<Qt::Alignment> alineaciones_;
    QList<Qt::Alignment> alineacionesDeTitulos_;
    QVector<int> indices_;
    mutable bool porUbicar_ = true;
    bool dormido_ = false;
    mutable int cantidad_ = 0;
    mutable bool posicionesExactas_ = true;
    mutable bool cantidadExacta_ = true;
    mutable QHash<int, Fila> filas_; // by 0-based grid row
    mutable QHash<qint64, int> filaDeId_;
    mutable int actual_ = -1;
    mutable int editada_ = -1;        // the grid row that holds values typed, not stored
    mutable bool enPantalla_ = false; // a view asked for cells since the last reset
    mutable qint64 filasLeidas_ = 0;
    mutable QTimer mapa_;
};

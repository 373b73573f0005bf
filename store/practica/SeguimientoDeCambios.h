#pragma once

#include "BaseDeDatos.h"
#include "DataSet.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

// Keeps a copy's open data sets showing the tables as they are while other
// copies write: each data set over a table another copy changed reads it
// again, keeping its place (the same row by its key, or the nearest one when
// that row is gone), as Refrescar does. A data set being edited is left as
// it is and reads again once it goes back to browsing, so nothing typed is
// disturbed. Queries read again on any change.
class TSeguimientoDeCambios : public QObject
{
    Q_OBJECT

public:
    TSeguimientoDeCambios(TBaseDeDatos& base, const QList<TDataSet*>& conjuntos);
    ~TSeguimientoDeCambios() override;

    // Looks at once for what the others committed (a window was activated).
    void Revisar() { base_.RevisarCambios(); }

signals:
    // After the data sets read what another copy committed to `tabla`
    // (empty when the engine cannot tell which): what a screen reads by
    // itself, outside the data sets, is read again on it.
    void Seguido(const QString& tabla = {});

private:
    void alCambiar(const QString& tabla);
    void refrescar(TDataSet* conjunto);

    TBaseDeDatos& base_;
    QList<QPointer<TDataSet>> conjuntos_;
    // Those told of a change while being edited.
    QSet<TDataSet*> pendientes_;
};

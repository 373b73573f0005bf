#pragma once

#include <QObject>

class TDataSet;
class TCampo;

// Binds screens to a dataset: every change of its current row, of a field of
// it, or of its state reaches whatever is connected here.
class TDataSource : public QObject
{
    Q_OBJECT

public:
    TDataSource(TDataSet* dataSet, const QString& nombre, QObject* padre = nullptr);

    TDataSet* DataSet() const { return dataSet_; }

signals:
    // `campo` is null when the current row changed, else the field that changed.
    void DatosCambiados(TCampo* campo);
    void EstadoCambiado();

private:
    TDataSet* dataSet_;
};

/*
 * Relays the dataset's signals to whatever is bound here: a row change carries a null field, a
 * field change that field's address, a state change nothing.
 */
#include "DataSource.h"

#include "DataSet.h"

TDataSource::TDataSource(TDataSet* dataSet, const QString& nombre, QObject* padre)
    : QObject(padre), dataSet_(dataSet)
{
    setObjectName(nombre);
    connect(dataSet_, &TDataSet::FilaCambiada, this, [this] { emit DatosCambiados(nullptr); });
    connect(dataSet_, &TDataSet::CampoCambiado, this,
            [this](int indice) { emit DatosCambiados(&dataSet_->Campo(indice)); });
    connect(dataSet_, &TDataSet::EstadoCambiado, this, &TDataSource::EstadoCambiado);
}

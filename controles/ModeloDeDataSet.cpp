#include "ModeloDeDataSet.h"

#include <QBrush>
#include <QColor>
#include <limits>

namespace {
constexpr int FilasPorPagina = 64;
// Far from every row already read, a page more is not worth keeping.
constexpr int MaximoEnMemoria = 4096;
} // namespace

TModeloDeDataSet::TModeloDeDataSet(TDataSet* dataSet, const QStringList& campos, QObject* padre)
    : QAbstractTableModel(padre), ds_(dataSet), campos_(campos)
{
    for (const QString& c : campos_)
        indices_ << ds_->Campo(c).Indice();
    connect(ds_, &TDataSet::ConjuntoCambiado, this, &TModeloDeDataSet::releer);
    connect(ds_, &TDataSet::FilaCambiada, this, &TModeloDeDataSet::alCambiarFila);
    connect(ds_, &TDataSet::CampoCambiado, this, &TModeloDeDataSet::alCambiarFila);
    releer();
}

void TModeloDeDataSet::releer()
{
    beginResetModel();
    filas_.clear();
    cantidad_ = ds_->Activo() ? ds_->CantidadDeRegistros() : 0;
    actual_ = -1;
    endResetModel();
    alCambiarFila();
}

void TModeloDeDataSet::alCambiarFila()
{
    const int anterior = actual_;
    actual_ = FilaActual();
    if (actual_ >= 0) {
        Fila f = ds_->FilaActual();
        filas_.insert(actual_, f);
        emit dataChanged(index(actual_, 0), index(actual_, columnCount() - 1));
    }
    if (anterior != actual_) emit FilaActualCambiada(actual_);
}

int TModeloDeDataSet::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : cantidad_;
}

int TModeloDeDataSet::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(campos_.size());
}

int TModeloDeDataSet::FilaActual() const
{
    if (!ds_->Activo() || !ds_->TieneFila() || ds_->Estado() == EstadoDataSet::Insercion) return -1;
    return ds_->NumeroDeRegistro() - 1;
}

const Fila* TModeloDeDataSet::obtener(int fila) const
{
    if (fila < 0 || fila >= cantidad_) return nullptr;
    if (auto it = filas_.constFind(fila); it != filas_.constEnd()) return &it.value();
    if (filas_.size() > MaximoEnMemoria) {
        const Fila actual = ds_->FilaActual();
        filas_.clear();
        if (actual_ >= 0) filas_.insert(actual_, actual);
    }
    // Walk from the nearest row already known, or from an end of the dataset.
    int cercana = -1;
    int distancia = std::numeric_limits<int>::max();
    for (auto it = filas_.constBegin(); it != filas_.constEnd(); ++it) {
        if (const int d = std::abs(it.key() - fila); d < distancia) {
            distancia = d;
            cercana = it.key();
        }
    }
    Fila ancla;
    bool hayAncla = false;
    int posicion;
    bool adelante;
    if (fila + 1 <= distancia && fila + 1 <= cantidad_ - fila) {
        posicion = -1;
        adelante = true;
    } else if (cantidad_ - fila < distancia) {
        posicion = cantidad_;
        adelante = false;
    } else {
        ancla = filas_.value(cercana);
        hayAncla = true;
        posicion = cercana;
        adelante = fila > cercana;
    }
    while (adelante ? posicion < fila : posicion > fila) {
        const int pedir = std::min(std::abs(fila - posicion) + FilasPorPagina / 2, MaximoEnMemoria);
        const QVector<Fila> leidas = ds_->LeerFilas(hayAncla ? &ancla : nullptr, adelante, pedir);
        filasLeidas_ += leidas.size();
        if (leidas.isEmpty()) return nullptr;
        for (const Fila& f : leidas) {
            posicion += adelante ? 1 : -1;
            filas_.insert(posicion, f);
        }
        ancla = leidas.last();
        hayAncla = true;
    }
    auto it = filas_.constFind(fila);
    return it == filas_.constEnd() ? nullptr : &it.value();
}

const Fila* TModeloDeDataSet::FilaEn(int fila) const
{
    return obtener(fila);
}

QVariant TModeloDeDataSet::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid()) return {};
    if (rol == Qt::BackgroundRole) {
        // Lists colour their rows by position: odd white, even pale grey-green.
        return (indice.row() + 1) % 2 == 0 ? QBrush(QColor(225, 230, 225)) : QBrush(Qt::white);
    }
    if (rol != Qt::DisplayRole && rol != Qt::EditRole) return {};
    const Fila* f = obtener(indice.row());
    if (!f) return {};
    const int campo = indices_[indice.column()];
    return ds_->Campo(campo).TextoDe(f->valores.value(campo));
}

QVariant TModeloDeDataSet::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    return seccion < titulos_.size() ? titulos_[seccion] : campos_.value(seccion);
}

void TModeloDeDataSet::IrAFila(int fila)
{
    const Fila* f = obtener(fila);
    if (!f) return;
    TDataSet::Marca m;
    m.id = f->id;
    m.clave = f->clave;
    m.valida = true;
    ds_->IrAMarca(m);
}

/*
 * Presents a dataset as a table without reading it whole: rows are numbered outwards from the
 * current one and read in batches into a cache when a view asks for them. ubicar sets the count
 * and the current number, at first perhaps as estimates; obtener walks to a wanted row and stores
 * what it passes. Once a view has asked for data, a timer extends the dataset's map in short
 * stretches until corregir can make the numbers true. Changes of the dataset enter through releer,
 * which forgets the cache, or alCambiarFila, which follows the current row.
 */
#include "ModeloDeDataSet.h"

#include "ErrorDePrelvo.h"

#include <QBrush>
#include <QColor>
#include <QElapsedTimer>
#include <limits>

namespace {
constexpr int FilasPorPagina = 64;
// Far from every row already read, a page more is not worth keeping.
constexpr int MaximoEnMemoria = 4096;
// Walked at once when the visible rows change: a day of slots, or the start
// of a longer list, is then exact before its first paint.
constexpr int PresupuestoInmediato = 2048;
// While idle, the map is walked in stretches of about this long, so a key
// pressed meanwhile waits no longer than that.
constexpr int MilisegundosPorTramo = 3;
constexpr int FilasPorPaso = 2048;
} // namespace

TModeloDeDataSet::TModeloDeDataSet(TDataSet* dataSet, const QStringList& campos, QObject* padre)
    : QAbstractTableModel(padre), ds_(dataSet), campos_(campos)
{
    for (const QString& c : campos_)
        indices_ << ds_->Campo(c).Indice();
    mapa_.setSingleShot(true);
    // A zero interval fires once the waiting events are handled, so the walk runs while the
    // program is idle.
    mapa_.setInterval(0);
    connect(&mapa_, &QTimer::timeout, this, &TModeloDeDataSet::trabajarEnElMapa);
    connect(ds_, &TDataSet::ConjuntoCambiado, this, &TModeloDeDataSet::releer);
    connect(ds_, &TDataSet::FilaCambiada, this, &TModeloDeDataSet::alCambiarFila);
    connect(ds_, &TDataSet::CampoCambiado, this, &TModeloDeDataSet::alCambiarFila);
    // Nothing is read until a view or a caller asks: a grid that is never
    // shown never costs a read.
}

// Marks the position as unknown and leaves the next ubicar to find it, often when a view reacts to
// endResetModel. Clearing enPantalla_ keeps the timer still until data is asked for again.
void TModeloDeDataSet::releer()
{
    beginResetModel();
    mapa_.stop();
    olvidarFilas();
    porUbicar_ = true;
    enPantalla_ = false;
    actual_ = -1;
    endResetModel();
    alCambiarFila();
}

void TModeloDeDataSet::Despertar()
{
    if (!dormido_) return;
    dormido_ = false;
    releer();
}

void TModeloDeDataSet::olvidarFilas() const
{
    filas_.clear();
    filaDeId_.clear();
    editada_ = -1;
}

// The cached copy of an edited row may hold values that were never stored. Once the dataset has
// left that row the copy is dropped, and dataChanged makes the views ask for it afresh. A row
// still being edited keeps its copy.
void TModeloDeDataSet::olvidarEditada()
{
    if (editada_ < 0) return;
    const auto it = filas_.find(editada_);
    if (it == filas_.end()) {
        editada_ = -1;
        return;
    }
    if (ds_->EnEdicion() && ds_->TieneFila() && it->id == ds_->FilaActual().id) return;
    const int fila = editada_;
    editada_ = -1;
    if (ds_->TieneFila() && it->id == ds_->FilaActual().id) return; // stored again below
    filaDeId_.remove(it->id);
    filas_.erase(it);
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void TModeloDeDataSet::guardar(int fila, const Fila& f) const
{
    // Both tables must agree: the id of a row displaced from this number is dropped, or a lookup
    // would find it where another row now stands.
    if (auto it = filas_.constFind(fila); it != filas_.constEnd() && it->id != f.id)
        filaDeId_.remove(it->id);
    filas_.insert(fila, f);
    filaDeId_.insert(f.id, fila);
}

void TModeloDeDataSet::ubicar() const
{
    if (!porUbicar_) return;
    porUbicar_ = false;
    cantidad_ = 0;
    actual_ = -1;
    posicionesExactas_ = cantidadExacta_ = true;
    if (!ds_->Activo() || ds_->Vacio()) return;
    ds_->AmpliarMapa(PresupuestoInmediato);
    const Fila& f = ds_->FilaActual();
    const TDataSet::Ubicacion u = ds_->Ubicar(f);
    cantidad_ = int(u.cantidad);
    cantidadExacta_ = u.cantidadExacta;
    // A row being inserted has no number yet, so actual_ stays -1 and just the count is taken.
    if (ds_->Estado() != EstadoDataSet::Insercion) {
        // Rows are numbered from the current one.
        actual_ = int(u.posicion) - 1;
        posicionesExactas_ = u.posicionExacta;
        // An estimated count may fall short of the current row: count 40 with position 45 gives
        // row 44 and 45 rows.
        cantidad_ = std::max(cantidad_, actual_ + 1);
        guardar(actual_, f);
    }
    programarMapa();
}

// ubicar comes first because a pending reset leaves no numbers to compare with. Then one of three
// cases holds: no current row, one already cached, whose copy is renewed, or a new one, which must
// be placed among those cached.
void TModeloDeDataSet::alCambiarFila()
{
    if (dormido_) return;
    ubicar();
    olvidarEditada();
    const int anterior = actual_;
    if (!ds_->Activo() || !ds_->TieneFila() || ds_->Estado() == EstadoDataSet::Insercion) {
        actual_ = -1;
    } else if (auto it = filaDeId_.constFind(ds_->FilaActual().id); it != filaDeId_.constEnd()) {
        actual_ = it.value();
        guardar(actual_, ds_->FilaActual());
        if (ds_->Estado() == EstadoDataSet::Edicion) editada_ = actual_;
        emit dataChanged(index(actual_, 0), index(actual_, columnCount() - 1));
    } else {
        const Fila& f = ds_->FilaActual();
        const TDataSet::Ubicacion u = ds_->Ubicar(f);
        const int fila = int(u.posicion) - 1;
        if (u.posicionExacta && posicionesExactas_) {
            // Every row keeps its number: only this one is new.
            actual_ = fila;
            guardar(fila, f);
            // With 10 rows and a new row numbered 12, rows 10 to 12 are inserted and the count
            // becomes 13.
            if (fila >= cantidad_) {
                beginInsertRows({}, cantidad_, fila);
                cantidad_ = fila + 1;
                endInsertRows();
            }
            emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
        } else {
            // The rows read so far cannot be placed beside this one: the
            // grid starts again from it.
            beginResetModel();
            olvidarFilas();
            actual_ = fila;
            posicionesExactas_ = u.posicionExacta;
            cantidadExacta_ = u.cantidadExacta;
            cantidad_ = std::max(int(u.cantidad), fila + 1);
            guardar(fila, f);
            endResetModel();
            programarMapa();
        }
    }
    if (anterior != actual_) emit FilaActualCambiada(actual_);
}

void TModeloDeDataSet::programarMapa() const
{
    if (enPantalla_ && !(posicionesExactas_ && cantidadExacta_) && !mapa_.isActive()) mapa_.start();
}

void TModeloDeDataSet::trabajarEnElMapa()
{
    if (!ds_->Activo()) return;
    try {
        QElapsedTimer reloj;
        reloj.start();
        // AmpliarMapa returns true when there is no more to walk. Past the time limit the timer is
        // set again, so pending events get their turn between stretches.
        while (!ds_->AmpliarMapa(FilasPorPaso)) {
            if (reloj.elapsed() >= MilisegundosPorTramo) {
                mapa_.start();
                return;
            }
        }
        corregir();
    } catch (const ErrorDePrelvo&) {
        // The figures stay estimates; the user's next operation meets the
        // fault and reports it.
    }
}

// Replaces estimates by true figures, with one cached row as anchor: its true number less the one
// it holds is the shift for the whole cache, whose rows were numbered from one another. An anchor
// held at 4 whose position is 8 gives 7 - 4 = 3.
void TModeloDeDataSet::corregir()
{
    if (posicionesExactas_ && cantidadExacta_) return;
    // A row already numbered tells how far the numbers were off.
    int ancla = -1;
    if (actual_ >= 0 && filas_.contains(actual_))
        ancla = actual_;
    else if (!filas_.isEmpty())
        ancla = filas_.constBegin().key();
    TDataSet::Ubicacion u;
    if (ancla >= 0)
        u = ds_->Ubicar(filas_.value(ancla));
    else if (!ds_->Vacio())
        u = ds_->Ubicar(ds_->FilaActual());
    else
        u.posicionExacta = u.cantidadExacta = true;
    if (!u.cantidadExacta || (ancla >= 0 && !u.posicionExacta)) return;
    const int cantidad = int(u.cantidad);
    const int desplazamiento = ancla >= 0 ? int(u.posicion) - 1 - ancla : 0;
    // Without a shift only the end of the list can be wrong, and inserting or removing rows there
    // spares the views a reset.
    if (desplazamiento == 0) {
        posicionesExactas_ = cantidadExacta_ = true;
        if (cantidad > cantidad_) {
            beginInsertRows({}, cantidad_, cantidad - 1);
            cantidad_ = cantidad;
            endInsertRows();
        } else if (cantidad < cantidad_) {
            beginRemoveRows({}, cantidad, cantidad_ - 1);
            for (int f = cantidad; f < cantidad_; ++f)
                if (auto it = filas_.find(f); it != filas_.end()) {
                    filaDeId_.remove(it->id);
                    filas_.erase(it);
                }
            cantidad_ = cantidad;
            endRemoveRows();
        }
        return;
    }
    QHash<int, Fila> movidas;
    for (auto it = filas_.constBegin(); it != filas_.constEnd(); ++it)
        if (const int f = it.key() + desplazamiento; f >= 0 && f < cantidad)
            movidas.insert(f, it.value());
    // Worked out now because olvidarFilas clears editada_.
    const int editada = editada_ >= 0 ? editada_ + desplazamiento : -1;
    beginResetModel();
    olvidarFilas();
    for (auto it = movidas.constBegin(); it != movidas.constEnd(); ++it)
        guardar(it.key(), it.value());
    if (movidas.contains(editada)) editada_ = editada;
    if (actual_ >= 0) actual_ += desplazamiento;
    cantidad_ = cantidad;
    posicionesExactas_ = cantidadExacta_ = true;
    endResetModel();
    // Sent after the reset, when the grid has scrolled to the current row, so that it can put the
    // former top row back: top 10 and shift 3 give row 13.
    emit FilasRenumeradas(desplazamiento);
}

bool TModeloDeDataSet::PosicionesExactas() const
{
    ubicar();
    return posicionesExactas_ && cantidadExacta_;
}

int TModeloDeDataSet::rowCount(const QModelIndex& padre) const
{
    if (padre.isValid() || dormido_) return 0;
    ubicar();
    return cantidad_;
}

int TModeloDeDataSet::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(campos_.size());
}

int TModeloDeDataSet::FilaActual() const
{
    if (dormido_) return -1;
    ubicar();
    return actual_;
}

// The pointer leads into the cache and holds only until the cache next changes, so it must be used
// at once. Null means a row outside the count or one that could not be reached.
const Fila* TModeloDeDataSet::obtener(int fila) const
{
    ubicar();
    if (fila < 0 || fila >= cantidad_) return nullptr;
    if (auto it = filas_.constFind(fila); it != filas_.constEnd()) return &it.value();
    // Walk from the nearest row already known, or from an end of the
    // dataset when the numbers are true ones (the first row is row 0; the
    // last, the count less one).
    int cercana = -1;
    int distancia = std::numeric_limits<int>::max();
    for (auto it = filas_.constBegin(); it != filas_.constEnd(); ++it) {
        if (const int d = std::abs(it.key() - fila); d < distancia) {
            distancia = d;
            cercana = it.key();
        }
    }
    if (filas_.size() > MaximoEnMemoria) {
        // The current row and the one to walk from are kept: estimated
        // numbers are good only beside a row already numbered.
        QHash<int, Fila> quedan;
        for (int f : {actual_, cercana})
            if (auto it = filas_.constFind(f); it != filas_.constEnd()) quedan.insert(f, *it);
        const int editada = editada_;
        olvidarFilas();
        for (auto it = quedan.constBegin(); it != quedan.constEnd(); ++it)
            guardar(it.key(), it.value());
        if (quedan.contains(editada)) editada_ = editada;
    }
    Fila ancla;
    bool hayAncla = false;
    int posicion;
    bool adelante;
    // The shortest walk wins. With 1000 rows, exact figures and row 500 the nearest cached, row
    // 990 is 991 steps from the start, 490 from row 500 and 10 from the end, so it is read
    // backwards from 1000, one past the last row.
    if (posicionesExactas_ && fila + 1 <= distancia &&
        (!cantidadExacta_ || fila + 1 <= cantidad_ - fila)) {
        posicion = -1;
        adelante = true;
    } else if (posicionesExactas_ && cantidadExacta_ && cantidad_ - fila < distancia) {
        posicion = cantidad_;
        adelante = false;
    } else if (cercana >= 0) {
        ancla = filas_.value(cercana);
        hayAncla = true;
        posicion = cercana;
        adelante = fila > cercana;
    } else {
        return nullptr;
    }
    while (adelante ? posicion < fila : posicion > fila) {
        // Half a page more than the distance is asked for, so the rows beyond come along: from -1
        // to row 20, 21 + 32 = 53. A walk longer than the limit takes several rounds, each going
        // on from the last row read.
        const int pedir = std::min(std::abs(fila - posicion) + FilasPorPagina / 2, MaximoEnMemoria);
        const QVector<Fila> leidas = ds_->LeerFilas(
            hayAncla ? &ancla : nullptr, adelante ? TSentido::Adelante : TSentido::Atras, pedir);
        filasLeidas_ += leidas.size();
        // An estimated count can exceed the real rows; one past the end has no data and shows
        // blank.
        if (leidas.isEmpty()) return nullptr;
        for (const Fila& f : leidas) {
            posicion += adelante ? 1 : -1;
            if (posicion < 0 || posicion >= cantidad_) break;
            guardar(posicion, f);
        }
        if (posicion < 0 || posicion >= cantidad_) break;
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
    // The first request for data shows that a view is using the rows: only now is the map worth
    // walking.
    if (!enPantalla_) {
        enPantalla_ = true;
        programarMapa();
    }
    if (rol == Qt::BackgroundRole) {
        // Lists colour their rows by position: odd white, even pale grey-green.
        return (indice.row() + 1) % 2 == 0 ? QBrush(QColor(225, 230, 225)) : QBrush(Qt::white);
    }
    if (rol == Qt::TextAlignmentRole && indice.column() < alineaciones_.size())
        return int(alineaciones_[indice.column()]);
    if (rol != Qt::DisplayRole && rol != Qt::EditRole) return {};
    const Fila* f = obtener(indice.row());
    if (!f) return {};
    const int campo = indices_[indice.column()];
    return ds_->Campo(campo).TextoDe(f->valores.value(campo));
}

QVariant TModeloDeDataSet::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::TextAlignmentRole) {
        if (seccion < alineacionesDeTitulos_.size()) return int(alineacionesDeTitulos_[seccion]);
        if (seccion < alineaciones_.size()) return int(alineaciones_[seccion]);
    }
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    return seccion < titulos_.size() ? titulos_[seccion] : campos_.value(seccion);
}

// The mark is copied out of the cache before the move, because the move can bring alCambiarFila,
// which may replace the cached row. When the row cannot be read the dataset stays where it is;
// errors of the move pass to the caller.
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

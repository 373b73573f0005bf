#pragma once

#include "Campo.h"
#include "Campos.h"
#include "Definiciones.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TBaseDeDatos;
class ErrorDeBaseDeDatos;

// Whether a post that failed with `error` may go through on a later try (the
// connection lost, the disk full, a table busy): the screens keep the edit,
// as typed, for it. A row another copy took or removed meanwhile is not.
bool GrabacionReintentable(const ErrorDeBaseDeDatos& error);

enum class EstadoDataSet
{
    Cerrado,
    Consulta, // browse
    Edicion,
    Insercion,
};

// Which way rows are read from a place in the order.
enum class TSentido
{
    Adelante,
    Atras,
};

// One row as read: its row id, its order key and the values of every
// declared field (calculated ones included, worked out when it is read).
struct Fila
{
    qint64 id = 0;
    QString clave;
    QVector<QVariant> valores;
    // The lookup fields came with the row from storage, as they stand now.
    bool busquedasLeidas = false;
};

// The dataset contract shared by table and query objects: declared fields, a
// current row, a state and the modified flag, the operations the windows use,
// and the handlers of the data module.
class TDataSet : public QObject
{
    Q_OBJECT

public:
    struct Marca
    {
        qint64 id = 0;
        QString clave;
        bool valida = false;
    };

    ~TDataSet() override;

    const QString& Nombre() const { return nombre_; }
    TBaseDeDatos& Base() const { return base_; }

    // Fields
    int CantidadDeCampos() const { return int(campos_.size()); }
    TCampo& Campo(int indice) const { return *campos_[size_t(indice)]; }
    // By name: the constants of Campos.h, or any text (case is ignored).
    TCampo& Campo(QLatin1StringView nombre) const;
    TCampo& Campo(const QString& nombre) const;
    TCampo* BuscarCampo(QLatin1StringView nombre) const;
    TCampo* BuscarCampo(const QString& nombre) const;
    TCampo& operator[](QLatin1StringView nombre) const { return Campo(nombre); }
    TCampo& operator[](const QString& nombre) const { return Campo(nombre); }

    // Open, close
    void Abrir();
    void Cerrar();
    bool Activo() const { return estado_ != EstadoDataSet::Cerrado; }
    EstadoDataSet Estado() const { return estado_; }
    bool Modificado() const { return modificado_; }
    bool EnEdicion() const
    {
        return estado_ == EstadoDataSet::Edicion || estado_ == EstadoDataSet::Insercion;
    }

    // Moving
    void Primero();
    void Ultimo();
    void Siguiente();
    void Anterior();
    bool FinDeDatos() const { return fin_; }
    bool InicioDeDatos() const { return inicio_; }
    bool Vacio() const { return !tieneFila_ && estado_ != EstadoDataSet::Insercion; }

    // Rows visible now and the 1-based position of the current one (0 when none).
    int CantidadDeRegistros();
    int NumeroDeRegistro();

    // For grids: where the visible row `fila` stands and how many rows are
    // visible, without counting them all on the way. A figure not marked
    // exact is an estimate (a position never past the true one) until
    // AmpliarMapa has walked far enough. Both hold until the visible rows change.
    struct Ubicacion
    {
        qint64 posicion = 0; // 1-based
        qint64 cantidad = 0;
        bool posicionExacta = false;
        bool cantidadExacta = false;
    };
    virtual Ubicacion Ubicar(const Fila& fila);
    // Walks about `filas` rows more of what Ubicar needs; true once both of
    // its figures are exact for every row.
    virtual bool AmpliarMapa(int filas)
    {
        Q_UNUSED(filas);
        return true;
    }

    // Changing
    void Editar();
    void Agregar();
    // A new row stored at once. The current row is left first: what was
    // typed there is posted, and when that fails it stays in edit as typed
    // and nothing new is begun. Then the new row, filled by `llenar`, is
    // posted; when that fails the new row alone is dropped and the dataset is
    // back on the row it was on.
    void AgregarYGrabar(const std::function<void()>& llenar = {});
    void AgregarConValores(const QVariantList& valores);
    void Grabar();
    void Cancelar();
    void Eliminar();

    void Refrescar();

    Marca TomarMarca() const;
    void IrAMarca(const Marca& marca);
    void LiberarMarca(Marca& marca) { marca = Marca{}; }

    // While disabled, bound controls do not follow the moves.
    void DeshabilitarControles();
    void HabilitarControles();
    bool ControlesDeshabilitados() const { return deshabilitado_ > 0; }

    // Handlers of the data module.
    std::function<void(TDataSet&)> AlCalcularCampos;
    std::function<void(TDataSet&)> AlNuevoRegistro;
    std::function<void(TDataSet&)> AntesDeDesplazar;

    // For grids: up to `cantidad` rows after (Adelante) or before (Atras)
    // `desde`, in the order of travel, with their calculated fields, without
    // moving the current row. With no `desde`, from the first (or last) row.
    virtual QVector<Fila> LeerFilas(const Fila* desde, TSentido sentido, int cantidad) = 0;
    const Fila& FilaActual() const { return fila_; }
    bool TieneFila() const { return tieneFila_; }

    // Field access for TCampo.
    QVariant ValorDeCampo(int indice) const;
    void AsignarValorDeCampo(int indice, const QVariant& valor);

signals:
    // The current row changed, or the visible rows were read again.
    void FilaCambiada();
    // The visible rows changed (opened, re-read, a row posted or deleted, a
    // new range, filter, master row or order); always followed by FilaCambiada.
    void ConjuntoCambiado();
    void CampoCambiado(int indice);
    void EstadoCambiado();

protected:
    TDataSet(TBaseDeDatos& base, const QString& nombre, const QList<DefCampo>& campos,
             const DefTabla* tablaBase, QObject* padre);

    // What each kind of dataset does to read its rows.
    virtual void abrirDatos() = 0;
    virtual void cerrarDatos() = 0;
    virtual bool leerExtremo(bool ultimo, Fila& fila) = 0;
    virtual bool leerVecino(const Fila& desde, bool siguiente, Fila& fila) = 0;
    // The row as stored now, whether visible or not.
    virtual bool releer(qint64 id, Fila& fila) = 0;
    virtual bool visible(const Fila& fila) = 0;
    virtual qint64 contar() = 0;
    virtual qint64 posicionDe(const Fila& fila) = 0;
    // Forget any rows read ahead; the stored rows changed.
    virtual void olvidarFilas() {}
    // Whether a posted row is read back from storage to become current.
    virtual bool releerAlGrabar() const { return true; }
    // Refresh: take in what other copies saved since the rows were read.
    virtual void volverALeer() { olvidarFilas(); }
    virtual void filaEliminada(qint64) {}
    // Link field of a new row of a detail table.
    virtual void asignarEnlace(Fila&) {}
    // The key of the row's place in the dataset's order.
    virtual QString claveDe(const Fila& fila) const = 0;

    // Held by every public operation: the bound controls hear of its changes
    // once it is over, when the row, the state and the position agree.
    class AvisoDiferido
    {
    public:
        explicit AvisoDiferido(TDataSet& d) : d_(d) { ++d_.operaciones_; }
        ~AvisoDiferido();
        AvisoDiferido(const AvisoDiferido&) = delete;
        AvisoDiferido& operator=(const AvisoDiferido&) = delete;

    private:
        TDataSet& d_;
    };
    friend class AvisoDiferido;

    // Before an operation that moves or changes the visible rows.
    void salirDeFila(bool cambiaDeFila);
    // The first visible row becomes current, at position 1.
    void ponerPrimeraFila();
    // The visible rows changed: forget what was read and start from the first.
    void reubicarAlPrincipio();
    // Makes `fila` current (or no row) and tells the bound controls.
    void ponerFila(const Fila& fila, bool hay);
    // The visible rows may have changed: counts are worked out again and
    // grids read their rows again.
    void invalidarCuentas()
    {
        cantidad_ = -1;
        posicion_ = -1;
        conjuntoCambiado_ = true;
        ++generacion_;
    }
    // Changes whenever the visible rows may have changed.
    quint64 Generacion() const { return generacion_; }
    void avisarFila();
    void avisarEstado();
    // Calculated and lookup fields of a row read.
    void calcular(Fila& fila);
    Fila filaVacia() const;
    void exigirActivo() const;
    void exigirTablaBase() const;
    const DefTabla* tablaBase() const { return tablaBase_; }
    qint64& cantidadCache() { return cantidad_; }
    qint64& posicionCache() { return posicion_; }
    void posicionar(bool fin, bool inicio)
    {
        fin_ = fin;
        inicio_ = inicio;
    }

private:
    void liberarBloqueo();
    QVector<QVariant> valoresAlmacenados(const Fila& fila) const;

    TBaseDeDatos& base_;
    QString nombre_;
    const DefTabla* tablaBase_;
    std::vector<std::unique_ptr<TCampo>> campos_;
    std::vector<int> almacenados_; // index in the base table's stored fields, per declared field

    EstadoDataSet estado_ = EstadoDataSet::Cerrado;
    bool modificado_ = false;
    Fila fila_;
    bool tieneFila_ = false;
    Fila filaGuardada_; // the row before an edit or an insert
    bool teniaFila_ = false;
    Fila* filaCalculada_ = nullptr; // row seen by the fields inside the calculated-fields handler
    qint64 filaBloqueada_ = 0;
    bool fin_ = true;
    bool inicio_ = true;
    qint64 cantidad_ = -1;
    qint64 posicion_ = -1;
    quint64 generacion_ = 0;
    int deshabilitado_ = 0;
    bool conjuntoCambiado_ = false;
    int operaciones_ = 0;
    bool filaPendiente_ = false;
    bool estadoPendiente_ = false;
    bool cambiosPendientes_ = false; // moves made while the controls were disabled
};

#pragma once

#include "DataSet.h"
#include "MapaDePosiciones.h"

#include <QHash>

class TDataSource;
class TLectorDeFilas;

// A table object. Rows are read in the table's order straight from the
// engine, a few at a time, by their place in the order (the order key and
// the row id): opening, seeking and moving cost the same on a table of a
// hundred rows or of a million, and nothing holds the whole table.
class TTabla : public TDataSet
{
    Q_OBJECT

public:
    // `nombre` is the table's SQL name or the file name the program opens it by.
    TTabla(TBaseDeDatos& base, const QString& nombre, QObject* padre = nullptr);
    ~TTabla() override;

    const DefTabla& Definicion() const { return def_; }

    // Opens the table only if no other copy of the program has it open, and
    // keeps every other copy from opening it until it is closed.
    void AbrirExclusivo();

    // Rows whose leading order fields equal `valores`.
    bool BuscarClave(const QVariantList& valores);
    // The first row at or after `valores` in the order; the last row when none.
    void BuscarCercano(const QVariantList& valores);

    // Only rows whose leading order fields lie between both lists (ends included).
    void EstablecerRango(const QVariantList& desde, const QVariantList& hasta);
    void CancelarRango();

    // The record filter: with it on, only rows whose field `campo` is blank,
    // or, as the second form defines it, equals `valor`. Defining it again
    // while it is on shows the rows of the new filter at once.
    void DefinirFiltroCampoEnBlanco(const QString& campo);
    void DefinirFiltroCampoIgual(const QString& campo, const QVariant& valor);
    void EstablecerFiltrado(bool filtrado);

    QStringList Orden() const;
    // Fields separated by ';' ("Fecha;Hora"); the order must be one the table keeps.
    void EstablecerOrden(const QString& campos);

    // Detail of `maestro`: only rows whose `campoDetalle` (the leading order
    // field when empty) equals the master's `campoMaestro`.
    void EstablecerMaestro(TDataSource* maestro, const QString& campoMaestro,
                           const QString& campoDetalle = {});
    void QuitarMaestro();

    QVector<Fila> LeerFilas(const Fila* desde, TSentido sentido, int cantidad) override;
    Ubicacion Ubicar(const Fila& fila) override;
    bool AmpliarMapa(int filas) override;

protected:
    void abrirDatos() override;
    void cerrarDatos() override;
    bool leerExtremo(bool ultimo, Fila& fila) override;
    bool leerVecino(const Fila& desde, bool siguiente, Fila& fila) override;
    bool releer(qint64 id, Fila& fila) override;
    bool visible(const Fila& fila) override;
    qint64 contar() override;
    qint64 posicionDe(const Fila& fila) override;
    void olvidarFilas() override;
    bool releerAlGrabar() const override { return false; }
    void asignarEnlace(Fila& fila) override;
    QString claveDe(const Fila& fila) const override;

private:
    // What makes a row visible: an interval of the order key (from the master
    // row and the range; `desde` empty for no lower end, `hasta` empty for no
    // upper end, `hasta` exclusive) and other conditions (a master on a field
    // that does not lead the order, the record filter).
    struct Limites
    {
        bool vacio = false;
        QString desde;
        QString hasta;
        QString otras;           // " AND ..." joined
        QVariantList parametros; // of `otras`, in order
    };
    Limites limites() const;
    QString prefijo(const QVariantList& valores) const;
    // Up to `cantidad` visible rows in order (or reverse order), strictly after
    // (before) `despues` when given, and within [minimo, maximo) of the key
    // when given. Each read carries one lower and one upper bound on the key,
    // so the engine seeks once and stops at the first row past the end.
    QVector<Fila> leer(const Limites& l, const Fila* despues, bool descendente, int cantidad,
                       const QString& minimo = {}, const QString& maximo = {});
    void leerFila(const TLectorDeFilas& q, Fila& fila) const;
    void alCambiarMaestro(TCampo* campo);
    // The map of positions for the rows visible now, forgotten when they changed.
    TMapaDePosiciones& mapa();
    TMapaDePosiciones::Filas filasDelMapa() const;
    void registrarApertura(bool exclusiva);
    void prepararTextos();

    const DefTabla& def_;
    const DefOrden* orden_ = nullptr;
    QList<const DefCampo*> almacenados_;

    bool hayRango_ = false;
    QVariantList rangoDesde_, rangoHasta_;
    bool filtrado_ = false;
    QString campoFiltro_;
    QVariant valorFiltro_; // null: the field must be blank
    TDataSource* maestro_ = nullptr;
    QString campoMaestro_, campoDetalle_;
    QMetaObject::Connection conexionMaestro_;
    bool abiertaExclusiva_ = false;

    QString columnas_;     // select list, in the table's order
    QString columnaClave_; // the current order's key column
    QString tabla_;        // quoted table name
    QList<int> busquedas_; // lookup fields, read with the row after the stored ones

    TMapaDePosiciones mapa_;
    quint64 generacionDelMapa_ = 0;

    // Rows read past the current one, in the direction of a run of moves.
    QVector<Fila> leidas_;
    int proxima_ = 0;
    qint64 leidasDesde_ = 0;
    bool leidasAdelante_ = true;
};

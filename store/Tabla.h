#pragma once

#include "DataSet.h"

#include <QHash>

class TDataSource;
class QSqlQuery;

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
    bool HayRango() const { return hayRango_; }

    // The record filter: with it on, only rows whose field `campo` is blank.
    void DefinirFiltroCampoEnBlanco(const QString& campo);
    void EstablecerFiltrado(bool filtrado);
    bool Filtrado() const { return filtrado_; }

    QStringList Orden() const;
    // Fields separated by ';' ("Fecha;Hora"); the order must be one the table keeps.
    void EstablecerOrden(const QString& campos);

    // Detail of `maestro`: only rows whose `campoDetalle` (the leading order
    // field when empty) equals the master's `campoMaestro`.
    void EstablecerMaestro(TDataSource* maestro, const QString& campoMaestro,
                           const QString& campoDetalle = {});
    void QuitarMaestro();
    TDataSource* Maestro() const { return maestro_; }

    QVector<Fila> LeerFilas(const Fila* desde, bool haciaAdelante, int cantidad) override;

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
    void asignarEnlace(Fila& fila) override;
    QString claveDe(const Fila& fila) const override;

private:
    struct Condiciones
    {
        bool vacio = false;
        QString sql;             // " AND ..." joined
        QVariantList parametros; // in the order of `sql`
    };
    Condiciones condiciones() const;
    QString prefijo(const QVariantList& valores) const;
    QVector<Fila> consultar(const Condiciones& c, const QString& extra, const QVariantList& extraParametros,
                            bool descendente, int cantidad);
    void leerFila(QSqlQuery& q, Fila& fila) const;
    void alCambiarMaestro(TCampo* campo);
    void registrarApertura(bool exclusiva);
    QString columnas() const;
    QString columnaClave() const;
    void reubicarAlPrincipio();

    const DefTabla& def_;
    const DefOrden* orden_ = nullptr;
    QList<const DefCampo*> almacenados_;

    bool hayRango_ = false;
    QVariantList rangoDesde_, rangoHasta_;
    bool filtrado_ = false;
    QString campoFiltro_;
    TDataSource* maestro_ = nullptr;
    QString campoMaestro_, campoDetalle_;
    QMetaObject::Connection conexionMaestro_;
    bool abiertaExclusiva_ = false;

    // Rows read ahead of the current one, for a run of moves to the next row.
    QVector<Fila> adelante_;
    int siguienteAdelante_ = 0;
    qint64 adelanteDesde_ = 0;
};

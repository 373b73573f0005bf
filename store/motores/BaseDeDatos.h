#pragma once

#include "Bloqueos.h"
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>

class QSqlError;

// One result row, as the fast reading paths see it.
class TLectorDeFilas
{
public:
    virtual ~TLectorDeFilas() = default;
    virtual QVariant Valor(int columna) const = 0;
};

// The data behind the database name `Prelvo`: one connection to one engine,
// the tables created on first use, prepared statements kept for reuse,
// transactions, and the row locks shared with the other copies. The only
// place besides the datasets that speaks SQL.
class TBaseDeDatos
{
public:
    virtual ~TBaseDeDatos();

    TBaseDeDatos(const TBaseDeDatos&) = delete;
    TBaseDeDatos& operator=(const TBaseDeDatos&) = delete;

    // A statement prepared once and kept for the life of the connection. The
    // caller reads its results and calls finish() before it is used again.
    QSqlQuery& Preparar(const QString& sql);
    // Runs a prepared statement; an engine error becomes an ErrorDeBaseDeDatos.
    void Ejecutar(QSqlQuery& consulta);
    // Runs a query and hands each result row to `porFila`: the path every
    // row read by the datasets takes. An engine may read here without the
    // generic driver layer.
    virtual void Leer(const QString& sql, const QVariantList& parametros,
                      const std::function<void(const TLectorDeFilas&)>& porFila);

    // Runs a statement without parameters (schema, pragmas).
    void EjecutarDirecto(const QString& sql);

    // Write transactions are taken up front so that a read followed by a write
    // never fails halfway because another copy wrote meanwhile. They nest: only
    // the outermost one commits.
    void IniciarTransaccion();
    void Confirmar();
    void Deshacer();
    bool EnTransaccion() const { return profundidad_ > 0; }

    TBloqueos& Bloqueos() { return *bloqueos_; }

    // Tables, indexes and the single counter row, created where missing.
    void CrearTablasFaltantes();
    // The unique index of a rule of the table's `unicos`; the engine refuses
    // it while two rows share the key.
    void CrearIndiceUnico(const DefTabla& tabla, const QStringList& clave);
    // Inside a write transaction: every other copy's write transaction that
    // reserves the same table waits here until this one ends, so what this
    // one read of the table stays true until it commits. Where write
    // transactions already exclude each other, nothing more is needed.
    virtual void ReservarTabla(const DefTabla& tabla) { Q_UNUSED(tabla); }
    // True until the single professional row exists.
    bool PracticaVacia();
    // Starts an empty practice: every table, the counter row at 0 and the professional row.
    void CrearPracticaVacia(const QString& profesional, const QString& matricula);
    // The engine's own check of its files; "ok" when sound.
    virtual QString VerificarIntegridad() = 0;

    // Conversion of field values to and from what the engine stores.
    virtual QVariant AValorSql(TipoCampo tipo, const QVariant& valor) const;
    virtual QVariant DeValorSql(TipoCampo tipo, const QVariant& valor) const;

    static QString Id(const QString& nombre) { return u'"' + nombre + u'"'; }

    // After rows were copied in with their own row ids: new rows continue after them.
    virtual void AjustarNumeracionDeFilas(const DefTabla& tabla) { Q_UNUSED(tabla); }

    // Rows by row id; `almacenados` holds the stored fields in declared order.
    // The order keys are worked out here, so every writer keeps them true.
    qint64 InsertarFila(const DefTabla& tabla, const QVector<QVariant>& almacenados);
    void ActualizarFila(const DefTabla& tabla, qint64 id, const QVector<QVariant>& almacenados);
    bool EliminarFila(const DefTabla& tabla, qint64 id);
    bool LeerFila(const DefTabla& tabla, qint64 id, QVector<QVariant>& almacenados);
    static QStringList ClavesDe(const DefTabla& tabla, const QVector<QVariant>& almacenados);
    static QList<DefOrden> OrdenesDe(const DefTabla& tabla);

    const QString& Descripcion() const { return descripcion_; }

protected:
    TBaseDeDatos(const QString& driver, const QString& descripcion);

    QSqlDatabase& Conexion() { return db_; }
    const QSqlDatabase& Conexion() const { return db_; }
    void EstablecerBloqueos(std::unique_ptr<TBloqueos> bloqueos)
    {
        bloqueos_ = std::move(bloqueos);
    }

    virtual QString TipoSql(const DefCampo& campo) const = 0;
    virtual QString ColumnaIdSql() const = 0;
    virtual QString ColumnaClaveSql() const = 0;
    virtual QString SentenciaInicioEscritura() const = 0;
    virtual bool ExisteTabla(const QString& nombre) = 0;
    virtual QString SufijoInsercion() const { return {}; }
    virtual qint64 IdInsertado(QSqlQuery& consulta) const;
    virtual ErrorDeBaseDeDatos Traducir(const QSqlError& error, const QString& contexto) const;

    // Settings of a new session, at the first connection and after a reconnection.
    virtual void AlConectar() {}
    // An engine error made into the store's, noting a lost session.
    ErrorDeBaseDeDatos Fallo(const QSqlError& error, const QString& contexto)
    {
        return fallo(error, contexto);
    }
    // Connects again if the session was lost; for engines that read on their own.
    void AsegurarConexion() { reconectarSiHaceFalta(); }
    // Inside a write transaction: keeps every other copy from making tables
    // until it ends, where the transaction itself does not already.
    virtual void ExcluirOtrasCreaciones() {}

private:
    void reconectarSiHaceFalta();
    ErrorDeBaseDeDatos fallo(const QSqlError& error, const QString& contexto);
    void crearTabla(const DefTabla& def);
    void agregarCamposFaltantes(const DefTabla& def);
    void crearIndicesDeBusqueda(const DefTabla& def);
    // The highest value of `campo` over the given tables, 0 when they are empty.
    qint64 mayorEnUso(const QStringList& tablas, const QString& campo);

    QSqlDatabase db_;
    QString nombreBase_; // of this store; a reconnection adds a number
    QString nombreConexion_;
    int reconexiones_ = 0;
    QString descripcion_;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> sentencias_;
    std::unique_ptr<TBloqueos> bloqueos_;
    int profundidad_ = 0;
    bool conexionPerdida_ = false;
};

// A write transaction for a scope: rolled back unless confirmed.
class TTransaccion
{
public:
    explicit TTransaccion(TBaseDeDatos& base) : base_(base) { base_.IniciarTransaccion(); }
    ~TTransaccion()
    {
        if (!hecha_) {
            try {
                base_.Deshacer();
            } catch (...) {
            }
        }
    }
    void Confirmar()
    {
        base_.Confirmar();
        hecha_ = true;
    }

private:
    TBaseDeDatos& base_;
    bool hecha_ = false;
};

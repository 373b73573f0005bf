#pragma once

#include "Bloqueos.h"
#include "BloqueosRetenidos.h"
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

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

    // Write transactions are taken up front, one copy at a time on every
    // engine, so that a read followed by a write never fails halfway and two
    // copies never both act on what they read before the other wrote. They
    // nest: an inner one is a savepoint, and undoing it keeps the outer one's
    // work; only the outermost commits. An engine failure inside a
    // transaction spoils the level it happened in: that level can only be
    // undone, and confirming it throws, so success is never reported for rows
    // that were not stored. A session lost inside a transaction loses all of
    // it: every operation fails until the outermost one ends, and the next
    // one after that connects again. Row locks and table opens released
    // inside a transaction are held until the outermost one ends.
    void IniciarTransaccion();
    void Confirmar();
    void Deshacer();
    bool EnTransaccion() const { return profundidad_ > 0; }
    // The session was lost and no operation has connected again yet: every
    // lock it held is gone with it.
    bool SesionPerdida() const { return conexionPerdida_; }

    TBloqueos& Bloqueos() { return *bloqueos_; }

    // Tables, fields and indexes, created where missing, in one write
    // transaction; what exists is found in the engine's catalogue first, so
    // that a user who may only read and write rows opens a whole practice.
    // What is missing and cannot be made is named in the error. A new table gets its "one row per
    // key" rules at once; an existing table that lacks one is left to the practice layer, which
    // first merges the rows an earlier version let in twice.
    void CrearTablasFaltantes();
    virtual bool ExisteTabla(const QString& nombre) = 0;
    virtual bool ExisteIndice(const QString& nombre) = 0;
    // The unique index of a rule of the table's `unicos`; the engine refuses
    // it while two rows share the key.
    void CrearIndiceUnico(const DefTabla& tabla, const QStringList& clave);
    // Inside a write transaction: every other copy's write transaction that
    // reserves the same table waits here until this one ends, so what this
    // one read of the table stays true until it commits. Where write
    // transactions already exclude each other, nothing more is needed.
    virtual void ReservarTabla(const DefTabla& tabla) { Q_UNUSED(tabla); }
    // The engine's own check of its files; "ok" when sound.
    virtual QString VerificarIntegridad() = 0;

    // Conversion of field values to and from what the engine stores.
    virtual QVariant AValorSql(TipoCampo tipo, const QVariant& valor) const;
    virtual QVariant DeValorSql(TipoCampo tipo, const QVariant& valor) const;

    // A name of the definitions as SQL writes it, quoted as NombreSql does.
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

    // What the other copies commit, as it reaches this one: from the event
    // loop, `alCambiar` gets the name of a table another copy changed, or an
    // empty name when any table may have changed (an engine that cannot tell
    // which; a connection made again, which may have missed some). What this
    // copy writes is not told back to it, and a write rolled back tells
    // nobody. One follower at a time; an empty function stops it.
    using TAlCambiar = std::function<void(const QString& tabla)>;
    virtual void SeguirCambios(TAlCambiar alCambiar) { Q_UNUSED(alCambiar); }
    // Looks now rather than at the next check (a window of the program was
    // activated); changes found are told as above.
    virtual void RevisarCambios() {}
    // Whether what the others commit reaches this copy now (a server
    // session that listens may still be connecting, or lost).
    virtual bool SiguiendoCambios() const { return false; }

    // What the operator is to be told about opening the store (a leftover
    // log set aside); given once.
    QStringList TomarAvisosDeApertura() { return std::exchange(avisosDeApertura_, {}); }

protected:
    void AgregarAvisoDeApertura(const QString& aviso) { avisosDeApertura_ << aviso; }

    TBaseDeDatos(const QString& driver, const QString& descripcion);

    QSqlDatabase& Conexion() { return db_; }
    const QSqlDatabase& Conexion() const { return db_; }
    void EstablecerBloqueos(std::unique_ptr<TBloqueos> bloqueos)
    {
        bloqueos_ = std::make_unique<TBloqueosRetenidos>(std::move(bloqueos));
    }

    virtual QString TipoSql(const DefCampo& campo) const = 0;
    virtual QString ColumnaIdSql() const = 0;
    virtual QString ColumnaClaveSql() const = 0;
    virtual QString SentenciaInicioEscritura() const = 0;
    // Starts the outermost write transaction. Where the engine's own start
    // does not keep out the other copies' writes, it takes a lock that does.
    virtual void EmpezarEscritura() { EjecutarDirecto(SentenciaInicioEscritura()); }
    enum class EstadoDeTransaccion
    {
        Ninguna, // the engine has none open (it may have rolled one back on its own)
        Activa,
        Fallida, // open, but every statement is refused until it is rolled back
    };
    virtual EstadoDeTransaccion EstadoEnMotor() const { return EstadoDeTransaccion::Activa; }
    virtual QString SufijoInsercion() const { return {}; }
    virtual qint64 IdInsertado(QSqlQuery& consulta) const;
    virtual ErrorDeBaseDeDatos Traducir(const QSqlError& error, const QString& contexto) const;

    // Settings of a new session, at the first connection and after a reconnection.
    virtual void AlConectar() {}
    // Tells the other copies which tables this one changed: inside the
    // outermost write transaction just before it commits (so that a rollback
    // tells nobody), or at once after a write made outside one.
    virtual void AvisarCambios(const QSet<QString>& tablas) { Q_UNUSED(tablas); }
    // An engine error made into the store's, noting a lost session.
    ErrorDeBaseDeDatos Fallo(const QSqlError& error, const QString& contexto)
    {
        return fallo(error, contexto);
    }
    // Connects again if the session was lost, and refuses to work inside a
    // spoiled transaction; for engines that read on their own.
    void AsegurarConexion()
    {
        reconectarSiHaceFalta();
        exigirTransaccionSana();
    }

private:
    void reconectarSiHaceFalta();
    ErrorDeBaseDeDatos fallo(const QSqlError& error, const QString& contexto);
    // Transaction control, run even on a spoiled transaction.
    void sentenciaDeTransaccion(const QString& sql);
    void estropear(int nivel, const ErrorDeBaseDeDatos& error);
    void exigirTransaccionSana() const;
    void terminarTransaccion();
    void crearTabla(const DefTabla& def);
    void agregarCamposFaltantes(const DefTabla& def);
    void crearIndicesDeBusqueda(const DefTabla& def);
    void notarCambio(const QString& tabla);
    // Runs `crear`, which makes what the practice lacks (`que`, as the
    // operator is told it); a failure says what is missing.
    void crearFaltante(const QString& que, const std::function<void()>& crear);

    QSqlDatabase db_;
    QString nombreBase_; // of this store; a reconnection adds a number
    QString nombreConexion_;
    int reconexiones_ = 0;
    QString descripcion_;
    QStringList avisosDeApertura_;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> sentencias_;
    std::unique_ptr<TBloqueosRetenidos> bloqueos_;
    int profundidad_ = 0;
    // The lowest level spoiled by a failure (0 when none), and its error.
    int nivelEstropeado_ = 0;
    std::optional<ErrorDeBaseDeDatos> errorDeTransaccion_;
    bool conexionPerdida_ = false;
    // The tables the open write transaction changed.
    QSet<QString> cambiadas_;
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

#pragma once

#include "BaseDeDatos.h"

#include <QHash>
#include <memory>

class TBloqueosPostgres;
class TEscuchaPostgres;

// The engine for practices whose workstations share their data over the
// network: one PostgreSQL database. Row locks are the server's own session
// advisory locks, so a workstation that dies, is switched off or is cut off
// the network releases them (TCP keepalives bound how long a cut-off takes
// to notice). The connection is given as PostgreSQL users expect, a libpq
// connection string or a service name; a password never goes in it.
class TBasePostgres : public TBaseDeDatos
{
public:
    explicit TBasePostgres(const QString& conexion);
    ~TBasePostgres() override;

    QString VerificarIntegridad() override;
    bool ExisteTabla(const QString& nombre) override;
    bool ExisteIndice(const QString& nombre) override;
    void Leer(const QString& sql, const QVariantList& parametros,
              const std::function<void(const TLectorDeFilas&)>& porFila) override;
    void AjustarNumeracionDeFilas(const DefTabla& tabla) override;
    void ReservarTabla(const DefTabla& tabla) override;
    // The tables other copies changed, told by the server as they commit
    // (LISTEN on a session of its own).
    void SeguirCambios(TAlCambiar alCambiar) override;
    void RevisarCambios() override;
    bool SiguiendoCambios() const override;

    // Why a connection string cannot be used (it carries a password), or empty.
    static QString MotivoDeRechazo(const QString& conexion);
    // The connection string with what the program always asks for added:
    // its name as seen by the server, and keepalives.
    static QString Completar(const QString& conexion);

protected:
    QString TipoSql(const DefCampo& campo) const override;
    QString ColumnaIdSql() const override;
    QString ColumnaClaveSql() const override;
    QString SentenciaInicioEscritura() const override;
    QString SufijoInsercion() const override;
    qint64 IdInsertado(QSqlQuery& consulta) const override;
    ErrorDeBaseDeDatos Traducir(const QSqlError& error, const QString& contexto) const override;
    QVariant DeValorSql(TipoCampo tipo, const QVariant& valor) const override;
    void AlConectar() override;
    void EmpezarEscritura() override;
    EstadoDeTransaccion EstadoEnMotor() const override;
    void AvisarCambios(const QSet<QString>& tablas) override;

private:
    // Whether the server session still stands (libpq knows when it broke).
    bool SesionViva() const;
    struct pg_conn* conexionNativa() const;

    // Statements this session prepared for the fast read path, by text.
    QHash<QString, QByteArray> preparadas_;

    TBloqueosPostgres* bloqueos_ = nullptr;
    QString conexion_; // as completed, for the listening session
    std::unique_ptr<TEscuchaPostgres> escucha_;
};

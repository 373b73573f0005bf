/*
 * Runs the storage layer on a PostgreSQL server through Qt's QPSQL driver. The constructor turns
 * away a connection string in which it finds a written password, fills in missing settings, opens
 * the session and gives the base class its row-lock object. The other methods supply what differs
 * on this engine, such as column types, generated row ids and value conversion. Errors become the
 * program's own by SQLSTATE and by whether the session is still alive.
 */
#include "BasePostgres.h"

#include "BloqueosPostgres.h"
#include "ErrorDeBaseDeDatos.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <QTime>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

// The key must start the string or follow a space, and be followed by "=", so "keepalives_idle=5"
// does not count as "keepalives".
bool tieneClave(const QString& conexion, const char* clave)
{
    const QRegularExpression re(QStringLiteral("(^|\\s)%1\\s*=").arg(QString::fromLatin1(clave)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(conexion).hasMatch();
}

// Server messages may run over several lines; the operator's sentence has room for one, without
// its severity.
QString primeraLinea(const QString& texto)
{
    QString t = texto.trimmed().section(u'\n', 0, 0).trimmed();
    if (t.startsWith(QLatin1String("FATAL:"))) t = t.mid(6).trimmed();
    return t;
}

} // namespace

// An empty result means the string is accepted.
QString TBasePostgres::MotivoDeRechazo(const QString& conexion)
{
    // Two spellings are caught: a password key, and a URI such as "://ana:x@host".
    // "://ana@host:5432" passes, as its colon comes after the "@".
    if (tieneClave(conexion, "password") ||
        conexion.contains(QRegularExpression(QStringLiteral("://[^/@]*:[^/@]*@"))))
        return QStringLiteral(
            "La conexión con el servidor no puede llevar la contraseña escrita. Guárdela en el "
            "archivo de contraseñas de PostgreSQL (~/.pgpass) o use un servicio "
            "(~/.pg_service.conf) "
            "o la autenticación por certificado.");
    return {};
}

// Only settings the string does not name are added, so the installation's own values win.
QString TBasePostgres::Completar(const QString& conexion)
{
    QString c = conexion.trimmed();
    if (!c.contains(u'=')) c = QStringLiteral("service=") + c; // a bare name is a service
    // Who holds a row can be seen on the server: the program, the computer and the process.
    if (!tieneClave(c, "application_name"))
        c += QStringLiteral(" application_name='Prelvo %1 %2'")
                 .arg(QSysInfo::machineHostName().left(30).remove(u'\'').remove(u'\\'))
                 .arg(::getpid());
    // A workstation cut off the network notices within about half a minute.
    if (!tieneClave(c, "keepalives")) c += QStringLiteral(" keepalives=1");
    // With these values a silent link is given up after 10 + 3 × 5 = 25 seconds.
    if (!tieneClave(c, "keepalives_idle")) c += QStringLiteral(" keepalives_idle=10");
    if (!tieneClave(c, "keepalives_interval")) c += QStringLiteral(" keepalives_interval=5");
    if (!tieneClave(c, "keepalives_count")) c += QStringLiteral(" keepalives_count=3");
    // In milliseconds. Keepalive probes cover an idle link; this limits how long data already sent
    // may wait for an acknowledgement.
    if (!tieneClave(c, "tcp_user_timeout")) c += QStringLiteral(" tcp_user_timeout=20000");
    if (!tieneClave(c, "connect_timeout")) c += QStringLiteral(" connect_timeout=10");
    // And the server lets go of a workstation it cannot reach: its side of the
    // connection is probed the same way (idle 10 s, then 3 probes 5 s apart).
    if (!tieneClave(c, "options"))
        c += QStringLiteral(" options='-c tcp_keepalives_idle=10 -c tcp_keepalives_interval=5 "
                            "-c tcp_keepalives_count=3 -c tcp_user_timeout=20000'");
    return c;
}

TBasePostgres::TBasePostgres(const QString& conexion)
    : TBaseDeDatos(QStringLiteral("QPSQL"), QStringLiteral("PostgreSQL"))
{
    if (const QString motivo = MotivoDeRechazo(conexion); !motivo.isEmpty())
        throw ErrorDeBaseDeDatos(motivo);
    QSqlDatabase& db = Conexion();
    // The driver joins its options into the libpq connection string.
    db.setConnectOptions(Completar(conexion));
    // The session is not open here, so Traducir() reports any failure as ConexionPerdida.
    if (!db.open()) throw Traducir(db.lastError(), QString());
    AlConectar();
    auto bloqueos = std::make_unique<TBloqueosPostgres>(*this);
    // The pointer is taken before the move, which empties the local unique_ptr; the base class
    // receives the ownership.
    bloqueos_ = bloqueos.get();
    EstablecerBloqueos(std::move(bloqueos));
}

// Qt's isOpen() stays true after the link breaks, so libpq's own status is asked too. PQstatus()
// sends nothing: it knows of a break only after an earlier call has run into it.
bool TBasePostgres::SesionViva() const
{
    if (!Conexion().isOpen()) return false;
    const QVariant manejador = Conexion().driver()->handle();
    // With a handle of another type nothing can be learned, and the session counts as alive.
    if (!manejador.isValid() || qstrcmp(manejador.typeName(), "PGconn*") != 0) return true;
    PGconn* conexion = *static_cast<PGconn* const*>(manejador.data());
    return conexion && PQstatus(conexion) == CONNECTION_OK;
}

void TBasePostgres::AlConectar()
{
    // A SET lasts for one session, so each new connection needs it again.
    EjecutarDirecto(QStringLiteral("SET client_min_messages = warning"));
    // The constructor calls this before it has set bloqueos_; there are no locks to tell about
    // yet.
    if (bloqueos_) bloqueos_->Reconectado();
}

void TBasePostgres::ExcluirOtrasCreaciones()
{
    // A plain transaction does not keep two sessions from both creating a
    // table; a lock held to its end does.
    QSqlQuery& q = Preparar(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    // Call this inside a transaction: on its own the statement would be its own transaction and
    // free the lock at once. The lock excludes only sessions that ask for the same key.
    q.bindValue(0, TBloqueosPostgres::ClaveDeCreacion());
    Ejecutar(q);
    q.finish();
}

QString TBasePostgres::VerificarIntegridad()
{
    // The server keeps its own files consistent; what can be checked from
    // here is that every table answers.
    for (const DefTabla& t : Definiciones::Tablas()) {
        // The count itself is not read; running the statement is the test. It scans the table, so
        // the time grows with the data.
        QSqlQuery& q = Preparar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Id(t.nombre)));
        Ejecutar(q);
        q.finish();
    }
    return QStringLiteral("ok");
}

QString TBasePostgres::TipoSql(const DefCampo& campo) const
{
    switch (campo.tipo) {
    case TipoCampo::Entero:
        return QStringLiteral("INTEGER");
    case TipoCampo::EnteroCorto:
        return QStringLiteral("SMALLINT");
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        return QStringLiteral("DOUBLE PRECISION");
    case TipoCampo::Fecha:
        return QStringLiteral("DATE");
    case TipoCampo::Hora:
        // Three decimals keep the milliseconds, the finest step QTime and QDateTime hold.
        return QStringLiteral("TIME(3)");
    case TipoCampo::FechaHora:
        return QStringLiteral("TIMESTAMP(3)");
    case TipoCampo::Texto:
        return QStringLiteral("VARCHAR(%1)").arg(campo.tamano);
    case TipoCampo::Memo:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString TBasePostgres::ColumnaIdSql() const
{
    // BY DEFAULT lets an insert bring its own IdFila. Such inserts do not advance the sequence,
    // which is why AjustarNumeracionDeFilas() exists.
    return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

// Byte order, as on the embedded engine: both sort the keys alike.
QString TBasePostgres::ColumnaClaveSql() const
{
    return QStringLiteral("TEXT COLLATE \"C\" NOT NULL DEFAULT ''");
}

QString TBasePostgres::SentenciaInicioEscritura() const
{
    return QStringLiteral("BEGIN");
}

bool TBasePostgres::ExisteTabla(const QString& nombre)
{
    // Only the current schema counts, and the name must match in case. The view lists just the
    // tables this user has some right to.
    QSqlQuery& q = Preparar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                           "table_schema = current_schema() AND table_name = ?"));
    q.bindValue(0, nombre);
    Ejecutar(q);
    const bool existe = q.next();
    q.finish();
    return existe;
}

QString TBasePostgres::SufijoInsercion() const
{
    // The id comes back with the insert itself, so rows added by other sessions cannot be mistaken
    // for it.
    return QStringLiteral(" RETURNING \"IdFila\"");
}

qint64 TBasePostgres::IdInsertado(QSqlQuery& consulta) const
{
    // Reads the row that SufijoInsercion() asked for. next() moves past it, so this works once per
    // insert; 0 means no row came back.
    return consulta.next() ? consulta.value(0).toLongLong() : 0;
}

QVariant TBasePostgres::DeValorSql(TipoCampo tipo, const QVariant& valor) const
{
    // A typed null, such as a null QDate, becomes a plain invalid QVariant.
    if (valor.isNull() || !valor.isValid()) return QVariant();
    switch (valor.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
        return valor;
    case QMetaType::QDateTime:
        // A date field drops the time part.
        return tipo == TipoCampo::Fecha ? QVariant(valor.toDate()) : valor;
    default:
        return TBaseDeDatos::DeValorSql(tipo, valor);
    }
}

ErrorDeBaseDeDatos TBasePostgres::Traducir(const QSqlError& error, const QString& contexto) const
{
    const QString estado = error.nativeErrorCode();
    // Tested first, so that any error on a dead session reads as a lost connection, whatever its
    // code. Class 08 is connection trouble; the 57P codes are a server shutting down, crashing or
    // not yet ready.
    if (error.type() == QSqlError::ConnectionError || estado.startsWith(QLatin1String("08")) ||
        estado == QLatin1String("57P01") || estado == QLatin1String("57P02") ||
        estado == QLatin1String("57P03") || !SesionViva())
        return ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::ConexionPerdida,
            QStringLiteral(
                "No hay conexión con el servidor de la base de datos (%1). Lo que ya estaba "
                "grabado está a salvo; lo que estaba editando no se grabó todavía. Vuelva a "
                "intentarlo cuando el servidor esté disponible.")
                .arg(primeraLinea(error.databaseText().trimmed().isEmpty()
                                      ? error.driverText()
                                      : error.databaseText())));
    if (estado == QLatin1String("53100"))
        return ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::DiscoLleno,
            QStringLiteral("El servidor no tiene espacio libre en el disco para grabar los "
                           "datos. No se grabó nada de esta operación."));
    // The server also answers 53200 when its shared lock table is full.
    if (estado == QLatin1String("53200") || estado == QLatin1String("55P03"))
        return ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::TablaOcupada,
            QStringLiteral("El servidor no puede tomar más bloqueos en este momento."));
    return TBaseDeDatos::Traducir(error, contexto);
}

void TBasePostgres::AjustarNumeracionDeFilas(const DefTabla& tabla)
{
    // With false as last argument, setval() makes the next id exactly this value: 42 after a
    // highest id of 41, and 1 on an empty table.
    QSqlQuery& q = Preparar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'IdFila'), "
                                           "COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                                .arg(Id(QStringLiteral("IdFila")), Id(tabla.nombre)));
    // The function parses its first argument as an identifier and folds unquoted capitals, so the
    // name goes through Id(); the column name is taken literally.
    q.bindValue(0, Id(tabla.nombre));
    Ejecutar(q);
    q.finish();
}

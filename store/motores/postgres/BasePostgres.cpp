#include "BasePostgres.h"

#include "BloqueosPostgres.h"
#include "ClientePostgres.h"
#include "ErrorDeBaseDeDatos.h"
#include "EscuchaPostgres.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <QTime>
#include <unistd.h>

namespace {

QString primeraLinea(const QString& texto)
{
    QString t = texto.trimmed().section(u'\n', 0, 0).trimmed();
    if (t.startsWith(QLatin1String("FATAL:"))) t = t.mid(6).trimmed();
    return t;
}

bool esUri(const QString& conexion)
{
    return conexion.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           conexion.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// A value as libpq reads it inside a key=value string.
QString citar(const QString& valor)
{
    QString v = valor;
    v.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + v + u'\'';
}

// The connection as libpq reads it, key=value or URI, one value per key;
// a bare name is a service. False, with libpq's reason, when it cannot be read.
bool leerConexion(const QString& conexion, QList<QPair<QString, QString>>& valores, QString& error)
{
    const TClientePostgres& pq = ClientePostgres();
    QString texto = conexion.trimmed();
    if (!texto.contains(u'=') && !esUri(texto)) texto = QStringLiteral("service=") + citar(texto);
    char* mensaje = nullptr;
    PQconninfoOption* opciones = pq.PQconninfoParse(texto.toUtf8().constData(), &mensaje);
    if (!opciones) {
        error = mensaje ? QString::fromUtf8(mensaje).trimmed() : QStringLiteral("sin memoria");
        if (mensaje) pq.PQfreemem(mensaje);
        return false;
    }
    for (const PQconninfoOption* o = opciones; o->keyword; ++o)
        if (o->val) valores.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    pq.PQconninfoFree(opciones);
    return true;
}

} // namespace

QString TBasePostgres::MotivoDeRechazo(const QString& conexion)
{
    const QString conClave = QStringLiteral(
        "La conexión con el servidor no puede llevar una contraseña escrita (tampoco la del "
        "certificado, sslpassword). Guarde la contraseña en el archivo de contraseñas de "
        "PostgreSQL (~/.pgpass), use un servicio (~/.pg_service.conf) o la autenticación por "
        "certificado.");
    QList<QPair<QString, QString>> valores;
    QString error;
    if (!leerConexion(conexion, valores, error)) {
        // libpq's reason may quote the string, password and all.
        static const QRegularExpression clave(QStringLiteral("(password\\s*=|://[^/@]*:[^/@]*@)"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (clave.match(conexion).hasMatch()) return conClave;
        return QStringLiteral("La conexión con el servidor no se entiende (%1). Escríbala como "
                              "clave=valor, como URI postgresql:// o como nombre de servicio.")
            .arg(error);
    }
    for (const auto& par : std::as_const(valores))
        // The key's passphrase is a secret as much as the password.
        if (par.first == QLatin1String("password") || par.first == QLatin1String("sslpassword"))
            return conClave;
    return {};
}

QString TBasePostgres::Completar(const QString& conexion)
{
    QList<QPair<QString, QString>> valores;
    QString error;
    if (!leerConexion(conexion, valores, error)) return conexion;
    // Written back as key=value, whatever form it came in: the driver adds
    // its own parts to the string.
    QStringList partes;
    QSet<QString> dadas;
    for (const auto& [clave, valor] : valores) {
        partes << clave + u'=' + citar(valor);
        dadas.insert(clave);
    }
    auto agregar = [&](const char* clave, const QString& valor) {
        if (!dadas.contains(QLatin1String(clave)))
            partes << QString::fromLatin1(clave) + u'=' + citar(valor);
    };
    // Who holds a row can be seen on the server: the program, the computer and the process.
    agregar(
        "application_name",
        QStringLiteral("Prelvo %1 %2").arg(QSysInfo::machineHostName().left(30)).arg(::getpid()));
    // A workstation that loses the server notices within about half a minute.
    // Values in the string stand; a service file's do not, since libpq lets
    // the string win.
    agregar("keepalives", QStringLiteral("1"));
    agregar("keepalives_idle", QStringLiteral("10"));
    agregar("keepalives_interval", QStringLiteral("5"));
    agregar("keepalives_count", QStringLiteral("3"));
    agregar("tcp_user_timeout", QStringLiteral("20000"));
    agregar("connect_timeout", QStringLiteral("10"));
    return partes.join(u' ');
}

TBasePostgres::TBasePostgres(const QString& conexion)
    : TBaseDeDatos(QStringLiteral("QPSQL"), QStringLiteral("PostgreSQL"))
{
    if (const QString motivo = MotivoDeRechazo(conexion); !motivo.isEmpty())
        throw ErrorDeBaseDeDatos(motivo);
    QSqlDatabase& db = Conexion();
    conexion_ = Completar(conexion);
    // The driver joins its options into the libpq connection string.
    db.setConnectOptions(conexion_);
    if (!db.open()) throw Traducir(db.lastError(), QString());
    AlConectar();
    auto bloqueos = std::make_unique<TBloqueosPostgres>(*this);
    bloqueos_ = bloqueos.get();
    EstablecerBloqueos(std::move(bloqueos));
}

TBasePostgres::~TBasePostgres() = default;

void TBasePostgres::SeguirCambios(TAlCambiar alCambiar)
{
    escucha_.reset();
    if (!alCambiar) return;
    escucha_ = std::make_unique<TEscuchaPostgres>(
        conexion_,
        [this] {
            PGconn* propia = conexionNativa();
            return propia ? ClientePostgres().PQbackendPID(propia) : 0;
        },
        std::move(alCambiar));
}

bool TBasePostgres::SiguiendoCambios() const
{
    return escucha_ && escucha_->Escuchando();
}

void TBasePostgres::RevisarCambios()
{
    if (escucha_) escucha_->ReintentarSiHaceFalta();
}

void TBasePostgres::AvisarCambios(const QSet<QString>& tablas)
{
    for (const QString& tabla : tablas) {
        QSqlQuery& q = Preparar(QStringLiteral("SELECT pg_notify(?, ?)"));
        q.bindValue(0, QString::fromLatin1(TEscuchaPostgres::Canal));
        q.bindValue(1, tabla);
        Ejecutar(q);
        q.finish();
    }
}

PGconn* TBasePostgres::conexionNativa() const
{
    if (!Conexion().isOpen()) return nullptr;
    const QVariant manejador = Conexion().driver()->handle();
    // The driver names libpq's type by its struct: "pg_conn*".
    if (!manejador.isValid() || (qstrcmp(manejador.typeName(), "PGconn*") != 0 &&
                                 qstrcmp(manejador.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(manejador.data());
}

bool TBasePostgres::SesionViva() const
{
    if (!Conexion().isOpen()) return false;
    PGconn* conexion = conexionNativa();
    if (!conexion) return true;
    const TClientePostgres& pq = ClientePostgres();
    return pq.PQstatus(conexion) == CONNECTION_OK;
}

namespace {

class TFilaPostgres : public TLectorDeFilas
{
public:
    TFilaPostgres(const TClientePostgres& cliente, const PGresult* r, int fila)
        : pq(cliente), r_(r), fila_(fila)
    {
    }
    QVariant Valor(int columna) const override
    {
        if (pq.PQgetisnull(r_, fila_, columna)) return QVariant();
        return QString::fromUtf8(pq.PQgetvalue(r_, fila_, columna),
                                 pq.PQgetlength(r_, fila_, columna));
    }

private:
    const TClientePostgres& pq;
    const PGresult* r_;
    int fila_;
};

// '?' placeholders become $1, $2... outside quoted text.
QByteArray numerarParametros(const QString& sql)
{
    QString salida;
    int n = 0;
    QChar comilla;
    for (QChar c : sql) {
        if (!comilla.isNull()) {
            if (c == comilla) comilla = QChar();
            salida += c;
        } else if (c == u'\'' || c == u'"') {
            comilla = c;
            salida += c;
        } else if (c == u'?') {
            salida += u'$' + QString::number(++n);
        } else {
            salida += c;
        }
    }
    return salida.toUtf8();
}

QByteArray textoDeParametro(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::Bool:
        return v.toBool() ? "true" : "false";
    default:
        return v.toString().toUtf8();
    }
}

} // namespace

void TBasePostgres::Leer(const QString& sql, const QVariantList& parametros,
                         const std::function<void(const TLectorDeFilas&)>& porFila)
{
    AsegurarConexion();
    PGconn* conexion = conexionNativa();
    if (!conexion) {
        TBaseDeDatos::Leer(sql, parametros, porFila);
        return;
    }
    const TClientePostgres& pq = ClientePostgres();
    auto falla = [&](const PGresult* r) {
        const char* estado = r ? pq.PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        return Fallo(QSqlError(QStringLiteral("PostgreSQL"),
                               QString::fromUtf8(pq.PQerrorMessage(conexion)),
                               pq.PQstatus(conexion) == CONNECTION_OK ? QSqlError::StatementError
                                                                      : QSqlError::ConnectionError,
                               QString::fromLatin1(estado ? estado : "")),
                     sql);
    };
    auto it = preparadas_.constFind(sql);
    if (it == preparadas_.constEnd()) {
        const QByteArray nombre = "prelvo_lectura_" + QByteArray::number(preparadas_.size() + 1);
        PGresult* r = pq.PQprepare(conexion, nombre.constData(), numerarParametros(sql).constData(),
                                   0, nullptr);
        const bool bien = r && pq.PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!bien) {
            const ErrorDeBaseDeDatos e = falla(r);
            pq.PQclear(r);
            throw e;
        }
        pq.PQclear(r);
        it = preparadas_.insert(sql, nombre);
    }
    std::vector<QByteArray> textos;
    std::vector<const char*> valores;
    textos.reserve(size_t(parametros.size()));
    for (const QVariant& p : parametros) {
        const bool nulo = p.isNull() || !p.isValid();
        textos.push_back(nulo ? QByteArray() : textoDeParametro(p));
        valores.push_back(nulo ? nullptr : textos.back().constData());
    }
    PGresult* r = pq.PQexecPrepared(conexion, it.value().constData(), int(valores.size()),
                                    valores.data(), nullptr, nullptr, 0);
    if (!r || pq.PQresultStatus(r) != PGRES_TUPLES_OK) {
        const ErrorDeBaseDeDatos e = falla(r);
        pq.PQclear(r);
        throw e;
    }
    try {
        const int filas = pq.PQntuples(r);
        for (int i = 0; i < filas; ++i)
            porFila(TFilaPostgres(pq, r, i));
    } catch (...) {
        pq.PQclear(r);
        throw;
    }
    pq.PQclear(r);
}

void TBasePostgres::AlConectar()
{
    // A new session has none of the old one's prepared statements.
    preparadas_.clear();
    EjecutarDirecto(QStringLiteral("SET client_min_messages = warning"));
    // The server lets go of a workstation it cannot reach, and of its locks:
    // its side of the connection is probed (idle 10 s, then 3 probes 5 s
    // apart, 20 s at most without an answer). Set here rather than in the
    // connection's options, which belong to the installation (a service may
    // set a search path there); a value the connection or the server's
    // configuration gives stands. Another copy's write transaction is
    // waited for as long as on the embedded engine, 10 s.
    EjecutarDirecto(
        QStringLiteral("SELECT set_config(p.nombre, p.valor, false) FROM (VALUES "
                       "('tcp_keepalives_idle', '10'), ('tcp_keepalives_interval', '5'), "
                       "('tcp_keepalives_count', '3'), ('tcp_user_timeout', '20000'), "
                       "('lock_timeout', '10000')) AS p(nombre, valor) "
                       "JOIN pg_settings s ON s.name = p.nombre WHERE s.source = 'default'"));
    if (bloqueos_) bloqueos_->Reconectado();
}

void TBasePostgres::ReservarTabla(const DefTabla& tabla)
{
    // A plain transaction lets two sessions read the same rows and both
    // write on what they read; this mode conflicts with itself and with
    // every write to the table, and lasts to the transaction's end.
    EjecutarDirecto(
        QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(Id(tabla.nombre)));
}

void TBasePostgres::EmpezarEscritura()
{
    // A plain transaction lets two copies read the same rows and both write
    // on what they read (two copies building one date would build it twice).
    // One lock taken at the start and held to the end makes write
    // transactions one at a time, as the embedded engine's are. Both go in
    // one round trip, straight through libpq: the driver layer reports only
    // the first statement's result. The key is the program's own number.
    AsegurarConexion();
    PGconn* conexion = conexionNativa();
    if (!conexion)
        throw ErrorDeBaseDeDatos(
            QStringLiteral("El controlador de PostgreSQL no da acceso a la conexión."));
    const QByteArray sql = QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(%1)")
                               .arg(TBloqueosPostgres::ClaveDeEscritura())
                               .toLatin1();
    const TClientePostgres& pq = ClientePostgres();
    PGresult* r = pq.PQexec(conexion, sql.constData());
    if (r && pq.PQresultStatus(r) == PGRES_TUPLES_OK) {
        pq.PQclear(r);
        return;
    }
    const char* estado = r ? pq.PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QSqlError error(QStringLiteral("PostgreSQL"),
                          QString::fromUtf8(pq.PQerrorMessage(conexion)),
                          pq.PQstatus(conexion) == CONNECTION_OK ? QSqlError::StatementError
                                                                 : QSqlError::ConnectionError,
                          QString::fromLatin1(estado ? estado : ""));
    pq.PQclear(r);
    // The lock was not taken (another copy held it too long): the
    // transaction that began must not stay open.
    if (pq.PQstatus(conexion) == CONNECTION_OK && pq.PQtransactionStatus(conexion) != PQTRANS_IDLE)
        pq.PQclear(pq.PQexec(conexion, "ROLLBACK"));
    throw Fallo(error, QString::fromLatin1(sql));
}

TBaseDeDatos::EstadoDeTransaccion TBasePostgres::EstadoEnMotor() const
{
    PGconn* c = conexionNativa();
    if (!c) return EstadoDeTransaccion::Activa;
    switch (ClientePostgres().PQtransactionStatus(c)) {
    case PQTRANS_INTRANS:
    case PQTRANS_ACTIVE:
        return EstadoDeTransaccion::Activa;
    case PQTRANS_INERROR:
        return EstadoDeTransaccion::Fallida;
    default:
        return EstadoDeTransaccion::Ninguna;
    }
}

QString TBasePostgres::VerificarIntegridad()
{
    // The server keeps its own files consistent; what can be checked from
    // here is that every table answers.
    for (const DefTabla& t : Definiciones::Tablas()) {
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

bool TBasePostgres::ExisteIndice(const QString& nombre)
{
    QSqlQuery& q = Preparar(QStringLiteral(
        "SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?"));
    q.bindValue(0, nombre);
    Ejecutar(q);
    const bool existe = q.next();
    q.finish();
    return existe;
}

bool TBasePostgres::ExisteTabla(const QString& nombre)
{
    // The catalogue lists every table, also those this user has no right on.
    QSqlQuery& q = Preparar(QStringLiteral(
        "SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
        "c.relnamespace WHERE n.nspname = current_schema() AND c.relname = ? AND c.relkind IN "
        "('r', 'p')"));
    q.bindValue(0, nombre);
    Ejecutar(q);
    const bool existe = q.next();
    q.finish();
    return existe;
}

QString TBasePostgres::SufijoInsercion() const
{
    return QStringLiteral(" RETURNING \"IdFila\"");
}

qint64 TBasePostgres::IdInsertado(QSqlQuery& consulta) const
{
    return consulta.next() ? consulta.value(0).toLongLong() : 0;
}

QVariant TBasePostgres::DeValorSql(TipoCampo tipo, const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid()) return QVariant();
    switch (valor.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
        return valor;
    case QMetaType::QDateTime:
        return tipo == TipoCampo::Fecha ? QVariant(valor.toDate()) : valor;
    default:
        return TBaseDeDatos::DeValorSql(tipo, valor);
    }
}

ErrorDeBaseDeDatos TBasePostgres::Traducir(const QSqlError& error, const QString& contexto) const
{
    const QString estado = error.nativeErrorCode();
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
    if (estado == QLatin1String("55P03"))
        return ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::TablaOcupada,
            QStringLiteral("La base de datos está ocupada por otra copia del programa desde hace "
                           "demasiado tiempo. Vuelva a intentarlo."));
    if (estado == QLatin1String("42501"))
        return ErrorDeBaseDeDatos(
            QStringLiteral(
                "El usuario de la base de datos no tiene permiso para esta operación (%1).")
                .arg(primeraLinea(error.databaseText())));
    if (estado == QLatin1String("53200"))
        return ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::TablaOcupada,
            QStringLiteral("El servidor no puede tomar más bloqueos en este momento."));
    return TBaseDeDatos::Traducir(error, contexto);
}

void TBasePostgres::AjustarNumeracionDeFilas(const DefTabla& tabla)
{
    QSqlQuery& q = Preparar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'IdFila'), "
                                           "COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                                .arg(Id(QStringLiteral("IdFila")), Id(tabla.nombre)));
    q.bindValue(0, Id(tabla.nombre));
    Ejecutar(q);
    q.finish();
}

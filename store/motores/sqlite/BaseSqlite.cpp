#include "BaseSqlite.h"

#include "ArchivosCompletos.h"
#include "BloqueosDeArchivo.h"
#include "Carpetas.h"
#include "ErrorDeBaseDeDatos.h"
#include "RevisionDeApertura.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>
#include <sys/vfs.h>

namespace {

// How long another copy's write is waited for before "busy" is reported.
constexpr int EsperaOcupadaMs = 10000;

// The engine's own wait backs off to a tenth of a second between tries, so
// that with several copies writing small transactions one of them can be
// passed over until it gives up. Short tries at random keep every copy's
// chance alike.
int esperarOcupada(void* datos, int intentos)
{
    auto* reloj = static_cast<QElapsedTimer*>(datos);
    if (intentos == 0) reloj->start();
    if (reloj->elapsed() > EsperaOcupadaMs) return 0;
    QThread::usleep(200 + QRandomGenerator::global()->bounded(1800));
    return 1;
}

// File systems whose byte-range locks cannot be trusted by SQLite.
struct SistemaDeRed
{
    unsigned long magia;
    const char* nombre;
};
constexpr SistemaDeRed sistemasDeRed[] = {
    {0x6969, "NFS"},      {0x517B, "SMB"},        {0xFF534D42, "CIFS"}, {0xFE534D42, "SMB2"},
    {0x65735546, "FUSE"}, {0x564c, "NCP"},        {0x5346414F, "AFS"},  {0x47504653, "GPFS"},
    {0x6B414653, "AFS"},  {0x0BD00BD0, "Lustre"}, {0x01021997, "9P"},
};

} // namespace

QString TBaseSqlite::MotivoDeRechazo(const QString& carpeta)
{
    struct statfs info;
    if (::statfs(QFile::encodeName(carpeta).constData(), &info) != 0) return {};
    for (const SistemaDeRed& s : sistemasDeRed)
        if (static_cast<unsigned long>(info.f_type) == s.magia)
            return QStringLiteral(
                       "La carpeta de datos %1 está en una carpeta de red (%2). El motor "
                       "incorporado no puede compartir datos por la red con seguridad: para "
                       "trabajar desde varias computadoras configure la base de datos Prelvo "
                       "en un servidor PostgreSQL.")
                .arg(QDir::toNativeSeparators(carpeta), QString::fromLatin1(s.nombre));
    return {};
}

QString TBaseSqlite::ArchivoDeBloqueos(const QString& archivo)
{
    return QFileInfo(archivo).absoluteFilePath() + QStringLiteral("-bloqueos");
}

TBaseSqlite::TBaseSqlite(const QString& archivo, const QString& carpetaDeControl)
    : TBaseSqlite(archivo)
{
    Q_UNUSED(carpetaDeControl);
}

TBaseSqlite::TBaseSqlite(const QString& archivo) : TBaseDeDatos(QStringLiteral("QSQLITE"), archivo)
{
    const QFileInfo info(archivo);
    const QString carpeta = info.absolutePath();
    if (!Carpetas::Crear(carpeta))
        throw ErrorDeBaseDeDatos(
            QStringLiteral("No se puede crear la carpeta de datos %1").arg(carpeta));
    if (const QString motivo = MotivoDeRechazo(carpeta); !motivo.isEmpty())
        throw ErrorDeBaseDeDatos(motivo);

    QSqlDatabase& db = Conexion();
    {
        // No other copy checks or takes up a leftover log meanwhile.
        const TTurnoDeApertura turno(ArchivoDeBloqueos(archivo));
        // Before the engine may write to it.
        if (const QString aviso = RevisionDeApertura::Revisar(info.absoluteFilePath());
            !aviso.isEmpty())
            AgregarAvisoDeApertura(aviso);
        // A new data file gets its folder's permissions, not the engine's
        // (readable by everyone); its log and shared memory get the data file's.
        ArchivosCompletos::CrearVacio(info.absoluteFilePath());

        db.setDatabaseName(info.absoluteFilePath());
        // Another copy writing is waited for inside the engine, up to this bound.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaOcupadaMs));
        if (!db.open()) throw Traducir(db.lastError(), archivo);
        // The first statement opens the log and its index: from here the
        // file is seen as open by every other copy.
        pasarAEscrituraAnticipada();
    }
    EjecutarDirecto(QStringLiteral("PRAGMA synchronous=FULL"));
    EjecutarDirecto(QStringLiteral("PRAGMA foreign_keys=OFF"));
    EjecutarDirecto(QStringLiteral("PRAGMA cache_size=-16000"));

    EstablecerBloqueos(std::make_unique<TBloqueosDeArchivo>(ArchivoDeBloqueos(archivo)));

    // The driver's own handle, for the rows the datasets read. The driver and
    // this program use the same engine library, so the handle is shared safely.
    const QVariant manejador = db.driver()->handle();
    if (manejador.isValid() && qstrcmp(manejador.typeName(), "sqlite3*") == 0) {
        manejador_ = *static_cast<sqlite3* const*>(manejador.data());
        lector_.EstablecerConexion(manejador_);
        sqlite3_busy_handler(manejador_, esperarOcupada, &esperaOcupada_);
    }
}

TBaseSqlite::~TBaseSqlite()
{
    vigia_.reset();
    // Before the driver closes the connection.
    lector_.Liberar();
}

void TBaseSqlite::SeguirCambios(TAlCambiar alCambiar)
{
    alCambiar_ = std::move(alCambiar);
    if (!alCambiar_) {
        vigia_.reset();
        return;
    }
    versionDeDatos_ = -1;
    RevisarCambios(); // the version to compare with
    vigia_ = std::make_unique<QTimer>();
    vigia_->setInterval(500);
    QObject::connect(vigia_.get(), &QTimer::timeout, [this] { RevisarCambios(); });
    vigia_->start();
}

void TBaseSqlite::RevisarCambios()
{
    // Inside a write transaction the version says nothing new, and what this
    // copy is doing must not be interrupted.
    if (!alCambiar_ || EnTransaccion()) return;
    qint64 version = -1;
    try {
        QSqlQuery& q = Preparar(QStringLiteral("PRAGMA data_version"));
        Ejecutar(q);
        if (q.next()) version = q.value(0).toLongLong();
        q.finish();
    } catch (const ErrorDeBaseDeDatos&) {
        return; // looked at again at the next check
    }
    const bool cambio = versionDeDatos_ >= 0 && version != versionDeDatos_;
    versionDeDatos_ = version;
    if (cambio) alCambiar_(QString());
}

void TBaseSqlite::Leer(const QString& sql, const QVariantList& parametros,
                       const std::function<void(const TLectorDeFilas&)>& porFila)
{
    if (!lector_.Disponible()) {
        TBaseDeDatos::Leer(sql, parametros, porFila);
        return;
    }
    AsegurarConexion();
    QString mensaje;
    const int codigo = lector_.Leer(sql, parametros, porFila, mensaje);
    if (codigo != 0)
        throw Fallo(QSqlError(QStringLiteral("SQLite"), mensaje, QSqlError::StatementError,
                              QString::number(codigo)),
                    sql);
}

TBaseDeDatos::EstadoDeTransaccion TBaseSqlite::EstadoEnMotor() const
{
    // After a full disk or an I/O error the engine may have rolled the
    // whole transaction back by itself.
    if (!manejador_) return EstadoDeTransaccion::Activa;
    return sqlite3_get_autocommit(manejador_) ? EstadoDeTransaccion::Ninguna
                                              : EstadoDeTransaccion::Activa;
}

void TBaseSqlite::pasarAEscrituraAnticipada()
{
    // Turning a new file to write-ahead logging needs the file to itself for
    // a moment, and the engine answers "busy" at once instead of waiting:
    // copies that open a new practice together take turns here.
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        try {
            EjecutarDirecto(QStringLiteral("PRAGMA journal_mode=WAL"));
            return;
        } catch (const ErrorDeBaseDeDatos& e) {
            if (e.tipo() != ErrorDeBaseDeDatos::Tipo::TablaOcupada ||
                reloj.elapsed() > EsperaOcupadaMs)
                throw;
        }
        QThread::msleep(2 + QRandomGenerator::global()->bounded(20));
    }
}

QString TBaseSqlite::VerificarIntegridad()
{
    QSqlQuery& q = Preparar(QStringLiteral("PRAGMA integrity_check"));
    Ejecutar(q);
    QStringList lineas;
    while (q.next())
        lineas << q.value(0).toString();
    q.finish();
    return lineas.join(u'\n');
}

QString TBaseSqlite::TipoSql(const DefCampo& campo) const
{
    switch (campo.tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        return QStringLiteral("INTEGER");
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        return QStringLiteral("REAL");
    case TipoCampo::Fecha:
        return QStringLiteral("DATE");
    case TipoCampo::Hora:
        return QStringLiteral("TIME");
    case TipoCampo::FechaHora:
        return QStringLiteral("DATETIME");
    case TipoCampo::Texto:
        return QStringLiteral("VARCHAR(%1)").arg(campo.tamano);
    case TipoCampo::Memo:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString TBaseSqlite::ColumnaIdSql() const
{
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString TBaseSqlite::ColumnaClaveSql() const
{
    return QStringLiteral("TEXT NOT NULL DEFAULT ''");
}

QString TBaseSqlite::SentenciaInicioEscritura() const
{
    return QStringLiteral("BEGIN IMMEDIATE");
}

bool TBaseSqlite::ExisteIndice(const QString& nombre)
{
    QSqlQuery& q =
        Preparar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
    q.bindValue(0, nombre);
    Ejecutar(q);
    const bool existe = q.next();
    q.finish();
    return existe;
}

bool TBaseSqlite::ExisteTabla(const QString& nombre)
{
    QSqlQuery& q =
        Preparar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.bindValue(0, nombre);
    Ejecutar(q);
    const bool existe = q.next();
    q.finish();
    return existe;
}

ErrorDeBaseDeDatos TBaseSqlite::Traducir(const QSqlError& error, const QString& contexto) const
{
    const int codigo = error.nativeErrorCode().toInt() & 0xFF;
    switch (codigo) {
    case 13: // SQLITE_FULL
        return ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::DiscoLleno,
            QStringLiteral("No hay espacio libre en el disco para grabar los datos. No se grabó "
                           "nada de esta operación; libere espacio y vuelva a intentarlo."));
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::TablaOcupada,
            QStringLiteral("La base de datos está ocupada por otra copia del programa desde hace "
                           "demasiado tiempo. Vuelva a intentarlo."));
    case 8: // SQLITE_READONLY
        return ErrorDeBaseDeDatos(
            QStringLiteral("No se puede grabar en la base de datos %1: el archivo o su carpeta "
                           "son de sólo lectura.")
                .arg(Descripcion()));
    case 10: // SQLITE_IOERR: the engine's own text is English and says no more
        return ErrorDeBaseDeDatos(
            QStringLiteral("Error del disco al leer o grabar la base de datos %1. No se grabó "
                           "nada de esta operación.")
                .arg(Descripcion()));
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return ErrorDeBaseDeDatos(
            QStringLiteral(
                "El archivo de datos %1 está dañado o no es una base de datos de Prelvo. "
                "No se modificó; recupere la última copia de seguridad.")
                .arg(Descripcion()));
    case 14: // SQLITE_CANTOPEN
        return ErrorDeBaseDeDatos(
            QStringLiteral("No se puede abrir la base de datos %1: falta el archivo o no hay "
                           "permiso para usarlo.")
                .arg(Descripcion()));
    case 1: { // SQLITE_ERROR: a table or a field the program needs is not in the file
        static const QRegularExpression falta(
            QStringLiteral("^no such (table|column): (?:\\w+\\.)?(\\w+)"));
        const QRegularExpressionMatch m = falta.match(error.databaseText());
        if (m.hasMatch())
            return ErrorDeBaseDeDatos(
                (m.captured(1) == u"table"
                     ? QStringLiteral("Falta la tabla %1 en la base de datos %2.")
                     : QStringLiteral("Falta el campo %1 en una tabla de la base de datos %2."))
                    .arg(m.captured(2), Descripcion()));
        return TBaseDeDatos::Traducir(error, contexto);
    }
    default:
        return TBaseDeDatos::Traducir(error, contexto);
    }
}

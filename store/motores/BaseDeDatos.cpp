/*
 * Holds one database session and does on it the work the engines share: running prepared
 * statements, nesting transactions, creating tables and writing rows with their order keys. Row
 * methods build their SQL, then go through Preparar() and Ejecutar(); a failure passes through
 * fallo(), which records a lost session or a spoiled transaction level before the error is thrown.
 * That record, with the depth in profundidad_, decides whether later calls may start, confirm or
 * reconnect. Names of changed tables gather during a transaction and are announced just before its
 * COMMIT.
 */
#include "BaseDeDatos.h"

#include "ClaveDeOrden.h"
#include "ErrorDeBaseDeDatos.h"
#include "Formatos.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

namespace {
// Qt finds connections by name within the process, so each object needs a name no other has;
// atomic, as objects may be made in several threads.
QAtomicInt contadorDeConexiones;
}

// Only registers the connection under its name; it is not opened here.
TBaseDeDatos::TBaseDeDatos(const QString& driver, const QString& descripcion)
    : nombreBase_(QStringLiteral("Prelvo-%1").arg(contadorDeConexiones.fetchAndAddOrdered(1))),
      nombreConexion_(nombreBase_), descripcion_(descripcion)
{
    db_ = QSqlDatabase::addDatabase(driver, nombreConexion_);
}

TBaseDeDatos::~TBaseDeDatos()
{
    if (db_.isOpen()) {
        // The outcome is not looked at: a destructor has nobody to report it to, and closing the
        // session ends the transaction anyway.
        if (profundidad_ > 0 && !conexionPerdida_) db_.exec(QStringLiteral("ROLLBACK"));
        db_.close();
    }
    // Qt wants no QSqlDatabase copy left when a connection is removed, so the member is emptied
    // first.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombreConexion_);
    // After the driver, so that no statement tries to free itself on a
    // session that is over (the server frees them with it).
    sentencias_.clear();
}

// Replaces a lost session with a new one made from the same settings; does nothing while the
// session is good. Called at the start of an outermost transaction, before any of it is written.
void TBaseDeDatos::reconectarSiHaceFalta()
{
    if (!conexionPerdida_) return;
    // Inside the transaction that was lost, nothing more may be written: on a
    // new session it would be stored on its own.
    if (profundidad_ > 0) throw *errorDeTransaccion_;
    // Statements of the lost session are of no use: they are prepared again.
    // They go with the old connection's driver, or each would try to free
    // itself on a session that no longer exists.
    const QString nuevoNombre = QStringLiteral("%1.%2").arg(nombreBase_).arg(++reconexiones_);
    // Cloned before the old connection is removed, since its settings are read from there. The
    // clone needs a name of its own: Prelvo-0 is followed by Prelvo-0.1, then Prelvo-0.2.
    QSqlDatabase nueva = QSqlDatabase::cloneDatabase(db_, nuevoNombre);
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombreConexion_);
    sentencias_.clear();
    nombreConexion_ = nuevoNombre;
    db_ = nueva;
    // If this fails, conexionPerdida_ is still true and the next call tries again, under the next
    // name.
    if (!db_.open()) throw Traducir(db_.lastError(), QString());
    // Cleared before AlConectar(), so that fallo() can record another loss that happens during it.
    conexionPerdida_ = false;
    AlConectar();
}

// Returns the error for the caller to throw, after noting what it did to the session and the
// transaction. Every failed statement must come through here, or a broken transaction would still
// look fit to confirm.
ErrorDeBaseDeDatos TBaseDeDatos::fallo(const QSqlError& error, const QString& contexto)
{
    ErrorDeBaseDeDatos e = Traducir(error, contexto);
    if (e.tipo() == ErrorDeBaseDeDatos::Tipo::ConexionPerdida && !conexionPerdida_) {
        // The session is gone, and its transaction and locks with it. The next
        // operation connects again; what was being edited stays on screen.
        conexionPerdida_ = true;
        if (bloqueos_) bloqueos_->ConexionPerdida();
        if (profundidad_ > 0) estropear(1, e);
    } else if (profundidad_ > 0) {
        // The statement failed inside a transaction: its level can only be
        // undone now. An engine that rolled the whole transaction back on its
        // own has lost every level.
        estropear(EstadoEnMotor() == EstadoDeTransaccion::Ninguna ? 1 : profundidad_, e);
    }
    return e;
}

// Keeps the outermost spoiled level, 0 meaning none, with the error that spoiled it. With level 1
// already marked, a failure at level 2 changes nothing, so the first cause is the one reported;
// with level 3 marked, a failure at level 1 takes its place.
void TBaseDeDatos::estropear(int nivel, const ErrorDeBaseDeDatos& error)
{
    if (nivelEstropeado_ != 0 && nivelEstropeado_ <= nivel) return;
    nivelEstropeado_ = nivel;
    errorDeTransaccion_ = error;
}

// Throws the stored error again, so the caller sees the original cause. A level inside a spoiled
// one is refused too: with level 2 marked, depth 3 throws.
void TBaseDeDatos::exigirTransaccionSana() const
{
    if (nivelEstropeado_ != 0 && profundidad_ >= nivelEstropeado_) throw *errorDeTransaccion_;
}

// Prepares each SQL text once per session and hands out the same query afterwards. Two uses of one
// text therefore share one cursor: the same SQL must not be run again while its rows are still
// being read. The reference holds until the session is replaced.
QSqlQuery& TBaseDeDatos::Preparar(const QString& sql)
{
    AsegurarConexion();
    auto it = sentencias_.find(sql);
    if (it != sentencias_.end()) return *it->second;
    auto consulta = std::make_unique<QSqlQuery>(db_);
    // Rows are read once, from first to last, so the driver need not keep those already passed.
    consulta->setForwardOnly(true);
    if (!consulta->prepare(sql)) throw fallo(consulta->lastError(), sql);
    return *sentencias_.emplace(sql, std::move(consulta)).first->second;
}

void TBaseDeDatos::Ejecutar(QSqlQuery& consulta)
{
    if (!consulta.exec()) {
        // Copied before finish(), which may clear it. finish() leaves the query prepared for its
        // next use.
        const QSqlError error = consulta.lastError();
        consulta.finish();
        throw fallo(error, consulta.lastQuery());
    }
}

namespace {
class TLectorDeConsulta : public TLectorDeFilas
{
public:
    // Holds a reference, not a copy, and shows whatever row the query stands on, so it serves only
    // inside the callback of Leer().
    explicit TLectorDeConsulta(const QSqlQuery& q) : q_(q) {}
    QVariant Valor(int columna) const override { return q_.value(columna); }

private:
    const QSqlQuery& q_;
};
} // namespace

// Binds the parameters by position and calls `porFila` once per row, or not at all when nothing
// matches. The callback must take the values it wants to keep before it returns.
void TBaseDeDatos::Leer(const QString& sql, const QVariantList& parametros,
                        const std::function<void(const TLectorDeFilas&)>& porFila)
{
    QSqlQuery& q = Preparar(sql);
    for (int i = 0; i < parametros.size(); ++i)
        q.bindValue(i, parametros[i]);
    Ejecutar(q);
    const TLectorDeConsulta lector(q);
    try {
        while (q.next())
            porFila(lector);
    } catch (...) {
        // An exception from the callback must not leave the cursor open: the query stays in the
        // cache and an open one may hold on to the engine's read.
        q.finish();
        throw;
    }
    q.finish();
}

// For statements run once, such as CREATE TABLE: neither prepared in advance nor cached.
void TBaseDeDatos::EjecutarDirecto(const QString& sql)
{
    AsegurarConexion();
    QSqlQuery consulta(db_);
    if (!consulta.exec(sql)) throw fallo(consulta.lastError(), sql);
}

// Unlike EjecutarDirecto(), it doesn't call AsegurarConexion(): a COMMIT or ROLLBACK has meaning
// only on the session that began the transaction.
void TBaseDeDatos::sentenciaDeTransaccion(const QString& sql)
{
    QSqlQuery consulta(db_);
    if (!consulta.exec(sql)) throw fallo(consulta.lastError(), sql);
}

namespace {
// Level 1 is the transaction itself, so the first savepoint is prelvo_2.
QString puntoDeRetorno(int nivel)
{
    return QStringLiteral("prelvo_%1").arg(nivel);
}
} // namespace

// The outermost call begins a real transaction; one made inside it sets a savepoint, so that each
// level can be undone alone. Each successful call needs its own Confirmar() or Deshacer().
void TBaseDeDatos::IniciarTransaccion()
{
    if (profundidad_ == 0) {
        reconectarSiHaceFalta();
        // Before the depth changes: if the engine refuses, the depth is still 0 and there is
        // nothing to undo.
        EmpezarEscritura();
        profundidad_ = 1;
        if (bloqueos_) bloqueos_->EmpezarTransaccion();
        return;
    }
    exigirTransaccionSana();
    if (conexionPerdida_) throw *errorDeTransaccion_;
    // The depth rises only after the savepoint exists. A failure here is charged to the current
    // level, which must then be undone.
    sentenciaDeTransaccion(QStringLiteral("SAVEPOINT ") + puntoDeRetorno(profundidad_ + 1));
    ++profundidad_;
}

// Ends the innermost level. For an inner one the savepoint is just released: its changes are
// stored only if the outermost level is confirmed as well. When it throws, the level remains open
// and the caller must call Deshacer().
void TBaseDeDatos::Confirmar()
{
    if (profundidad_ == 0) return;
    exigirTransaccionSana();
    if (profundidad_ > 1) {
        sentenciaDeTransaccion(QStringLiteral("RELEASE SAVEPOINT ") + puntoDeRetorno(profundidad_));
        --profundidad_;
        return;
    }
    // Asked before the COMMIT because an engine may answer one on a failed transaction without an
    // error, although nothing is stored.
    if (EstadoEnMotor() != EstadoDeTransaccion::Activa) {
        // Nothing of it would be stored: the engine dropped it, or refuses it.
        estropear(1, ErrorDeBaseDeDatos(
                         QStringLiteral("La operación no se pudo completar y no se grabó nada de "
                                        "ella. Vuelva a intentarlo.")));
        throw *errorDeTransaccion_;
    }
    // Sent inside the transaction, so a notice that fails stops the COMMIT and the whole can still
    // be undone.
    if (!cambiadas_.isEmpty()) AvisarCambios(cambiadas_);
    sentenciaDeTransaccion(QStringLiteral("COMMIT"));
    profundidad_ = 0;
    terminarTransaccion();
}

// Undoes the innermost level and leaves the outer ones as they were before it began; without a
// transaction it does nothing.
void TBaseDeDatos::Deshacer()
{
    if (profundidad_ == 0) return;
    // Lowered first, so that a failed rollback is charged to the level outside: if undoing level 3
    // fails, level 2 is marked as spoiled.
    const int nivel = profundidad_--;
    if (nivel > 1) {
        if (conexionPerdida_) return; // the whole transaction went with the session
        // ROLLBACK TO undoes the changes but keeps the savepoint; the RELEASE after it removes it,
        // so that the name is free for the next level of the same depth.
        sentenciaDeTransaccion(QStringLiteral("ROLLBACK TO SAVEPOINT ") + puntoDeRetorno(nivel));
        sentenciaDeTransaccion(QStringLiteral("RELEASE SAVEPOINT ") + puntoDeRetorno(nivel));
        // What spoiled this level is undone with it.
        if (nivelEstropeado_ >= nivel) {
            nivelEstropeado_ = 0;
            errorDeTransaccion_.reset();
        }
        return;
    }
    // The locks go once the engine has let go of the transaction, whatever
    // the rollback answers.
    const auto soltar = qScopeGuard([this] { terminarTransaccion(); });
    if (!conexionPerdida_) sentenciaDeTransaccion(QStringLiteral("ROLLBACK"));
}

// Shared end of a stored and an undone transaction: forgets the depth, the error and the tables to
// announce, then lets the locks go.
void TBaseDeDatos::terminarTransaccion()
{
    profundidad_ = 0;
    nivelEstropeado_ = 0;
    errorDeTransaccion_.reset();
    cambiadas_.clear();
    if (bloqueos_) bloqueos_->TerminarTransaccion();
}

// Prefers the engine's own words and falls back on Qt's text when the engine gave none.
ErrorDeBaseDeDatos TBaseDeDatos::Traducir(const QSqlError& error, const QString& contexto) const
{
    Q_UNUSED(contexto);
    QString texto = error.databaseText();
    if (texto.isEmpty()) texto = error.text();
    return ErrorDeBaseDeDatos(QStringLiteral("Error de la base de datos: %1").arg(texto));
}

// Dates and times go in as ISO text, the same for every engine: 5 March 2024 becomes "2024-03-05".
// Null values and invalid dates become SQL NULL. DeValorSql() reads the same forms back, so the
// two must change together.
QVariant TBaseDeDatos::AValorSql(TipoCampo tipo, const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid()) return QVariant();
    switch (tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        return valor.toInt();
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        return valor.toDouble();
    case TipoCampo::Fecha: {
        const QDate f = valor.toDate();
        return f.isValid() ? QVariant(f.toString(Qt::ISODate)) : QVariant();
    }
    case TipoCampo::Hora: {
        const QTime h = valor.toTime();
        return h.isValid() ? QVariant(h.toString(QStringLiteral("HH:mm:ss.zzz"))) : QVariant();
    }
    case TipoCampo::FechaHora: {
        const QDateTime fh = valor.toDateTime();
        return fh.isValid() ? QVariant(fh.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                            : QVariant();
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return valor.toString();
    }
    return QVariant();
}

QVariant TBaseDeDatos::DeValorSql(TipoCampo tipo, const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid()) return QVariant();
    switch (tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        return valor.toInt();
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        return valor.toDouble();
    case TipoCampo::Fecha:
        return Formatos::FechaIso(valor.toString());
    case TipoCampo::Hora:
        return Formatos::HoraIso(valor.toString());
    case TipoCampo::FechaHora: {
        const QString t = valor.toString();
        const QDate fecha = Formatos::FechaIso(t);
        // In "2024-03-05 09:30:00.000" the hour starts at position 11. A text of just the date, 10
        // characters, is read as midnight.
        const QTime hora = t.size() > 11 ? Formatos::HoraIso(QStringView(t).mid(11)) : QTime(0, 0);
        return fecha.isValid() && hora.isValid() ? QVariant(QDateTime(fecha, hora)) : QVariant();
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return valor.toString();
    }
    return QVariant();
}

// Each table gets IdFila, its stored fields and one key column per order, in that sequence.
void TBaseDeDatos::crearTabla(const DefTabla& def)
{
    QStringList columnas;
    columnas << Id(QStringLiteral("IdFila")) + u' ' + ColumnaIdSql();
    for (const DefCampo* c : def.almacenados())
        columnas << Id(c->nombre) + u' ' + TipoSql(*c);
    // A table without orders gets one with no fields: its column is named Clave_ and holds an
    // empty key in every row, so IdFila alone decides the order.
    const QList<DefOrden> ordenes =
        def.ordenes.isEmpty() ? QList<DefOrden>{DefOrden{}} : def.ordenes;
    for (const DefOrden& o : ordenes)
        columnas << Id(o.columnaClave()) + u' ' + ColumnaClaveSql();
    EjecutarDirecto(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(Id(def.nombre), columnas.join(u", ")));
    // IdFila closes each index so that rows with equal keys, such as two patients of the same
    // name, still have a fixed order.
    for (const DefOrden& o : ordenes)
        EjecutarDirecto(QStringLiteral("CREATE INDEX %1 ON %2 (%3, %4)")
                            .arg(Id(def.nombre + u'_' + o.columnaClave()), Id(def.nombre),
                                 Id(o.columnaClave()), Id(QStringLiteral("IdFila"))));
    crearIndicesDeBusqueda(def);
}

// Runs `crear` and rewords a failure to say what is missing, named by `que`, and who can create
// it.
void TBaseDeDatos::crearFaltante(const QString& que, const std::function<void()>& crear)
{
    try {
        crear();
    } catch (const ErrorDeBaseDeDatos& e) {
        // A lost session says nothing about permissions, so that error goes on unchanged.
        if (e.tipo() == ErrorDeBaseDeDatos::Tipo::ConexionPerdida) throw;
        // Typically a workstation's user that may read and write rows but
        // not change the tables: it is told what the practice lacks.
        throw ErrorDeBaseDeDatos(
            QStringLiteral("A la base de datos %1 le falta %2, y no se pudo crear: %3 Ábrala una "
                           "vez con el usuario dueño de las tablas (el que usan PrelvoMover y "
                           "PrelvoRestaurar) para completarla.")
                .arg(Descripcion(), que, e.mensaje()));
    }
}

void TBaseDeDatos::crearIndicesDeBusqueda(const DefTabla& def)
{
    // Made only where missing: creating an index, even one that exists, is
    // for the table's owner alone.
    for (const QString& campo : def.buscadosPor) {
        // For example Turnos_Por_ControlPaciente1.
        const QString indice = def.nombre + QStringLiteral("_Por_") + campo;
        if (ExisteIndice(indice)) continue;
        crearFaltante(QStringLiteral("el índice %1 de la tabla %2").arg(indice, def.nombre), [&] {
            EjecutarDirecto(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(Id(indice), Id(def.nombre), Id(campo)));
        });
    }
}

// Compares by name alone: a column that exists with another type or width is left as it is.
void TBaseDeDatos::agregarCamposFaltantes(const DefTabla& def)
{
    // Data made by an earlier layout may lack fields added since; a field
    // added this way starts blank in every row.
    // Quoted, so that no driver folds the name's case.
    const QSqlRecord existentes = db_.record(Id(def.nombre));
    for (const DefCampo* c : def.almacenados())
        if (!existentes.contains(c->nombre))
            crearFaltante(QStringLiteral("el campo %1 de la tabla %2").arg(c->nombre, def.nombre),
                          [&] {
                              EjecutarDirecto(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                                  .arg(Id(def.nombre), Id(c->nombre), TipoSql(*c)));
                          });
}

void TBaseDeDatos::CrearTablasFaltantes()
{
    // One copy at a time: copies started together on a new practice would
    // each find a table missing and make it.
    TTransaccion t(*this);
    // A new table is made with its indexes and unique rules; one that exists is only completed.
    for (const DefTabla& def : Definiciones::Tablas()) {
        if (!ExisteTabla(def.nombre)) {
            crearFaltante(QStringLiteral("la tabla %1").arg(def.nombre), [&] {
                crearTabla(def);
                for (const QStringList& clave : def.unicos)
                    CrearIndiceUnico(def, clave);
            });
        } else {
            // Fields first: an index may be on a field that was missing until now.
            agregarCamposFaltantes(def);
            crearIndicesDeBusqueda(def);
        }
    }
    t.Confirmar();
}

// The index, named for example Turnos_Unico_Fecha_Hora, covers the fields together: the same date
// with another time is accepted. Creating it fails if rows already repeat a key.
void TBaseDeDatos::CrearIndiceUnico(const DefTabla& tabla, const QStringList& clave)
{
    QStringList columnas;
    for (const QString& campo : clave)
        columnas << Id(campo);
    const QString indice = tabla.nombreDeUnico(clave);
    crearFaltante(QStringLiteral("el índice %1 de la tabla %2").arg(indice, tabla.nombre), [&] {
        EjecutarDirecto(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                            .arg(Id(indice), Id(tabla.nombre), columnas.join(u", ")));
    });
}

// Must give the same orders as crearTabla() used, since each one stands for a column of the table.
QList<DefOrden> TBaseDeDatos::OrdenesDe(const DefTabla& tabla)
{
    return tabla.ordenes.isEmpty() ? QList<DefOrden>{DefOrden{}} : tabla.ordenes;
}

// One key per order, in the sequence of OrdenesDe(). For a patient "Pérez", "Ana" with Control 5
// they are PEREZ\x01ANA\x01 and 80000005\x01. Each field of an order must exist in the table and
// be a stored one, as its index is used without a check.
QStringList TBaseDeDatos::ClavesDe(const DefTabla& tabla, const QVector<QVariant>& almacenados)
{
    // Stored fields come first in every table, so a field's index is its place in `almacenados`.
    QStringList claves;
    for (const DefOrden& o : OrdenesDe(tabla)) {
        QList<TipoCampo> tipos;
        QVariantList valores;
        for (const QString& nombre : o.campos) {
            const int i = tabla.indiceCampo(nombre);
            tipos << tabla.campos[i].tipo;
            valores << almacenados.value(i);
        }
        claves << ClaveDeOrden::Prefijo(tipos, valores);
    }
    return claves;
}

qint64 TBaseDeDatos::IdInsertado(QSqlQuery& consulta) const
{
    return consulta.lastInsertId().toLongLong();
}

// Writes the row with its order keys and returns its new IdFila. `almacenados` follows the
// sequence of the stored fields; values missing at its end are stored as NULL.
qint64 TBaseDeDatos::InsertarFila(const DefTabla& tabla, const QVector<QVariant>& almacenados)
{
    const QList<const DefCampo*> campos = tabla.almacenados();
    const QList<DefOrden> ordenes = OrdenesDe(tabla);
    static thread_local std::unordered_map<QString, QString> textos;
    // The text is built once per thread and table. The suffix is part of the key because it is
    // part of the statement.
    QString& sql = textos[tabla.nombre + SufijoInsercion()];
    if (sql.isEmpty()) {
        QStringList nombres, marcas;
        for (const DefCampo* c : campos)
            nombres << Id(c->nombre), marcas << QStringLiteral("?");
        for (const DefOrden& o : ordenes)
            nombres << Id(o.columnaClave()), marcas << QStringLiteral("?");
        sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                .arg(Id(tabla.nombre), nombres.join(u", "), marcas.join(u", "), SufijoInsercion());
    }
    QSqlQuery& q = Preparar(sql);
    int n = 0;
    // Bound in the sequence in which the names were listed: first the fields, then the keys.
    for (int i = 0; i < campos.size(); ++i)
        q.bindValue(n++, AValorSql(campos[i]->tipo, almacenados.value(i)));
    for (const QString& clave : ClavesDe(tabla, almacenados))
        q.bindValue(n++, clave);
    Ejecutar(q);
    // Read before finish(), which gives up the statement's result.
    const qint64 id = IdInsertado(q);
    q.finish();
    notarCambio(tabla.nombre);
    return id;
}

// Rewrites every stored field and every key, changed or not, so the row moves to its right place
// in each order.
void TBaseDeDatos::ActualizarFila(const DefTabla& tabla, qint64 id,
                                  const QVector<QVariant>& almacenados)
{
    const QList<const DefCampo*> campos = tabla.almacenados();
    const QList<DefOrden> ordenes = OrdenesDe(tabla);
    static thread_local std::unordered_map<QString, QString> textos;
    QString& sql = textos[tabla.nombre];
    if (sql.isEmpty()) {
        QStringList asignaciones;
        for (const DefCampo* c : campos)
            asignaciones << Id(c->nombre) + QStringLiteral(" = ?");
        for (const DefOrden& o : ordenes)
            asignaciones << Id(o.columnaClave()) + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(Id(tabla.nombre), asignaciones.join(u", "), Id(QStringLiteral("IdFila")));
    }
    QSqlQuery& q = Preparar(sql);
    int n = 0;
    for (int i = 0; i < campos.size(); ++i)
        q.bindValue(n++, AValorSql(campos[i]->tipo, almacenados.value(i)));
    for (const QString& clave : ClavesDe(tabla, almacenados))
        q.bindValue(n++, clave);
    q.bindValue(n, id);
    Ejecutar(q);
    const int cambiadas = q.numRowsAffected();
    q.finish();
    if (cambiadas > 0) notarCambio(tabla.nombre);
    // No row with that id is left. This error does not pass through fallo(), so a surrounding
    // transaction is not spoiled by it.
    if (cambiadas == 0)
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("El registro fue eliminado por otro usuario"));
}

// A row already gone is no error here, unlike in ActualizarFila(): the answer is just false.
bool TBaseDeDatos::EliminarFila(const DefTabla& tabla, qint64 id)
{
    QSqlQuery& q = Preparar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(Id(tabla.nombre), Id(QStringLiteral("IdFila"))));
    q.bindValue(0, id);
    Ejecutar(q);
    const bool hubo = q.numRowsAffected() > 0;
    q.finish();
    if (hubo) notarCambio(tabla.nombre);
    return hubo;
}

// Within a transaction the name only waits in cambiadas_: Confirmar() announces it, and undoing
// the whole transaction discards it. Outside one, the notice goes out at once.
void TBaseDeDatos::notarCambio(const QString& tabla)
{
    if (profundidad_ > 0) {
        cambiadas_.insert(tabla);
        return;
    }
    // The row is stored already: a notice that fails must not report the
    // write as failed; the others read again when this session reconnects.
    try {
        AvisarCambios({tabla});
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

// Gives the values in the sequence InsertarFila() and ActualizarFila() expect, so a row can be
// read, changed and written back. When there is no such row it returns false and leaves
// `almacenados` untouched.
bool TBaseDeDatos::LeerFila(const DefTabla& tabla, qint64 id, QVector<QVariant>& almacenados)
{
    const QList<const DefCampo*> campos = tabla.almacenados();
    QStringList nombres;
    for (const DefCampo* c : campos)
        nombres << Id(c->nombre);
    QSqlQuery& q =
        Preparar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(nombres.join(u", "), Id(tabla.nombre), Id(QStringLiteral("IdFila"))));
    q.bindValue(0, id);
    Ejecutar(q);
    const bool hay = q.next();
    if (hay) {
        almacenados.resize(campos.size());
        for (int i = 0; i < campos.size(); ++i)
            almacenados[i] = DeValorSql(campos[i]->tipo, q.value(i));
    }
    q.finish();
    return hay;
}

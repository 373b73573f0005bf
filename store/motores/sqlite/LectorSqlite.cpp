/*
 * Runs SQL text on an open connection and hands each result row to a callback, keeping prepared
 * statements in a map keyed by that text. Leer finds or prepares the statement, binds the
 * parameters in order and steps it to the end; a guard then resets it for reuse or finalizes it.
 * The one row object given to the callback reads the statement's current position, so values must
 * be taken before the callback returns.
 */
#include "LectorSqlite.h"

#include "BaseDeDatos.h"

#include <sqlite3.h>

namespace {

class TFilaSqlite : public TLectorDeFilas
{
public:
    explicit TFilaSqlite(sqlite3_stmt* s) : s_(s) {}
    QVariant Valor(int columna) const override
    {
        switch (sqlite3_column_type(s_, columna)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(s_, columna)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(s_, columna));
        case SQLITE_NULL:
            return QVariant();
        default: {
            // The text call comes first because it may convert the value to UTF-8, and only then
            // does the byte count match it. Blobs take this path too.
            const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(s_, columna));
            return QVariant(QString::fromUtf8(texto, sqlite3_column_bytes(s_, columna)));
        }
        }
    }

private:
    sqlite3_stmt* s_;
};

int vincular(sqlite3_stmt* s, int i, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return sqlite3_bind_null(s, i);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(s, i, v.toDouble());
    default: {
        const QByteArray texto = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since texto is destroyed on return,
        // before the statement is stepped.
        return sqlite3_bind_text(s, i, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
    }
    }
}

// Leaves a statement ready for its next run, however the reading ended.
struct Reinicio
{
    sqlite3_stmt* s;
    bool propia;
    ~Reinicio()
    {
        if (propia) {
            sqlite3_finalize(s);
        } else {
            sqlite3_reset(s);
            // A reset alone keeps the bound values, which would stay in memory with the kept
            // statement.
            sqlite3_clear_bindings(s);
        }
    }
};

} // namespace

TLectorSqlite::~TLectorSqlite()
{
    Liberar();
}

void TLectorSqlite::Liberar()
{
    for (auto& [sql, s] : sentencias_)
        sqlite3_finalize(s);
    sentencias_.clear();
}

int TLectorSqlite::Leer(const QString& sql, const QVariantList& parametros,
                        const std::function<void(const TLectorDeFilas&)>& porFila, QString& error)
{
    sqlite3_stmt* s = nullptr;
    bool propia = false;
    auto it = sentencias_.find(sql);
    if (it != sentencias_.end() && !sqlite3_stmt_busy(it->second)) {
        s = it->second;
    } else {
        const QByteArray texto = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(conexion_, texto.constData(), int(texto.size()),
                                          SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(conexion_));
            sqlite3_finalize(s);
            return sqlite3_extended_errcode(conexion_);
        }
        // A statement still being read by an outer caller is left alone; this
        // nested read gets one of its own.
        if (it == sentencias_.end())
            sentencias_.emplace(sql, s);
        else
            propia = true;
    }
    // Declared before binding so that a failed bind, a failed step or an exception from porFila
    // also releases the statement.
    const Reinicio reinicio{s, propia};
    for (int i = 0; i < parametros.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        if (const int rc = vincular(s, i + 1, parametros[i]); rc != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(conexion_));
            return rc;
        }
    }
    const TFilaSqlite fila(s);
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            porFila(fila);
            continue;
        }
        if (rc == SQLITE_DONE) return 0;
        error = QString::fromUtf8(sqlite3_errmsg(conexion_));
        return sqlite3_extended_errcode(conexion_);
    }
}

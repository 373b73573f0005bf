#include "SqliteCrudo.h"

#include <QFile>
#include <stdexcept>
#include <string>

namespace {

// sqlite3_errmsg describes the latest call on the connection, so this must run straight after the
// one that failed.
[[noreturn]] void fallar(sqlite3* db, const char* donde)
{
    throw std::runtime_error(std::string(donde) + ": " + sqlite3_errmsg(db));
}

// Copying is deleted because the destructor finalizes st_, and two copies would finalize it twice.
class TSentenciaSqlite : public TSentenciaDelMotor
{
public:
    TSentenciaSqlite(sqlite3* db, const QString& sql);
    ~TSentenciaSqlite() override;
    TSentenciaSqlite(const TSentenciaSqlite&) = delete;
    TSentenciaSqlite& operator=(const TSentenciaSqlite&) = delete;

    // Parameters count from 1, while the column readers below count from 0 and are valid only
    // after Paso has returned true.
    void Texto(int i, const QByteArray& utf8) override;
    void Entero(int i, std::int64_t valor) override;
    bool Paso() override;
    void Reiniciar() override;
    std::int64_t ColumnaEntera(int i) const override { return sqlite3_column_int64(st_, i); }
    double ColumnaReal(int i) const override { return sqlite3_column_double(st_, i); }
    QByteArray ColumnaTexto(int i) const override;
    std::uint64_t Tocar() const override;

private:
    sqlite3_stmt* st_ = nullptr;
    sqlite3* db_ = nullptr;
};

} // namespace

std::unique_ptr<TSentenciaDelMotor> TSqliteCrudo::Preparar(const QString& sql)
{
    return std::make_unique<TSentenciaSqlite>(db_, sql);
}

TSqliteCrudo::TSqliteCrudo(const QString& archivo)
{
    // Without SQLITE_OPEN_CREATE a wrong path is an error instead of a new, empty database.
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db_, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        fallar(db_, "abrir");
    sqlite3_busy_timeout(db_, 10000);
    // The same settings the store's connection runs with.
    Ejecutar("PRAGMA journal_mode=WAL");
    Ejecutar("PRAGMA synchronous=FULL");
    // A negative size is in KiB, not pages: about 16 MB whatever the page size.
    Ejecutar("PRAGMA cache_size=-16000");
}

TSqliteCrudo::~TSqliteCrudo()
{
    // The v2 form lets the connection linger until statements still alive are finalized, so the
    // order of destruction doesn't matter.
    sqlite3_close_v2(db_);
}

void TSqliteCrudo::Ejecutar(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before SQLite's own buffer is freed.
        const std::string texto = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(std::string(sql) + ": " + texto);
    }
}

std::int64_t TSqliteCrudo::Entero(const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) fallar(db_, sql);
    // Stays 0 when the query gives no row; a NULL in the first column also reads as 0.
    std::int64_t valor = 0;
    if (sqlite3_step(st) == SQLITE_ROW) valor = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return valor;
}

TSentenciaSqlite::TSentenciaSqlite(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v3(db_, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT,
                           &st_, nullptr) != SQLITE_OK)
        fallar(db_, texto.constData());
}

TSentenciaSqlite::~TSentenciaSqlite()
{
    sqlite3_finalize(st_);
}

void TSentenciaSqlite::Texto(int i, const QByteArray& utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which callers rely on when they pass
    // temporaries such as the result of SucesorDe.
    if (sqlite3_bind_text(st_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fallar(db_, "bind");
}

void TSentenciaSqlite::Entero(int i, std::int64_t valor)
{
    if (sqlite3_bind_int64(st_, i, valor) != SQLITE_OK) fallar(db_, "bind");
}

bool TSentenciaSqlite::Paso()
{
    const int r = sqlite3_step(st_);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    fallar(db_, sqlite3_sql(st_));
}

void TSentenciaSqlite::Reiniciar()
{
    sqlite3_reset(st_);
    // A reset alone keeps the old values; clearing them turns the parameters to NULL, so each pass
    // must bind them all again.
    sqlite3_clear_bindings(st_);
}

QByteArray TSentenciaSqlite::ColumnaTexto(int i) const
{
    // The text is asked for before its length, so that the length is that of the UTF-8 form. The
    // bytes are copied because the pointer dies at the next step or reset; NULL gives a null
    // QByteArray.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return t ? QByteArray(t, sqlite3_column_bytes(st_, i)) : QByteArray();
}

// Fetches each number and text so its cost is counted. A row of 7, 2.9 and "Ana" gives 7 + 2 + (3
// + 65) = 77, 65 being the byte of "A"; NULLs and blobs add nothing.
std::uint64_t TSentenciaSqlite::Tocar() const
{
    std::uint64_t suma = 0;
    const int n = sqlite3_column_count(st_);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER:
            suma += std::uint64_t(sqlite3_column_int64(st_, i));
            break;
        case SQLITE_FLOAT:
            suma += std::uint64_t(sqlite3_column_double(st_, i));
            break;
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(st_, i);
            suma += std::uint64_t(sqlite3_column_bytes(st_, i)) + (t ? t[0] : 0);
            break;
        }
        default:
            break;
        }
    }
    return suma;
}

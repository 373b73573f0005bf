#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
class TLectorDeFilas;

// Reads rows straight through the engine's own interface, on the same
// connection the driver opened: the generic driver layer builds its column
// descriptions again on every run and goes through UTF-16 for every text,
// which on a table of a hundred thousand patients costs more than the read
// itself. Statements are prepared once and kept.
class TLectorSqlite
{
public:
    TLectorSqlite() = default;
    ~TLectorSqlite();
    TLectorSqlite(const TLectorSqlite&) = delete;
    TLectorSqlite& operator=(const TLectorSqlite&) = delete;

    void EstablecerConexion(sqlite3* conexion) { conexion_ = conexion; }
    bool Disponible() const { return conexion_ != nullptr; }

    // Returns 0 when done, else the engine's error code (message in `error`).
    int Leer(const QString& sql, const QVariantList& parametros,
             const std::function<void(const TLectorDeFilas&)>& porFila, QString& error);

    // Statements are released before the connection closes.
    void Liberar();

private:
    sqlite3* conexion_ = nullptr;
    std::unordered_map<QString, sqlite3_stmt*> sentencias_;
};

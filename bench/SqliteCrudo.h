#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sqlite3.h>

// The engine's own C interface on the practice file, with nothing of ours in
// between: the yardstick the store's figures are measured against.
class TSqliteCrudo
{
public:
    explicit TSqliteCrudo(const QString& archivo);
    ~TSqliteCrudo();
    TSqliteCrudo(const TSqliteCrudo&) = delete;
    TSqliteCrudo& operator=(const TSqliteCrudo&) = delete;

    sqlite3* Db() const { return db_; }
    void Ejecutar(const char* sql);
    // The first column of the first row of `sql` as an integer.
    std::int64_t Entero(const char* sql);

private:
    sqlite3* db_ = nullptr;
};

// One statement prepared once and reset after each use.
class TSentenciaCruda
{
public:
    TSentenciaCruda(TSqliteCrudo& base, const QString& sql);
    ~TSentenciaCruda();
    TSentenciaCruda(const TSentenciaCruda&) = delete;
    TSentenciaCruda& operator=(const TSentenciaCruda&) = delete;

    // Parameters are numbered from 1, as the engine does.
    void Texto(int i, const QByteArray& utf8);
    void Texto(int i, const QString& texto) { Texto(i, texto.toUtf8()); }
    void Entero(int i, std::int64_t valor);
    // False at the end of the rows; an engine error throws.
    bool Paso();
    void Reiniciar();

    std::int64_t ColumnaEntera(int i) const { return sqlite3_column_int64(st_, i); }
    double ColumnaReal(int i) const { return sqlite3_column_double(st_, i); }
    QByteArray ColumnaTexto(int i) const;
    // Touches every column of the current row the way a reader would (the
    // number, or the text's address and length) and folds it into a sum, so
    // the work cannot be optimised away.
    std::uint64_t Tocar() const;

private:
    sqlite3_stmt* st_ = nullptr;
    sqlite3* db_ = nullptr;
};

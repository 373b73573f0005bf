/*
 * Holds one sqlite3 handle behind the TMotorCrudo interface and lends it out through Db(); copying
 * is deleted, so no copy can end up holding the same handle.
 */
#pragma once

#include "MotorCrudo.h"

#include <sqlite3.h>

// The engine's own C interface on the practice file.
class TSqliteCrudo : public TMotorCrudo
{
public:
    explicit TSqliteCrudo(const QString& archivo);
    ~TSqliteCrudo() override;
    TSqliteCrudo(const TSqliteCrudo&) = delete;
    TSqliteCrudo& operator=(const TSqliteCrudo&) = delete;

    sqlite3* Db() const { return db_; }
    void Ejecutar(const char* sql) override;
    std::int64_t Entero(const char* sql) override;
    std::unique_ptr<TSentenciaDelMotor> Preparar(const QString& sql) override;

private:
    sqlite3* db_ = nullptr;
};

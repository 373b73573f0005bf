#pragma once

#include "MotorCrudo.h"

#include <libpq-fe.h>

// The server's own client library on the practice's database: statements
// prepared on the server once and run with PQexecPrepared, rows read as text,
// the way a plain libpq client does.
class TPostgresCrudo : public TMotorCrudo
{
public:
    explicit TPostgresCrudo(const QString& conexion);
    ~TPostgresCrudo() override;
    TPostgresCrudo(const TPostgresCrudo&) = delete;
    TPostgresCrudo& operator=(const TPostgresCrudo&) = delete;

    PGconn* Conexion() const { return db_; }
    void Ejecutar(const char* sql) override;
    std::int64_t Entero(const char* sql) override;
    std::unique_ptr<TSentenciaDelMotor> Preparar(const QString& sql) override;

    // The SQL written for SQLite as this server reads it: numbered
    // parameters, and the few words the two spell differently.
    static QByteArray Traducir(const QString& sql);

private:
    PGconn* db_ = nullptr;
    int sentencias_ = 0;
};

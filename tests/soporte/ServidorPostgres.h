#pragma once

// PostgreSQL for the tests of the server engine: a database of their own on
// the test server (PRELVO_PRUEBAS_PG), and, for the tests that stop, restart
// or cut off a server, a small server of their own that nobody else uses.
#include "BasePostgres.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace PruebasPostgres {

// The test server's connection string; empty when the tests run without one.
QString Servidor();
// Why the PostgreSQL tests cannot run here, or empty.
QString MotivoParaOmitir();
// The server programs (initdb, pg_ctl): PRELVO_PG_BIN.
QString Programas();

} // namespace PruebasPostgres

// Every PostgreSQL test calls this first.
#define PRELVO_REQUIERE_POSTGRES()                                                                 \
    do {                                                                                           \
        if (const QString motivo = PruebasPostgres::MotivoParaOmitir(); !motivo.isEmpty())         \
            QSKIP(qPrintable(motivo));                                                             \
    } while (false)

// A database of its own on a server, made empty with every table, the counter
// row and the professional row, and dropped at the end with whatever
// connections are still on it.
class TBaseDePruebaPostgres
{
public:
    // `servidor` is a connection string to the server's `postgres` database.
    explicit TBaseDePruebaPostgres(const QString& servidor = PruebasPostgres::Servidor(),
                                   bool conTablas = true);
    ~TBaseDePruebaPostgres();

    TBaseDePruebaPostgres(const TBaseDePruebaPostgres&) = delete;
    TBaseDePruebaPostgres& operator=(const TBaseDePruebaPostgres&) = delete;

    const QString& Nombre() const { return nombre_; }
    // The connection string of this database; `extra` is added at the end.
    QString Conexion(const QString& extra = {}) const;
    // Another copy's store on this database: a connection of its own.
    std::unique_ptr<TBasePostgres> Abrir(const QString& extra = {}) const;

private:
    QString servidor_;
    QString nombre_;
};

// A PostgreSQL server of the test's own, on loopback and a free port, in a
// temporary folder; run as the `postgres` user when the test runs as root.
// Stopped and removed when the object goes, whatever happened.
class TServidorPropio
{
public:
    // `direcciones`: addresses it also listens on; `hba`: lines added to
    // pg_hba.conf (who may connect from there).
    explicit TServidorPropio(const QStringList& direcciones = {}, const QStringList& hba = {});
    ~TServidorPropio();

    TServidorPropio(const TServidorPropio&) = delete;
    TServidorPropio& operator=(const TServidorPropio&) = delete;

    // Empty when running; else what went wrong.
    const QString& Error() const { return error_; }
    int Puerto() const { return puerto_; }
    // To its `postgres` database, over loopback.
    QString Conexion() const;

    // pg_ctl -m fast restart: every session is ended, then the server is back.
    bool Reiniciar();
    bool Detener();
    bool Iniciar();

private:
    bool pgctl(const QStringList& argumentos, int esperaMs = 90000);
    bool ejecutar(const QString& programa, const QStringList& argumentos, int esperaMs);

    QTemporaryDir carpeta_;
    QString datos_;
    QString log_;
    QStringList direcciones_;
    int puerto_ = 0;
    QString error_;
};

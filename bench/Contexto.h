#pragma once

#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "GeneradorDePractica.h"
#include "PostgresCrudo.h"
#include "SqliteCrudo.h"

#include <QDate>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What every measurement shares: the store on the generated practice, the
// engine's own connection on the same file, and the rows and values the
// measurements visit, drawn once so both sides visit the same ones.
struct TContexto
{
    // A row's place in an order: its key and its row id.
    struct TLugar
    {
        QString clave;
        qint64 id = 0;
    };

    GeneradorDePractica::TPractica practica;
    std::unique_ptr<TBaseSqlite> base;
    std::unique_ptr<TSqliteCrudo> crudo;
    // The same practice on a server, when one is given.
    std::unique_ptr<TBasePostgres> basePg;
    std::unique_ptr<TPostgresCrudo> crudoPg;
    QString informePg; // how the server's copy came to be
    // Which of the two the running measure works on.
    bool enPostgres = false;

    TBaseDeDatos& Base() const { return enPostgres ? *basePg : static_cast<TBaseDeDatos&>(*base); }
    TMotorCrudo& Crudo() const { return enPostgres ? *crudoPg : static_cast<TMotorCrudo&>(*crudo); }

    std::vector<TLugar> pacientesEnOrden; // every patient, in the order Apellido;Nombre
    TLugar medio;                         // the patient in the middle of that order
    std::vector<std::pair<QString, QString>> nombresBuscados; // surname and name, as typed
    std::vector<TLugar> lugaresParaAvanzar;                   // with at least 100 rows after them
    std::vector<TLugar> lugaresParaRetroceder;                // with at least 100 rows before them
    std::vector<QDate> fechasConTurnos;
    std::vector<QDate> fechasConMovimientos;

    // Reads the orders and draws the samples; needs `base` and `crudo`.
    void Muestrear();
};

TContexto& Contexto();

using TMedida = std::function<void(benchmark::State&)>;
// Registers a pair as "<operación>/Prelvo" and "<operación>/SQLite", and,
// with a server, again as "<operación>/PrelvoPG" and "<operación>/PostgreSQL".
void RegistrarPar(const std::string& operacion, TMedida nuestra, TMedida delMotor);
// A measure of one side on SQLite alone.
void RegistrarEnSqlite(const std::string& nombre, TMedida medida);

// The columns a table object reads (row id, key of its first order, stored
// fields), written for the engine with the table's alias `t`.
QString ColumnasDe(const QString& tabla);
// The key column of a table's first order ("Clave_Apellido_Nombre").
QString ColumnaClaveDe(const QString& tabla);
// The order key of leading field values, as the store writes it.
QByteArray ClaveDe(const QString& tabla, const QVariantList& valores);
// The smallest key above every key starting with `clave`.
QByteArray SucesorDe(const QByteArray& clave);

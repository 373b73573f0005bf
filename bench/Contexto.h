#pragma once

#include "BaseSqlite.h"
#include "GeneradorDePractica.h"
#include "SqliteCrudo.h"

#include <QDate>
#include <QString>
#include <memory>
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

// The columns a table object reads (row id, key of its first order, stored
// fields), written for the engine with the table's alias `t`.
QString ColumnasDe(const QString& tabla);
// The key column of a table's first order ("Clave_Apellido_Nombre").
QString ColumnaClaveDe(const QString& tabla);
// The order key of leading field values, as the store writes it.
QByteArray ClaveDe(const QString& tabla, const QVariantList& valores);
// The smallest key above every key starting with `clave`.
QByteArray SucesorDe(const QByteArray& clave);

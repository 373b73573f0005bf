/*
 * Copies old tables into a SQLite file, row by row, inside one transaction. Cargar pairs each file
 * with its table definition and empties the destination; CargarTabla then builds one INSERT from
 * the fields the file really has plus the order keys, and Ligar converts each value as it binds
 * it. An error in a checked SQLite call ends the process, so there is no error result to handle.
 */
#include "CargaCruda.h"

#include "Definiciones.h"
#include "FilaAntigua.h"
#include "TablaAntigua.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>
#include <sqlite3.h>
#include <string>

namespace {

// Success has three codes here: SQLITE_OK from exec and prepare, SQLITE_DONE or SQLITE_ROW from
// step. qFatal leaves the transaction uncommitted, so SQLite discards its changes.
void Exigir(sqlite3* db, int rc, const char* que)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("%s: %s", que, sqlite3_errmsg(db));
}

void Ejecutar(sqlite3* db, const QString& sql)
{
    Exigir(db, sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr),
           "sqlite3_exec");
}

QString Id(const QString& nombre)
{
    return u'"' + nombre + u'"';
}

// The value as the practice's column keeps it (the same text forms for
// dates and times, money as a real number).
void Ligar(sqlite3_stmt* st, int n, TipoCampo tipo, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(st, n);
        return;
    }
    const auto texto = [&](const QString& s) {
        const QByteArray b = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; `b` is gone when the lambda
        // returns, well before the row is stepped.
        sqlite3_bind_text(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    switch (tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        sqlite3_bind_int64(st, n, v.toLongLong());
        return;
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        // A 64-bit integer is taken as hundredths, so 12345 is stored as 123.45; other numeric
        // types pass through as they are.
        sqlite3_bind_double(
            st, n, v.typeId() == QMetaType::LongLong ? v.toLongLong() / 100.0 : v.toDouble());
        return;
    case TipoCampo::Fecha:
        texto(v.toDate().toString(Qt::ISODate));
        return;
    case TipoCampo::Hora:
        texto(v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
        return;
    case TipoCampo::FechaHora:
        // A bare date becomes midnight of that day: 2016-01-04 is written "2016-01-04
        // 00:00:00.000".
        texto((v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime())
                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        return;
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        texto(v.toString());
        return;
    }
}

long long CargarTabla(sqlite3* db, const DefTabla& def, const QString& ruta)
{
    TTablaAntigua tabla(ruta);
    // `nombres` and `marcas` grow together, as do `origen` and `tipos`. Values are bound by
    // position, so the order has to stay stored fields first, then order keys.
    QStringList nombres, marcas;
    QList<int> origen;
    QList<TipoCampo> tipos;
    for (const DefCampo* c : def.almacenados()) {
        const int i = tabla.IndiceDe(c->nombre);
        // A field the old file lacks is left out of the INSERT, and its column takes the default.
        if (i < 0) continue;
        nombres << Id(c->nombre);
        marcas << QStringLiteral("?");
        origen << i;
        tipos << c->tipo;
    }
    // Each order's key column, filled with the order's fields as plain text:
    // the engine keeps the same columns, without the program's sort keys.
    QList<QList<int>> claves;
    for (const DefOrden& o : def.ordenes) {
        nombres << Id(o.columnaClave());
        marcas << QStringLiteral("?");
        // A missing field stays in the list as -1, so the key keeps its number of parts.
        QList<int> campos;
        for (const QString& c : o.campos)
            campos << tabla.IndiceDe(c);
        claves << campos;
    }
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(Id(def.nombre), nombres.join(u", "), marcas.join(u", "))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    Exigir(db, sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), "sqlite3_prepare_v2");

    long long filas = 0;
    TFilaAntigua fila;
    while (tabla.Siguiente(fila)) {
        // SQLite numbers parameters from 1, and `n` runs on from the fields into the keys.
        int n = 1;
        for (int i = 0; i < origen.size(); ++i)
            Ligar(st, n++, tipos[i], fila.Valor(origen[i]));
        for (const QList<int>& campos : claves) {
            QString clave;
            // Every part ends in the U+001F separator, even the last or a missing one: "Perez" and
            // "Ana" give "Perez", separator, "Ana", separator.
            for (int i : campos)
                clave += (i < 0 ? QString() : fila.Valor(i).toString()) + u'\x1f';
            Ligar(st, n++, TipoCampo::Texto, clave);
        }
        Exigir(db, sqlite3_step(st), "sqlite3_step");
        // Makes the statement ready to run again. Reset keeps the old bindings, but each parameter
        // is bound anew for the next row.
        sqlite3_reset(st);
        ++filas;
    }
    sqlite3_finalize(st);
    return filas;
}

} // namespace

long long CargaCruda::Cargar(const QString& carpetaDeTablas, const QString& archivo)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("No se abre %s", qPrintable(archivo));
    // One transaction spans all tables, which spares a commit per row and keeps the deletions and
    // insertions together.
    Ejecutar(db, QStringLiteral("BEGIN IMMEDIATE"));
    long long filas = 0;
    // QDir's name filters ignore case by default, so "Pacientes.DB" matches too.
    const QFileInfoList tablas =
        QDir(carpetaDeTablas).entryInfoList({QStringLiteral("*.db")}, QDir::Files);
    for (const QFileInfo& t : tablas) {
        const DefTabla* def = Definiciones::BuscarTabla(t.fileName());
        // Files without a definition are passed over, and the control table keeps the contents it
        // already has in the destination.
        if (!def || def->nombre == Definiciones::TablaControl().nombre) continue;
        // Removes rows the destination already holds, so the count returned matches what the table
        // ends up with.
        Ejecutar(db, QStringLiteral("DELETE FROM %1").arg(Id(def->nombre)));
        filas += CargarTabla(db, *def, t.filePath());
    }
    Ejecutar(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return filas;
}

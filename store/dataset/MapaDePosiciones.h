#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

class TBaseDeDatos;

// Where a table's visible rows stand in its order, without counting them all
// on the way to a screen: the place (order key and row id) of every 256th
// visible row from the first, with its position, walked a stretch at a time.
// A row's position is then the nearest place before it plus a count of at
// most 256 rows, whatever the size of the table. What it knows holds until
// the visible rows change (Olvidar).
class TMapaDePosiciones
{
public:
    static constexpr int Paso = 256;

    // The visible rows as SQL: an interval of the key column (`desde`
    // inclusive, `hasta` exclusive, empty for no end) and other conditions.
    struct Filas
    {
        QString tabla;        // quoted
        QString columnaClave; // quoted
        QString desde, hasta;
        QString otras; // " AND ..." joined
        QVariantList parametros;
        bool vacio = false;
    };

    struct Ubicacion
    {
        qint64 posicion = 0; // 1-based
        qint64 cantidad = 0; // rows visible
        bool posicionExacta = false;
        bool cantidadExacta = false;
    };

    void Olvidar();

    // Walks about `filas` rows further; true once every visible row is mapped.
    bool Ampliar(TBaseDeDatos& base, const Filas& f, int filas);
    // The place of the visible row (clave, id). An exact position costs a
    // count of at most Paso rows (more only for a row just past the part
    // walked, up to a bound); beyond that, a position that never exceeds the
    // true one and a row count to go with it, until the walk gets there.
    Ubicacion Ubicar(TBaseDeDatos& base, const Filas& f, const QString& clave, qint64 id);

private:
    struct Hito
    {
        QString clave;
        qint64 id = 0;
        qint64 posicion = 0;
    };
    // Rows from `desde` (included) to the row (clave, id) (excluded), at most `tope`.
    qint64 contarHasta(TBaseDeDatos& base, const Filas& f, const Hito& desde, const QString& clave,
                       qint64 id, qint64 tope);
    bool primerHito(TBaseDeDatos& base, const Filas& f);
    qint64 estimarCantidad(TBaseDeDatos& base, const Filas& f, qint64 minimo);

    QVector<Hito> hitos_;
    bool completo_ = false;
    qint64 cantidad_ = 0;        // once complete
    qint64 cantidadPrevia_ = -1; // the last complete count: a guess until the next one
};

/*
 * Works out row positions from sparse milestones, each holding a row's key, id and 1-based
 * position, so that a lookup counts only from the nearest milestone before the row. Ampliar adds
 * milestones in (key, id) order until the end is reached and the total is known; Ubicar uses those
 * present and estimates the rest. The milestones describe one interval and filter, so Olvidar must
 * come before a call with different rows.
 */
#include "MapaDePosiciones.h"

#include "BaseDeDatos.h"

#include <algorithm>

namespace {

const QString IdFila = QStringLiteral("\"IdFila\"");

// A row just past the part walked is counted up to this many rows; further
// on, its position is a guess until the walk reaches it.
constexpr qint64 TopeMasAlla = 4096;

// The interval's upper end, which every read below keeps.
QString hastaSql(const TMapaDePosiciones::Filas& f, QVariantList& parametros)
{
    // An empty bound adds neither text nor value, which keeps placeholders and parameters in step.
    if (f.hasta.isEmpty()) return {};
    parametros << f.hasta;
    return QStringLiteral(" AND %1 < ?").arg(f.columnaClave);
}

} // namespace

// Only a finished walk leaves its total as the next estimate; a partial one leaves the earlier
// estimate alone.
void TMapaDePosiciones::Olvidar()
{
    if (completo_) cantidadPrevia_ = cantidad_;
    hitos_.clear();
    completo_ = false;
    cantidad_ = 0;
}

bool TMapaDePosiciones::primerHito(TBaseDeDatos& base, const Filas& f)
{
    QString donde;
    QVariantList parametros;
    if (!f.desde.isEmpty()) {
        donde += QStringLiteral(" AND %1 >= ?").arg(f.columnaClave);
        parametros << f.desde;
    }
    donde += hastaSql(f, parametros);
    bool hay = false;
    // The constant condition lets every optional one start with AND.
    base.Leer(QStringLiteral("SELECT %1, %2 FROM %3 WHERE 1 = 1%4%5 ORDER BY %1, %2 LIMIT 1")
                  .arg(f.columnaClave, IdFila, f.tabla, donde, f.otras),
              parametros + f.parametros, [&](const TLectorDeFilas& q) {
                  hitos_.append({q.Valor(0).toString(), q.Valor(1).toLongLong(), 1});
                  hay = true;
              });
    return hay;
}

// Each pass moves Paso rows on, so the walk may overshoot `filas`. With `filas` at 0 it only
// ensures the first milestone, or finishes at once when there are no rows.
bool TMapaDePosiciones::Ampliar(TBaseDeDatos& base, const Filas& f, int filas)
{
    if (completo_) return true;
    if (f.vacio || (hitos_.isEmpty() && !primerHito(base, f))) {
        completo_ = true;
        cantidad_ = 0;
        return true;
    }
    while (filas > 0) {
        // Copied, since the append below may reallocate the list under a reference.
        const Hito ultimo = hitos_.last();
        QVariantList parametros{ultimo.clave, ultimo.id};
        // Must precede adding the filter's values: parameters follow the order of the question
        // marks.
        const QString hasta = hastaSql(f, parametros);
        parametros += f.parametros;
        // The engine skips the rows in between inside the index: the cost of
        // counting them, not of reading them.
        bool hay = false;
        base.Leer(QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%1, %2) > (?, ?)%4%5 "
                                 "ORDER BY %1, %2 LIMIT 1 OFFSET %6")
                      .arg(f.columnaClave, IdFila, f.tabla, hasta, f.otras)
                      .arg(Paso - 1),
                  parametros, [&](const TLectorDeFilas& q) {
                      hitos_.append(
                          {q.Valor(0).toString(), q.Valor(1).toLongLong(), ultimo.posicion + Paso});
                      hay = true;
                  });
        // Fewer than Paso rows remain, so they are counted: a last milestone at 1 with 2 rows
        // after it gives 3.
        if (!hay) {
            qint64 resto = 0;
            base.Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2, %3) > (?, ?)%4%5")
                          .arg(f.tabla, f.columnaClave, IdFila, hasta, f.otras),
                      parametros,
                      [&](const TLectorDeFilas& q) { resto = q.Valor(0).toLongLong(); });
            completo_ = true;
            cantidad_ = ultimo.posicion + resto;
            return true;
        }
        filas -= Paso;
    }
    return false;
}

// Counts from the milestone inclusive to the row exclusive, so adding the result to the
// milestone's position gives the row's own: from position 1 to the third row, 1 + 2 = 3. A `tope`
// of 0 means no limit.
qint64 TMapaDePosiciones::contarHasta(TBaseDeDatos& base, const Filas& f, const Hito& desde,
                                      const QString& clave, qint64 id, qint64 tope)
{
    // Both ends are visible rows, so they stand for the interval's ends.
    const QString filas =
        QStringLiteral("SELECT 1 FROM %1 WHERE (%2, %3) >= (?, ?) AND (%2, %3) < (?, ?)%4")
            .arg(f.tabla, f.columnaClave, IdFila, f.otras);
    const QString sql =
        tope > 0
            ? QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT %2) AS filas").arg(filas).arg(tope)
            : QStringLiteral("SELECT COUNT(*) FROM (%1) AS filas").arg(filas);
    qint64 n = 0;
    base.Leer(sql, QVariantList{desde.clave, desde.id, clave, id} + f.parametros,
              [&](const TLectorDeFilas& q) { n = q.Valor(0).toLongLong(); });
    return n;
}

qint64 TMapaDePosiciones::estimarCantidad(TBaseDeDatos& base, const Filas& f, qint64 minimo)
{
    // Never below `minimo`, the furthest position already known.
    if (cantidadPrevia_ >= 0) return std::max(cantidadPrevia_, minimo);
    // A whole table has about as many rows as its highest row id, found at once.
    if (f.desde.isEmpty() && f.hasta.isEmpty() && f.otras.isEmpty()) {
        qint64 mayor = 0;
        base.Leer(QStringLiteral("SELECT MAX(%1) FROM %2").arg(IdFila, f.tabla), {},
                  [&](const TLectorDeFilas& q) { mayor = q.Valor(0).toLongLong(); });
        cantidadPrevia_ = mayor;
        return std::max(mayor, minimo);
    }
    return minimo + Paso;
}

TMapaDePosiciones::Ubicacion TMapaDePosiciones::Ubicar(TBaseDeDatos& base, const Filas& f,
                                                       const QString& clave, qint64 id)
{
    Ubicacion u;
    Ampliar(base, f, 0);
    if (hitos_.isEmpty()) {
        u.posicionExacta = u.cantidadExacta = true;
        return u;
    }
    // The last place at or before the row.
    auto despues = std::upper_bound(hitos_.cbegin(), hitos_.cend(), qMakePair(clave, id),
                                    [](const QPair<QString, qint64>& fila, const Hito& h) {
                                        return fila.first < h.clave ||
                                               (fila.first == h.clave && fila.second < h.id);
                                    });
    if (despues == hitos_.cbegin()) {
        // Before every visible row: it is not one of them.
        u.posicion = 1;
    } else {
        const Hito& h = *(despues - 1);
        // Past the last milestone of an unfinished walk the distance is unknown, hence the limit.
        const bool masAlla = despues == hitos_.cend() && !completo_;
        const qint64 n = contarHasta(base, f, h, clave, id, masAlla ? TopeMasAlla : 0);
        u.posicion = h.posicion + n;
        // Reaching the limit may mean the count was cut short: from a milestone at 1, 4096 rows
        // give 4097, a lower bound.
        u.posicionExacta = !masAlla || n < TopeMasAlla;
    }
    if (completo_) {
        u.cantidad = cantidad_;
        u.cantidadExacta = true;
    } else {
        u.cantidad = estimarCantidad(base, f, std::max(u.posicion, hitos_.last().posicion));
    }
    return u;
}

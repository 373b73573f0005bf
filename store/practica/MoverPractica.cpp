/*
 * Copies a whole practice from one store into another, row by row. Mover holds the tables of both
 * stores, prepares the destination, refuses it if it already has data, and then, inside one
 * destination transaction, fills each table and reads both sides back to compare them. Values
 * leave the origin through its DeValorSql and enter the destination through its AValorSql, so the
 * two stores need not keep a type in the same form. The commit is the last step, so a copy or
 * check that throws does so before it.
 */
#include "Practica.h"

#include "ErrorDeBaseDeDatos.h"
#include "TablasTomadas.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace {

// The row id comes first, then the stored fields in almacenados() order, so field i is read at
// position i + 1 by the copy and by huella. Changing the order here breaks both. The order key
// columns are left out: Mover computes them again for the destination.
QString columnasAlmacenadas(const DefTabla& def)
{
    QStringList c{TBaseDeDatos::Id(QStringLiteral("IdFila"))};
    for (const DefCampo* campo : def.almacenados())
        c << TBaseDeDatos::Id(campo->nombre);
    return c.join(u", ");
}

qint64 contar(TBaseDeDatos& base, const DefTabla& def)
{
    QSqlQuery& q =
        base.Preparar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(TBaseDeDatos::Id(def.nombre)));
    base.Ejecutar(q);
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    // Ends the result before the value is returned, so the count does not leave an open read
    // behind in the store.
    q.finish();
    return n;
}

// A row read as text the same way from either engine, for the content check.
QString huella(TBaseDeDatos& base, const DefTabla& def, const QSqlQuery& q)
{
    QString s = q.value(0).toString();
    const QList<const DefCampo*> campos = def.almacenados();
    // The separator keeps neighbouring fields apart: "ab","c" and "a","bc" would otherwise give
    // the same text. Null is written as \N so that it differs from an empty string.
    for (int i = 0; i < campos.size(); ++i) {
        const QVariant v = base.DeValorSql(campos[i]->tipo, q.value(i + 1));
        s += u'\x1f';
        s += v.isNull() ? QStringLiteral("\\N") : base.AValorSql(campos[i]->tipo, v).toString();
    }
    return s;
}

} // namespace

QStringList Practica::Mover(TBaseDeDatos& origen, TBaseDeDatos& destino)
{
    // A workstation still working on the practice would go on writing where
    // it no longer counts; a second move into the same destination, or a
    // workstation already working there, would mix two practices. Both ends
    // are held for the whole move, and refused before anything is written.
    const TTablasTomadas origenTomado(
        origen.Bloqueos(),
        QStringLiteral("La práctica está abierta en otra computadora o en otra copia del "
                       "programa (tabla %1). Cierre el programa en todas y vuelva a "
                       "intentarlo: no se movió nada."));
    const TTablasTomadas destinoTomado(
        destino.Bloqueos(),
        QStringLiteral("La base de destino está en uso por otra copia del programa o por "
                       "otra mudanza (tabla %1): no se movió nada."));

    // The destination gets the same tables and rules as any practice.
    Preparar(destino);
    // Counted after Preparar because only then does each table exist; on a new destination the
    // SELECT would fail before it.
    for (const DefTabla& def : Definiciones::Tablas()) {
        const qint64 filas = contar(destino, def);
        // Preparar has just made the counter row, so one row in Control is what an empty
        // destination looks like. Two rows there, or one in another table, mean data.
        const bool soloContadores = def.nombre == QLatin1String("Control") && filas <= 1;
        if (filas > 0 && !soloContadores)
            throw ErrorDeBaseDeDatos(
                QStringLiteral("El destino ya tiene datos (tabla %1): no se movió nada.")
                    .arg(def.nombre));
    }

    // Declared after both holds, so it is destroyed before them: the transaction has ended by the
    // time other copies can open the tables again.
    TTransaccion transaccion(destino);
    for (const DefTabla& def : Definiciones::Tablas()) {
        const QList<const DefCampo*> campos = def.almacenados();
        // Given the check above, this can only remove the counter row Preparar made. Without it
        // the origin's counters would be added beside that row or clash with its id.
        destino.EjecutarDirecto(QStringLiteral("DELETE FROM %1").arg(TBaseDeDatos::Id(def.nombre)));
        QStringList nombres{TBaseDeDatos::Id(QStringLiteral("IdFila"))},
            marcas{QStringLiteral("?")};
        // Names and marks grow together: the row id, the fields, then the order keys. The binding
        // below follows the same sequence. With 3 fields and 2 orders there are 6 marks, bound as
        // n = 0 to 5.
        for (const DefCampo* c : campos)
            nombres << TBaseDeDatos::Id(c->nombre), marcas << QStringLiteral("?");
        for (const DefOrden& o : TBaseDeDatos::OrdenesDe(def))
            nombres << TBaseDeDatos::Id(o.columnaClave()), marcas << QStringLiteral("?");
        QSqlQuery& alta = destino.Preparar(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(TBaseDeDatos::Id(def.nombre), nombres.join(u", "), marcas.join(u", ")));
        QSqlQuery& origenQ =
            origen.Preparar(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(columnasAlmacenadas(def), TBaseDeDatos::Id(def.nombre),
                                     TBaseDeDatos::Id(QStringLiteral("IdFila"))));
        origen.Ejecutar(origenQ);
        while (origenQ.next()) {
            QVector<QVariant> valores(campos.size());
            for (int i = 0; i < campos.size(); ++i)
                valores[i] = origen.DeValorSql(campos[i]->tipo, origenQ.value(i + 1));
            int n = 0;
            alta.bindValue(n++, origenQ.value(0).toLongLong());
            for (int i = 0; i < campos.size(); ++i)
                alta.bindValue(n++, destino.AValorSql(campos[i]->tipo, valores[i]));
            // The keys are worked out from the values, not read from the origin. ClavesDe has to
            // give them in the sequence OrdenesDe gave their columns.
            for (const QString& clave : TBaseDeDatos::ClavesDe(def, valores))
                alta.bindValue(n++, clave);
            destino.Ejecutar(alta);
            alta.finish();
        }
        origenQ.finish();
        // The rows came in with the origin's ids instead of ids given by the destination, so its
        // numbering is adjusted once the table's last row is in.
        destino.AjustarNumeracionDeFilas(def);
    }

    // The check, before anything is committed: every table, the same rows
    // with the same content, in row-id order. A failed check leaves the
    // destination as it was.
    QStringList informe;
    for (const DefTabla& def : Definiciones::Tablas()) {
        const qint64 enOrigen = contar(origen, def);
        const qint64 enDestino = contar(destino, def);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(columnasAlmacenadas(def), TBaseDeDatos::Id(def.nombre),
                                     TBaseDeDatos::Id(QStringLiteral("IdFila")));
        QSqlQuery& a = origen.Preparar(sql);
        QSqlQuery& b = destino.Preparar(sql);
        origen.Ejecutar(a);
        destino.Ejecutar(b);
        qint64 distintas = 0;
        for (;;) {
            // Both sides advance before either is tested, which keeps them in step. When one ends
            // first, each row left on the other counts as different, and the || keeps huella from
            // reading the ended side. With 5 rows against 3 equal ones, distintas ends at 2.
            const bool hayA = a.next();
            const bool hayB = b.next();
            if (!hayA && !hayB) break;
            if (hayA != hayB || huella(origen, def, a) != huella(destino, def, b)) ++distintas;
        }
        a.finish();
        b.finish();
        if (enOrigen != enDestino || distintas > 0)
            throw ErrorDeBaseDeDatos(
                QStringLiteral("La verificación de la tabla %1 falló: %2 filas en el origen, %3 "
                               "en el destino, %4 distintas.")
                    .arg(def.nombre)
                    .arg(enOrigen)
                    .arg(enDestino)
                    .arg(distintas));
        informe
            << QStringLiteral("%1: %2 filas copiadas y verificadas").arg(def.nombre).arg(enDestino);
    }
    transaccion.Confirmar();
    return informe;
}

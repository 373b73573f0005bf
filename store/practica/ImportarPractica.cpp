// Bringing an old practice's rows into a new practice: every rule about what
// may be stored stays here, in the store; the reading of the old files is the
// import command's.
#include "ImportarPractica.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"
#include "UnaFilaPorClave.h"

#include <QDateTime>
#include <cmath>

namespace {

// Gives 0 when the query returns no row or a null. MAX over an empty table is null, so an empty
// table counts as having 0 as its highest number.
qint64 valorUnico(TBaseDeDatos& base, const QString& sql)
{
    qint64 valor = 0;
    base.Leer(sql, {}, [&](const TLectorDeFilas& q) { valor = q.Valor(0).toLongLong(); });
    return valor;
}

qint64 contar(TBaseDeDatos& base, const DefTabla& def)
{
    return valorUnico(base,
                      QStringLiteral("SELECT COUNT(*) FROM %1").arg(TBaseDeDatos::Id(def.nombre)));
}

qint64 mayor(TBaseDeDatos& base, QLatin1StringView tabla, QLatin1StringView campo)
{
    return valorUnico(base, QStringLiteral("SELECT MAX(%1) FROM %2")
                                .arg(TBaseDeDatos::Id(campo), TBaseDeDatos::Id(tabla)));
}

// The value an old field gives a field of the practice, or a reason it
// cannot be stored as it is.
QVariant convertir(const DefCampo& campo, const QVariant& valor, QString& motivo)
{
    // Null is accepted for every field type. The caller recognises a refusal by a text in
    // `motivo`, not by the null returned, because null is also a good value.
    if (valor.isNull() || !valor.isValid()) return QVariant();
    const int tipo = valor.typeId();
    // A case that finds no fitting type leaves the switch by `break` and gets the common reason at
    // the end. Values are not forced: a number in a text field, for example, is refused.
    switch (campo.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo: {
        if (tipo != QMetaType::QString) break;
        const QString texto = valor.toString();
        // Only Texto fields with a size above 0 are limited; a Memo takes any length. A text that
        // is too long is refused with both lengths instead of being cut, so no data is lost
        // silently.
        if (campo.tipo == TipoCampo::Texto && campo.tamano > 0 && texto.size() > campo.tamano) {
            motivo = QStringLiteral("el campo %1 tiene %2 caracteres y admite %3")
                         .arg(campo.nombre)
                         .arg(texto.size())
                         .arg(campo.tamano);
            return {};
        }
        return texto;
    }
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        // The range is checked for short integers only: 40000 is refused in an EnteroCorto and
        // kept in an Entero.
        if (tipo == QMetaType::Int) {
            const int n = valor.toInt();
            if (campo.tipo == TipoCampo::EnteroCorto && (n < -32768 || n > 32767)) break;
            return n;
        }
        if (tipo == QMetaType::Bool) return valor.toBool() ? 1 : 0;
        break;
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        // Money arrives in whole cents; the practice keeps amounts as numbers.
        if (tipo == QMetaType::LongLong) return double(valor.toLongLong()) / 100.0;
        // Only a LongLong is taken as cents: LongLong 12345 becomes 123.45 above, while Int 12345
        // stays 12345.0.
        if (tipo == QMetaType::Double || tipo == QMetaType::Int) return valor.toDouble();
        break;
    case TipoCampo::Fecha:
        if (tipo == QMetaType::QDate) return valor;
        break;
    case TipoCampo::Hora:
        if (tipo == QMetaType::QTime) return valor;
        break;
    case TipoCampo::FechaHora:
        if (tipo == QMetaType::QDateTime) return valor;
        // A date without a time becomes midnight of that day.
        if (tipo == QMetaType::QDate) return QDateTime(valor.toDate(), QTime(0, 0));
        break;
    }
    motivo = QStringLiteral("el campo %1 no admite el valor %2 (%3)")
                 .arg(campo.nombre, valor.toString(), QString::fromLatin1(valor.typeName()));
    return {};
}

// Reads one old table into the practice's table of the same name.
void importarTabla(TBaseDeDatos& base, const DefTabla& def, TOrigenDeTabla& origen,
                   Practica::ImportacionDeTabla& resultado, QStringList& detalles,
                   const std::function<void(const QString&, qint64)>& progreso)
{
    // Columns are matched by name, without regard to case, once before the rows are read; their
    // order in the old table does not matter. Missing and unknown fields are therefore reported
    // once per table, not once per row.
    const QStringList campos = origen.Campos();
    const QList<const DefCampo*> almacenados = def.almacenados();
    QList<int> posicion; // for each stored field, its column in the old table or -1
    for (const DefCampo* campo : almacenados) {
        int i = -1;
        for (int j = 0; j < campos.size() && i < 0; ++j)
            if (campos[j].compare(campo->nombre, Qt::CaseInsensitive) == 0) i = j;
        posicion << i;
        if (i < 0)
            detalles << QStringLiteral("%1: falta el campo %2; quedó vacío en todas las filas.")
                            .arg(def.archivo, campo->nombre);
    }
    for (const QString& nombre : campos)
        if (def.indiceCampo(nombre) < 0)
            detalles << QStringLiteral("%1: el campo %2 no existe en el programa; no se importó.")
                            .arg(def.archivo, nombre);

    QVariantList valores;
    // Reused for every row. A refused row may leave it half filled, but that row is skipped, and a
    // row reaches the insert only after every position has been written again.
    QVector<QVariant> fila(almacenados.size());
    while (origen.Siguiente(valores)) {
        // Refused rows count too, so the number given in a refusal is the row's place in reading
        // order, starting at 1.
        ++resultado.leidas;
        if (progreso && resultado.leidas % 1000 == 0) progreso(def.archivo, resultado.leidas);
        QString motivo;
        // Stops at the first field that cannot be stored, so a refused row is listed with one
        // reason. A row shorter than its column list gives nulls for the fields it lacks.
        for (int i = 0; i < almacenados.size() && motivo.isEmpty(); ++i)
            fila[i] = posicion[i] < 0
                          ? QVariant()
                          : convertir(*almacenados[i], valores.value(posicion[i]), motivo);
        // A refused row does not stop the import: it is counted, listed and left out whole.
        if (!motivo.isEmpty()) {
            ++resultado.rechazadas;
            detalles << QStringLiteral("%1, fila %2: no se importó: %3.")
                            .arg(def.archivo)
                            .arg(resultado.leidas)
                            .arg(motivo);
            continue;
        }
        base.InsertarFila(def, fila);
    }
}

// The counters: those of the old Control table, each raised to at least the
// highest record number imported, so that no number is issued twice.
void ajustarContadores(TBaseDeDatos& base, TOrigenDeTabla* origen)
{
    const DefTabla& control = Definiciones::TablaControl();
    // Keyed by the field name in lower case, so that old columns and the practice's fields meet
    // whatever their case.
    QHash<QString, qint64> valores;
    // Without an old Control table the counters start from 0 and come from the imported numbers
    // alone. If the old table has several rows, the highest value of each column is kept.
    if (origen) {
        const QStringList campos = origen->Campos();
        QVariantList fila;
        while (origen->Siguiente(fila))
            for (int i = 0; i < campos.size(); ++i)
                valores[campos[i].toLower()] =
                    qMax(valores.value(campos[i].toLower()), fila.value(i).toLongLong());
    }
    // Raises a counter, never lowers it: with 120 in the old table and 135 as the highest number
    // imported it becomes 135, and with 150 it stays at 150.
    const auto elevar = [&](QLatin1StringView contador, qint64 enUso) {
        const QString clave = QString(contador).toLower();
        valores[clave] = qMax(valores.value(clave), enUso);
    };
    // Pictures and videos draw their numbers from the same counter.
    qint64 control1 = 0;
    // These tables share one counter, so the highest number among all of them counts. A table that
    // draws from it but is left out of this list could have its numbers issued again.
    for (QLatin1StringView t :
         {Tablas::Pacientes, Tablas::ObrasSociales, Tablas::Laboratorios, Tablas::Proveedores,
          Tablas::Tarjetas, Tablas::MovimientosDeCaja, Tablas::Imagenes})
        control1 = qMax(control1, mayor(base, t, Campos::Pacientes::Control));
    elevar(Campos::Control::Control, control1);
    elevar(Campos::Control::ControlComunicar,
           mayor(base, Tablas::Comunicar, Campos::Comunicar::ControlComunicar));
    elevar(Campos::Control::ControlDirecciones,
           mayor(base, Tablas::Direcciones, Campos::Direcciones::ControlDirecciones));

    // The old contents are replaced by exactly one row. Counters not raised above keep the value
    // read from the old table, and a field that table lacked gets 0.
    base.EjecutarDirecto(QStringLiteral("DELETE FROM %1").arg(TBaseDeDatos::Id(control.nombre)));
    QVector<QVariant> fila;
    for (const DefCampo* c : control.almacenados())
        fila << QVariant(valores.value(c->nombre.toLower(), 0));
    base.InsertarFila(control, fila);
}

// A table whose repeated keys have no merge rule keeps the first row of each
// key; the others are taken out and listed.
qint64 quitarRepetidas(TBaseDeDatos& base, const DefTabla& def, const QStringList& clave,
                       QStringList& detalles)
{
    // Builds the comparison of two rows of the same table over all the key's fields. SQL equality
    // is not true for nulls, so rows with a null in the key are not taken as repeated.
    QStringList iguales, columnas;
    for (const QString& campo : clave) {
        iguales << QStringLiteral("o.%1 = t.%1").arg(TBaseDeDatos::Id(campo));
        columnas << QStringLiteral("t.%1").arg(TBaseDeDatos::Id(campo));
    }
    const QString id = TBaseDeDatos::Id(QStringLiteral("IdFila"));
    // The query finds each row that has an earlier one, by `IdFila`, with the same key: of rows 4,
    // 9 and 12 with equal keys, 9 and 12 are listed and 4 stays. They are gathered first and
    // deleted after the read, so the table does not change under the running query.
    QList<QPair<qint64, QString>> repetidas;
    base.Leer(QStringLiteral("SELECT t.%1, %2 FROM %3 t WHERE EXISTS (SELECT 1 FROM %3 o WHERE "
                             "o.%1 < t.%1 AND %4) ORDER BY t.%1")
                  .arg(id, columnas.join(u", "), TBaseDeDatos::Id(def.nombre),
                       iguales.join(QStringLiteral(" AND "))),
              {}, [&](const TLectorDeFilas& q) {
                  QStringList valores;
                  // Column 0 is `IdFila`; the key's fields follow it.
                  for (int i = 0; i < clave.size(); ++i)
                      valores << q.Valor(i + 1).toString();
                  repetidas.append({q.Valor(0).toLongLong(), valores.join(u' ')});
              });
    for (const auto& [fila, valores] : repetidas) {
        base.EliminarFila(def, fila);
        detalles << QStringLiteral("%1: no se importó una fila repetida para %2 = %3 (quedó la "
                                   "primera).")
                        .arg(def.archivo, clave.join(QStringLiteral(", ")), valores);
    }
    // The caller adds this count to the table's refused rows.
    return repetidas.size();
}

// Every closed day's figures against its movements: a mismatch is reported,
// never altered (the closing is what was printed and kept that day).
void verificarCierres(TBaseDeDatos& base, QStringList& detalles)
{
    using namespace Campos::CierresDeCaja;
    const QString mov = TBaseDeDatos::Id(Tablas::MovimientosDeCaja);
    const QString importe = TBaseDeDatos::Id(Campos::MovimientosDeCaja::Importe);
    // Ends in the amount's field without its comparison: each subquery adds `>= 0` for money
    // coming in or `< 0` for money going out. A movement of exactly 0 therefore counts as an
    // entry.
    const QString delDia = QStringLiteral("FROM %1 m WHERE m.%2 = c.%2 AND m.%3")
                               .arg(mov, TBaseDeDatos::Id(Fecha), importe);
    // Columns 0 to 6 are the closing as stored: date, opening and final balance, entries and their
    // count, withdrawals and their count. Columns 7 to 10 are the same sums and counts taken from
    // that day's movements. Withdrawals are negated to compare with the closing's positive figure,
    // and COALESCE gives 0 for a day without movements.
    const QString sql =
        QStringLiteral("SELECT c.%1, c.%2, c.%3, c.%4, c.%5, c.%6, c.%7, "
                       "(SELECT COALESCE(SUM(m.%8), 0) %9 >= 0), (SELECT COUNT(*) %9 >= 0), "
                       "(SELECT COALESCE(-SUM(m.%8), 0) %9 < 0), (SELECT COUNT(*) %9 < 0) "
                       "FROM %10 c ORDER BY c.%1")
            .arg(TBaseDeDatos::Id(Fecha), TBaseDeDatos::Id(SaldoInicial),
                 TBaseDeDatos::Id(SaldoFinal), TBaseDeDatos::Id(Entradas),
                 TBaseDeDatos::Id(CantidadDeEntradas), TBaseDeDatos::Id(Salidas),
                 TBaseDeDatos::Id(CantidadDeSalidas), importe, delDia)
            .arg(TBaseDeDatos::Id(Tablas::CierresDeCaja));
    // Amounts are compared in whole cents, because sums of doubles carry tiny errors: 0.1 + 0.2 is
    // not exactly 0.3, but both round to 30 cents.
    const auto centavos = [](const QVariant& v) { return std::llround(v.toDouble() * 100.0); };
    base.Leer(sql, {}, [&](const TLectorDeFilas& q) {
        QStringList diferencias;
        // The sum and the count must both agree: two movements that cancel each other's error in
        // the sum still show in the count.
        if (centavos(q.Valor(3)) != centavos(q.Valor(7)) ||
            q.Valor(4).toLongLong() != q.Valor(8).toLongLong())
            diferencias << QStringLiteral("entradas %1 en %2 movimientos según el cierre, %3 en %4 "
                                          "según los movimientos")
                               .arg(q.Valor(3).toDouble(), 0, 'f', 2)
                               .arg(q.Valor(4).toLongLong())
                               .arg(q.Valor(7).toDouble(), 0, 'f', 2)
                               .arg(q.Valor(8).toLongLong());
        if (centavos(q.Valor(5)) != centavos(q.Valor(9)) ||
            q.Valor(6).toLongLong() != q.Valor(10).toLongLong())
            diferencias << QStringLiteral("salidas %1 en %2 movimientos según el cierre, %3 en %4 "
                                          "según los movimientos")
                               .arg(q.Valor(5).toDouble(), 0, 'f', 2)
                               .arg(q.Valor(6).toLongLong())
                               .arg(q.Valor(9).toDouble(), 0, 'f', 2)
                               .arg(q.Valor(10).toLongLong());
        // Checks the closing against its own figures, apart from the movements: 100.00 + 250.50 -
        // 80.25 must give 270.25, that is 10000 + 25050 - 8025 = 27025 cents.
        if (centavos(q.Valor(1)) + centavos(q.Valor(3)) - centavos(q.Valor(5)) !=
            centavos(q.Valor(2)))
            diferencias << QStringLiteral("el saldo final no es el inicial más las entradas menos "
                                          "las salidas");
        if (!diferencias.isEmpty())
            detalles << QStringLiteral("CierresDeCaja.db, cierre del %1: no coincide con sus "
                                       "movimientos (%2); se importó como estaba.")
                            .arg(q.Valor(0).toString(), diferencias.join(QStringLiteral("; ")));
    });
}

} // namespace

// Runs everything in one transaction confirmed at the very end, so an exception on the way skips
// the confirmation. The order matters: reserve and check the tables, drop the unique indexes, load
// the rows, merge or remove repeated keys and put the indexes back, then set the counters and
// check the closings on the final rows.
Practica::InformeDeImportacion
Practica::Importar(TBaseDeDatos& base, const QMap<QString, TOrigenDeTabla*>& tablas,
                   const std::function<void(const QString&, qint64)>& progreso)
{
    InformeDeImportacion informe;
    TTransaccion transaccion(base);
    const DefTabla& control = Definiciones::TablaControl();
    const DefTabla& profesional = Definiciones::Tabla(Tablas::Profesional);
    for (const DefTabla& def : Definiciones::Tablas()) {
        // Every table is reserved before loading starts, Control and Profesional included. Those
        // two are only spared the check for emptiness, as a new practice may already have rows
        // there that the import replaces.
        base.ReservarTabla(def);
        if (def.nombre == control.nombre || def.nombre == profesional.nombre) continue;
        if (contar(base, def) > 0)
            throw ErrorDeBaseDeDatos(
                QStringLiteral("La práctica ya tiene datos (tabla %1): se importa solamente en "
                               "una práctica nueva. No se importó nada.")
                    .arg(def.nombre));
    }

    // The rows come in as they were; the "one row per key" rules are put back
    // after the merge, as when an older practice is opened.
    for (const DefTabla& def : Definiciones::Tablas())
        for (const QStringList& clave : def.unicos)
            base.EjecutarDirecto(QStringLiteral("DROP INDEX IF EXISTS %1")
                                     .arg(TBaseDeDatos::Id(def.nombreDeUnico(clave))));

    for (const DefTabla& def : Definiciones::Tablas()) {
        ImportacionDeTabla resultado;
        resultado.tabla = def.archivo;
        TOrigenDeTabla* origen = tablas.value(def.nombre);
        resultado.presente = origen != nullptr;
        if (def.nombre == control.nombre) {
            // Control is not loaded here, but still gets its entry: the next loop finds each
            // table's result by its position in Definiciones::Tablas(), so none may be skipped.
            informe.tablas << resultado;
            continue;
        }
        // A missing table is reported and does not stop the import. The professional's row is
        // deleted only when the old practice brings that table; otherwise the present one stays.
        if (!origen) {
            informe.detalles << QStringLiteral("%1: la tabla no está en la instalación anterior.")
                                    .arg(def.archivo);
        } else {
            // The professional of the first start gives way to the old one.
            if (def.nombre == profesional.nombre)
                base.EjecutarDirecto(
                    QStringLiteral("DELETE FROM %1").arg(TBaseDeDatos::Id(def.nombre)));
            importarTabla(base, def, *origen, resultado, informe.detalles, progreso);
        }
        informe.tablas << resultado;
    }

    for (int t = 0; t < Definiciones::Tablas().size(); ++t) {
        const DefTabla& def = Definiciones::Tablas()[t];
        // Taken after loading and before any merging, so that the rows lost to repeated keys can
        // be worked out below.
        const qint64 antes = contar(base, def);
        qint64 quitadas = 0;
        for (const QStringList& clave : def.unicos) {
            const UnaFilaPorClave::Union u = UnaFilaPorClave::Unir(base, def, clave);
            // Without a merge rule for the key, the repeated rows are removed instead and count as
            // refused.
            if (!u.hecha)
                quitadas += quitarRepetidas(base, def, clave, informe.detalles);
            else if (!u.aviso.isEmpty())
                informe.detalles << def.archivo + QStringLiteral(": ") + u.aviso;
            // Created only once the key's repeated rows are gone; a unique index cannot be built
            // over duplicates.
            base.CrearIndiceUnico(def, clave);
        }
        ImportacionDeTabla& r = informe.tablas[t];
        r.importadas = contar(base, def);
        r.rechazadas += quitadas;
        // What disappeared without being removed as repeated was merged. With 100 rows loaded, 3
        // removed and 95 left, 2 were merged; if 4 had been refused while loading, the refused
        // total becomes 7.
        r.unidas = antes - r.importadas - quitadas;
    }

    // Runs after the loading because it looks for the highest numbers in the practice's own
    // tables.
    ajustarContadores(base, tablas.value(control.nombre));
    // Only adds details to the report; a closing that does not match does not undo the import.
    verificarCierres(base, informe.detalles);
    // The loop above counted Control before ajustarContadores rewrote it, so it is counted again.
    for (ImportacionDeTabla& r : informe.tablas)
        if (r.tabla == control.archivo) r.importadas = contar(base, control);
    transaccion.Confirmar();
    return informe;
}

#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TBaseDeDatos;

// One table of an old practice as the import reads it: the field names it
// declares and its rows, one at a time, in the same order. Empty fields are
// null values; money comes as whole cents (qint64).
class TOrigenDeTabla
{
public:
    virtual ~TOrigenDeTabla() = default;
    virtual QStringList Campos() const = 0;
    // False after the last row. May throw ErrorDePrelvo: nothing is imported.
    virtual bool Siguiente(QVariantList& valores) = 0;
};

namespace Practica {

// What the import did with one table.
struct ImportacionDeTabla
{
    QString tabla;
    bool presente = false;
    qint64 leidas = 0;
    qint64 importadas = 0; // rows in the table after the merge
    qint64 unidas = 0;     // rows merged into another of the same key
    qint64 rechazadas = 0; // rows not imported, each listed in `detalles`
};

struct InformeDeImportacion
{
    QList<ImportacionDeTabla> tablas; // in the practice's order of tables
    QStringList detalles;             // every row refused, field missing or left out, merge
};

// Imports the tables of an old practice (keyed by the practice's table name,
// "Pacientes") into the empty practice of `base`, in one write transaction:
// every field by its name, empty fields left empty; rows that break a "one
// row per key" rule merged as on opening a practice; rows that cannot be
// stored as they are (a text longer than its field, a value of another kind)
// refused and listed; the counters raised to at least the highest record
// number imported. Throws ErrorDeBaseDeDatos, with nothing imported, when the
// practice already holds data or anything fails. `progreso` gets the table
// being read and the rows read so far.
InformeDeImportacion Importar(TBaseDeDatos& base, const QMap<QString, TOrigenDeTabla*>& tablas,
                              const std::function<void(const QString&, qint64)>& progreso = {});

} // namespace Practica

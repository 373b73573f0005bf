#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fifteen tables of the practice: fields in declared order, kinds and
// widths, and the orders by which the table objects read them.

enum class TipoCampo
{
    Entero,      // 32-bit signed
    EnteroCorto, // 16-bit signed
    Flotante,
    Moneda,
    Fecha,
    Hora,
    FechaHora,
    Texto, // at most `tamano` characters; longer text is cut when stored
    Memo,
};

enum class ClaseCampo
{
    Almacenado,
    Calculado,
    Busqueda, // shows a field of another table's row whose key equals this row's field
};

struct DefBusqueda
{
    QString campoLocal;     // field of this row holding the key
    QString tabla;          // SQL name of the other table
    QString campoClave;     // key field of the other table
    QString campoResultado; // field shown
};

struct DefCampo
{
    QString nombre;
    TipoCampo tipo = TipoCampo::Texto;
    int tamano = 0; // width of text fields
    ClaseCampo clase = ClaseCampo::Almacenado;
    DefBusqueda busqueda{};
    QString formato{}; // display format of date and time fields, when it differs from the system's
};

// An order (index). Each order is kept in one key column of its own, so that
// every engine sorts the same way and navigation works on a single column.
struct DefOrden
{
    QStringList campos;
    QString columnaClave() const { return QStringLiteral("Clave_") + campos.join(u'_'); }
};

struct DefTabla
{
    int numero = 0;  // stable number of the table, used for row locks
    QString nombre;  // SQL name: "Turnos"
    QString archivo; // name the table objects open it by: "Turnos.db"
    QList<DefCampo> campos;
    QList<DefOrden> ordenes; // the first is the table's order; empty when the table has none
    // Fields the program selects rows by outside any order (a patient's
    // appointments, a day's cash movements, a lookup): each gets an index.
    QStringList buscadosPor{};
    // The rules "one row per key" (one slot per date and time, one closing
    // per date): each is a unique index, so the engine refuses a second row
    // whatever copy writes it.
    QList<QStringList> unicos{};

    int indiceCampo(const QString& nombreCampo) const; // -1 when absent (case-insensitive)
    const DefOrden* orden(const QStringList& campos) const;
    QList<const DefCampo*> almacenados() const;
    // The name of the unique index of a rule of `unicos`.
    QString nombreDeUnico(const QStringList& clave) const
    {
        return nombre + QStringLiteral("_Unico_") + clave.join(u'_');
    }
};

namespace Definiciones {
const QList<DefTabla>& Tablas();
// Looks a table up by SQL name or by file name ("Pacientes" or "Pacientes.DB").
const DefTabla& Tabla(const QString& nombre);
const DefTabla* BuscarTabla(const QString& nombre);
// The counter table "Control.DB": a single row of whole numbers read by name.
const DefTabla& TablaControl();
} // namespace Definiciones

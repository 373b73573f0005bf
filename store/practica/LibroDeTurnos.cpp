/*
 * Builds what a date needs in the appointment book: one slot row per appointment time and one note
 * row. The functions other code calls each open a write transaction, hand the work to the helpers
 * in the unnamed namespace and confirm at the end. Each helper first asks hayFilaDe whether its
 * table already has a row for the date and inserts nothing if so, which is why a second call for
 * the same date adds no rows.
 */
#include "LibroDeTurnos.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "ClaveDeOrden.h"

#include <QTime>

namespace LibroDeTurnos {

namespace {

// Whether a row of the table's first order begins with `fecha`: a seek on
// the order key's index, which every table has from its creation.
bool hayFilaDe(TBaseDeDatos& base, const DefTabla& def, const QDate& fecha)
{
    // The table must have an order, and its first field must be the date, or the prefix below
    // would match nothing meaningful.
    const DefOrden& orden = def.ordenes.first();
    const QString desde = ClaveDeOrden::Prefijo({TipoCampo::Fecha}, {fecha});
    bool hay = false;
    // The half-open range takes in every key that starts with the date, whatever follows it, such
    // as the hour of a slot.
    base.Leer(QStringLiteral("SELECT 1 FROM %1 WHERE %2 >= ? AND %2 < ? LIMIT 1")
                  .arg(TBaseDeDatos::Id(def.nombre), TBaseDeDatos::Id(orden.columnaClave())),
              {desde, ClaveDeOrden::Sucesor(desde)}, [&](const TLectorDeFilas&) { hay = true; });
    return hay;
}

int armarTurnos(TBaseDeDatos& base, const QDate& fecha, int codigo)
{
    const DefTabla& turnos = Definiciones::Tabla(Tablas::Turnos);
    if (hayFilaDe(base, turnos, fecha)) return 0;
    using namespace Campos::Turnos;
    // Fields not assigned below stay null, the patient names among them.
    QVector<QVariant> fila(turnos.almacenados().size());
    fila[turnos.indiceCampo(Fecha)] = fecha;
    fila[turnos.indiceCampo(ControlPaciente1)] = 0;
    fila[turnos.indiceCampo(ControlPaciente2)] = 0;
    const int hora = turnos.indiceCampo(Hora);
    int armados = 0;
    for (int h = 0; h < 24; ++h) {
        // Code 1 gives 24 x 3 = 72 slots, 00:00 to 23:40; an unknown code gives an empty list and
        // no slots.
        for (int minuto : MinutosDeCadaHora(codigo)) {
            fila[hora] = QTime(h, minuto);
            base.InsertarFila(turnos, fila);
            ++armados;
        }
    }
    return armados;
}

bool prepararNota(TBaseDeDatos& base, const QDate& fecha)
{
    const DefTabla& notas = Definiciones::Tabla(Tablas::Notas);
    if (hayFilaDe(base, notas, fecha)) return false;
    QVector<QVariant> fila(notas.almacenados().size());
    fila[notas.indiceCampo(Campos::Notas::Fecha)] = fecha;
    base.InsertarFila(notas, fila);
    return true;
}

} // namespace

QList<int> MinutosDeCadaHora(int codigo)
{
    switch (codigo) {
    case 0:
        return {0, 10, 20, 30, 40, 50};
    case 1:
        return {0, 20, 40};
    case 2:
        return {0, 30};
    case 3:
        return {0};
    default:
        return {};
    }
}

int PrepararFecha(TBaseDeDatos& base, const QDate& fecha, int codigoDeDuracion)
{
    TTransaccion transaccion(base);
    const int armados = armarTurnos(base, fecha, codigoDeDuracion);
    // Checked apart from the slots, so a date that has slots but no note still gets its note.
    prepararNota(base, fecha);
    transaccion.Confirmar();
    return armados;
}

int ArmarTurnos(TBaseDeDatos& base, const QDate& fecha, int codigoDeDuracion)
{
    TTransaccion transaccion(base);
    const int armados = armarTurnos(base, fecha, codigoDeDuracion);
    transaccion.Confirmar();
    return armados;
}

bool PrepararNota(TBaseDeDatos& base, const QDate& fecha)
{
    TTransaccion transaccion(base);
    const bool hecha = prepararNota(base, fecha);
    transaccion.Confirmar();
    return hecha;
}

} // namespace LibroDeTurnos

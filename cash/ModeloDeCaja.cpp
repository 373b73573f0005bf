/*
 * Fits the cash table to its grid by choosing five fields, their titles and their alignment, while
 * the cell texts and the other roles come from TModeloDeDataSet.
 */
#include "ModeloDeCaja.h"

#include "Campos.h"

namespace {

// Values run from 0 in the order of the constructor's field list and titles, so ColSalidas is 4. A
// column moved in one place must move in the others, and in Anchos.
enum Columna
{
    ColFecha,
    ColNombre,
    ColDetalle,
    ColEntradas,
    ColSalidas
};

} // namespace

TModeloDeCaja::TModeloDeCaja(TDataSet* caja, QObject* padre)
    : TModeloDeDataSet(caja,
                       {Campos::MovimientosDeCaja::Fecha, Campos::MovimientosDeCaja::Paciente,
                        Campos::MovimientosDeCaja::Detalle, Campos::MovimientosDeCaja::Entradas,
                        Campos::MovimientosDeCaja::Salidas},
                       padre)
{
    EstablecerTitulos({QStringLiteral("Fecha"), QStringLiteral("Nombre"), QStringLiteral("Detalle"),
                       QStringLiteral("Entradas"), QStringLiteral("Salidas")});
}

QVariant TModeloDeCaja::data(const QModelIndex& indice, int rol) const
{
    if (rol == Qt::TextAlignmentRole) {
        switch (indice.column()) {
        case ColFecha:
            return int(Qt::AlignCenter);
        case ColEntradas:
        case ColSalidas:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return TModeloDeDataSet::data(indice, rol);
}

QVariant TModeloDeCaja::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Vertical headers and other roles go to the base. Titles of Nombre and Detalle stay on the
    // left, above their left-aligned texts.
    if (orientacion == Qt::Horizontal && rol == Qt::TextAlignmentRole) {
        const bool centrado =
            seccion == ColFecha || seccion == ColEntradas || seccion == ColSalidas;
        return int(centrado ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    }
    return TModeloDeDataSet::headerData(seccion, orientacion, rol);
}

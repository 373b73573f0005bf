/*
 * Lists five fields of each closing with centred titles, taking over only the text of the four
 * amounts, which data() formats from the stored row, and leaving the date to the base model.
 */
#include "ModeloDeCierres.h"

#include "Campos.h"
#include "DataSet.h"
#include "Formatos.h"

namespace {

// Serves the constructor and data() alike: a column number is also the index of its field name
// here.
const QStringList CamposDeCierres{Campos::CierresDeCaja::Fecha, Campos::CierresDeCaja::SaldoInicial,
                                  Campos::CierresDeCaja::Entradas, Campos::CierresDeCaja::Salidas,
                                  Campos::CierresDeCaja::SaldoFinal};

} // namespace

TModeloDeCierres::TModeloDeCierres(TDataSet* cierres, QObject* padre)
    : TModeloDeDataSet(cierres, CamposDeCierres, padre)
{
    EstablecerTitulos({QStringLiteral("Fecha"), QStringLiteral("Saldo inicial"),
                       QStringLiteral("Total de entradas"), QStringLiteral("Total de salidas"),
                       QStringLiteral("Saldo final")});
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    EstablecerAlineaciones({Qt::AlignCenter, derecha, derecha, derecha, derecha});
}

QVariant TModeloDeCierres::data(const QModelIndex& indice, int rol) const
{
    // Column 0 is the date, which the base shows.
    if (rol == Qt::DisplayRole && indice.column() > 0) {
        const Fila* f = FilaEn(indice.row());
        if (!f) return {};
        // The field's place in the row is looked up by name, since it need not equal the column
        // number.
        const int campo = DataSet()->Campo(CamposDeCierres[indice.column()]).Indice();
        const QVariant v = f->valores.value(campo);
        // A null amount shows as blank, distinct from a stored zero.
        return v.isNull() ? QString() : Formatos::TextoDeImporte(v.toDouble());
    }
    return TModeloDeDataSet::data(indice, rol);
}
QVariant TModeloDeCierres::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return TModeloDeDataSet::headerData(seccion, orientacion, rol);
}

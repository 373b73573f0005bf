#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QPair>
#include <QString>

class TDataSet;
class TModulo;
class TTabla;

// An owner's addresses or communications: the detail table (linked to the
// owner's data source), the kind of its own record number, that number's
// field, and the owner's field naming the default row.
struct TDetalles
{
    TTabla* tabla;
    TTabla* tControl;
    int tipoDeNumero;
    QLatin1StringView campoNumero;
    QLatin1StringView campoPredeterminado;
};

TDetalles DireccionesDe(TModulo& modulo);
TDetalles ComunicacionesDe(TModulo& modulo);

// Field name and the text the user gave it.
using TValoresDeDetalle = QList<QPair<QLatin1StringView, QString>>;

// Adds a row for the owner's current row: its own record number, the owner's
// `Control` and the values. When it is the owner's first row it becomes the
// owner's default at the same time. The row and the default are written in
// one transaction: when either fails, neither is stored, the owner keeps its
// state and the error goes to the caller. The number is drawn first and
// stays used, as a dropped new row leaves it. True when the row became the
// default.
bool AgregarDetalle(const TDetalles& d, TDataSet& propietario, const TValoresDeDetalle& valores);

// Writes the values into the detail table's current row; on failure nothing
// is changed and no lock is left.
void ModificarDetalle(const TDetalles& d, const TValoresDeDetalle& valores);

// The detail table's current row becomes the owner's default. An owner in
// browse state is edited, changed and posted; one already in edit state is
// posted with its other pending changes and put back into edit state. A
// failure leaves the owner's stored default as it was.
void HacerPredeterminado(const TDetalles& d, TDataSet& propietario);

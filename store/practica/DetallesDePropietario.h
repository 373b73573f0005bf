#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QPair>
#include <QString>

class TBaseDeDatos;
class TDataSet;
class TModulo;
class TTabla;

// An owner's addresses or communications: the dataset that lists them (the
// detail table linked to the owner's data source, or a query on the owner's
// `Control`), the kind of its own record number, that number's field, and
// the owner's field naming the default row.
struct TDetalles
{
    TDataSet* tabla;
    TTabla* tControl;
    int tipoDeNumero;
    QLatin1StringView campoNumero;
    QLatin1StringView campoPredeterminado;
};

// A patient's, through the detail tables.
TDetalles DireccionesDe(TModulo& modulo);
TDetalles ComunicacionesDe(TModulo& modulo);
// Any owner's, through the queries `qDirecciones` and `qComunicar`.
TDetalles DireccionesDeConsulta(TModulo& modulo);
TDetalles ComunicacionesDeConsulta(TModulo& modulo);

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

// Writes the values into the listed current row; on failure nothing is
// changed and no lock is left. A row another copy removed meanwhile writes
// nothing and gives `RegistroInexistente`. A query is read again either way.
void ModificarDetalle(const TDetalles& d, const TValoresDeDetalle& valores);

// Deletes the listed current row; one another copy removed already deletes
// nothing. A query is read again either way. The owner's default is left
// alone, even when it names the row.
void EliminarDetalle(const TDetalles& d);

// The detail table's current row becomes the owner's default. An owner in
// browse state is edited, changed and posted; one already in edit state is
// posted with its other pending changes and put back into edit state. A
// failure leaves the owner's stored default as it was.
void HacerPredeterminado(const TDetalles& d, TDataSet& propietario);

// Inside the caller's write transaction: deletes every address and every
// communication whose owner is `control`. Each row's lock is taken first;
// when another copy (or another dataset of this one) holds any of them,
// nothing is deleted and `RegistroBloqueado` is thrown, for the caller to
// undo its transaction. The datasets that list such rows are not re-read.
void BorrarDetallesDelPropietario(TModulo& modulo, int control);

// The same for the rows of one table whose `campoControl` is `control`;
// `mensajeSiRetenida` is the error's text when another copy holds one.
void BorrarFilasDelPropietario(TBaseDeDatos& base, QLatin1StringView tabla,
                               QLatin1StringView campoControl, int control,
                               const QString& mensajeSiRetenida);

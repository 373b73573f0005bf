#include "SeguimientoDeCambios.h"

#include "ErrorDePrelvo.h"
#include "Tabla.h"

#include <QTimer>

namespace {

bool leeLaTabla(TDataSet* conjunto, const QString& tabla)
{
    if (tabla.isEmpty()) return true;
    if (auto* t = qobject_cast<TTabla*>(conjunto)) return t->Definicion().nombre == tabla;
    return true; // a query may join any table
}

} // namespace

TSeguimientoDeCambios::TSeguimientoDeCambios(TBaseDeDatos& base, const QList<TDataSet*>& conjuntos)
    : base_(base)
{
    for (TDataSet* conjunto : conjuntos) {
        conjuntos_ << conjunto;
        connect(conjunto, &TDataSet::EstadoCambiado, this, [this, conjunto] {
            if (conjunto->Estado() != EstadoDataSet::Consulta || !pendientes_.contains(conjunto))
                return;
            // Not inside the save or cancel that is still telling of itself.
            QTimer::singleShot(0, this, [this, conjunto] {
                if (conjunto->Estado() == EstadoDataSet::Consulta && pendientes_.remove(conjunto))
                    refrescar(conjunto);
            });
        });
    }
    base_.SeguirCambios([this](const QString& tabla) { alCambiar(tabla); });
}

TSeguimientoDeCambios::~TSeguimientoDeCambios()
{
    base_.SeguirCambios({});
}

void TSeguimientoDeCambios::alCambiar(const QString& tabla)
{
    for (const QPointer<TDataSet>& conjunto : std::as_const(conjuntos_)) {
        if (!conjunto || !conjunto->Activo() || !leeLaTabla(conjunto, tabla)) continue;
        if (conjunto->Estado() == EstadoDataSet::Consulta)
            refrescar(conjunto);
        else
            pendientes_.insert(conjunto);
    }
    emit Seguido(tabla);
}

void TSeguimientoDeCambios::refrescar(TDataSet* conjunto)
{
    // A failure to read is not the user's to answer now: the data set shows
    // what it showed, and the next change reads again.
    try {
        conjunto->Refrescar();
    } catch (const ErrorDePrelvo&) {
    }
}

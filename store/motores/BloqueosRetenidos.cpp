#include "BloqueosRetenidos.h"

bool TBloqueosRetenidos::TomarFila(int tabla, qint64 fila, const void* duenio)
{
    if (filas_.removeOne(Fila{tabla, fila, duenio})) return true;
    return real_->TomarFila(tabla, fila, duenio);
}

void TBloqueosRetenidos::LiberarFila(int tabla, qint64 fila, const void* duenio)
{
    if (enTransaccion_ && real_->Tiene(tabla, fila, duenio)) {
        if (!filas_.contains(Fila{tabla, fila, duenio})) filas_.append(Fila{tabla, fila, duenio});
        return;
    }
    real_->LiberarFila(tabla, fila, duenio);
}

bool TBloqueosRetenidos::AbrirTabla(int tabla, bool exclusiva, const void* duenio)
{
    for (qsizetype i = 0; i < tablas_.size(); ++i) {
        const Apertura& a = tablas_[i];
        if (a.tabla != tabla || a.duenio != duenio) continue;
        if (a.exclusiva == exclusiva) {
            // Still held from earlier in this transaction.
            tablas_.removeAt(i);
            return true;
        }
        // Held the other way: let it go first, as outside a transaction.
        tablas_.removeAt(i);
        real_->CerrarTabla(tabla, duenio);
        modos_.remove({tabla, duenio});
        break;
    }
    if (!real_->AbrirTabla(tabla, exclusiva, duenio)) return false;
    modos_.insert({tabla, duenio}, exclusiva);
    return true;
}

void TBloqueosRetenidos::CerrarTabla(int tabla, const void* duenio)
{
    const auto modo = modos_.constFind({tabla, duenio});
    if (enTransaccion_ && modo != modos_.constEnd()) {
        tablas_.append({tabla, duenio, modo.value()});
        return;
    }
    real_->CerrarTabla(tabla, duenio);
    modos_.remove({tabla, duenio});
}

void TBloqueosRetenidos::TerminarTransaccion()
{
    enTransaccion_ = false;
    // Each release is made even when an earlier one fails: a lost connection
    // has released them all already.
    const QList<Fila> filas = std::exchange(filas_, {});
    for (const auto& [tabla, fila, duenio] : filas) {
        try {
            real_->LiberarFila(tabla, fila, duenio);
        } catch (...) {
        }
    }
    const QList<Apertura> tablas = std::exchange(tablas_, {});
    for (const Apertura& a : tablas) {
        try {
            real_->CerrarTabla(a.tabla, a.duenio);
        } catch (...) {
        }
        modos_.remove({a.tabla, a.duenio});
    }
}

void TBloqueosRetenidos::ConexionPerdida()
{
    // The server let go of every row with the session; the table opens are
    // taken again on reconnecting, so the closes noted must still be made.
    filas_.clear();
    real_->ConexionPerdida();
}

#include "BloqueosPostgres.h"

#include "BaseDeDatos.h"
#include "ErrorDeBaseDeDatos.h"

#include <QSqlQuery>

namespace {

// The program's own space of advisory keys ("PV" in the top bits), so that
// another application's advisory locks on the same database never collide.
constexpr qint64 Espacio = qint64(0x5056) << 48;

qint64 claveDeFila(int tabla, qint64 fila)
{
    return Espacio | (qint64(tabla) << 40) | (fila + 1);
}
qint64 claveDeTabla(int tabla)
{
    return Espacio | (qint64(tabla) << 40);
}

} // namespace

// No table has this number.
qint64 TBloqueosPostgres::ClaveDeEscritura()
{
    return claveDeTabla(0xFF);
}

bool TBloqueosPostgres::tomar(qint64 clave, bool compartida)
{
    QSqlQuery& q =
        base_.Preparar(compartida ? QStringLiteral("SELECT pg_try_advisory_lock_shared(?)")
                                  : QStringLiteral("SELECT pg_try_advisory_lock(?)"));
    q.bindValue(0, clave);
    base_.Ejecutar(q);
    const bool tomado = q.next() && q.value(0).toBool();
    q.finish();
    return tomado;
}

void TBloqueosPostgres::soltar(qint64 clave, bool compartida)
{
    // Connecting again only to release would take the open tables again on
    // the new session (see Reconectado), this one among them.
    if (base_.SesionPerdida()) return;
    try {
        QSqlQuery& q =
            base_.Preparar(compartida ? QStringLiteral("SELECT pg_advisory_unlock_shared(?)")
                                      : QStringLiteral("SELECT pg_advisory_unlock(?)"));
        q.bindValue(0, clave);
        base_.Ejecutar(q);
        q.finish();
    } catch (const ErrorDeBaseDeDatos&) {
        // With the connection gone the server has already released it.
    }
}

bool TBloqueosPostgres::TomarFila(int tabla, qint64 fila, const void* duenio)
{
    const auto clave = qMakePair(tabla, fila);
    if (auto it = filas_.find(clave); it != filas_.end()) return it.value() == duenio;
    if (filas_.size() >= MaximoDeFilas)
        throw ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::General,
            QStringLiteral("Hay demasiados registros en edición a la vez en esta "
                           "computadora (%1). Grabe o cancele alguno y vuelva a intentarlo.")
                .arg(MaximoDeFilas));
    if (!tomar(claveDeFila(tabla, fila), false)) return false;
    filas_.insert(clave, duenio);
    return true;
}

void TBloqueosPostgres::LiberarFila(int tabla, qint64 fila, const void* duenio)
{
    const auto clave = qMakePair(tabla, fila);
    auto it = filas_.find(clave);
    if (it == filas_.end() || it.value() != duenio) return;
    filas_.erase(it);
    soltar(claveDeFila(tabla, fila), false);
}

bool TBloqueosPostgres::AbrirTabla(int tabla, bool exclusiva, const void* duenio)
{
    auto it = tablas_.find(tabla);
    if (it != tablas_.end()) {
        if (exclusiva) return it->exclusiva == duenio;
        if (it->exclusiva != nullptr) return false;
    } else {
        // Listed only once the server gave it: a refused or failed take
        // leaves nothing for a reconnection to take again.
        if (!tomar(claveDeTabla(tabla), !exclusiva)) return false;
        it = tablas_.insert(tabla, Apertura{});
    }
    if (exclusiva)
        it->exclusiva = duenio;
    else
        it->compartidas[duenio] += 1;
    return true;
}

void TBloqueosPostgres::CerrarTabla(int tabla, const void* duenio)
{
    auto it = tablas_.find(tabla);
    if (it == tablas_.end()) return;
    Apertura& a = it.value();
    bool eraExclusiva = false;
    if (a.exclusiva == duenio) {
        a.exclusiva = nullptr;
        eraExclusiva = true;
    } else if (auto c = a.compartidas.find(duenio); c != a.compartidas.end()) {
        if (--c.value() <= 0) a.compartidas.erase(c);
    } else {
        return;
    }
    if (a.compartidas.isEmpty() && a.exclusiva == nullptr) {
        // Forgotten before the release, so that a reconnection on the way
        // never takes it again.
        tablas_.erase(it);
        soltar(claveDeTabla(tabla), !eraExclusiva);
    }
}

void TBloqueosPostgres::ConexionPerdida()
{
    // The server let go of every lock of the lost session. Rows in edit are
    // checked again when posted; the open tables are taken again on
    // reconnecting.
    filas_.clear();
}

void TBloqueosPostgres::Reconectado()
{
    const QList<int> abiertas = tablas_.keys();
    for (int tabla : abiertas) {
        auto it = tablas_.constFind(tabla);
        if (it == tablas_.constEnd()) continue;
        const bool exclusiva = it->exclusiva != nullptr;
        bool tomada = false;
        try {
            tomada = tomar(claveDeTabla(tabla), !exclusiva);
        } catch (const ErrorDeBaseDeDatos&) {
            return; // lost again: the next reconnection tries again
        }
        if (!tomada) tablas_.remove(tabla);
    }
}

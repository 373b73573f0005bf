#pragma once

#include "Bloqueos.h"

#include <QHash>
#include <QPair>

class TBaseDeDatos;

// Locks as session advisory locks of the server: refused at once when held,
// freed by the server when the holding connection ends. The server would let
// one session take the same lock twice, so this copy's own datasets are kept
// apart here; and since every advisory lock takes a place in the server's
// shared lock table, one copy may hold only so many at a time.
class TBloqueosPostgres : public TBloqueos
{
public:
    explicit TBloqueosPostgres(TBaseDeDatos& base) : base_(base) {}

    bool TomarFila(int tabla, qint64 fila, const void* duenio) override;
    void LiberarFila(int tabla, qint64 fila, const void* duenio) override;
    bool AbrirTabla(int tabla, bool exclusiva, const void* duenio) override;
    void CerrarTabla(int tabla, const void* duenio) override;
    bool Tiene(int tabla, qint64 fila, const void* duenio) const override
    {
        return filas_.value(qMakePair(tabla, fila)) == duenio;
    }
    void ConexionPerdida() override;
    // On the new session after a lost one: the tables this copy still has
    // open are taken again, so that no other copy opens them exclusively
    // under it. One that another copy took meanwhile is left to that copy.
    void Reconectado();

    static constexpr int MaximoDeFilas = 256;
    // The key every write transaction holds to its end: one at a time.
    static qint64 ClaveDeEscritura();

private:
    bool tomar(qint64 clave, bool compartida);
    void soltar(qint64 clave, bool compartida);

    TBaseDeDatos& base_;
    QHash<QPair<int, qint64>, const void*> filas_;
    struct Apertura
    {
        QHash<const void*, int> compartidas;
        const void* exclusiva = nullptr;
    };
    QHash<int, Apertura> tablas_;
};

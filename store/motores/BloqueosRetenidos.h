#pragma once

#include "Bloqueos.h"

#include <QHash>
#include <QList>
#include <memory>
#include <tuple>

// The row locks and table opens of one store, as its datasets see them.
// Inside a write transaction a release is only noted: the row or the table
// stays held until the outermost transaction ends, because until then
// another copy would read the row as it stood before this transaction and
// write over what it changed. The same holder taking it again inside the
// transaction simply keeps it.
class TBloqueosRetenidos : public TBloqueos
{
public:
    explicit TBloqueosRetenidos(std::unique_ptr<TBloqueos> real) : real_(std::move(real)) {}

    bool TomarFila(int tabla, qint64 fila, const void* duenio) override;
    void LiberarFila(int tabla, qint64 fila, const void* duenio) override;
    bool AbrirTabla(int tabla, bool exclusiva, const void* duenio) override;
    void CerrarTabla(int tabla, const void* duenio) override;
    bool Tiene(int tabla, qint64 fila, const void* duenio) const override
    {
        return real_->Tiene(tabla, fila, duenio);
    }
    void ConexionPerdida() override;

    // A write transaction began, or the outermost one ended (committed or
    // rolled back): then every release noted meanwhile is made.
    void EmpezarTransaccion() { enTransaccion_ = true; }
    void TerminarTransaccion();

private:
    using Fila = std::tuple<int, qint64, const void*>;
    struct Apertura
    {
        int tabla;
        const void* duenio;
        bool exclusiva;
    };

    std::unique_ptr<TBloqueos> real_;
    bool enTransaccion_ = false;
    QList<Fila> filas_;
    QList<Apertura> tablas_;                     // closes noted, one per close
    QHash<QPair<int, const void*>, bool> modos_; // how each holder has each table open
};

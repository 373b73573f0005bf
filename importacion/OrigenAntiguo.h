#pragma once

#include "ImportarPractica.h"
#include "TablaAntigua.h"

#include <functional>

// An old table as the practice's import reads it. `ajustar`, when given,
// may change each row before it is handed on (the pictures' paths).
class TOrigenAntiguo : public TOrigenDeTabla
{
public:
    using Ajuste = std::function<void(QVariantList&, const QStringList& campos)>;

    explicit TOrigenAntiguo(const QString& ruta, Ajuste ajustar = {});

    QStringList Campos() const override { return campos_; }
    bool Siguiente(QVariantList& valores) override;

private:
    TTablaAntigua tabla_;
    QStringList campos_;
    Ajuste ajustar_;
    TFilaAntigua fila_;
};

#include "OrigenAntiguo.h"

TOrigenAntiguo::TOrigenAntiguo(const QString& ruta, Ajuste ajustar)
    : tabla_(ruta), ajustar_(std::move(ajustar))
{
    for (const CampoAntiguo& campo : tabla_.Campos())
        campos_ << campo.nombre;
}

bool TOrigenAntiguo::Siguiente(QVariantList& valores)
{
    if (!tabla_.Siguiente(fila_)) return false;
    valores.resize(campos_.size());
    for (int i = 0; i < campos_.size(); ++i)
        valores[i] = fila_.Valor(i);
    if (ajustar_) ajustar_(valores, campos_);
    return true;
}

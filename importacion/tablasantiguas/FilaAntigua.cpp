#include "FilaAntigua.h"

QVariant TFilaAntigua::Valor(int indice) const
{
    if (indice < 0 || indice >= valores_.size()) return {};
    return valores_[indice];
}

QVariant TFilaAntigua::Valor(const QString& nombre) const
{
    return definicion_ ? Valor(definicion_->IndiceDe(nombre)) : QVariant();
}

bool TFilaAntigua::Tiene(const QString& nombre) const
{
    return definicion_ && definicion_->IndiceDe(nombre) >= 0;
}

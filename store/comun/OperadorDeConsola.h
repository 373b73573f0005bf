#pragma once

// The operator of the command-line tools: what the store tells is printed
// (notices on standard output, errors on standard error); nothing is asked,
// each question taking its default answer.
#include "Operador.h"

#include <cstdio>

class TOperadorDeConsola : public TOperador
{
public:
    void Aviso(const QString& texto) override { std::printf("%s\n", qPrintable(texto)); }
    bool Pregunta(const QString& texto, bool aceptarPorDefecto) override
    {
        Aviso(texto);
        return aceptarPorDefecto;
    }
    void Error(const QString& texto) override { std::fprintf(stderr, "%s\n", qPrintable(texto)); }
    void AvisoDeAplicacion(const QString& texto) override { Aviso(texto); }
};

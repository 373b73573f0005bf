/*
 * Holds the process's current operator as a plain pointer, with a static automatic one standing in
 * while it is null.
 */
#include "Operador.h"

namespace {
TOperadorAutomatico automatico;
TOperador* actual = nullptr;
} // namespace

TOperador& TOperador::Actual()
{
    return actual ? *actual : automatico;
}

// The installed object must stay alive until another, or null, replaces it.
void TOperador::Instalar(TOperador* operador)
{
    actual = operador;
}

bool TOperadorAutomatico::Pregunta(const QString& texto, bool aceptarPorDefecto)
{
    preguntas << texto;
    if (respuestas.empty()) return aceptarPorDefecto;
    const bool r = respuestas.front();
    respuestas.pop_front();
    return r;
}

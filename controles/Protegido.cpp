/*
 * Runs an action and turns an ErrorDePrelvo into a message and a false result; other exceptions
 * pass through to the caller.
 */
#include "Protegido.h"

#include "ErrorDePrelvo.h"
#include "Operador.h"

bool Protegido(const std::function<void()>& accion)
{
    return Protegido(accion, {});
}

bool Protegido(const std::function<void()>& accion,
               const std::function<void(const ErrorDePrelvo&)>& despues)
{
    try {
        accion();
        return true;
    } catch (const ErrorDePrelvo& e) {
        TOperador::Actual().Error(e.mensaje());
        if (despues) despues(e);
    }
    return false;
}

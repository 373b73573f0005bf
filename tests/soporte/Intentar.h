#pragma once

// An operation of the store that may fail: the error it threw, or none.
#include "ErrorDeBaseDeDatos.h"

#include <functional>
#include <optional>

inline std::optional<ErrorDeBaseDeDatos> intentar(const std::function<void()>& operacion)
{
    try {
        operacion();
        return std::nullopt;
    } catch (const ErrorDeBaseDeDatos& e) {
        return e;
    }
}

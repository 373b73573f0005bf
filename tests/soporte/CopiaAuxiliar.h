#pragma once

// What a second program of the tests (tests/*/auxiliares) starts with: the
// store named on its command line, as ArgumentosDeCopia gives it,
//   <archivo> <carpeta de control>     the embedded engine
//   --postgres "<conexión>"            a server
// and its answers, one line each.
#include "BaseDeDatos.h"

#include <QString>
#include <memory>

// Null, after printing the usage, when the arguments are missing.
std::unique_ptr<TBaseDeDatos> AbrirBaseDeCopia(int argc, char** argv, const char* programa);
void ResponderALaPrueba(const QString& texto);

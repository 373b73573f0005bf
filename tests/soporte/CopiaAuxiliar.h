#pragma once

// What a second program of the tests (tests/*/auxiliares) starts with: the
// store named on its command line, as ArgumentosDeCopia gives it,
//   <archivo> <carpeta de control>     the embedded engine
//   --postgres "<conexión>"            a server
// and its answers, one line each.
#include "BaseDeDatos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Null, after printing the usage, when the arguments are missing.
std::unique_ptr<TBaseDeDatos> AbrirBaseDeCopia(int argc, char** argv, const char* programa);
void ResponderALaPrueba(const QString& texto);

// Answers LISTO, then each line read (its words: the order first) with what
// `atender` gives, until "salir" or the end of the input. A row held by
// another copy answers BLOQUEADO; any other failure ERROR and its message.
void AtenderALaPrueba(
    const std::function<QString(const QString& orden, const QStringList& palabras)>& atender);

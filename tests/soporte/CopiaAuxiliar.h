#pragma once

// What a second program of the tests (tests/*/auxiliares) starts with: the
// store named on its command line, as ArgumentosDeCopia gives it,
//   <archivo> <carpeta de control>     the embedded engine
//   --postgres "<conexión>"            a server
// followed by whatever else the program takes, and its answers, one line
// each.
#include "BaseDeDatos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

class ErrorDePrelvo;

// Null, after printing the usage, when the store's two arguments or the
// `demas` that follow them are missing.
std::unique_ptr<TBaseDeDatos> AbrirBaseDeCopia(int argc, char** argv, const char* programa,
                                               std::initializer_list<const char*> demas = {});
void ResponderALaPrueba(const QString& texto);

// A row held by another copy is BLOQUEADO; any other failure, ERROR and its
// message.
QString RespuestaDeError(const ErrorDePrelvo& error);

// Answers LISTO, then each line read (its words: the order first) with what
// `atender` gives, until "salir" or the end of the input; a failure is
// answered with what `deError` makes of it.
void AtenderALaPrueba(
    const std::function<QString(const QString& orden, const QStringList& palabras)>& atender,
    const std::function<QString(const ErrorDePrelvo&)>& deError = RespuestaDeError);

// The whole of such a program: the application object, then the store named
// on the command line handed to `cuerpo`, which opens what it needs and
// calls AtenderALaPrueba. Missing arguments end it with 2; a failure, with
// ERROR and its message and 1.
int EjecutarCopia(int argc, char** argv, const char* programa,
                  const std::function<void(std::unique_ptr<TBaseDeDatos> base)>& cuerpo);

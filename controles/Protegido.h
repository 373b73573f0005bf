#pragma once

#include <functional>

class ErrorDePrelvo;

// Runs a screen action. A failure it reports (an ErrorDePrelvo: a row held by
// another copy, a lost server, a file that cannot be read) is shown in the
// standard error box with its own text and the screen goes on, with what the
// action left undone undone. True when the action ran to its end.
//
// A screen that answers a failure in its own way (its own message, an edit
// kept or rolled back) catches it itself.
bool Protegido(const std::function<void()>& accion);

// The same, and `despues` is given the failure once it has been shown: what
// the screen does about it (a list that lost its row is read again).
bool Protegido(const std::function<void()>& accion,
               const std::function<void(const ErrorDePrelvo&)>& despues);

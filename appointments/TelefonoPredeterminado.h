#pragma once

#include <QString>

class TModulo;

// The detail of the current patient's default communication: the row of
// tComunicar whose ControlComunicar is the patient's Telefono. Empty when the
// patient chose none or the row is not among the patient's communications.
// tComunicar is left on the row it was on.
QString TelefonoPredeterminado(TModulo& modulo);

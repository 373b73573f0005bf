#pragma once

#include <QString>

class TBaseDeDatos;

// The detail of a patient's default communication, the phone a booking
// carries: the communication whose number is the patient's `Telefono`, when
// it is one of the patient's own. Empty when the patient chose none, the row
// is gone or belongs to another owner, or there is no patient `paciente`.
// Read from what is stored, whatever row any dataset stands on.
QString TelefonoPredeterminado(TBaseDeDatos& base, int paciente);

#pragma once

#include "ErrorDeBaseDeDatos.h"

class TModulo;

// Deletes the current patient of the patient table and every row that is
// the patient's own: communications, addresses, clinical-history entries and
// picture and video rows, then the patient row, in one write transaction.
// All or nothing: when another copy holds any of those rows, or any delete
// fails, nothing is deleted, every table is read again with the patient
// still current, and an ErrorDeBaseDeDatos with a message for the user is
// thrown. Appointments and cash movements naming the patient keep their
// rows, and the picture and video files stay on disk. Afterwards the patient
// that followed (or the new last one) is current, and the details follow it.
void EliminarDatosDelPaciente(TModulo& modulo);

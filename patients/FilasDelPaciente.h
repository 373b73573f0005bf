#pragma once

#include <QString>

class TModulo;
class TTabla;

// What the patient panels share about the selected patient and its rows.

// The caption bar's text under "Pacientes": a blank and the patient's name,
// or a blank alone when there is no patient.
QString SeleccionDelPaciente(const TModulo& modulo);

// Stores the edit in progress of a detail table, if any. When it cannot be
// stored the row keeps its stored values, no lock stays behind, and
// `error` is told.
void GrabarEdicion(TTabla& tabla, const QString& error);

// Deletes the current row of a patient's detail table after asking
// `pregunta` with Cancel as the default; an edit in progress is dropped
// first. A failure is told with `error` and leaves the row.
void EliminarConPregunta(TTabla& tabla, const QString& pregunta, const QString& error);

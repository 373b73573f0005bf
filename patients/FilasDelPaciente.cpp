/*
 * Helpers for the patient's rows: the current patient's name for display, and saving or deleting a
 * row with database errors shown as notices instead of passed on to the caller.
 */
#include "FilasDelPaciente.h"

#include "Campos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"
#include "Operador.h"

// The result starts with a space in both cases; without an open table or a row it is that space
// alone.
QString SeleccionDelPaciente(const TModulo& modulo)
{
    const TTabla* t = modulo.tPacientes;
    if (!t->Activo() || t->Vacio()) return QStringLiteral(" ");
    return u' ' + t->Campo(Campos::Pacientes::Paciente).ComoTexto();
}

void GrabarEdicion(TTabla& tabla, const QString& error)
{
    if (!tabla.Activo() || !tabla.EnEdicion()) return;
    try {
        tabla.Grabar();
    } catch (const ErrorDeBaseDeDatos& e) {
        // What was typed stays in edit for the next try, unless the row is
        // another copy's now.
        if (GrabacionReintentable(e)) {
            TOperador::Actual().Aviso(error + QStringLiteral(": ") + e.mensaje());
            return;
        }
        // The save has failed for good, so the edit is dropped; an error while dropping it is
        // ignored, and the notice below is still shown.
        try {
            tabla.Cancelar();
        } catch (const ErrorDeBaseDeDatos&) {
        }
        TOperador::Actual().Aviso(error);
    }
}

void EliminarConPregunta(TTabla& tabla, const QString& pregunta, const QString& error)
{
    if (!TOperador::Actual().Pregunta(pregunta, false)) return;
    try {
        // The question comes first, so answering no leaves a pending edit untouched; after a yes
        // it is discarded before the row goes.
        if (tabla.EnEdicion()) tabla.Cancelar();
        tabla.Eliminar();
    } catch (const ErrorDeBaseDeDatos&) {
        TOperador::Actual().Aviso(error);
    }
}

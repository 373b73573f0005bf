/*
 * Splits typed text at its first comma into two key values and gives them to the patient table's
 * nearest-match search.
 */
#include "BusquedaDePacientes.h"

#include "Tabla.h"

TClaveDePaciente ClaveDeBusqueda(const QString& texto)
{
    const qsizetype coma = texto.indexOf(u',');
    if (coma < 0) return {texto.trimmed(), QString()};
    // The cut to 50 comes before the trim, so blanks after the comma count.
    return {texto.left(coma).trimmed(), texto.mid(coma + 1, 50).trimmed()};
}

void BuscarPaciente(TTabla& tPacientes, const QString& texto)
{
    const TClaveDePaciente clave = ClaveDeBusqueda(texto);
    tPacientes.BuscarCercano({clave.apellido, clave.nombre});
}

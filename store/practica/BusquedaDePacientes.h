#pragma once

#include <QString>

class TTabla;

// The (surname, name) pair searched for a text typed as "surname, name":
// the text before the first comma and, after it, at most 50 characters,
// each without blanks at either end. Without a comma, all of it is the
// surname.
struct TClaveDePaciente
{
    QString apellido;
    QString nombre;
};
TClaveDePaciente ClaveDeBusqueda(const QString& texto);

// Moves tPacientes to the first patient whose (surname, name) equals or sorts
// after the pair typed; past the last patient, to the last one. A seek on the
// order's index: the same cost among ten patients as among a hundred thousand.
void BuscarPaciente(TTabla& tPacientes, const QString& texto);

#pragma once

#include "ErrorDePrelvo.h"

#include <QString>

class TBaseDeDatos;
class TModulo;
class TTabla;

// The rules of the four small directories (laboratories, health insurers,
// suppliers, card issuers): entries with a name, and addresses and
// communications owned by the entry's `Control` like a patient's.
namespace Directorios {

// A deletion the rules refuse, with the operator's message.
class ErrorDeDirectorio : public ErrorDePrelvo
{
public:
    explicit ErrorDeDirectorio(const QString& mensaje) : ErrorDePrelvo(mensaje) {}
};

// Moves the directory table to the first entry whose name equals the text,
// as typed, or sorts after it; past the last name, to the last entry. One
// seek on the name order's index.
void BuscarEntrada(TTabla& tabla, const QString& texto);

// How many patients have the health insurer `control` as theirs.
int PacientesConObraSocial(TBaseDeDatos& base, int control);
QString MensajeObraSocialEnUso(int pacientes);

// Deletes the directory table's current entry with every address and
// communication it owns, in one write transaction: all of it or nothing.
// A health insurer that patients still name is refused (ErrorDeDirectorio,
// the patients counted inside the transaction while the patients table is
// reserved, so no copy gives it to a patient meanwhile); an entry another
// copy removed gives `RegistroInexistente`; the entry or one of its rows held
// by another copy gives `RegistroBloqueado`. After a refusal the entry and
// its rows are as they were, and the table is read again.
void EliminarEntrada(TModulo& modulo, TTabla& tabla);

} // namespace Directorios

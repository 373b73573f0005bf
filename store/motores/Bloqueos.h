#pragma once

#include <QtGlobal>

// Row locks and table opens shared by every copy of the program working on
// the same data. A lock never outlives the copy that holds it.
class TBloqueos
{
public:
    virtual ~TBloqueos() = default;

    // Locks a row for `duenio` (the dataset editing it). False at once, without
    // waiting, when another copy or another dataset of this copy holds it.
    virtual bool TomarFila(int tabla, qint64 fila, const void* duenio) = 0;
    virtual void LiberarFila(int tabla, qint64 fila, const void* duenio) = 0;

    // Registers an open of a table. An exclusive open is refused while any
    // other copy or dataset has the table open; a shared one while another
    // holds it exclusively.
    virtual bool AbrirTabla(int tabla, bool exclusiva, const void* duenio) = 0;
    virtual void CerrarTabla(int tabla, const void* duenio) = 0;

    // Whether `duenio` still holds the row: a lost connection to a server
    // loses its locks with it.
    virtual bool Tiene(int tabla, qint64 fila, const void* duenio) const
    {
        Q_UNUSED(tabla);
        Q_UNUSED(fila);
        Q_UNUSED(duenio);
        return true;
    }
    // The connection the locks lived on is gone, and they with it.
    virtual void ConexionPerdida() {}
};

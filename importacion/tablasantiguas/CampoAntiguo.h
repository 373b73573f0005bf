#pragma once

#include <QString>

// The kinds of field an old table declares, with the numbers its header uses.
enum class TipoDeCampoAntiguo
{
    Texto = 0x01,
    Fecha = 0x02,
    Corto = 0x03,
    Entero = 0x04,
    Dinero = 0x05,
    Numero = 0x06,
    Logico = 0x09,
    Memo = 0x0C,
    Binario = 0x0D,
    MemoConFormato = 0x0E,
    Ole = 0x0F,
    Grafico = 0x10,
    Hora = 0x14,
    FechaYHora = 0x15,
    Autoincremento = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

// One declared field: its name as the header spells it, its kind, where its
// bytes lie in a row and how many there are. `declarado` is the size the
// table declared (characters of a text, decimals of a BCD, the part of a memo
// kept in the row plus ten).
struct CampoAntiguo
{
    QString nombre;
    TipoDeCampoAntiguo tipo;
    int declarado = 0;
    int desplazamiento = 0;
    int largo = 0;

    // Memo, formatted memo, binary, OLE and graphic fields: their bytes may
    // lie in the memo file.
    bool EsDeMemos() const;
};

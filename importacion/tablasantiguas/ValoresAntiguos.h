#pragma once

#include "CampoAntiguo.h"
#include "PaginaDeCodigos.h"

#include <QByteArrayView>
#include <QVariant>

// The value of one field of a row, from its bytes in the row, for every kind
// but the memo kinds (MemosAntiguos). An empty field is a null QVariant of the
// field's type, whatever its kind: all its bytes are zero, which no stored
// value is (numbers are stored with their sign bit flipped, so a stored zero
// is 0x80 followed by zeros). Returns an invalid QVariant when the bytes are
// not a value of the kind (a time past midnight, a date Qt cannot hold).
namespace ValoresAntiguos {

QVariant Decodificar(const CampoAntiguo& campo, QByteArrayView bytes,
                     const PaginaDeCodigos& pagina);

// The null value of a field of this kind.
QVariant Nulo(TipoDeCampoAntiguo tipo);

} // namespace ValoresAntiguos

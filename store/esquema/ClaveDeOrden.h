#pragma once

#include "Definiciones.h"

#include <QString>
#include <QVariant>

// Order keys: the values of an order's fields written as one text whose plain
// binary order is the order a Spanish user expects. Letter case and accents
// do not separate names (Pérez sorts and is found with perez), ñ sorts after
// n and before o, blanks sort first, numbers and dates sort by value. Each
// field ends with the separator \x01, which sorts below every character of a
// field, so a key of the leading fields is a prefix of the full key.
namespace ClaveDeOrden {

inline constexpr QChar Separador{0x01};

// The key of one value of a field of the given kind.
QString Codificar(TipoCampo tipo, const QVariant& valor);

// The key of leading order fields: each value coded, each followed by the separator.
QString Prefijo(const QList<TipoCampo>& tipos, const QVariantList& valores);

// The smallest text greater than every key beginning with `prefijo`.
QString Sucesor(const QString& prefijo);

// Text folded for comparison: capitals, no accents, ñ kept apart from n.
QString Plegar(const QString& texto);

} // namespace ClaveDeOrden

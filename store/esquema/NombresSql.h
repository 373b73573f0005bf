#pragma once

#include "Campos.h"

#include <QLatin1StringView>
#include <QString>

// How SQL written outside the engines names tables and fields: always from
// the constants of Campos.h, through these. The engines make every name
// quoted, so that each keeps its capitals; a plain name in SQL text would be
// folded to lower case by the server engine and not found there
// ("movimientosdecaja" does not exist).
//
//   QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ?")
//       .arg(NombreSql(Campos::MovimientosDeCaja::Importe),
//            NombreSql(Tablas::MovimientosDeCaja), NombreSql(Campos::MovimientosDeCaja::Fecha))
//
// Values always go in as parameters ('?' or ":Nombre"), never into the text.
inline QString NombreSql(QLatin1StringView nombre)
{
    return QLatin1Char('"') + QString(nombre) + QLatin1Char('"');
}

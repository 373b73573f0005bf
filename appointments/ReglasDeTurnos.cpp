/*
 * Builds the Spanish caption of a date and reads the slot-length code afresh from the settings at
 * each call.
 */
#include "ReglasDeTurnos.h"

#include "Configuracion.h"
#include "Utilidades.h"

namespace ReglasDeTurnos {

QString EncabezadoDelDia(const QDate& fecha)
{
    if (!fecha.isValid()) return QString();
    // dayOfWeek() gives 7 for Sunday, so % 7 puts it at index 0.
    return QLatin1Char(' ') + NombresDeDias[fecha.dayOfWeek() % 7] + QString::number(fecha.day()) +
           QStringLiteral(" de ") + NombresDeMeses[fecha.month() - 1] + QStringLiteral("del ") +
           QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

int CodigoDeDuracion(const QString& carpetaDelSistema)
{
    return TConfiguracion(carpetaDelSistema).CodigoDeDuracion();
}

} // namespace ReglasDeTurnos

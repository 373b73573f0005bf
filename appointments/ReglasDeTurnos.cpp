#include "ReglasDeTurnos.h"

#include "ArchivoIni.h"
#include "Configuracion.h"
#include "Utilidades.h"

namespace ReglasDeTurnos {

QString EncabezadoDelDia(const QDate& fecha)
{
    if (!fecha.isValid()) return QString();
    return QLatin1Char(' ') + NombresDeDias[fecha.dayOfWeek() % 7] + QString::number(fecha.day()) +
           QStringLiteral(" de ") + NombresDeMeses[fecha.month() - 1] + QStringLiteral("del ") +
           QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

int CodigoDeDuracion(const QString& carpetaDelSistema)
{
    // TConfiguracion::Duracion() folds unknown codes into the default, which
    // is right for the settings dialog but not here.
    return TArchivoIni(TConfiguracion(carpetaDelSistema).RutaSistemaIni())
        .LeerEntero(QStringLiteral("Turnos"), QStringLiteral("Duracion"), 2);
}

QList<int> MinutosDeCadaHora(int codigo)
{
    switch (codigo) {
    case 0:
        return {0, 10, 20, 30, 40, 50};
    case 1:
        return {0, 20, 40};
    case 2:
        return {0, 30};
    case 3:
        return {0};
    default:
        return {};
    }
}

} // namespace ReglasDeTurnos

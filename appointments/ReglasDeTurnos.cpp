#include "ReglasDeTurnos.h"

#include "ArchivoIni.h"
#include "Configuracion.h"
#include "LibroDeTurnos.h"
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
    return LibroDeTurnos::MinutosDeCadaHora(codigo);
}

} // namespace ReglasDeTurnos

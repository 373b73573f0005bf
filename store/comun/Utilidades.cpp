/*
 * Text helpers for padding, ages and long dates, which depend on no locale: the Spanish names come
 * from the two tables here, and callers rely on the blank that ends each name.
 */
#include "Utilidades.h"

#include <cmath>
#include <cstdint>

const std::array<QString, 7> NombresDeDias = {
    QStringLiteral("Domingo "),   QStringLiteral("Lunes "),  QStringLiteral("Martes "),
    QStringLiteral("Miércoles "), QStringLiteral("Jueves "), QStringLiteral("Viernes "),
    QStringLiteral("Sábado ")};

const std::array<QString, 12> NombresDeMeses = {
    QStringLiteral("Enero "),   QStringLiteral("Febrero "),   QStringLiteral("Marzo "),
    QStringLiteral("Abril "),   QStringLiteral("Mayo "),      QStringLiteral("Junio "),
    QStringLiteral("Julio "),   QStringLiteral("Agosto "),    QStringLiteral("Septiembre "),
    QStringLiteral("Octubre "), QStringLiteral("Noviembre "), QStringLiteral("Diciembre ")};

QString RellenarIzquierda(const QString& texto, const QString& relleno, int ancho)
{
    QString resultado = texto.trimmed();
    const qsizetype faltan = ancho - resultado.size();
    if (faltan > 0) resultado.prepend(relleno.repeated(faltan));
    return resultado;
}

QString EdadEnTexto(const QDate& nacimiento, const QDateTime& ahora)
{
    if (!nacimiento.isValid() || !ahora.isValid()) return QString();

    // Calendar days and the fraction of today, without daylight-saving shifts:
    // the span a wall clock shows.
    const double dias = static_cast<double>(nacimiento.daysTo(ahora.date())) +
                        ahora.time().msecsSinceStartOfDay() / 86400000.0;
    // The sign goes, so a birth date ahead of `ahora` is measured like one behind it.
    const double lapso = std::fabs(dias);
    const auto anios = static_cast<std::int64_t>(lapso / 365.25);
    // Twelve months of 30.4375 days make one year of 365.25, so this leaves the months past the
    // last full year. For 15100 days: 41 years, 496 months in all, 496 - 492 = 4, giving "41 años
    // 4 meses".
    const auto meses = static_cast<std::int64_t>(lapso / 30.4375) - 12 * anios;

    QString edad;
    // A part that is zero is left out, so an age under one month gives an empty text. The years
    // keep their final blank even when no months follow.
    if (anios == 1)
        edad = QStringLiteral("1 año ");
    else if (anios >= 2 && anios <= 65000)
        edad = QString::number(anios) + QStringLiteral(" años ");

    if (meses == 1)
        edad += QStringLiteral("1 mes");
    else if (meses >= 2 && meses <= 12)
        edad += QString::number(meses) + QStringLiteral(" meses");
    return edad;
}

QString FechaLarga(const QDate& fecha)
{
    if (!fecha.isValid()) return QString();
    // Qt numbers Sunday 7, which the remainder turns into index 0; months count from 1, hence the
    // subtraction. The month's own final blank separates it from the second "de ".
    return QLatin1Char(' ') + NombresDeDias[fecha.dayOfWeek() % 7] + QString::number(fecha.day()) +
           QStringLiteral(" de ") + NombresDeMeses[fecha.month() - 1] + QStringLiteral("de ") +
           QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

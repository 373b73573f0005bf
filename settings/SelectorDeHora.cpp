#include "SelectorDeHora.h"

#include <QStyle>
#include <QStyleOptionSpinBox>

TSelectorDeHora::TSelectorDeHora(Parte parte, QWidget* padre) : QSpinBox(padre), parte_(parte)
{
    setRange(0, parte == Parte::Hora ? 23 : 55);
    setSingleStep(parte == Parte::Hora ? 1 : 5);
    setWrapping(true);
    setAlignment(Qt::AlignCenter);
    // The hour's arrows go on its left; the digits read the same either way.
    if (parte == Parte::Hora) setLayoutDirection(Qt::RightToLeft);
    setFixedWidth(52);
}

QString TSelectorDeHora::textFromValue(int valor) const
{
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

QValidator::State TSelectorDeHora::validate(QString& texto, int& posicion) const
{
    const QValidator::State estado = QSpinBox::validate(texto, posicion);
    // A minute is a multiple of five: "3" may still become "35".
    if (estado == QValidator::Acceptable && parte_ == Parte::Minuto &&
        valueFromText(texto) % 5 != 0)
        return QValidator::Intermediate;
    return estado;
}

QRect TSelectorDeHora::flecha(bool arriba) const
{
    QStyleOptionSpinBox opcion;
    initStyleOption(&opcion);
    // Already where the layout direction puts it.
    return style()->subControlRect(QStyle::CC_SpinBox, &opcion,
                                   arriba ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, this);
}

QRect TSelectorDeHora::FlechaArriba() const
{
    return flecha(true);
}

QRect TSelectorDeHora::FlechaAbajo() const
{
    return flecha(false);
}

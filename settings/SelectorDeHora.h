#pragma once

#include <QSpinBox>

// One box of a time spinner: hours 0..23 or minutes 0..55 in fives, shown
// with two digits, wrapping around at both ends. The hour's arrows are on
// its left and the minute's on its right, so that a limit reads
// [arrows HH]:[MM arrows].
class TSelectorDeHora : public QSpinBox
{
    Q_OBJECT

public:
    enum class Parte
    {
        Hora,
        Minuto
    };
    TSelectorDeHora(Parte parte, QWidget* padre = nullptr);

    // Where the up and down arrows are, in the box's own coordinates.
    QRect FlechaArriba() const;
    QRect FlechaAbajo() const;

protected:
    QString textFromValue(int valor) const override;
    QValidator::State validate(QString& texto, int& posicion) const override;

private:
    QRect flecha(bool arriba) const;

    Parte parte_;
};

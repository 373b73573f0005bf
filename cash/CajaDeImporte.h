#pragma once

#include <QLineEdit>

// An amount box: always shows its amount with thousands separators and two
// decimals, also while it is being typed, as a calculator does. Digits go
// into the whole part before the decimal separator and overwrite the
// decimals after it; the decimal separator key (and the keypad's, whatever
// it writes) jumps to the decimals; minus changes the sign. It takes what it
// shows: the other of "," and "." is the thousands separator when three
// digits follow it, and the decimal point when one or two do ("1.000" is a
// thousand, "1234.5" one thousand two hundred and thirty-four and a half).
// What cannot be told apart, or has more than two decimals, is refused with
// a message; anything else that is not such an amount (letters, more than
// the largest amount) is refused silently. The amount stays as it was.
class TCajaDeImporte : public QLineEdit
{
    Q_OBJECT

public:
    explicit TCajaDeImporte(QWidget* padre = nullptr);

    double Valor() const;
    void EstablecerValor(double valor);
    // Takes a typed or pasted amount; false (and nothing changes) when it is not one.
    bool EstablecerTexto(const QString& texto);
    // What the operator is told when a separator or a decimal is refused.
    static QString MensajeImporteNoValido();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    // Whole part digits (no separators), two decimal digits and the sign.
    void mostrar(const QString& entero, const QString& decimales, bool negativo,
                 int caracteresALaDerecha);
    int posicionDelSeparador() const;
    QString digitosEnteros() const;
    QString digitosDecimales() const;
    bool negativo() const { return text().startsWith(u'-'); }
    void rechazar() const;

    // Digits typed right after a thousands-or-decimal separator (the one
    // that is not the decimal point) since it was typed; none pending when
    // the last key was anything else.
    int cifrasTrasElPunto_ = -1;
};

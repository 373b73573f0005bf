#pragma once

#include <QLineEdit>

// An amount box: always shows its amount with thousands separators and two
// decimals, also while it is being typed, as a calculator does. Digits go
// into the whole part before the decimal separator and overwrite the
// decimals after it; the decimal separator key jumps to the decimals; minus
// changes the sign. Anything else typed or pasted that is not such an amount
// (letters, a second separator, a third decimal, more than the largest
// amount) is refused and the amount stays as it was.
class TCajaDeImporte : public QLineEdit
{
    Q_OBJECT

public:
    explicit TCajaDeImporte(QWidget* padre = nullptr);

    double Valor() const;
    void EstablecerValor(double valor);
    // Takes a typed or pasted amount; false (and nothing changes) when it is not one.
    bool EstablecerTexto(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    // Whole part digits (no separators), two decimal digits and the sign.
    void mostrar(const QString& entero, const QString& decimales, bool negativo,
                 int caracteresALaDerecha);
    int posicionDelSeparador() const;
    QString digitosEnteros() const;
    QString digitosDecimales() const;
    bool negativo() const { return text().startsWith(u'-'); }
};

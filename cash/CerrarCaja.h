#pragma once

#include "CajaDiaria.h"
#include "Dialogo.h"

#include <functional>

class TModulo;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The daily closing: the chosen date's opening balance, totals and closing
// balance, worked out on every change of the date; "Cerrar caja" stores them
// and freezes the date. A closed date shows its stored figures. While it is
// open the figures follow what the other workstations store.
class TCerrarCaja : public TDialogo
{
    Q_OBJECT

public:
    TCerrarCaja(TModulo& modulo, QWidget* padre = nullptr);

    QDateEdit* FechaDeCierre;
    QLineEdit* SaldoInicial;
    QLineEdit* TotalEntradas;
    QLineEdit* TotalSalidas;
    QLineEdit* SaldoFinal;
    QPushButton* ConfirmarCierre;
    QPushButton* ImprimirCaja;
    QPushButton* Cerrar;

    // What "Imprimir caja" runs for the closing tCierreDeCaja stands on.
    void EstablecerImpresion(std::function<void()> imprimir) { imprimir_ = std::move(imprimir); }
    // Where today comes from; the system clock unless replaced.
    void EstablecerReloj(std::function<QDate()> hoy) { hoy_ = std::move(hoy); }

    // The figures on screen, in cents.
    const CajaDiaria::TCierre& Mostrado() const { return mostrado_; }

    // Handlers, public so the cash panel and tests reach them by name.
    void FormShow();
    void CalcularCierre();
    void ConfirmarCierreClick();
    void ImprimirCajaClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostrar(const CajaDiaria::TCierre& cierre);
    void situarCierre(const QDate& fecha);
    // Another copy stored a movement or a closing: the figures follow.
    void seguirCambios(const QString& tabla);

    TModulo& modulo_;
    CajaDiaria::TCierre mostrado_;
    std::function<void()> imprimir_;
    std::function<QDate()> hoy_;
};

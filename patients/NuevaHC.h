#pragma once

#include "Dialogo.h"

#include <QDateTime>
#include <QSpinBox>
#include <functional>

class QCalendarWidget;
class QPushButton;

// An hour or minute box: two digits, wrapping round at either end.
class TSpinDosDigitos : public QSpinBox
{
    Q_OBJECT

public:
    TSpinDosDigitos(int maximo, QWidget* padre = nullptr);

protected:
    QString textFromValue(int valor) const override;
};

// "Nueva Historia Clínica": the date and time of a new clinical-history
// entry, proposed as now each time it is shown. Only "Aceptar" accepts;
// the close box cancels.
class TNuevaHC : public TDialogo
{
    Q_OBJECT

public:
    explicit TNuevaHC(QWidget* padre = nullptr);

    // The moment chosen, to the minute.
    QDateTime Momento() const;
    // Where "now" comes from; the system clock unless replaced.
    void EstablecerReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }

    QCalendarWidget* FechaHC;
    TSpinDosDigitos* Hora;
    TSpinDosDigitos* Minutos;
    QPushButton* Aceptar;

    void FormShow();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    std::function<QDateTime()> reloj_;
};

/*
 * Lets the user choose a date, an hour and a minute in a small fixed-size dialog. When the program
 * shows the window, showEvent calls FormShow, which fills the calendar and both spinners from
 * reloj_; Momento puts the three back together when the caller asks. A caller that replaces the
 * clock must do it before showing the dialog, since the clock is read at that point.
 */
#include "NuevaHC.h"

#include "Utilidades.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// With wrapping, the hour box goes from 23 up to 0 and from 0 down to 23; maximo is the last value
// allowed, not a count.
TSpinDosDigitos::TSpinDosDigitos(int maximo, QWidget* padre) : QSpinBox(padre)
{
    setRange(0, maximo);
    setSingleStep(1);
    setWrapping(true);
    setAlignment(Qt::AlignCenter);
}

QString TSpinDosDigitos::textFromValue(int valor) const
{
    // Pads the shown text only: 7 reads 07 while value() stays 7.
    return RellenarIzquierda(QString::number(valor), QStringLiteral("0"), 2);
}

TNuevaHC::TNuevaHC(QWidget* padre)
    : TDialogo(padre), reloj_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("NuevaHC"));
    setWindowTitle(QStringLiteral("Nueva Historia Clínica"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(224, 286);

    auto* leyenda = new QLabel(
        QStringLiteral("Seleccione la fecha y la hora de la Historia Clínica a ingresar"), this);
    leyenda->setWordWrap(true);
    FechaHC = new QCalendarWidget(this);
    FechaHC->setObjectName(QStringLiteral("FechaHC"));
    FechaHC->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    FechaHC->setFirstDayOfWeek(Qt::Sunday);
    leyenda->setBuddy(FechaHC);

    auto* caja = new QFrame(this);
    caja->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* etiquetaHora = new QLabel(QStringLiteral("Hora:"), this);
    Hora = new TSpinDosDigitos(23, caja);
    Hora->setObjectName(QStringLiteral("Hora"));
    auto* etiquetaMinutos = new QLabel(QStringLiteral("Minutos:"), caja);
    Minutos = new TSpinDosDigitos(59, caja);
    Minutos->setObjectName(QStringLiteral("Minutos"));
    etiquetaHora->setBuddy(Hora);
    // The label stands outside the box the spinners share.
    Hora->setAccessibleName(etiquetaHora->text());
    etiquetaMinutos->setBuddy(Minutos);
    auto* filaCaja = new QHBoxLayout(caja);
    filaCaja->setContentsMargins(2, 2, 2, 2);
    filaCaja->addWidget(Hora);
    filaCaja->addWidget(etiquetaMinutos);
    filaCaja->addWidget(Minutos);
    auto* filaHora = new QHBoxLayout;
    filaHora->addWidget(etiquetaHora);
    filaHora->addWidget(caja, 1);

    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto* filaBoton = new QHBoxLayout;
    filaBoton->addStretch();
    filaBoton->addWidget(Aceptar);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(6, 6, 6, 6);
    columna->addWidget(leyenda);
    columna->addWidget(FechaHC, 1);
    columna->addLayout(filaHora);
    columna->addLayout(filaBoton);
}

void TNuevaHC::showEvent(QShowEvent* evento)
{
    TDialogo::showEvent(evento);
    // A spontaneous show comes from the window system, as when the window is restored after being
    // minimized; filling the boxes then would wipe out what the user had chosen.
    if (!evento->spontaneous()) FormShow();
}

void TNuevaHC::FormShow()
{
    const QDateTime ahora = reloj_();
    FechaHC->setSelectedDate(ahora.date());
    Hora->setValue(ahora.time().hour());
    Minutos->setValue(ahora.time().minute());
    FechaHC->setFocus();
}

QDateTime TNuevaHC::Momento() const
{
    // Seconds are left at zero: 14:05:37 on the clock comes back as 14:05:00 if nothing is
    // changed.
    return QDateTime(FechaHC->selectedDate(), QTime(Hora->value(), Minutos->value()));
}

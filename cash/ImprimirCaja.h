#pragma once

#include "Dialogo.h"

#include <QDate>
#include <QVector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class TModeloDeCierres;
class TModulo;
class TReporteCaja;
class TReporteCajaMes;

// The cash report dialog: the closings made, and what to print of them,
// one closed day (the closing selected in the grid), a range of dates or a
// month that has closings. Lists and dates are rebuilt at every showing.
class TImprimirCaja : public TDialogo
{
    Q_OBJECT

public:
    TImprimirCaja(TModulo& modulo, TReporteCaja& reporteCaja, TReporteCajaMes& reporteCajaMes,
                  QWidget* padre = nullptr);

    QTableView* GrillaCierresDeCaja;
    QRadioButton* rbPorFecha;
    QRadioButton* rbEntreFechas;
    QRadioButton* rbPorMEs;
    QWidget* pPorFecha;
    QLineEdit* FechaSeleccionada;
    QWidget* pEntreFechas;
    QDateEdit* DesdeFecha;
    QDateEdit* HastaFecha;
    QWidget* pPorMes;
    QListWidget* lbMeses;
    // Parallel to lbMeses: the first day of each month and of the next one.
    QVector<QDate> iFechaMeses;
    QVector<QDate> fFechaMeses;
    QPushButton* Imprimir;
    QPushButton* Cerrar;

    TModeloDeCierres* Modelo() const { return modelo_; }

    // The entry of the month of `fecha` in lbMeses: "Noviembre del 2000".
    static QString NombreDelMes(const QDate& fecha);

    // Handlers, public so the program and tests reach them by name.
    void FormShow();
    void OpcionClick();
    void ImprimirClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostrarFechaSeleccionada();

    TModulo& modulo_;
    TReporteCaja& reporteCaja_;
    TReporteCajaMes& reporteCajaMes_;
    TModeloDeCierres* modelo_;
};

#pragma once

#include "CajaDiaria.h"
#include "Reporte.h"

#include <QObject>
#include <QVector>

class TModulo;
class TVistaPrevia;

// The daily cash report of a closed date: its opening balance, one line per
// movement (in the order they were entered), the day's totals and its
// closing balance, each figure in the column of the way the money went,
// under the letterhead.
class TReporteCaja : public QObject
{
    Q_OBJECT

public:
    TReporteCaja(TModulo& modulo, TVistaPrevia& vistaPrevia, QObject* padre = nullptr);

    // The preview of the report of `fecha`. A date that is not closed has
    // no report: nothing is shown and the answer is false.
    bool Previsualizar(const QDate& fecha);
    // What the pages are produced from: the closing and the movements of
    // `fecha` as stored now. Previsualizar starts with it.
    bool Preparar(const QDate& fecha);
    const CajaDiaria::TCierre& Cierre() const { return cierre_; }

    TReporte QuickRep;
    TEtiqueta* lTitulo;
    TEtiqueta* lFecha;
    TEtiqueta* lSaldoAnteriorEntradas;
    TEtiqueta* lSaldoAnteriorSalidas;
    TEtiqueta* lPaciente;
    TEtiqueta* lDetalle;
    TEtiqueta* lEntradas;
    TEtiqueta* lSalidas;
    TEtiqueta* lTotalEntradas;
    TEtiqueta* lTotalSalidas;
    TEtiqueta* lSaldoFinalEntradas;
    TEtiqueta* lSaldoFinalSalidas;

    // Handlers of the report.
    void QuickRepStartPage(int pagina);
    void bDetalleBeforePrint(TBanda& banda, bool& imprimir);
    void QuickRepPreview();

private:
    TModulo& modulo_;
    TVistaPrevia& vistaPrevia_;
    CajaDiaria::TCierre cierre_;
    QVector<CajaDiaria::TMovimientoDelDia> movimientos_;
    qsizetype actual_ = -1;
};

// A balance split by its sign: a positive or zero one under "Entradas", a
// negative one, as its absolute value, under "Salidas"; the other empty.
void PonerPorSigno(qint64 centavos, TEtiqueta& entradas, TEtiqueta& salidas);

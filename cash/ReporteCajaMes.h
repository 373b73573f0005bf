#pragma once

#include "CajaDiaria.h"
#include "Reporte.h"

#include <QObject>

class TModulo;
class TVistaPrevia;

// The cash report of a range of dates or of a month: the totals of entries
// and exits of the closings in the range and their averages per closed day,
// under a two-line title and the letterhead. One page, its detail band
// printed once.
class TReporteCajaMes : public QObject
{
    Q_OBJECT

public:
    TReporteCajaMes(TModulo& modulo, TVistaPrevia& vistaPrevia, QObject* padre = nullptr);

    // The preview of the closings dated from `desde` to `hasta`, both
    // included, titled `titulo` and `subtitulo`. False, after telling the
    // operator, when the store could not be read.
    bool Previsualizar(const QDate& desde, const QDate& hasta, const QString& titulo,
                       const QString& subtitulo);
    // What the page is produced from; Previsualizar starts with it.
    bool Preparar(const QDate& desde, const QDate& hasta, const QString& titulo,
                  const QString& subtitulo);
    const CajaDiaria::TResumenDePeriodo& Resumen() const { return resumen_; }

    // The two titles of a range and of a month.
    static QString TituloEntreFechas();
    static QString SubtituloEntreFechas(const QDate& desde, const QDate& hasta);
    static QString TituloMensual();

    TReporte QuickRep;
    TEtiqueta* lTitulo;
    TEtiqueta* lTitulo1;
    TEtiqueta* lTotalEntradas;
    TEtiqueta* lPromedioEntradas;
    TEtiqueta* lTotalSalidas;
    TEtiqueta* lPromedioSalidas;

    void QuickRepPreview();

private:
    TModulo& modulo_;
    TVistaPrevia& vistaPrevia_;
    CajaDiaria::TResumenDePeriodo resumen_;
    bool impreso_ = false;
};

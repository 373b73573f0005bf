#pragma once

#include "Banda.h"

#include <QMarginsF>
#include <QSizeF>
#include <functional>
#include <memory>

class TProduccion;

// The sheet: A4 portrait with 10 mm margins all round unless a report says
// otherwise.
struct TFormatoDePagina
{
    QSizeF TamanoMm{210, 297};
    QMarginsF MargenesMm{10, 10, 10, 10};

    QRectF AreaImprimibleMm() const
    {
        return QRectF(QPointF(0, 0), TamanoMm).marginsRemoved(MargenesMm);
    }
};

// A banded report: what its bands hold, where its rows come from and what
// it does at each step. The page header and footer print on every page, the
// title band once at the top of the first page, the detail band once per row
// for as many pages as the rows need, the summary band after the last row; a
// report without rows still makes its one page.
//
// A report is never printed directly: Previsualizar runs the preview hook
// (which fills what the pages need and shows the preview window), then the
// pages are produced, the first one at once and the rest in the background.
class TReporte
{
public:
    explicit TReporte(const QString& titulo);
    ~TReporte();
    TReporte(const TReporte&) = delete;
    TReporte& operator=(const TReporte&) = delete;

    QString Titulo; // the print job's name
    TFormatoDePagina Formato;

    TBanda EncabezadoDePagina;
    TBanda BandaDeTitulo;
    TBanda Detalle;
    TBanda Resumen;
    TBanda PieDePagina;

    // The rows: AlComenzar goes back to before the first one, and each call
    // of SiguienteRegistro makes the next one current (false past the last).
    // CantidadDeRegistros, when given, lets the production report its progress.
    std::function<void()> AlComenzar;
    std::function<bool()> SiguienteRegistro;
    std::function<int()> CantidadDeRegistros;

    // A page starts (numbered from 1), before anything is painted on it.
    std::function<void(int pagina)> AlComenzarPagina;
    // The preview hook: runs when a preview is asked for, before any page exists.
    std::function<void()> AlPrevisualizar;

    // A label of any band, by name.
    TEtiqueta* BuscarEtiqueta(const QString& nombre);

    // Runs the preview hook, then produces the pages: the first before
    // returning, the rest one per turn of the event loop.
    void Previsualizar();
    // The pages of the last preview; null once the preview has closed.
    TProduccion* Produccion() const { return produccion_.get(); }
    // The preview has closed: production stops and the pages are released.
    void PreviaCerrada();

private:
    std::unique_ptr<TProduccion> produccion_;
};

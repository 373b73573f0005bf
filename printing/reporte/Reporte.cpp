/*
 * Holds a report's bands and starts its preview, owning the TProduccion that lays out the pages.
 */
#include "Reporte.h"

#include "Produccion.h"

TReporte::TReporte(const QString& titulo) : Titulo(titulo)
{
    Detalle.Habilitada = true;
}

TReporte::~TReporte() = default;

TEtiqueta* TReporte::BuscarEtiqueta(const QString& nombre)
{
    for (TBanda* b : {&EncabezadoDePagina, &BandaDeTitulo, &Detalle, &Resumen, &PieDePagina})
        if (TEtiqueta* e = b->BuscarEtiqueta(nombre)) return e;
    return nullptr;
}

void TReporte::Previsualizar()
{
    // A preview asked for again while one is showing starts afresh.
    produccion_.reset();
    produccion_ = std::make_unique<TProduccion>(*this);
    if (AlPrevisualizar) AlPrevisualizar();
    // The hook may already have closed the preview through PreviaCerrada, which leaves no
    // production to start.
    if (produccion_) produccion_->Comenzar();
}

void TReporte::PreviaCerrada()
{
    produccion_.reset();
}

#pragma once

#include "Produccion.h"

#include <QAbstractScrollArea>
#include <QPointer>

// The preview control: one produced page at a time, at a zoom in percent of
// its real size on this screen, on a grey desk, with scroll bars that follow
// the thumb. Pages show as soon as they are produced.
class TVisorDePaginas : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TVisorDePaginas(QWidget* padre = nullptr);

    // Shows the pages of `produccion` (null: none), from page 1.
    void Conectar(TProduccion* produccion);
    void Desconectar() { Conectar(nullptr); }
    TProduccion* Produccion() const { return produccion_; }

    int Pagina() const { return pagina_; }
    int CantidadDePaginas() const;
    void IrAPagina(int pagina);

    int Zoom() const { return zoom_; }
    void EstablecerZoom(int porcentaje);
    // The whole page, or its width, fitted to the view, and kept fitted
    // when the view changes size until another zoom is chosen.
    void AjustarAPaginaCompleta();
    void AjustarAlAncho();
    // The zoom at which the whole page, or its width, fits the view.
    int ZoomParaPaginaCompleta() const;
    int ZoomParaAncho() const;

    // The page on screen, where the view shows it, in viewport pixels.
    QRect RectanguloDePagina() const;

    static constexpr int Margen = 10; // pixels of desk around the page
    static constexpr int ZoomMinimo = 10;
    static constexpr int ZoomMaximo = 1000;

signals:
    // The production's progress, 0 to 100.
    void Progreso(int porcentaje);
    // A page was added, or the pages went.
    void PaginasCambiadas();
    // The zoom changed, also by itself: a fitted page fitted again.
    void ZoomCambiado(int porcentaje);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelesPorMm() const;
    QSize tamanoDePagina() const; // at the current zoom
    void actualizarBarras();
    void alProducirPagina(int numero);

    enum class Ajuste
    {
        Ninguno,
        PaginaCompleta,
        Ancho
    };
    void cambiarZoom(int porcentaje);

    QPointer<TProduccion> produccion_;
    int pagina_ = 1;
    int zoom_ = 100;
    Ajuste ajuste_ = Ajuste::Ninguno;
};

/*
 * Shows one page of a production at a time on a scrollable desk, painting it again from its
 * recording at the current zoom. Page size in pixels derives from the page format, the screen's
 * resolution and zoom_, and the scroll ranges, the page rectangle and the painting all rest on
 * that size. Changes of zoom pass through cambiarZoom, which keeps the centre of the view in
 * place, while ajuste_ remembers whether a resize must fit the page again. The production is held
 * through a QPointer, so its destruction leaves the view empty instead of dangling.
 */
#include "VisorDePaginas.h"

#include "Medidas.h"
#include "PaginaGrabada.h"
#include "Produccion.h"
#include "Reporte.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

TVisorDePaginas::TVisorDePaginas(QWidget* padre) : QAbstractScrollArea(padre)
{
    // The page always runs below the view at any useful zoom; a bar that
    // came and went would change the width the page is fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TVisorDePaginas::Conectar(TProduccion* produccion)
{
    // Without this, a production replaced by another would go on sending its pages and progress to
    // this view.
    if (produccion_) disconnect(produccion_, nullptr, this, nullptr);
    produccion_ = produccion;
    pagina_ = 1;
    if (produccion_) {
        connect(produccion_, &TProduccion::PaginaProducida, this,
                &TVisorDePaginas::alProducirPagina);
        connect(produccion_, &TProduccion::ProgresoActualizado, this, &TVisorDePaginas::Progreso);
        // Gone with its report's preview: nothing to show.
        connect(produccion_, &QObject::destroyed, this, [this] {
            actualizarBarras();
            viewport()->update();
            emit PaginasCambiadas();
        });
    }
    actualizarBarras();
    viewport()->update();
    emit PaginasCambiadas();
}

int TVisorDePaginas::CantidadDePaginas() const
{
    return produccion_ ? produccion_->CantidadDePaginas() : 0;
}

void TVisorDePaginas::alProducirPagina(int numero)
{
    // Only the page on view needs painting; the others change nothing but the count.
    if (numero == pagina_) viewport()->update();
    emit PaginasCambiadas();
}

void TVisorDePaginas::IrAPagina(int pagina)
{
    // The inner qMax keeps the range valid with no pages, when it is 1 to 1. Only pages already
    // produced can be reached: asking for page 5 when 3 exist goes to page 3.
    pagina = qBound(1, pagina, qMax(1, CantidadDePaginas()));
    if (pagina == pagina_) return;
    pagina_ = pagina;
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

double TVisorDePaginas::pixelesPorMm() const
{
    // At zoom 100 and 96 dots per inch this is 96 / 25.4, about 3.78 pixels per millimetre.
    return zoom_ / 100.0 * logicalDpiX() / Medidas::MmPorPulgada;
}

QSize TVisorDePaginas::tamanoDePagina() const
{
    const QSizeF mm = produccion_ ? produccion_->Formato().TamanoMm : TFormatoDePagina().TamanoMm;
    return (mm * pixelesPorMm()).toSize();
}

void TVisorDePaginas::EstablecerZoom(int porcentaje)
{
    // Choosing a percentage drops any fitting, so later resizes leave this zoom alone.
    ajuste_ = Ajuste::Ninguno;
    cambiarZoom(porcentaje);
}

void TVisorDePaginas::AjustarAPaginaCompleta()
{
    ajuste_ = Ajuste::PaginaCompleta;
    cambiarZoom(ZoomParaPaginaCompleta());
}

void TVisorDePaginas::AjustarAlAncho()
{
    ajuste_ = Ajuste::Ancho;
    cambiarZoom(ZoomParaAncho());
}

void TVisorDePaginas::cambiarZoom(int porcentaje)
{
    porcentaje = qBound(ZoomMinimo, porcentaje, ZoomMaximo);
    // An unchanged zoom ends here, with no signal and without touching the scroll bars.
    if (porcentaje == zoom_) return;
    // The point at the middle of the view stays there.
    const QSize antes = tamanoDePagina();
    // The centre is taken as a fraction of the page before zoom_ changes. With a page 1000 high, a
    // view of 400 and the bar at 300, y is 0.5; at double the zoom the bar goes to 0.5 * 2000 -
    // 200 = 800. The ranges are renewed before the bars are set, because the old range would clip
    // the new value.
    const double x = (horizontalScrollBar()->value() + viewport()->width() / 2.0) / antes.width();
    const double y = (verticalScrollBar()->value() + viewport()->height() / 2.0) / antes.height();
    zoom_ = porcentaje;
    actualizarBarras();
    const QSize despues = tamanoDePagina();
    horizontalScrollBar()->setValue(int(x * despues.width() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(int(y * despues.height() - viewport()->height() / 2.0));
    viewport()->update();
    emit ZoomCambiado(zoom_);
}

int TVisorDePaginas::ZoomParaAncho() const
{
    const QSizeF mm = produccion_ ? produccion_->Formato().TamanoMm : TFormatoDePagina().TamanoMm;
    const double alCien = mm.width() * logicalDpiX() / Medidas::MmPorPulgada;
    // Rounded down so that the page doesn't exceed the space between the margins. A 210 mm page at
    // 96 dots per inch is 793.7 pixels wide at 100 percent; a view of 820 leaves 800, which gives
    // 100.79 and so 100.
    return qBound(ZoomMinimo, int(std::floor((viewport()->width() - 2 * Margen) * 100 / alCien)),
                  ZoomMaximo);
}

int TVisorDePaginas::ZoomParaPaginaCompleta() const
{
    const QSizeF mm = produccion_ ? produccion_->Formato().TamanoMm : TFormatoDePagina().TamanoMm;
    const double ppm = logicalDpiX() / Medidas::MmPorPulgada;
    const double ancho = (viewport()->width() - 2 * Margen) * 100 / (mm.width() * ppm);
    const double alto = (viewport()->height() - 2 * Margen) * 100 / (mm.height() * ppm);
    // The tighter of the two directions decides, so the page fits in both unless the minimum zoom
    // prevents it.
    return qBound(ZoomMinimo, int(std::floor(qMin(ancho, alto))), ZoomMaximo);
}

void TVisorDePaginas::actualizarBarras()
{
    const QSize pagina = tamanoDePagina();
    const QSize vista = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is what sticks out of the view, margins included: a page 1000 wide in a view of
    // 600 scrolls 0 to 420. A page that fits gets 0 to 0.
    h->setRange(0, qMax(0, pagina.width() + 2 * Margen - vista.width()));
    h->setPageStep(vista.width());
    h->setSingleStep(20);
    v->setRange(0, qMax(0, pagina.height() + 2 * Margen - vista.height()));
    v->setPageStep(vista.height());
    v->setSingleStep(20);
}

QRect TVisorDePaginas::RectanguloDePagina() const
{
    const QSize pagina = tamanoDePagina();
    // A page narrower than the view sits in the middle.
    const int libre = viewport()->width() - pagina.width() - 2 * Margen;
    // For a view of 1000 and a page of 800, libre is 180 and x is 100, the same space on both
    // sides. Otherwise the scroll position shifts the page left.
    const int x = libre > 0 ? Margen + libre / 2 : Margen - horizontalScrollBar()->value();
    const int y = Margen - verticalScrollBar()->value();
    return QRect(QPoint(x, y), pagina);
}

void TVisorDePaginas::paintEvent(QPaintEvent* evento)
{
    QPainter pintor(viewport());
    pintor.fillRect(evento->rect(), palette().color(QPalette::Dark));
    // Until the current page has been produced, only the desk is painted.
    if (!produccion_ || pagina_ > produccion_->CantidadDePaginas()) return;
    const QRect hoja = RectanguloDePagina();
    pintor.fillRect(hoja.translated(3, 3), QColor(60, 60, 60)); // its shadow
    pintor.fillRect(hoja, Qt::white);
    // The clip is set in viewport coordinates, before the origin moves to the sheet's corner. It
    // keeps the page's drawing inside the sheet and the area being repainted.
    pintor.setClipRect(hoja.intersected(evento->rect()));
    pintor.translate(hoja.topLeft());
    PaginaGrabada::Pintar(pintor, produccion_->Pagina(pagina_), pixelesPorMm());
}

void TVisorDePaginas::resizeEvent(QResizeEvent* evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    // The window takes its maximised size after it shows, maybe after the
    // pages were fitted to it.
    if (ajuste_ == Ajuste::Ancho)
        cambiarZoom(ZoomParaAncho());
    else if (ajuste_ == Ajuste::PaginaCompleta)
        cambiarZoom(ZoomParaPaginaCompleta());
    // Needed even after a fit, since cambiarZoom returns early when the percentage comes out the
    // same although the view's size has changed.
    actualizarBarras();
}

void TVisorDePaginas::scrollContentsBy(int, int)
{
    // The page's place is worked out from the bars at each paint, so scrolling only asks for a new
    // paint and the distances go unused.
    viewport()->update();
}

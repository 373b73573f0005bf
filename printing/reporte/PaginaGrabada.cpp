#include "PaginaGrabada.h"

#include "Medidas.h"

#include <QPainter>
#include <QPicture>

void PaginaGrabada::Pintar(QPainter& pintor, const QPicture& pagina, double pixelesPorMm)
{
    // A picture played on a device enlarges itself by the device's resolution
    // over the screen's; the pages are in page units, so that is taken back.
    const QPicture referencia;
    const QPaintDevice* destino = pintor.device();
    const double ajusteX = double(referencia.logicalDpiX()) / destino->logicalDpiX();
    const double ajusteY = double(referencia.logicalDpiY()) / destino->logicalDpiY();
    const double escala = pixelesPorMm / Medidas::UnidadesPorMm;
    pintor.save();
    // A recording keeps only what changed from a fresh painter's state, and
    // a painter on a widget starts with the widget's colours, not black on
    // nothing.
    pintor.setPen(QPen(Qt::black));
    pintor.setBrush(Qt::NoBrush);
    pintor.setBackgroundMode(Qt::TransparentMode);
    pintor.setOpacity(1.0);
    pintor.setCompositionMode(QPainter::CompositionMode_SourceOver);
    pintor.scale(escala * ajusteX, escala * ajusteY);
    pintor.drawPicture(0, 0, pagina);
    pintor.restore();
}

QImage PaginaGrabada::Imagen(const QPicture& pagina, const QSizeF& tamanoMm, double pixelesPorMm)
{
    QImage imagen((tamanoMm * pixelesPorMm).toSize(), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    Pintar(pintor, pagina, pixelesPorMm);
    return imagen;
}

#pragma once

#include <QImage>
#include <QSizeF>

class QPainter;
class QPicture;

namespace PaginaGrabada {

// Paints a recorded page with its top left corner at the painter's origin,
// `pixelesPorMm` device pixels to the millimetre, on any device: a widget, an
// image, a printer, a PDF file.
void Pintar(QPainter& pintor, const QPicture& pagina, double pixelesPorMm);

// The page as a picture on white paper of `tamanoMm`.
QImage Imagen(const QPicture& pagina, const QSizeF& tamanoMm, double pixelesPorMm);

} // namespace PaginaGrabada

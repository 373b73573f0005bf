#include "Banda.h"

#include "Medidas.h"

#include <QFontMetricsF>
#include <QPainter>

using Medidas::Unidades;

TEtiqueta& TBanda::AgregarEtiqueta(const QString& nombre, const QRectF& marcoMm,
                                   const QString& texto, const QFont& letra,
                                   Qt::Alignment alineacion)
{
    TEtiqueta& e = etiquetas_.emplace_back();
    e.Nombre = nombre;
    e.MarcoMm = marcoMm;
    e.Texto = texto;
    e.Letra = letra;
    e.Alineacion = alineacion;
    return e;
}

void TBanda::AgregarLinea(const QLineF& mm, double grosorMm)
{
    lineas_.push_back({mm, grosorMm, TLinea::Borde::Ninguno});
}

void TBanda::AgregarLineaSuperior(double grosorMm)
{
    lineas_.push_back({QLineF(), grosorMm, TLinea::Borde::Superior});
}

void TBanda::AgregarLineaInferior(double grosorMm)
{
    lineas_.push_back({QLineF(), grosorMm, TLinea::Borde::Inferior});
}

void TBanda::AgregarRectangulo(const TRectangulo& rectangulo)
{
    rectangulos_.push_back(rectangulo);
}

TEtiqueta* TBanda::BuscarEtiqueta(const QString& nombre)
{
    for (TEtiqueta& e : etiquetas_)
        if (e.Nombre == nombre) return &e;
    return nullptr;
}

namespace {

void pintarEtiqueta(QPainter& p, const TEtiqueta& e, const QPointF& origen)
{
    const QRectF marco = Unidades(e.MarcoMm).translated(origen);
    if (e.Fondo.isValid()) p.fillRect(marco, e.Fondo);
    const QString texto = e.TextoActual();
    if (texto.isEmpty()) return;
    // A recorded page keeps every change of letters in full: only real
    // changes are made.
    if (p.font() != e.Letra) p.setFont(e.Letra);
    if (p.pen().color() != e.Color || p.pen().style() != Qt::SolidLine) p.setPen(e.Color);
    Qt::Alignment alineacion = e.Alineacion;
    if (!(alineacion & Qt::AlignVertical_Mask)) alineacion |= Qt::AlignTop;
    // A centred or right-aligned text wider than its box shows its beginning.
    if (!(alineacion & Qt::AlignLeft) &&
        QFontMetricsF(e.Letra).horizontalAdvance(texto) > marco.width())
        alineacion = (alineacion & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    // Drawn into its box, a text that does not fit is clipped to it.
    p.drawText(marco, int(alineacion) | Qt::TextSingleLine, texto);
}

} // namespace

void TBanda::Pintar(QPainter& p, const QPointF& origen, double ancho) const
{
    const double alto = Unidades(AltoMm);
    // The paper is white: a white band needs no painting.
    if (Fondo.isValid() && Fondo != QColor(Qt::white))
        p.fillRect(QRectF(origen, QSizeF(ancho, alto)), Fondo);
    for (const TRectangulo& r : rectangulos_) {
        const QRectF marco = Unidades(r.Mm).translated(origen);
        if (r.Relleno.isValid()) p.fillRect(marco, r.Relleno);
        if (r.Borde.isValid()) {
            p.setPen(QPen(r.Borde, Unidades(r.GrosorMm)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(marco);
        }
    }
    for (const TEtiqueta& e : etiquetas_)
        pintarEtiqueta(p, e, origen);
    for (const TLinea& l : lineas_) {
        const double grosor = Unidades(l.GrosorMm);
        QLineF linea = Unidades(l.Mm);
        if (l.EnBorde == TLinea::Borde::Superior)
            linea = QLineF(0, grosor / 2, ancho, grosor / 2);
        else if (l.EnBorde == TLinea::Borde::Inferior)
            linea = QLineF(0, alto - grosor / 2, ancho, alto - grosor / 2);
        // Letters only look at the pen's colour: the rules' pen serves them
        // too, and stays from one band to the next.
        const QPen pluma(QColor(Qt::black), grosor, Qt::SolidLine, Qt::FlatCap);
        if (p.pen() != pluma) p.setPen(pluma);
        p.drawLine(linea.translated(origen));
    }
}

#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <deque>
#include <functional>

class QPainter;

// A text in a box. The text is clipped to the box: a long name never runs
// into the label beside it.
struct TEtiqueta
{
    QString Nombre;
    QRectF MarcoMm; // within its band, from the left edge of the printable area
    QString Texto;
    // A label bound to data takes its text from here each time its band prints.
    std::function<QString()> Dato;
    QFont Letra;
    Qt::Alignment Alineacion = Qt::AlignLeft;
    QColor Fondo; // none: transparent, the band's background shows through
    QColor Color = Qt::black;

    QString TextoActual() const { return Dato ? Dato() : Texto; }
};

// A straight rule; one along an edge of its band spans the band's width and
// stays inside the band.
struct TLinea
{
    enum class Borde
    {
        Ninguno,
        Superior,
        Inferior
    };
    QLineF Mm;
    double GrosorMm = 0.2;
    Borde EnBorde = Borde::Ninguno;
};

// A filled rectangle, with or without an outline.
struct TRectangulo
{
    QRectF Mm;
    QColor Relleno;
    QColor Borde; // none: no outline
    double GrosorMm = 0.2;
};

// A horizontal strip of a page, as wide as the printable area, with its
// labels, rules and rectangles.
class TBanda
{
public:
    explicit TBanda(double altoMm = 0) : AltoMm(altoMm) {}
    TBanda(const TBanda&) = delete;
    TBanda& operator=(const TBanda&) = delete;

    bool Habilitada = false;
    double AltoMm;
    QColor Fondo; // none: transparent

    // Just before the band prints (the detail band: for each row): may set
    // the background or the texts, or leave the band out (imprimir := false).
    std::function<void(TBanda& banda, bool& imprimir)> AntesDeImprimir;

    TEtiqueta& AgregarEtiqueta(const QString& nombre, const QRectF& marcoMm, const QString& texto,
                               const QFont& letra, Qt::Alignment alineacion = Qt::AlignLeft);
    void AgregarLinea(const QLineF& mm, double grosorMm = 0.2);
    // A rule along the top or bottom edge, kept inside the band.
    void AgregarLineaSuperior(double grosorMm = 0.2);
    void AgregarLineaInferior(double grosorMm = 0.2);
    void AgregarRectangulo(const TRectangulo& rectangulo);

    TEtiqueta* BuscarEtiqueta(const QString& nombre);

    // Paints the band with its top left corner at `origen`, `ancho` wide, in
    // page units (hundredths of a millimetre).
    void Pintar(QPainter& pintor, const QPointF& origen, double ancho) const;

private:
    std::deque<TEtiqueta> etiquetas_; // stable addresses for the reports' label pointers
    std::deque<TLinea> lineas_;
    std::deque<TRectangulo> rectangulos_;
};

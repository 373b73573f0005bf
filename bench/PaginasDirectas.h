#pragma once

// What the printing measures share: the preview control's first paint, and
// the engine's side of a report, the letterhead read with the C interface
// and pages painted with QPainter alone onto images.
#include "MotorCrudo.h"
#include "VisorDePaginas.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QScrollBar>

// Notes when the preview control paints while it has a page to show.
class TTestigoDePintura : public QObject
{
public:
    explicit TTestigoDePintura(TVisorDePaginas& visor) : visor_(visor)
    {
        visor_.viewport()->installEventFilter(this);
    }
    ~TTestigoDePintura() override { visor_.viewport()->removeEventFilter(this); }
    bool pintada = false;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && visor_.CantidadDePaginas() > 0) pintada = true;
        return false;
    }

private:
    TVisorDePaginas& visor_;
};

namespace PaginasDirectas {

// At 100 %, a sheet on a screen of 96 dots to the inch.
inline constexpr double PixelesPorMm = 96 / 25.4;

// The letterhead's texts, from the professional's row.
struct TMembrete
{
    QString profesional, matricula, direccion, comunicar, localidad;
};
TMembrete LeerMembrete(TMotorCrudo& crudo);

// Texts and rules in hundredths of a millimetre, as the reports lay them out.
struct TPintor
{
    QPainter& p;
    void Texto(double x, double y, double ancho, double alto, const QFont& letra,
               Qt::Alignment alineacion, const QString& t, const QColor& fondo = QColor());
    void Regla(double x1, double y1, double x2, double y2, double grosor);
    // The page header and footer of every report.
    void Membrete(const TMembrete& m);
};

// A blank sheet at PixelesPorMm, and the pixel sum of one painted on it.
QImage Hoja();
template <typename Pintar> std::uint64_t PintarEnHoja(Pintar pintar)
{
    QImage imagen = Hoja();
    QPainter p(&imagen);
    p.scale(PixelesPorMm / 100, PixelesPorMm / 100);
    pintar(p);
    p.end();
    return imagen.pixel(400, 200);
}

} // namespace PaginasDirectas

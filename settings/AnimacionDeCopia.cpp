/*
 * Draws a sheet flying between two folder icons, moved by a timer that steps cuadro_ and repaints.
 * With the timer stopped, paintEvent draws the two folders alone.
 */
#include "AnimacionDeCopia.h"

#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace {
constexpr int CuadrosPorVuelo = 24;
}

TAnimacionDeCopia::TAnimacionDeCopia(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("Animar"));
    reloj_.setInterval(40);
    connect(&reloj_, &QTimer::timeout, this, [this] {
        // 24 frames of 40 ms make a flight of 960 ms, then it starts over.
        cuadro_ = (cuadro_ + 1) % CuadrosPorVuelo;
        update();
    });
}

void TAnimacionDeCopia::Iniciar()
{
    cuadro_ = 0;
    reloj_.start();
    update();
}

void TAnimacionDeCopia::Detener()
{
    reloj_.stop();
    update();
}

void TAnimacionDeCopia::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int lado = qMin(32, height());
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon hoja = style()->standardIcon(QStyle::SP_FileIcon);
    const int y = (height() - lado) / 2;
    const QRect desde(8, y, lado, lado);
    const QRect hasta(width() - 8 - lado, y, lado, lado);
    carpeta.paint(&p, desde);
    carpeta.paint(&p, hasta);
    if (!reloj_.isActive()) return;
    // The sheet rises from the first folder and lands in the second.
    const double t = double(cuadro_) / double(CuadrosPorVuelo - 1);
    const int ladoDeHoja = lado * 2 / 3;
    const double x = desde.center().x() + t * (hasta.center().x() - desde.center().x());
    // Half a sine wave: no lift at either end, most in the middle. In a widget 44 pixels high the
    // sheet measures 21 and rises up to 11.5, which brings its top edge to the widget's.
    const double alto = qSin(t * M_PI) * (height() / 2.0 - ladoDeHoja / 2.0);
    const QRect vuela(int(x) - ladoDeHoja / 2, int(height() / 2.0 - alto) - ladoDeHoja / 2,
                      ladoDeHoja, ladoDeHoja);
    hoja.paint(&p, vuela);
}

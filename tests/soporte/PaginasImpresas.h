#pragma once

// Looking at printed pages: produced pages as pictures, colours at a place
// given in millimetres, and PDF files read back with poppler's tools.
#include "PaginaGrabada.h"
#include "Produccion.h"
#include "Reporte.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace PaginasImpresas {

// Pixels to the millimetre the pages are looked at with: fine enough to
// tell one text from another, small enough to be quick.
inline constexpr double PixelesPorMm = 6.0;

inline QImage Imagen(const TProduccion& paginas, int pagina, double pixelesPorMm = PixelesPorMm)
{
    return PaginaGrabada::Imagen(paginas.Pagina(pagina), paginas.Formato().TamanoMm, pixelesPorMm);
}

// A place on the sheet, in millimetres from its top left corner, in pixels.
inline QRect Pixeles(const QRectF& mm, double pixelesPorMm = PixelesPorMm)
{
    return QRectF(mm.topLeft() * pixelesPorMm, mm.size() * pixelesPorMm).toAlignedRect();
}

inline QColor ColorEn(const QImage& imagen, const QPointF& mm, double pixelesPorMm = PixelesPorMm)
{
    return imagen.pixelColor((mm * pixelesPorMm).toPoint());
}

// Whether two pictures of sheets are the same within a region.
inline bool Iguales(const QImage& a, const QImage& b, const QRect& region)
{
    return a.copy(region) == b.copy(region);
}

// Whether anything but the background is painted within a region.
inline bool HayTinta(const QImage& imagen, const QRect& region, const QColor& fondo = Qt::white)
{
    const QImage parte = imagen.copy(region);
    for (int y = 0; y < parte.height(); ++y)
        for (int x = 0; x < parte.width(); ++x)
            if (parte.pixelColor(x, y) != fondo) return true;
    return false;
}

inline QString Ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0) return QString();
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// The page count of a PDF file; -1 when it is no PDF.
inline int PaginasDelPdf(const QString& archivo)
{
    const QString info = Ejecutar(QStringLiteral("pdfinfo"), {archivo});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                         QRegularExpression::MultilineOption)
                                          .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page of a PDF file, counted from 1, as laid out.
inline QString TextoDelPdf(const QString& archivo, int pagina)
{
    return Ejecutar(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                     QStringLiteral("-l"), QString::number(pagina), archivo, QStringLiteral("-")});
}

// Pages saved as pictures for a person to look at, when PRELVO_PAGINAS
// names a folder.
inline void Guardar(const QImage& imagen, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("PRELVO_PAGINAS");
    if (!carpeta.isEmpty()) imagen.save(carpeta + u'/' + nombre + QStringLiteral(".png"));
}

} // namespace PaginasImpresas

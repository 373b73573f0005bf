/*
 * Lays out and fills a one-page cash summary with two rows, entries and exits, each showing a
 * total and an average. The constructor builds the bands once, with the figure and title labels
 * left empty, and keeps pointers to those labels. Preparar then reads the summary of the requested
 * dates and writes its texts through those pointers, so one object serves any number of reports.
 * Previsualizar runs Preparar first and starts the preview only if the reading succeeded.
 * QuickRepPreview passes the filled report to the preview window.
 */
#include "ReporteCajaMes.h"

#include "ImporteDeReporte.h"
#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "Modulo.h"
#include "Protegido.h"
#include "Utilidades.h"
#include "VistaPrevia.h"

#include <utility>

namespace {

constexpr double AltoDelTitulo = 18.0;
constexpr double AltoDelDetalle = 19.3;
const QColor Plata(192, 192, 192);
constexpr double XDetalle = 10.6;
// The two column titles end at 128.3 + 26.5 = 154.8 and 160.1 + 26.5 = 186.6; the figures below
// are right-aligned to the same edges.
constexpr double XTotales = 128.3, XPromedios = 160.1, AnchoImporte = 26.5;
// Figures end where their column title ends and may reach further left, so
// that a total written in full still fits.
constexpr double XCifraTotales = 72.0, XCifraPromedios = 156.0;

} // namespace

TReporteCajaMes::TReporteCajaMes(TModulo& modulo, TVistaPrevia& vistaPrevia, QObject* padre)
    : QObject(padre), QuickRep(QStringLiteral("Reporte de caja")), modulo_(modulo),
      vistaPrevia_(vistaPrevia)
{
    using LetrasDeReporte::Arial;
    using LetrasDeReporte::Estilo;
    Membrete::Armar(QuickRep, *modulo_.tProfesional);
    const double ancho = QuickRep.Formato.AreaImprimibleMm().width();
    const Qt::Alignment derecha = Qt::AlignRight;

    TBanda& titulo = QuickRep.BandaDeTitulo;
    titulo.Habilitada = true;
    titulo.AltoMm = AltoDelTitulo;
    lTitulo = &titulo.AgregarEtiqueta(QStringLiteral("lTitulo"), {0, 0.5, ancho, 5.3}, QString(),
                                      Arial(12, Estilo::Negrita), Qt::AlignHCenter);
    lTitulo1 = &titulo.AgregarEtiqueta(QStringLiteral("lTitulo1"), {0, 5.9, ancho, 5.3}, QString(),
                                       Arial(12, Estilo::Negrita), Qt::AlignHCenter);
    // The grey strip runs from 12.2 to 17.4, inside the 18.0 of the band, and is added before the
    // column titles that lie on it.
    titulo.AgregarRectangulo({QRectF(0, 12.2, ancho, 5.2), Plata, QColor()});
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaDetalle"), {XDetalle, 12.6, 60, 4.4},
                           QStringLiteral("Detalle"), Arial(10));
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaTotales"), {XTotales, 12.6, AnchoImporte, 4.4},
                           QStringLiteral("Totales"), Arial(10), derecha);
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaPromedios"),
                           {XPromedios, 12.6, AnchoImporte, 4.4}, QStringLiteral("Promedios"),
                           Arial(10), derecha);
    titulo.AgregarLineaInferior();

    TBanda& detalle = QuickRep.Detalle;
    detalle.Habilitada = true;
    detalle.AltoMm = AltoDelDetalle;
    // Adds one row at height `arriba`: its caption and two empty bold figures, whose addresses go
    // to the members passed by reference. Preparar writes through those pointers, so every figure
    // label must be made here before it runs.
    auto fila = [&](const QString& nombre, const QString& texto, double arriba, TEtiqueta*& total,
                    TEtiqueta*& promedio) {
        detalle.AgregarEtiqueta(u'l' + nombre, {XDetalle, arriba, 60, 5.5}, texto, Arial(12));
        // The width is worked back from the title's right edge: 154.8 - 72.0 = 82.8 for the total
        // and 186.6 - 156.0 = 30.6 for the average. The total thus ends 1.2 short of where the
        // average starts, and changing one constant can make them overlap.
        total = &detalle.AgregarEtiqueta(
            QStringLiteral("lTotal") + nombre,
            {XCifraTotales, arriba, XTotales + AnchoImporte - XCifraTotales, 5.5}, QString(),
            Arial(12, Estilo::Negrita), derecha);
        promedio = &detalle.AgregarEtiqueta(
            QStringLiteral("lPromedio") + nombre,
            {XCifraPromedios, arriba, XPromedios + AnchoImporte - XCifraPromedios, 5.5}, QString(),
            Arial(12, Estilo::Negrita), derecha);
    };
    fila(QStringLiteral("Entradas"), QStringLiteral("Entradas:"), 2.5, lTotalEntradas,
         lPromedioEntradas);
    fila(QStringLiteral("Salidas"), QStringLiteral("Salidas:"), 10.0, lTotalSalidas,
         lPromedioSalidas);
    detalle.AgregarLineaInferior();

    // No data source: the detail band prints once.
    QuickRep.AlComenzar = [this] { impreso_ = false; };
    // The exchange returns the old flag and sets it: the first call gives true, the next false,
    // which ends the report. AlComenzar clears the flag so that the same report can be produced
    // again.
    QuickRep.SiguienteRegistro = [this] { return !std::exchange(impreso_, true); };
    QuickRep.CantidadDeRegistros = [] { return 1; };
    QuickRep.AlPrevisualizar = [this] { QuickRepPreview(); };
}

QString TReporteCajaMes::TituloEntreFechas()
{
    return QStringLiteral("Reporte de caja entre fechas");
}

QString TReporteCajaMes::SubtituloEntreFechas(const QDate& desde, const QDate& hasta)
{
    // Each long date begins with a blank of its own.
    return QStringLiteral("Del: ") + FechaLarga(desde) + QStringLiteral(" al: ") +
           FechaLarga(hasta);
}

QString TReporteCajaMes::TituloMensual()
{
    return QStringLiteral("Reporte de caja mensual");
}

bool TReporteCajaMes::Previsualizar(const QDate& desde, const QDate& hasta, const QString& titulo,
                                    const QString& subtitulo)
{
    if (!Preparar(desde, hasta, titulo, subtitulo)) return false;
    QuickRep.Previsualizar();
    return true;
}

bool TReporteCajaMes::Preparar(const QDate& desde, const QDate& hasta, const QString& titulo,
                               const QString& subtitulo)
{
    // A failed reading returns before any label is touched, so the titles and figures still belong
    // together, being those of the previous successful call.
    if (!Protegido([&] { resumen_ = CajaDiaria::ResumenDePeriodo(modulo_.Base(), desde, hasta); }))
        return false;
    lTitulo->Texto = titulo;
    lTitulo1->Texto = subtitulo;
    lTotalEntradas->Texto = ImporteDeReporte(resumen_.entradas);
    lPromedioEntradas->Texto = ImporteDeReporte(resumen_.promedioDeEntradas);
    lTotalSalidas->Texto = ImporteDeReporte(resumen_.salidas);
    lPromedioSalidas->Texto = ImporteDeReporte(resumen_.promedioDeSalidas);
    return true;
}

void TReporteCajaMes::QuickRepPreview()
{
    // The caption takes its ending from the subtitle label, so Preparar must have filled it
    // before.
    vistaPrevia_.MostrarReporte(QuickRep, *modulo_.tProfesional,
                                QStringLiteral("Reporte de caja - ") + lTitulo1->Texto);
}

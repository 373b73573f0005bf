/*
 * Lays out and fills the report of one closed day. The constructor builds the bands once and keeps
 * pointers to the labels whose text changes; Preparar then loads the closing and its movements,
 * and the callbacks feed them to QuickRep row by row through `actual_`. Opening balance, totals
 * and final balance come from the stored closing and are not added up from the movements. Preparar
 * must succeed before the report runs, as the callbacks read what it stored.
 */
#include "ReporteCaja.h"

#include "Formatos.h"
#include "ImporteDeReporte.h"
#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "Modulo.h"
#include "Protegido.h"
#include "Utilidades.h"
#include "VistaPrevia.h"

namespace {

// Heights in millimetres must hold the lowest item of each band: the title's last labels end at
// 18.0 + 4.6 = 22.6, and the summary's grey strip at 6.4 + 5.6 = 12.0.
constexpr double AltoDelTitulo = 23.5;
constexpr double AltoDelDetalle = 4.5;
constexpr double AltoDelResumen = 12.7;
const QColor Plata(192, 192, 192);

// The columns, from the printable left edge.
constexpr double XNombre = 2.6, AnchoNombre = 52.9;
constexpr double XDetalle = 60.9, AnchoDetalle = 62.2;
constexpr double XEntradas = 128.3, XSalidas = 160.1, AnchoImporte = 26.5;
// Figures end where their column title ends, and may reach further left
// than it: a large balance still fits beside the column before.
constexpr double AnchoCifra = 31.2;
// For entries the right edge is 128.3 + 26.5 = 154.8, so the figure starts at 154.8 - 31.2 =
// 123.6, just past the detail column's end at 123.1. Exits start at 155.4, just past 154.8. A
// wider AnchoCifra would make them overlap.
constexpr double XCifraEntradas = XEntradas + AnchoImporte - AnchoCifra;
constexpr double XCifraSalidas = XSalidas + AnchoImporte - AnchoCifra;

} // namespace

// Puts an amount in one of two columns by its sign: -1500 cents leaves entries blank and shows
// 1500 cents under exits, without a minus. Zero counts as an entry. Both texts are set each time,
// so nothing remains from the previous row.
void PonerPorSigno(qint64 centavos, TEtiqueta& entradas, TEtiqueta& salidas)
{
    entradas.Texto = centavos >= 0 ? ImporteDeReporte(centavos) : QString();
    salidas.Texto = centavos < 0 ? ImporteDeReporte(-centavos) : QString();
}

// The label pointers are kept while more labels are added, so this relies on a band not moving its
// labels in memory. The callbacks capture `this` and read the members when they run, which lets
// one layout serve any date.
TReporteCaja::TReporteCaja(TModulo& modulo, TVistaPrevia& vistaPrevia, QObject* padre)
    : QObject(padre), QuickRep(QStringLiteral("Reporte diario de Caja")), modulo_(modulo),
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
    lTitulo = &titulo.AgregarEtiqueta(QStringLiteral("lTitulo"), {0, 0.5, ancho, 5.3},
                                      QStringLiteral("Reporte diario de Caja"),
                                      Arial(12, Estilo::Negrita), Qt::AlignHCenter);
    lFecha = &titulo.AgregarEtiqueta(QStringLiteral("lFecha"), {0, 5.8, ancho, 6.4}, QString(),
                                     Arial(14, Estilo::Negrita), Qt::AlignHCenter);
    titulo.AgregarRectangulo({QRectF(0, 12.6, ancho, 4.4), Plata, QColor()});
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaNombre"), {XNombre, 13.0, AnchoNombre, 3.6},
                           QStringLiteral("Nombre"), Arial(8));
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaDetalle"), {XDetalle, 13.0, AnchoDetalle, 3.6},
                           QStringLiteral("Detalle"), Arial(8));
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaEntradas"), {XEntradas, 13.0, AnchoImporte, 3.6},
                           QStringLiteral("Entradas"), Arial(8), derecha);
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaSalidas"), {XSalidas, 13.0, AnchoImporte, 3.6},
                           QStringLiteral("Salidas"), Arial(8), derecha);
    titulo.AgregarEtiqueta(QStringLiteral("lSaldoAnterior"), {XDetalle, 18.0, AnchoDetalle, 4.6},
                           QStringLiteral("Saldo Anterior:"), Arial(10, Estilo::Negrita), derecha);
    lSaldoAnteriorEntradas = &titulo.AgregarEtiqueta(
        QStringLiteral("lSaldoAnteriorEntradas"), {XCifraEntradas, 18.0, AnchoCifra, 4.6},
        QString(), Arial(10, Estilo::Negrita), derecha);
    lSaldoAnteriorSalidas = &titulo.AgregarEtiqueta(QStringLiteral("lSaldoAnteriorSalidas"),
                                                    {XCifraSalidas, 18.0, AnchoCifra, 4.6},
                                                    QString(), Arial(10, Estilo::Negrita), derecha);
    titulo.AgregarLineaInferior();

    TBanda& detalle = QuickRep.Detalle;
    detalle.Habilitada = true;
    detalle.AltoMm = AltoDelDetalle;
    lPaciente = &detalle.AgregarEtiqueta(QStringLiteral("lPaciente"),
                                         {XNombre, 0.4, AnchoNombre, 3.7}, QString(), Arial(8));
    // Read when the label is printed, so `actual_` must then be a valid index; at() does not
    // accept -1 or the size.
    lPaciente->Dato = [this] { return movimientos_.at(actual_).paciente; };
    lDetalle = &detalle.AgregarEtiqueta(QStringLiteral("lDetalle"),
                                        {XDetalle, 0.4, AnchoDetalle, 3.7}, QString(), Arial(8));
    lDetalle->Dato = [this] { return movimientos_.at(actual_).detalle; };
    lEntradas = &detalle.AgregarEtiqueta(QStringLiteral("lEntradas"),
                                         {XCifraEntradas, 0.4, AnchoCifra, 3.7}, QString(),
                                         Arial(8), derecha);
    lSalidas =
        &detalle.AgregarEtiqueta(QStringLiteral("lSalidas"), {XCifraSalidas, 0.4, AnchoCifra, 3.7},
                                 QString(), Arial(8), derecha);
    // The two amount labels have no Dato, because one signed amount decides both texts; they are
    // filled together just before the band prints.
    detalle.AntesDeImprimir = [this](TBanda& banda, bool& imprimir) {
        bDetalleBeforePrint(banda, imprimir);
    };

    TBanda& resumen = QuickRep.Resumen;
    resumen.Habilitada = true;
    resumen.AltoMm = AltoDelResumen;
    resumen.AgregarLineaSuperior();
    resumen.AgregarEtiqueta(QStringLiteral("lTotales"), {XDetalle, 1.0, AnchoDetalle, 4.2},
                            QStringLiteral("Totales:"), Arial(9, Estilo::Negrita), derecha);
    lTotalEntradas = &resumen.AgregarEtiqueta(QStringLiteral("lTotalEntradas"),
                                              {XCifraEntradas, 1.0, AnchoCifra, 4.2}, QString(),
                                              Arial(9, Estilo::Negrita), derecha);
    lTotalSalidas = &resumen.AgregarEtiqueta(QStringLiteral("lTotalSalidas"),
                                             {XCifraSalidas, 1.0, AnchoCifra, 4.2}, QString(),
                                             Arial(9, Estilo::Negrita), derecha);
    resumen.AgregarRectangulo({QRectF(0, 6.4, ancho, 5.6), Plata, QColor()});
    resumen.AgregarEtiqueta(QStringLiteral("lSaldoFinal"), {XDetalle, 6.9, AnchoDetalle, 4.6},
                            QStringLiteral("Saldo Final:"), Arial(10, Estilo::Negrita), derecha);
    lSaldoFinalEntradas = &resumen.AgregarEtiqueta(QStringLiteral("lSaldoFinalEntradas"),
                                                   {XCifraEntradas, 6.9, AnchoCifra, 4.6},
                                                   QString(), Arial(10, Estilo::Negrita), derecha);
    lSaldoFinalSalidas = &resumen.AgregarEtiqueta(QStringLiteral("lSaldoFinalSalidas"),
                                                  {XCifraSalidas, 6.9, AnchoCifra, 4.6}, QString(),
                                                  Arial(10, Estilo::Negrita), derecha);
    resumen.AgregarLineaInferior();

    // Starting before the first row lets the first advance land on 0. With three movements
    // SiguienteRegistro gives true for 0, 1 and 2, then false at 3; with none it gives false at
    // once.
    QuickRep.AlComenzar = [this] { actual_ = -1; };
    QuickRep.SiguienteRegistro = [this] { return ++actual_ < movimientos_.size(); };
    QuickRep.CantidadDeRegistros = [this] { return int(movimientos_.size()); };
    QuickRep.AlComenzarPagina = [this](int pagina) { QuickRepStartPage(pagina); };
    QuickRep.AlPrevisualizar = [this] { QuickRepPreview(); };
}

// False means the preview was not opened, either because the date has no closing or because the
// reading failed.
bool TReporteCaja::Previsualizar(const QDate& fecha)
{
    if (!Preparar(fecha)) return false;
    QuickRep.Previsualizar();
    return true;
}

// Reads into local variables and stores them only when everything has succeeded, so a failed call
// leaves the earlier closing and its movements together. A closed day without movements still
// succeeds and prints its balances.
bool TReporteCaja::Preparar(const QDate& fecha)
{
    std::optional<CajaDiaria::TCierre> cierre;
    QVector<CajaDiaria::TMovimientoDelDia> movimientos;
    // The order of the test matters: `cierre` is looked at only after the reading has ended
    // without error. Movements are not read for a date without a closing.
    if (!Protegido([&] {
            cierre = CajaDiaria::CierreDe(modulo_.Base(), fecha);
            if (cierre) movimientos = CajaDiaria::MovimientosDelDia(modulo_.Base(), fecha);
        }) ||
        !cierre)
        return false;
    cierre_ = *cierre;
    movimientos_ = std::move(movimientos);
    // The old position could lie beyond the end of a shorter new list.
    actual_ = -1;
    return true;
}

// Sets the texts at the start of each page, whatever its number; repeating it is harmless because
// the closing does not change during a run.
void TReporteCaja::QuickRepStartPage(int)
{
    // The title and the summary print once; their figures are the closing's.
    lFecha->Texto = FechaLarga(cierre_.fecha);
    PonerPorSigno(cierre_.saldoInicial, *lSaldoAnteriorEntradas, *lSaldoAnteriorSalidas);
    // Totals already come separated into entries and exits, so each goes straight to its column,
    // while a balance is a single signed figure that must be placed by PonerPorSigno.
    lTotalEntradas->Texto = ImporteDeReporte(cierre_.entradas);
    lTotalSalidas->Texto = ImporteDeReporte(cierre_.salidas);
    PonerPorSigno(cierre_.saldoFinal, *lSaldoFinalEntradas, *lSaldoFinalSalidas);
}

// Uses the same `actual_` as the patient and detail labels, which keeps the amount on its own
// movement's line. The print flag is left as received.
void TReporteCaja::bDetalleBeforePrint(TBanda&, bool&)
{
    PonerPorSigno(movimientos_.at(actual_).importe, *lEntradas, *lSalidas);
}

// The window caption takes its date from the loaded closing, so it agrees with the date printed in
// the title.
void TReporteCaja::QuickRepPreview()
{
    vistaPrevia_.MostrarReporte(QuickRep, *modulo_.tProfesional,
                                QStringLiteral("Reporte diario de Caja del día: ") +
                                    Formatos::TextoDeFecha(cierre_.fecha));
}

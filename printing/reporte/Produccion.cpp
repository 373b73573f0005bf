/*
 * Turns a report into pages by walking its bands down each sheet until the next one no longer
 * fits. PintarSiguientePagina does the layout and keeps its place between calls in the row flags;
 * ProducirPagina records one such page and announces it; Comenzar and Completar repeat that,
 * through the event loop or in a plain loop. Listeners may destroy the object from a signal, so
 * the methods that go on afterwards hold a QPointer to it.
 */
#include "Produccion.h"

#include "Medidas.h"
#include "Reporte.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

using Medidas::Tolerancia;
using Medidas::Unidades;

TProduccion::TProduccion(TReporte& reporte, QObject* padre) : QObject(padre), reporte_(reporte) {}

TProduccion::~TProduccion() = default;

const TFormatoDePagina& TProduccion::Formato() const
{
    return reporte_.Formato;
}

const QString& TProduccion::Titulo() const
{
    return reporte_.Titulo;
}

bool TProduccion::ProducirPagina()
{
    if (terminada_) return false;
    QPicture pagina;
    const QSizeF tamano = Unidades(QRectF(QPointF(), reporte_.Formato.TamanoMm)).size();
    pagina.setBoundingRect(QRect(QPoint(0, 0), tamano.toSize()));
    QPainter pintor(&pagina);
    const bool hubo = PintarSiguientePagina(pintor);
    pintor.end();
    if (!hubo) return false;
    paginas_.append(pagina);
    // Whoever hears of the page may close the preview, and this with it.
    const QPointer<TProduccion> viva(this);
    emit PaginaProducida(int(paginas_.size()));
    if (viva) actualizarProgreso();
    return true;
}

bool TProduccion::PintarSiguientePagina(QPainter& p)
{
    if (terminada_) return false;
    TReporte& r = reporte_;
    if (!empezada_) {
        empezada_ = true;
        if (r.AlComenzar) r.AlComenzar();
        filasEnTotal_ = r.CantidadDeRegistros ? r.CantidadDeRegistros() : -1;
    }
    const int numero = ++paginasPintadas_;
    if (r.AlComenzarPagina) r.AlComenzarPagina(numero);

    const QRectF area = Unidades(r.Formato.AreaImprimibleMm());
    const double ancho = area.width();
    double y = area.top();
    // Every band may change itself or stay out just before it prints.
    auto pintarEn = [&](TBanda& banda, double arriba) {
        bool imprimir = true;
        if (banda.AntesDeImprimir) banda.AntesDeImprimir(banda, imprimir);
        if (imprimir) banda.Pintar(p, QPointF(area.left(), arriba), ancho);
        return imprimir;
    };
    auto pintar = [&](TBanda& banda) {
        if (pintarEn(banda, y)) y += Unidades(banda.AltoMm);
    };
    if (r.EncabezadoDePagina.Habilitada) pintar(r.EncabezadoDePagina);
    if (numero == 1 && r.BandaDeTitulo.Habilitada) pintar(r.BandaDeTitulo);
    // A4 with 10 mm margins runs from 1000 to 28700 units; a 10 mm footer puts the limit at 27700.
    // With the body starting at 3000 and rows of 500, 49 rows reach 27500 and the 50th waits for
    // the next page.
    const double limite =
        area.bottom() - (r.PieDePagina.Habilitada ? Unidades(r.PieDePagina.AltoMm) : 0);
    const double inicioDelCuerpo = y;
    auto cabe = [&](const TBanda& banda) {
        // A band taller than an empty page prints anyway, cut by the footer,
        // rather than asking for page after page.
        return y + Unidades(banda.AltoMm) <= limite + Tolerancia || y == inicioDelCuerpo;
    };

    if (r.Detalle.Habilitada) {
        while (!sinMasFilas_) {
            if (!hayFilaPendiente_) {
                if (!r.SiguienteRegistro || !r.SiguienteRegistro()) {
                    sinMasFilas_ = true;
                    break;
                }
                // There is no way to step a row back, so one that was read but does not fit stays
                // current and opens the next page without another read; that page's header already
                // prints with it current.
                hayFilaPendiente_ = true;
                ++filasLeidas_;
            }
            if (!cabe(r.Detalle)) break;
            pintar(r.Detalle);
            hayFilaPendiente_ = false;
        }
    } else {
        sinMasFilas_ = true;
    }

    // A summary that does not fit leaves terminada_ false; the next call reads no rows and starts
    // with an empty body, where cabe accepts it whatever its height.
    if (sinMasFilas_) {
        if (!r.Resumen.Habilitada) {
            terminada_ = true;
        } else if (cabe(r.Resumen)) {
            pintar(r.Resumen);
            terminada_ = true;
        }
    }

    if (r.PieDePagina.Habilitada) pintarEn(r.PieDePagina, limite);
    return true;
}

void TProduccion::actualizarProgreso()
{
    // 50 of 200 rows give 25. Until the end the figure stops at 99, even if more rows come than
    // were counted, and an unknown or zero count reports nothing before 100.
    int porcentaje = porcentaje_;
    if (terminada_)
        porcentaje = 100;
    else if (filasEnTotal_ > 0)
        porcentaje = qMin(99, int(qint64(filasLeidas_) * 100 / filasEnTotal_));
    if (porcentaje == porcentaje_ && !terminada_) return;
    porcentaje_ = porcentaje;
    emit ProgresoActualizado(porcentaje_);
}

void TProduccion::Comenzar()
{
    const QPointer<TProduccion> viva(this);
    ProducirPagina();
    if (viva) seguirEnSegundoPlano();
}

void TProduccion::seguirEnSegundoPlano()
{
    if (terminada_ || enSegundoPlano_) return;
    enSegundoPlano_ = true;
    // Bound to this object: a production released meanwhile is not resumed.
    QTimer::singleShot(0, this, [this] {
        // Cleared before producing, so that the call below can queue the next turn.
        enSegundoPlano_ = false;
        const QPointer<TProduccion> viva(this);
        ProducirPagina();
        if (viva) seguirEnSegundoPlano();
    });
}

void TProduccion::Completar()
{
    const QPointer<TProduccion> viva(this);
    while (viva && ProducirPagina()) {
    }
}

#pragma once

#include <QList>
#include <QObject>
#include <QPicture>

class QPainter;
class TReporte;
struct TFormatoDePagina;

// The pages of one run of a report, laid out band by band and recorded once
// as vector pages: the same recording is painted on screen, on paper and
// into PDF files, so what prints is what was previewed. Pages are produced
// one at a time; in the background, one per turn of the event loop, so that
// the first is on screen while the rest are still coming.
class TProduccion : public QObject
{
    Q_OBJECT

public:
    explicit TProduccion(TReporte& reporte, QObject* padre = nullptr);
    ~TProduccion() override;

    // Records the next page; false when the report had nothing left.
    bool ProducirPagina();
    // Paints the next page onto `pintor`, in page units (hundredths of a
    // millimetre from the sheet's top left corner), without recording it;
    // false when the report had nothing left.
    bool PintarSiguientePagina(QPainter& pintor);

    // The first page now, the rest in the background.
    void Comenzar();
    // Every page still missing, now.
    void Completar();

    bool Terminada() const { return terminada_; }
    int CantidadDePaginas() const { return int(paginas_.size()); }
    // Page `numero`, counted from 1.
    const QPicture& Pagina(int numero) const { return paginas_.at(numero - 1); }
    const TFormatoDePagina& Formato() const;
    const QString& Titulo() const;

signals:
    void PaginaProducida(int numero);
    // 0 to 100; 100 once, when the last page is there.
    void ProgresoActualizado(int porcentaje);

private:
    void seguirEnSegundoPlano();
    void actualizarProgreso();

    TReporte& reporte_;
    QList<QPicture> paginas_;
    int paginasPintadas_ = 0;
    bool empezada_ = false;
    bool terminada_ = false;
    bool enSegundoPlano_ = false;
    bool hayFilaPendiente_ = false; // read, but left for the next page
    bool sinMasFilas_ = false;
    int filasLeidas_ = 0;
    int filasEnTotal_ = -1;
    int porcentaje_ = 0;
};

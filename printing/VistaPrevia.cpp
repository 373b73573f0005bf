#include "VistaPrevia.h"

#include "Iconos.h"
#include "Impresion.h"
#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "Operador.h"
#include "Produccion.h"
#include "Reporte.h"
#include "VisorDePaginas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int AltoDeBarra = 60;
const QSize TamanoDeBoton(56, 54);
constexpr int LadoDeIcono = 24;

// The toolbar's buttons, left to right: each one's member, name, caption,
// hint, picture and handler.
struct TBotonDeVista
{
    QToolButton* TVistaPrevia::*boton;
    const char* nombre;
    const char* titulo;
    const char* ayuda;
    const char* icono;
    void (TVistaPrevia::*accion)();
};

using V = TVistaPrevia;
constexpr TBotonDeVista BotonesDeVista[] = {
    {&V::btnImprimir, "btnImprimir", "Imprimir", "Imprimir reporte", "document-print",
     &V::btnImprimirClick},
    {&V::btnFirstPage, "btnFirstPage", "Primera", "Primera página", "go-first",
     &V::btnFirstPageClick},
    {&V::btnPrevPage, "btnPrevPage", "Anterior", "Página anterior", "go-previous",
     &V::btnPrevPageClick},
    {&V::btnNextPage, "btnNextPage", "Posterior", "Página próxima ", "go-next",
     &V::btnNextPageClick},
    {&V::btnLastPage, "btnLastPage", "Ultima", "Ultima página", "go-last", &V::btnLastPageClick},
    {&V::btnZoomToFit, "btnZoomToFit", "Completa", "Zoom a página completa", "zoom-fit-best",
     &V::btnZoomToFitClick},
    {&V::btnZoomToWidth, "btnZoomToWidth", "Ancho", "Zoom al ancho de página",
     "format-justify-fill", &V::btnZoomToWidthClick},
    {&V::btnZoom100, "btnZoom100", "100%", "Zoom al 100%", "zoom-original", &V::btnZoom100Click},
    {&V::btnZoomIn, "btnZoomIn", "+", "Aumentar Zoom", "zoom-in", &V::btnZoomInClick},
    {&V::btnZoomOut, "btnZoomOut", "-", "Disminuir Zoom", "zoom-out", &V::btnZoomOutClick},
    {&V::Cerrar, "Cerrar", "Cerrar", "Cerrar Vista previa", "window-close", &V::CerrarClick},
};

QFrame* reglaVertical(QWidget* padre)
{
    auto* regla = new QFrame(padre);
    regla->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    regla->setFixedHeight(TamanoDeBoton.height() - 8);
    return regla;
}

} // namespace

TVistaPrevia::TVistaPrevia(QWidget* padre) : QWidget(padre, Qt::Window)
{
    setObjectName(QStringLiteral("VistaPrevia"));
    // No close, minimise or maximise box: "Cerrar" is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Vista preliminar del informe"));
    setFont(LetrasDeReporte::Tahoma(8));

    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("BarraDeHerramientas"));
    barra->setFrameStyle(QFrame::Panel | QFrame::Raised);
    barra->setFixedHeight(AltoDeBarra);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(2, 2, 2, 2);
    fila->setSpacing(0);

    for (const TBotonDeVista& d : BotonesDeVista) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(d.nombre));
        b->setText(QString::fromUtf8(d.titulo));
        b->setToolTip(QString::fromUtf8(d.ayuda));
        b->setIcon(Iconos::TalCual(QString::fromLatin1(d.icono)));
        b->setIconSize(QSize(LadoDeIcono, LadoDeIcono));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(TamanoDeBoton);
        this->*d.boton = b;
        connect(b, &QToolButton::clicked, this, d.accion);
    }
    btnZoomIn->hide();
    btnZoomOut->hide();

    zooms_ = new QButtonGroup(this);
    for (QToolButton* b : {btnZoomToFit, btnZoomToWidth, btnZoom100}) {
        b->setCheckable(true);
        zooms_->addButton(b);
    }
    btnZoomToWidth->setChecked(true);
    // "100%" names nothing: it reads as its hint.
    btnZoom100->setAccessibleName(QStringLiteral("Zoom al 100%"));

    fila->addWidget(btnImprimir);
    fila->addWidget(reglaVertical(barra));
    for (QToolButton* b : {btnFirstPage, btnPrevPage, btnNextPage, btnLastPage})
        fila->addWidget(b);
    fila->addWidget(reglaVertical(barra));
    for (QToolButton* b : {btnZoomToFit, btnZoomToWidth, btnZoom100, btnZoomIn, btnZoomOut})
        fila->addWidget(b);
    fila->addStretch();
    fila->addWidget(Cerrar);

    QRPreview1 = new TVisorDePaginas(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    QRPreview1->setAccessibleName(QStringLiteral("Páginas del reporte"));

    Estado = new QStatusBar(this);
    Estado->setObjectName(QStringLiteral("Estado"));
    Estado->setSizeGripEnabled(false);
    auto panel = [this](const QString& nombre, int ancho) {
        auto* l = new QLabel(Estado);
        l->setObjectName(nombre);
        l->setFixedWidth(ancho);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Estado->addWidget(l);
        return l;
    };
    PanelDePagina = panel(QStringLiteral("PanelDePagina"), 150);
    PanelDeZoom = panel(QStringLiteral("PanelDeZoom"), 150);
    PanelLibre = panel(QStringLiteral("PanelLibre"), 50);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(barra);
    columna->addWidget(QRPreview1, 1);
    columna->addWidget(Estado);

    connect(QRPreview1, &TVisorDePaginas::Progreso, this, &V::QRPreview1ProgressUpdate);
    // The page count grows while the pages are produced.
    connect(QRPreview1, &TVisorDePaginas::PaginasCambiadas, this, &V::ActualizarEstado);
    connect(QRPreview1, &TVisorDePaginas::ZoomCambiado, this, &V::ActualizarEstado);

    // Maximised from the start; its size is then held (see resizeEvent).
    setWindowState(Qt::WindowMaximized);
    ActualizarEstado();
}

TVistaPrevia::~TVistaPrevia() = default;

QPrinter& TVistaPrevia::Impresora()
{
    // Made on first use: looking for printers can take a moment.
    if (!impresora_) impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *impresora_;
}

void TVistaPrevia::MostrarReporte(TReporte& reporte, const TDataSet& profesional,
                                  const QString& titulo)
{
    // Filled before any page exists, so that every page carries the same letterhead.
    CargarMembrete(reporte, profesional);
    setWindowTitle(titulo);
    Conectar(reporte);
    Mostrar();
}

void TVistaPrevia::Conectar(TReporte& reporte)
{
    // One report's pages at a time: another report's preview takes over.
    if (reporte_ && reporte_ != &reporte) reporte_->PreviaCerrada();
    reporte_ = &reporte;
    QRPreview1->Conectar(reporte.Produccion());
    // Pages released by their report (a new preview, or the report gone)
    // leave this window nothing to tell it.
    if (TProduccion* paginas = reporte.Produccion())
        connect(paginas, &QObject::destroyed, this, [this, &reporte] {
            if (reporte_ == &reporte) reporte_ = nullptr;
        });
}

void TVistaPrevia::Mostrar()
{
    // Asked for from a modal dialog (the cash dialogs print from theirs),
    // a window of its own would take no input: it is then modal too, above
    // the dialog, which stays open beneath it.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modalidad =
        modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modalidad) {
        if (isVisible()) hide();
        setWindowModality(modalidad);
    }
    if (isVisible()) {
        // Already on screen for another preview: it starts afresh all the same.
        FormShow();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TVistaPrevia::procesarPendientes()
{
    // Lets the view paint what is already there; the user's clicks wait for
    // the handler to finish.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TVistaPrevia::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    FormShow();
}

void TVistaPrevia::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Not resizable: once maximised the window keeps that size. A desktop
    // may show it at another size first; only the size that fills the
    // screen is held.
    if (!isVisible() || !(windowState() & Qt::WindowMaximized) || minimumSize() == size()) return;
    const QScreen* pantalla = screen();
    if (!pantalla) return;
    const QSize libre = pantalla->availableGeometry().size();
    const QSize ocupa = frameGeometry().size();
    constexpr int Holgura = 16;
    if (ocupa.width() >= libre.width() - Holgura && ocupa.height() >= libre.height() - Holgura)
        setFixedSize(size());
}

void TVistaPrevia::keyPressEvent(QKeyEvent* evento)
{
    // Escape closes the preview, as it does a dialog.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TVistaPrevia::closeEvent(QCloseEvent* evento)
{
    // A close asked for by the desktop (a key) does what "Cerrar" does.
    CerrarClick();
    evento->accept();
}

void TVistaPrevia::FormShow()
{
    QRPreview1->IrAPagina(1);
    ActualizarEstado();
    procesarPendientes();
}

void TVistaPrevia::ActualizarEstado()
{
    const int pagina = QRPreview1->Pagina();
    const int paginas = QRPreview1->CantidadDePaginas();
    btnFirstPage->setEnabled(pagina > 1);
    btnPrevPage->setEnabled(pagina > 1);
    btnLastPage->setEnabled(pagina < paginas);
    btnNextPage->setEnabled(pagina < paginas);
    PanelDePagina->setText(QStringLiteral("Página: %1 de %2").arg(pagina).arg(paginas));
    PanelDeZoom->setText(QStringLiteral("Zoom: %1%").arg(QRPreview1->Zoom()));
}

void TVistaPrevia::btnFirstPageClick()
{
    procesarPendientes();
    QRPreview1->IrAPagina(1);
    ActualizarEstado();
}

void TVistaPrevia::btnPrevPageClick()
{
    procesarPendientes();
    if (QRPreview1->Pagina() > 1) QRPreview1->IrAPagina(QRPreview1->Pagina() - 1);
    ActualizarEstado();
}

void TVistaPrevia::btnNextPageClick()
{
    procesarPendientes();
    if (QRPreview1->Pagina() < QRPreview1->CantidadDePaginas())
        QRPreview1->IrAPagina(QRPreview1->Pagina() + 1);
    ActualizarEstado();
}

void TVistaPrevia::btnLastPageClick()
{
    procesarPendientes();
    QRPreview1->IrAPagina(QRPreview1->CantidadDePaginas());
    ActualizarEstado();
}

void TVistaPrevia::btnZoomToFitClick()
{
    procesarPendientes();
    QRPreview1->AjustarAPaginaCompleta();
    ActualizarEstado();
}

void TVistaPrevia::btnZoomToWidthClick()
{
    procesarPendientes();
    QRPreview1->AjustarAlAncho();
    ActualizarEstado();
}

void TVistaPrevia::btnZoom100Click()
{
    procesarPendientes();
    QRPreview1->EstablecerZoom(100);
    ActualizarEstado();
}

void TVistaPrevia::btnZoomInClick()
{
    procesarPendientes();
    QRPreview1->EstablecerZoom(QRPreview1->Zoom() + 10);
    ActualizarEstado();
}

void TVistaPrevia::btnZoomOutClick()
{
    procesarPendientes();
    if (QRPreview1->Zoom() > TVisorDePaginas::ZoomMinimo)
        QRPreview1->EstablecerZoom(QRPreview1->Zoom() - 10);
    ActualizarEstado();
}

void TVistaPrevia::QRPreview1ProgressUpdate(int porcentaje)
{
    if (porcentaje < 100) return;
    btnZoomToWidth->setChecked(true);
    QRPreview1->AjustarAlAncho();
    procesarPendientes();
    ActualizarEstado();
}

void TVistaPrevia::btnImprimirClick()
{
    TProduccion* paginas = QRPreview1->Produccion();
    if (!paginas) return;
    // The dialog offers the whole report, even while it is still coming.
    paginas->Completar();
    const int cantidad = paginas->CantidadDePaginas();
    if (cantidad == 0) return;

    // Shown afresh each time: one copy, every page.
    QPrinter& impresora = Impresora();
    impresora.setDocName(paginas->Titulo());
    impresora.setCopyCount(1);
    impresora.setPrintRange(QPrinter::AllPages);
    impresora.setFromTo(1, cantidad);
    QPrintDialog SetearImprimir(&impresora, this);
    SetearImprimir.setObjectName(QStringLiteral("SetearImprimir"));
    SetearImprimir.setOptions(
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
        QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    SetearImprimir.setMinMax(1, cantidad);
    if (SetearImprimir.exec() != QDialog::Accepted) return;
    ImprimirEn(impresora);
}

bool TVistaPrevia::ImprimirEn(QPrinter& impresora)
{
    TProduccion* paginas = QRPreview1->Produccion();
    if (!paginas) return false;
    paginas->Completar();
    const QString error = Impresion::Imprimir(
        *paginas, impresora, Impresion::TrabajoDe(impresora, paginas->CantidadDePaginas()));
    if (!error.isEmpty()) {
        TOperador::Actual().Aviso(error);
        return false;
    }
    return true;
}

void TVistaPrevia::CerrarClick()
{
    if (reporte_) reporte_->PreviaCerrada();
    reporte_ = nullptr;
    QRPreview1->Desconectar();
    hide();
}

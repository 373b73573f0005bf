#pragma once

#include <QWidget>
#include <memory>

class QButtonGroup;
class QLabel;
class QPrinter;
class QStatusBar;
class QToolButton;
class TDataSet;
class TReporte;
class TVisorDePaginas;

// The preview window every report is shown and printed from. Created once,
// maximised and of a fixed size, without buttons in its title bar: its own
// "Cerrar" closes it. A report's preview hook connects it to the report's
// pages and shows it without waiting; the pages appear as they are produced,
// and "Imprimir" sends the already produced ones to a printer or a PDF file
// through the system's print dialog.
class TVistaPrevia : public QWidget
{
    Q_OBJECT

public:
    explicit TVistaPrevia(QWidget* padre = nullptr);
    ~TVistaPrevia() override;

    // The preview hook every report runs before its pages are produced: the
    // letterhead filled from `profesional`, the window captioned `titulo`,
    // the preview control connected to the report's pages and the window
    // shown, not modally.
    void MostrarReporte(TReporte& reporte, const TDataSet& profesional, const QString& titulo);
    // Its last two steps.
    void Conectar(TReporte& reporte);
    void Mostrar();
    TReporte* Reporte() const { return reporte_; }

    // Toolbar
    QToolButton* btnImprimir;
    QToolButton* btnFirstPage;
    QToolButton* btnPrevPage;
    QToolButton* btnNextPage;
    QToolButton* btnLastPage;
    QToolButton* btnZoomToFit;
    QToolButton* btnZoomToWidth;
    QToolButton* btnZoom100;
    QToolButton* btnZoomIn;  // hidden
    QToolButton* btnZoomOut; // hidden
    QToolButton* Cerrar;

    TVisorDePaginas* QRPreview1;
    QStatusBar* Estado;
    QLabel* PanelDePagina; // "Página: 1 de 3"
    QLabel* PanelDeZoom;   // "Zoom: 100%"
    QLabel* PanelLibre;

    // The printer the print dialog works on (SetearImprimir), made on first use.
    QPrinter& Impresora();

    // Handlers, public so the program and the tests reach them by name.
    void FormShow();
    void btnFirstPageClick();
    void btnPrevPageClick();
    void btnNextPageClick();
    void btnLastPageClick();
    void btnZoomToFitClick();
    void btnZoomToWidthClick();
    void btnZoom100Click();
    void btnZoomInClick();
    void btnZoomOutClick();
    void QRPreview1ProgressUpdate(int porcentaje);
    void btnImprimirClick();
    void CerrarClick();
    void ActualizarEstado();

    // What "Imprimir" does once the print dialog is accepted, on the printer
    // as the dialog left it: every page or the range chosen, the copies.
    // False, after telling the user, when nothing could be printed.
    bool ImprimirEn(QPrinter& impresora);

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void procesarPendientes();

    TReporte* reporte_ = nullptr;
    QButtonGroup* zooms_;
    std::unique_ptr<QPrinter> impresora_;
};

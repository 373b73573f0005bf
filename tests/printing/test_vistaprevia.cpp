// The preview window through its own buttons on a real practice: how it is
// laid out, the page and zoom status for one page and for several, the page
// buttons at both ends, the switch to page width when the pages are all
// there, and printing the produced pages through the print dialog into PDF
// files (read back with poppler's tools), with the failures a user can meet.
#include "AlAbrirse.h"
#include "PaginasImpresas.h"
#include "PracticaDeImpresion.h"
#include "Traducciones.h"
#include "VisorDePaginas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>
#include <unistd.h>

using namespace PaginasImpresas;

namespace {

// 110 lines: 24 on each of four pages and 14 on the fifth.
constexpr int FilasDeCincoPaginas = 110;

struct TPrevia
{
    explicit TPrevia(int filas) : reporte(*practica.modulo, vista, filas) {}
    ~TPrevia() { vista.CerrarClick(); }

    TProduccion& Paginas() { return *reporte.reporte.Produccion(); }
    // Lets the background production finish.
    void EsperarPaginas() { QTRY_VERIFY(reporte.reporte.Produccion() && Paginas().Terminada()); }
    QString Pagina() const { return vista.PanelDePagina->text(); }
    QString Zoom() const { return vista.PanelDeZoom->text(); }
    // Primera, Anterior, Posterior, Ultima.
    QString Botones() const
    {
        QString s;
        for (QToolButton* b :
             {vista.btnFirstPage, vista.btnPrevPage, vista.btnNextPage, vista.btnLastPage})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    TPracticaDeImpresion practica;
    TVistaPrevia vista;
    TReporteDeFilas reporte;
};

void pulsar(QToolButton* boton)
{
    QVERIFY2(boton->isVisible() && boton->isEnabled(), qPrintable(boton->objectName()));
    QTest::mouseClick(boton, Qt::LeftButton);
}

// What the print dialog's own controls are named.
template <typename T> T* control(QPrintDialog* d, const char* nombre)
{
    T* c = d->findChild<T*>(QString::fromLatin1(nombre));
    if (!c) qWarning("El diálogo de impresión no tiene %s", nombre);
    return c;
}

void haciaPdf(QPrinter& impresora, const QString& archivo)
{
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(archivo);
}

// The numbered lines of a PDF page ("Fila 25" ... "Fila 48").
QList<int> filasDelPdf(const QString& archivo, int pagina)
{
    QList<int> filas;
    auto it =
        QRegularExpression(QStringLiteral("Fila (\\d+)")).globalMatch(TextoDelPdf(archivo, pagina));
    while (it.hasNext())
        filas << it.next().captured(1).toInt();
    return filas;
}

QList<int> filasDeLaPagina(int pagina)
{
    QList<int> filas;
    const int desde = (pagina - 1) * TReporteDeFilas::FilasPorPagina + 1;
    for (int f = desde; f < desde + TReporteDeFilas::FilasPorPagina && f <= FilasDeCincoPaginas;
         ++f)
        filas << f;
    return filas;
}

} // namespace

class PruebaVistaPrevia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(InstalarTraducciones()); }

    void disposicion()
    {
        TPrevia p(1);
        TVistaPrevia& v = p.vista;
        QCOMPARE(v.windowTitle(), QString("Vista preliminar del informe"));
        // No close, minimise or maximise box in its title bar.
        const Qt::WindowFlags f = v.windowFlags();
        QVERIFY(f & Qt::CustomizeWindowHint);
        QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint)));
        QCOMPARE(v.font().family(), LetrasDeReporte::FamiliaTahoma);
        QCOMPARE(v.font().pointSize(), 8);

        struct Boton
        {
            QToolButton* boton;
            const char* titulo;
            const char* ayuda;
        };
        const Boton botones[] = {
            {v.btnImprimir, "Imprimir", "Imprimir reporte"},
            {v.btnFirstPage, "Primera", "Primera página"},
            {v.btnPrevPage, "Anterior", "Página anterior"},
            {v.btnNextPage, "Posterior", "Página próxima "},
            {v.btnLastPage, "Ultima", "Ultima página"},
            {v.btnZoomToFit, "Completa", "Zoom a página completa"},
            {v.btnZoomToWidth, "Ancho", "Zoom al ancho de página"},
            {v.btnZoom100, "100%", "Zoom al 100%"},
            {v.Cerrar, "Cerrar", "Cerrar Vista previa"},
        };
        p.reporte.reporte.Previsualizar();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.isMaximized());
        // Not resizable: its size is held at the maximised one.
        QCOMPARE(v.minimumSize(), v.size());
        QCOMPARE(v.maximumSize(), v.size());

        int izquierda = -1;
        for (const Boton& b : botones) {
            const QString nombre = b.boton->objectName();
            QVERIFY2(b.boton->isVisible(), qPrintable(nombre));
            QCOMPARE(b.boton->text(), QString::fromUtf8(b.titulo));
            QCOMPARE(b.boton->toolTip(), QString::fromUtf8(b.ayuda));
            QCOMPARE(b.boton->size(), QSize(56, 54));
            QCOMPARE(b.boton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY2(b.boton->autoRaise(), qPrintable(nombre));
            QVERIFY2(!b.boton->icon().isNull(), qPrintable(nombre));
            const int x = b.boton->mapTo(&v, QPoint(0, 0)).x();
            QVERIFY2(x > izquierda, qPrintable(nombre)); // left to right, in this order
            izquierda = x;
        }
        QCOMPARE(v.Cerrar->parentWidget()->height(), 60);
        // "Cerrar" at the right end.
        QVERIFY(v.Cerrar->mapTo(&v, QPoint(v.Cerrar->width(), 0)).x() > v.width() - 10);
        QCOMPARE(v.btnZoomIn->text(), QString("+"));
        QCOMPARE(v.btnZoomIn->toolTip(), QString("Aumentar Zoom"));
        QCOMPARE(v.btnZoomOut->text(), QString("-"));
        QCOMPARE(v.btnZoomOut->toolTip(), QString("Disminuir Zoom"));
        QVERIFY(!v.btnZoomIn->isVisible());
        QVERIFY(!v.btnZoomOut->isVisible());

        // Exactly one of the three zoom buttons is down: "Ancho" at start.
        QVERIFY(v.btnZoomToWidth->isChecked());
        pulsar(v.btnZoomToFit);
        QVERIFY(v.btnZoomToFit->isChecked());
        QVERIFY(!v.btnZoomToWidth->isChecked() && !v.btnZoom100->isChecked());

        QCOMPARE(v.PanelDePagina->width(), 150);
        QCOMPARE(v.PanelDeZoom->width(), 150);
        QCOMPARE(v.PanelLibre->width(), 50);
        QCOMPARE(v.PanelLibre->text(), QString());
        QVERIFY(v.QRPreview1->isVisible());
        QVERIFY(v.QRPreview1->geometry().top() >= 60);
        QVERIFY(v.Estado->geometry().top() >= v.QRPreview1->geometry().bottom());
    }

    // One page: once it is there, "Página: 1 de 1", no page button to press,
    // and the page fitted to the width.
    void unaPagina()
    {
        TPrevia p(3);
        p.reporte.reporte.Previsualizar();
        QVERIFY(p.vista.isVisible());
        p.EsperarPaginas();
        QCOMPARE(p.Pagina(), QString("Página: 1 de 1"));
        QCOMPARE(p.Botones(), QString("0000"));
        const int ancho = p.vista.QRPreview1->ZoomParaAncho();
        QCOMPARE(p.vista.QRPreview1->Zoom(), ancho);
        QCOMPARE(p.Zoom(), QString("Zoom: %1%").arg(ancho));
        QVERIFY(p.vista.btnZoomToWidth->isChecked());
    }

    // Five pages: the first is on screen before the others are produced,
    // the count grows as they come, and the page buttons do nothing past
    // either end.
    void variasPaginas()
    {
        TPrevia p(FilasDeCincoPaginas);
        QList<int> progreso;
        p.reporte.reporte.AlPrevisualizar = [&] {
            p.vista.MostrarReporte(p.reporte.reporte, *p.practica.modulo->tProfesional,
                                   QStringLiteral("Filas"));
            QObject::connect(p.reporte.reporte.Produccion(), &TProduccion::ProgresoActualizado,
                             [&](int porcentaje) { progreso << porcentaje; });
        };
        p.reporte.reporte.Previsualizar();
        QCOMPARE(p.Paginas().CantidadDePaginas(), 1);
        QVERIFY(!p.Paginas().Terminada());
        QCOMPARE(p.Pagina(), QString("Página: 1 de 1"));
        p.EsperarPaginas();
        QCOMPARE(p.Paginas().CantidadDePaginas(), 5);
        // Rows of each page over all rows, and 100 once at the end.
        QCOMPARE(progreso, (QList<int>{22, 44, 66, 88, 100}));
        QCOMPARE(p.Pagina(), QString("Página: 1 de 5"));
        QCOMPARE(p.Botones(), QString("0011"));

        p.vista.btnPrevPageClick(); // "Anterior" on page 1
        QCOMPARE(p.Pagina(), QString("Página: 1 de 5"));
        pulsar(p.vista.btnNextPage);
        QCOMPARE(p.Pagina(), QString("Página: 2 de 5"));
        QCOMPARE(p.Botones(), QString("1111"));
        pulsar(p.vista.btnLastPage);
        QCOMPARE(p.Pagina(), QString("Página: 5 de 5"));
        QCOMPARE(p.Botones(), QString("1100"));
        p.vista.btnNextPageClick(); // "Posterior" on the last page
        QCOMPARE(p.Pagina(), QString("Página: 5 de 5"));
        pulsar(p.vista.btnPrevPage);
        QCOMPARE(p.Pagina(), QString("Página: 4 de 5"));
        pulsar(p.vista.btnFirstPage);
        QCOMPARE(p.Pagina(), QString("Página: 1 de 5"));
        QCOMPARE(p.Botones(), QString("0011"));

        // Shown again, it starts from page 1.
        pulsar(p.vista.btnLastPage);
        p.reporte.reporte.Previsualizar();
        QCOMPARE(p.vista.QRPreview1->Pagina(), 1);
    }

    // "100%" chosen while the pages are coming: when the last one is there
    // the view goes to the page's width all the same.
    void anchoAlTerminar()
    {
        TPrevia p(FilasDeCincoPaginas);
        p.reporte.reporte.Previsualizar();
        QVERIFY(!p.Paginas().Terminada());
        pulsar(p.vista.btnZoom100);
        QCOMPARE(p.vista.QRPreview1->Zoom(), 100);
        QVERIFY(p.vista.btnZoom100->isChecked());
        p.EsperarPaginas();
        QVERIFY(p.vista.btnZoomToWidth->isChecked());
        const int ancho = p.vista.QRPreview1->ZoomParaAncho();
        QVERIFY(ancho != 100);
        QCOMPARE(p.vista.QRPreview1->Zoom(), ancho);
        QCOMPARE(p.Zoom(), QString("Zoom: %1%").arg(ancho));
        Guardar(p.vista.grab().toImage(), "vista-previa");
        // The sheet fills the view's width, but for the desk's margins.
        const QRect hoja = p.vista.QRPreview1->RectanguloDePagina();
        const int vista = p.vista.QRPreview1->viewport()->width();
        QVERIFY(hoja.width() <= vista - 2 * TVisorDePaginas::Margen);
        QVERIFY(hoja.width() > vista - 2 * TVisorDePaginas::Margen - 10);
        // And what is on screen is the recorded page, letterhead and all.
        const QImage pantalla =
            p.vista.QRPreview1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage grabada =
            Imagen(p.Paginas(), 1, ancho / 100.0 * p.vista.QRPreview1->logicalDpiX() / 25.4);
        const QRect visible = hoja.intersected(pantalla.rect());
        QVERIFY(visible.height() > 300);
        QCOMPARE(pantalla.copy(visible), grabada.copy(visible.translated(-hoja.topLeft())));

        // The other zooms, and the hidden buttons' steps.
        pulsar(p.vista.btnZoom100);
        QCOMPARE(p.Zoom(), QString("Zoom: 100%"));
        pulsar(p.vista.btnZoomToFit);
        QApplication::processEvents(); // the scroll bars settle, the page is fitted again
        const int completa = p.vista.QRPreview1->Zoom();
        QVERIFY(p.vista.QRPreview1->RectanguloDePagina().height() <=
                p.vista.QRPreview1->viewport()->height());
        QCOMPARE(p.Zoom(), QString("Zoom: %1%").arg(completa));
        p.vista.btnZoomInClick();
        QCOMPARE(p.vista.QRPreview1->Zoom(), completa + 10);
        p.vista.btnZoomOutClick();
        QCOMPARE(p.vista.QRPreview1->Zoom(), completa);
        p.vista.QRPreview1->EstablecerZoom(15);
        p.vista.btnZoomOutClick();
        QCOMPARE(p.vista.QRPreview1->Zoom(), 10);
        p.vista.btnZoomOutClick();
        QCOMPARE(p.vista.QRPreview1->Zoom(), 10);
    }

    // The system's print dialog, in Spanish: a range but no selection,
    // from 1 to the page count, one copy. Cancelled, nothing changes.
    void dialogoCancelado()
    {
        TPrevia p(FilasDeCincoPaginas);
        p.reporte.reporte.Previsualizar();
        p.EsperarPaginas();
        pulsar(p.vista.btnNextPage);
        const int zoom = p.vista.QRPreview1->Zoom();
        bool abierto = false;
        AlAbrirse<QPrintDialog>([&](QPrintDialog* d) {
            abierto = true;
            QCOMPARE(d->objectName(), QString("SetearImprimir"));
            QCOMPARE(d->windowTitle(), QString("Imprimir"));
            QVERIFY(d->testOption(QAbstractPrintDialog::PrintPageRange));
            QVERIFY(d->testOption(QAbstractPrintDialog::PrintToFile));
            QVERIFY(!d->testOption(QAbstractPrintDialog::PrintSelection));
            QVERIFY(!d->testOption(QAbstractPrintDialog::PrintCurrentPage));
            QCOMPARE(d->minPage(), 1);
            QCOMPARE(d->maxPage(), 5);
            QCOMPARE(d->printer()->fromPage(), 1);
            QCOMPARE(d->printer()->toPage(), 5);
            QCOMPARE(control<QSpinBox>(d, "copies")->value(), 1);
            QCOMPARE(control<QSpinBox>(d, "to")->maximum(), 5);
            QCOMPARE(control<QRadioButton>(d, "printAll")->text(), QString("Imprimir todo"));
            QVERIFY(control<QRadioButton>(d, "printAll")->isChecked());
            d->reject();
        });
        pulsar(p.vista.btnImprimir);
        QVERIFY(abierto);
        QVERIFY(p.vista.isVisible());
        QCOMPARE(p.Pagina(), QString("Página: 2 de 5"));
        QCOMPARE(p.vista.QRPreview1->Zoom(), zoom);
        QVERIFY(p.practica.operador.mostrados.isEmpty());
    }

    // Pages 2 to 3 of five, two copies, into a PDF file chosen in the
    // dialog (there is no printer here): four pages, 2 3 2 3.
    void dialogoAceptadoEnPdf()
    {
        TPrevia p(FilasDeCincoPaginas);
        p.reporte.reporte.Previsualizar();
        const QString archivo = p.practica.Archivo("rango.pdf");
        bool abierto = false;
        AlAbrirse<QPrintDialog>([&](QPrintDialog* d) {
            abierto = true;
            auto* impresoras = control<QComboBox>(d, "printers");
            for (int i = 0; i < impresoras->count(); ++i)
                if (impresoras->itemText(i).contains("PDF")) impresoras->setCurrentIndex(i);
            control<QLineEdit>(d, "filename")->setText(archivo);
            control<QRadioButton>(d, "printRange")->setChecked(true);
            control<QSpinBox>(d, "from")->setValue(2);
            control<QSpinBox>(d, "to")->setValue(3);
            control<QSpinBox>(d, "copies")->setValue(2);
            d->accept();
        });
        pulsar(p.vista.btnImprimir); // the pages still missing are produced first
        QVERIFY(abierto);
        QCOMPARE(PaginasDelPdf(archivo), 4);
        const int esperadas[] = {2, 3, 2, 3};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(filasDelPdf(archivo, i + 1), filasDeLaPagina(esperadas[i]));
        QVERIFY(TextoDelPdf(archivo, 1).contains("Consultorio Odontológico"));
        QVERIFY(p.practica.operador.mostrados.isEmpty());
        QVERIFY(p.vista.isVisible());
    }

    // What the dialog leaves in the printer, given straight: ranges, copies
    // one after another or each page repeated, every page.
    void impresionEnPdf_data()
    {
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<int>("copias");
        QTest::addColumn<bool>("intercaladas");
        QTest::addColumn<QList<int>>("paginas");
        QTest::newRow("2 a 3, dos copias") << 2 << 3 << 2 << true << QList<int>{2, 3, 2, 3};
        QTest::newRow("2 a 3, dos de cada una") << 2 << 3 << 2 << false << QList<int>{2, 2, 3, 3};
        QTest::newRow("todas") << 0 << 0 << 1 << true << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("la última") << 5 << 5 << 1 << true << QList<int>{5};
    }
    void impresionEnPdf()
    {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(int, copias);
        QFETCH(bool, intercaladas);
        QFETCH(QList<int>, paginas);
        TPrevia p(FilasDeCincoPaginas);
        p.reporte.reporte.Previsualizar();
        const QString archivo = p.practica.Archivo("impreso.pdf");
        QPrinter impresora(QPrinter::HighResolution);
        haciaPdf(impresora, archivo);
        if (desde > 0) {
            impresora.setPrintRange(QPrinter::PageRange);
            impresora.setFromTo(desde, hasta);
        }
        impresora.setCopyCount(copias);
        impresora.setCollateCopies(intercaladas);
        QVERIFY(p.vista.ImprimirEn(impresora));
        QCOMPARE(PaginasDelPdf(archivo), paginas.size());
        for (int i = 0; i < paginas.size(); ++i)
            QCOMPARE(filasDelPdf(archivo, i + 1), filasDeLaPagina(paginas[i]));
    }

    // A PDF file where none can be written: the user is told, and the
    // preview stays as it was.
    void pdfNoEscribible_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("carpeta inexistente") << "inexistente";
        QTest::newRow("carpeta que es un archivo") << "archivo";
        QTest::newRow("carpeta de solo lectura") << "solo lectura";
    }
    void pdfNoEscribible()
    {
        QFETCH(QString, caso);
        TPrevia p(FilasDeCincoPaginas);
        QString archivo;
        if (caso == "inexistente") {
            archivo = p.practica.Archivo("no/existe/reporte.pdf");
        } else if (caso == "archivo") {
            QFile f(p.practica.Archivo("un-archivo"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            archivo = f.fileName() + "/reporte.pdf";
        } else {
            const QString carpeta = p.practica.Archivo("solo-lectura");
            QVERIFY(QDir().mkpath(carpeta));
            QVERIFY(QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner));
            if (::access(qPrintable(carpeta), W_OK) == 0)
                QSKIP("Quien corre las pruebas escribe aun en carpetas de solo lectura (root)");
            archivo = carpeta + "/reporte.pdf";
        }
        p.reporte.reporte.Previsualizar();
        p.EsperarPaginas();
        pulsar(p.vista.btnLastPage);
        QPrinter impresora(QPrinter::HighResolution);
        haciaPdf(impresora, archivo);
        QVERIFY(!p.vista.ImprimirEn(impresora));
        QCOMPARE(p.practica.operador.mostrados.size(), 1);
        QVERIFY(p.practica.operador.mostrados.first().startsWith("No se pudo escribir el archivo " +
                                                                 archivo));
        QVERIFY(!QFile::exists(archivo));
        QVERIFY(p.vista.isVisible());
        QCOMPARE(p.Pagina(), QString("Página: 5 de 5"));
        QCOMPARE(p.Paginas().CantidadDePaginas(), 5);
    }

    // "Cerrar" hides the window and releases the report's pages; the
    // production of a report closed halfway stops.
    void cerrar()
    {
        TPrevia p(FilasDeCincoPaginas);
        p.reporte.reporte.Previsualizar();
        QVERIFY(!p.Paginas().Terminada());
        pulsar(p.vista.Cerrar);
        QVERIFY(!p.vista.isVisible());
        QVERIFY(!p.reporte.reporte.Produccion());
        QCOMPARE(p.vista.QRPreview1->CantidadDePaginas(), 0);
        QTest::qWait(50);
        QVERIFY(!p.reporte.reporte.Produccion());
        // Another preview starts afresh, on page 1.
        p.reporte.reporte.Previsualizar();
        QVERIFY(p.vista.isVisible());
        p.EsperarPaginas();
        QCOMPARE(p.Pagina(), QString("Página: 1 de 5"));
        // Closed by the desktop (a key), it does what "Cerrar" does.
        p.vista.close();
        QVERIFY(!p.vista.isVisible());
        QVERIFY(!p.reporte.reporte.Produccion());

        // A report that goes while its preview shows leaves nothing behind.
        {
            TReporteDeFilas otro(*p.practica.modulo, p.vista, 3);
            otro.reporte.Previsualizar();
            QVERIFY(p.vista.isVisible());
        }
        QCOMPARE(p.vista.QRPreview1->CantidadDePaginas(), 0);
        QVERIFY(!p.vista.Reporte());
        pulsar(p.vista.Cerrar);
        QVERIFY(!p.vista.isVisible());
    }
};

QTEST_MAIN(PruebaVistaPrevia)
#include "test_vistaprevia.moc"

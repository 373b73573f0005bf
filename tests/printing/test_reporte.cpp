// The page engine alone: which rows land on which page, the bands every
// page and only the first or last page carries, production in the
// background, and the pages printed into a PDF file looking like the pages
// recorded.
#include "Impresion.h"
#include "LetrasDeReporte.h"
#include "PaginasImpresas.h"

#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace PaginasImpresas;

namespace {

// Page header 20 mm, footer 10 mm: 247 mm between them on an A4 sheet with
// 10 mm margins. Each band shades a rectangle of its own grey, so a page
// shows which bands it carries.
const QColor GrisEncabezado(210, 210, 210);
const QColor GrisTitulo(180, 180, 180);
const QColor GrisResumen(150, 150, 150);
const QColor GrisPie(120, 120, 120);

struct TReporteDePrueba
{
    TReporte reporte{QStringLiteral("Prueba")};
    int filas = 0;
    int fila = 0;
    int pagina = 0;
    QList<QList<int>> filasPorPagina; // the rows printed on each page
    int paginaDelResumen = 0;

    TReporteDePrueba(int cantidad, double altoDetalle, double altoTitulo, double altoResumen)
        : filas(cantidad)
    {
        auto sombreada = [](TBanda& banda, double alto, const QColor& gris) {
            banda.Habilitada = alto > 0;
            banda.AltoMm = alto;
            banda.AgregarRectangulo({QRectF(0, 0, 190, alto), gris, QColor(), 0});
        };
        sombreada(reporte.EncabezadoDePagina, 20, GrisEncabezado);
        sombreada(reporte.BandaDeTitulo, altoTitulo, GrisTitulo);
        sombreada(reporte.Resumen, altoResumen, GrisResumen);
        sombreada(reporte.PieDePagina, 10, GrisPie);
        reporte.Detalle.AltoMm = altoDetalle;
        reporte.Detalle
            .AgregarEtiqueta("lFila", {2, 1, 60, 6}, QString(), LetrasDeReporte::Arial(10))
            .Dato = [this] { return QStringLiteral("Fila %1").arg(fila); };
        reporte.AlComenzar = [this] { fila = 0; };
        reporte.SiguienteRegistro = [this] { return ++fila <= filas; };
        reporte.CantidadDeRegistros = [this] { return filas; };
        reporte.AlComenzarPagina = [this](int numero) {
            pagina = numero;
            filasPorPagina.append(QList<int>());
        };
        reporte.Detalle.AntesDeImprimir = [this](TBanda&, bool&) {
            filasPorPagina.last().append(fila);
        };
        reporte.Resumen.AntesDeImprimir = [this](TBanda&, bool&) { paginaDelResumen = pagina; };
    }

    // Every page at once, as a preview that is left to finish.
    TProduccion& Producir()
    {
        reporte.Previsualizar();
        reporte.Produccion()->Completar();
        return *reporte.Produccion();
    }
};

// Whether a region has a dark pixel: a letter's stroke, the darkest grey.
bool oscura(const QImage& imagen, const QRect& region)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(imagen.pixel(x, y)) < 128) return true;
    return false;
}

QList<int> cuantas(const QList<QList<int>>& porPagina)
{
    QList<int> r;
    for (const QList<int>& filas : porPagina)
        r << int(filas.size());
    return r;
}

} // namespace

class PruebaReporte : public QObject
{
    Q_OBJECT

private slots:
    void paginacion_data()
    {
        QTest::addColumn<int>("filas");
        QTest::addColumn<double>("detalle");
        QTest::addColumn<double>("titulo");
        QTest::addColumn<double>("resumen");
        QTest::addColumn<QList<int>>("porPagina");
        QTest::addColumn<int>("paginaDelResumen");
        QTest::newRow("sin filas") << 0 << 10.0 << 0.0 << 0.0 << QList<int>{0} << 0;
        QTest::newRow("sin filas, título y resumen")
            << 0 << 10.0 << 15.0 << 20.0 << QList<int>{0} << 1;
        QTest::newRow("una página justa") << 24 << 10.0 << 0.0 << 0.0 << QList<int>{24} << 0;
        QTest::newRow("una fila de más") << 25 << 10.0 << 0.0 << 0.0 << QList<int>{24, 1} << 0;
        QTest::newRow("el título quita una fila")
            << 47 << 10.0 << 15.0 << 0.0 << QList<int>{23, 24} << 0;
        QTest::newRow("el resumen cabe") << 20 << 10.0 << 0.0 << 40.0 << QList<int>{20} << 1;
        QTest::newRow("el resumen pasa a otra página")
            << 24 << 10.0 << 0.0 << 10.0 << QList<int>{24, 0} << 2;
        QTest::newRow("filas de 4,8 mm")
            << 144 << 4.8 << 11.9 << 0.0 << QList<int>{48, 51, 45} << 0;
        // A band taller than a page prints cut rather than asking for
        // pages forever.
        QTest::newRow("detalle más alto que la hoja")
            << 2 << 300.0 << 0.0 << 0.0 << QList<int>{1, 1} << 0;
    }
    void paginacion()
    {
        QFETCH(int, filas);
        QFETCH(double, detalle);
        QFETCH(double, titulo);
        QFETCH(double, resumen);
        QFETCH(QList<int>, porPagina);
        QFETCH(int, paginaDelResumen);
        TReporteDePrueba r(filas, detalle, titulo, resumen);
        TProduccion& p = r.Producir();
        QCOMPARE(p.CantidadDePaginas(), porPagina.size());
        QCOMPARE(cuantas(r.filasPorPagina), porPagina);
        QCOMPARE(r.paginaDelResumen, paginaDelResumen);
        // Every row once, in order.
        QList<int> todas;
        for (const QList<int>& f : r.filasPorPagina)
            todas << f;
        QCOMPARE(todas.size(), filas);
        for (int i = 0; i < filas; ++i)
            QCOMPARE(todas[i], i + 1);

        // The page header and the footer on every page, the footer at the
        // bottom; the title band on the first page only.
        for (int pagina = 1; pagina <= p.CantidadDePaginas(); ++pagina) {
            const QImage hoja = Imagen(p, pagina);
            QCOMPARE(ColorEn(hoja, {100, 11}), GrisEncabezado);
            QCOMPARE(ColorEn(hoja, {100, 286}), GrisPie);
            if (titulo > 0) QCOMPARE(ColorEn(hoja, {100, 31}) == GrisTitulo, pagina == 1);
            if (paginaDelResumen == pagina)
                QVERIFY(HayTinta(hoja, Pixeles({10, 30, 190, 247}), Qt::white));
        }
    }

    // The first page is there when the preview is asked for; the rest come
    // one per turn of the event loop, with the progress in the rows' share
    // and one 100 at the end. A preview closed halfway stops.
    void produccionEnSegundoPlano()
    {
        TReporteDePrueba r(100, 10, 0, 0);
        QList<int> paginas, progreso;
        r.reporte.AlPrevisualizar = [&] {
            QObject::connect(r.reporte.Produccion(), &TProduccion::PaginaProducida,
                             [&](int n) { paginas << n; });
            QObject::connect(r.reporte.Produccion(), &TProduccion::ProgresoActualizado,
                             [&](int n) { progreso << n; });
        };
        r.reporte.Previsualizar();
        QCOMPARE(paginas, QList<int>{1});
        QTRY_VERIFY(r.reporte.Produccion()->Terminada());
        QCOMPARE(paginas, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(progreso, (QList<int>{25, 49, 73, 97, 100}));

        paginas.clear();
        r.reporte.Previsualizar();
        QCOMPARE(paginas, QList<int>{1});
        r.reporte.PreviaCerrada();
        QVERIFY(!r.reporte.Produccion());
        QTest::qWait(50);
        QCOMPARE(paginas, QList<int>{1});
    }

    // The pages printed into a PDF file and looked at again are the pages
    // recorded: same place, same size, same texts.
    void loImpresoEsLoQueSeVio()
    {
        TReporteDePrueba r(40, 10, 15, 20);
        TProduccion& p = r.Producir();
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath("prueba.pdf");
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(archivo);
        QCOMPARE(Impresion::Imprimir(p, impresora, Impresion::TrabajoDe(impresora, 2)), QString());
        QCOMPARE(PaginasDelPdf(archivo), 2);
        QVERIFY(Ejecutar("pdftoppm", {"-r", "76.2", "-png", archivo, carpeta.filePath("hoja")})
                    .isEmpty());
        for (int pagina = 1; pagina <= 2; ++pagina) {
            // 76.2 dots to the inch are 3 to the millimetre.
            const QImage impresa = QImage(carpeta.filePath(QString("hoja-%1.png").arg(pagina)))
                                       .convertToFormat(QImage::Format_RGB32);
            const QImage vista = Imagen(p, pagina, 3.0);
            // The sheet's size in points does not come to whole pixels.
            QVERIFY(qAbs(impresa.width() - vista.width()) <= 1);
            QVERIFY(qAbs(impresa.height() - vista.height()) <= 1);
            // Compared cell by cell (2 mm squares): what is dark in one is
            // dark in the other, give or take a pixel (the screen puts letters
            // on whole pixels, the PDF viewer does not), and the shaded bands
            // are the same grey.
            int distintas = 0;
            for (int y = 0; y + 6 <= vista.height(); y += 6)
                for (int x = 0; x + 6 <= vista.width(); x += 6) {
                    const QRect celda(x, y, 6, 6);
                    const QRect vecina = celda.adjusted(-1, -1, 1, 1);
                    if ((oscura(impresa, celda) && !oscura(vista, vecina)) ||
                        (oscura(vista, celda) && !oscura(impresa, vecina)))
                        ++distintas;
                }
            QVERIFY2(distintas == 0, qPrintable(QString::number(distintas)));
            for (QPointF mm : {QPointF(100, 11), QPointF(100, 286)})
                QCOMPARE(ColorEn(impresa, mm, 3.0), ColorEn(vista, mm, 3.0));
        }
        QVERIFY(TextoDelPdf(archivo, 1).contains("Fila 23"));
        QVERIFY(TextoDelPdf(archivo, 2).contains("Fila 24"));
        QVERIFY(TextoDelPdf(archivo, 2).contains("Fila 40"));
    }
};

QTEST_MAIN(PruebaReporte)
#include "test_reporte.moc"

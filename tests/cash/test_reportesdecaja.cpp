// The cash reports on every engine: the report dialog (its month list, its
// options and when it prints), the daily report of a closed date (balances
// split by sign, the day's movements, printed to a real PDF file) and the
// report of a range or month (totals and averages per closed day).
#include "Formatos.h"
#include "ImprimirCaja.h"
#include "ModeloDeCierres.h"
#include "PaginasImpresas.h"
#include "PuestoDeCaja.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "Utilidades.h"
#include "VistaPrevia.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace PaginasImpresas;

namespace {

// A closing per day in date order, each day with the movements given.
struct TDia
{
    QDate fecha;
    QList<double> importes;
};

// Where the daily report puts things, in millimetres on the sheet: the
// title band starts at 28.5 and its "Saldo Anterior:" line at 46.5; the
// figures of the "Entradas" and "Salidas" columns end at 164.8 and 196.6.
const QRectF CifraDeSaldoAnteriorEntradas(134, 46.7, 30.5, 4.2);
const QRectF CifraDeSaldoAnteriorSalidas(165.8, 46.7, 30.5, 4.2);

// The cash screens with both reports, their dialog and the preview window.
struct TImpresionDeCaja
{
    TPuestoDeCaja puesto;
    std::unique_ptr<TVistaPrevia> vista = std::make_unique<TVistaPrevia>();
    std::unique_ptr<TReporteCaja> reporte = std::make_unique<TReporteCaja>(*puesto.modulo, *vista);
    std::unique_ptr<TReporteCajaMes> reporteMes =
        std::make_unique<TReporteCajaMes>(*puesto.modulo, *vista);
    std::unique_ptr<TImprimirCaja> dialogo =
        std::make_unique<TImprimirCaja>(*puesto.modulo, *reporte, *reporteMes);
    QTemporaryDir carpeta;

    ~TImpresionDeCaja()
    {
        vista->CerrarClick();
        dialogo.reset();
        reporteMes.reset();
        reporte.reset();
        vista.reset();
    }

    void Dias(const QList<TDia>& dias)
    {
        for (const TDia& d : dias) {
            for (double importe : d.importes)
                puesto.Movimiento(d.fecha, importe);
            puesto.Cerrar(d.fecha);
        }
    }

    // The dialog as the operator sees it: shown, with its lists built.
    void MostrarDialogo()
    {
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo.get()));
    }

    TProduccion* Paginas(TReporte& r)
    {
        TProduccion* p = r.Produccion();
        if (p) p->Completar();
        return p;
    }

    QString ImprimirEnPdf(const QString& nombre)
    {
        const QString archivo = carpeta.filePath(nombre);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(archivo);
        if (!vista->ImprimirEn(impresora)) return {};
        return archivo;
    }
};

QString pesos(double v)
{
    return u'$' + QLocale().toString(v, 'f', 2);
}

// The whole text of a PDF file, page after page.
QString textoDelPdf(const QString& archivo)
{
    QString texto;
    for (int p = 1; p <= PaginasDelPdf(archivo); ++p)
        texto += TextoDelPdf(archivo, p);
    return texto;
}

} // namespace

class PruebaReportesDeCaja : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // Without closings there is nothing to print: "Imprimir" is disabled
    // and does nothing, by button or by double click.
    void sinCierres()
    {
        TImpresionDeCaja i;
        i.puesto.Movimiento(QDate(2000, 11, 30), 100);
        i.MostrarDialogo();
        QVERIFY(!i.dialogo->Imprimir->isEnabled());
        QCOMPARE(i.dialogo->lbMeses->count(), 0);
        QVERIFY(i.dialogo->rbPorFecha->isChecked());
        i.dialogo->ImprimirClick();
        QVERIFY(!i.vista->isVisible());
        QVERIFY(!i.reporte->QuickRep.Produccion());
        QVERIFY(i.puesto.operador.errores.isEmpty());
    }

    // Each option enables its own panel and disables the other two; every
    // showing starts again on "Por fecha".
    void opciones_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Por fecha") << "rbPorFecha"
                                   << "pPorFecha";
        QTest::newRow("Entre fechas") << "rbEntreFechas"
                                      << "pEntreFechas";
        QTest::newRow("Por mes") << "rbPorMEs"
                                 << "pPorMes";
    }
    void opciones()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, panel);
        TImpresionDeCaja i;
        i.Dias({{QDate(2000, 11, 30), {100}}});
        i.MostrarDialogo();
        auto* boton = i.dialogo->findChild<QRadioButton*>(opcion);
        QTest::mouseClick(boton, Qt::LeftButton);
        QVERIFY(boton->isChecked());
        for (QWidget* p : {i.dialogo->pPorFecha, i.dialogo->pEntreFechas, i.dialogo->pPorMes})
            QCOMPARE(p->isEnabled(), p->objectName() == panel);
        i.dialogo->hide();
        i.MostrarDialogo();
        QVERIFY(i.dialogo->rbPorFecha->isChecked());
        QVERIFY(i.dialogo->pPorFecha->isEnabled());
        QVERIFY(!i.dialogo->pEntreFechas->isEnabled());
        QVERIFY(!i.dialogo->pPorMes->isEnabled());
    }

    // One entry per month with closings, in date order, whatever the day or
    // the year; a month's range runs to its last day, December's into the
    // next year's start. The lists are built again at each showing.
    void listaDeMeses()
    {
        TImpresionDeCaja i;
        i.Dias({{QDate(2000, 11, 30), {10}},
                {QDate(2000, 12, 2), {20}},
                {QDate(2000, 12, 31), {40}},
                {QDate(2001, 1, 1), {80}},
                {QDate(2002, 1, 15), {160}}});
        i.MostrarDialogo();
        TImprimirCaja& d = *i.dialogo;
        QStringList meses;
        for (int m = 0; m < d.lbMeses->count(); ++m)
            meses << d.lbMeses->item(m)->text();
        QCOMPARE(meses, QStringList({"Noviembre del 2000", "Diciembre del 2000", "Enero del 2001",
                                     "Enero del 2002"}));
        QCOMPARE(d.iFechaMeses, QVector<QDate>({QDate(2000, 11, 1), QDate(2000, 12, 1),
                                                QDate(2001, 1, 1), QDate(2002, 1, 1)}));
        QCOMPARE(d.fFechaMeses, QVector<QDate>({QDate(2000, 12, 1), QDate(2001, 1, 1),
                                                QDate(2001, 2, 1), QDate(2002, 2, 1)}));
        QCOMPARE(d.lbMeses->currentRow(), 0);
        QCOMPARE(d.DesdeFecha->date(), QDate(2000, 11, 30));
        QCOMPARE(d.HastaFecha->date(), QDate(2002, 1, 15));
        // The most recent closing is the one selected.
        QCOMPARE(d.FechaSeleccionada->text(), Formatos::TextoDeFecha(QDate(2002, 1, 15)));
        QVERIFY(d.Imprimir->isEnabled());

        // December 2000: the 2nd and the 31st, not the 1st of January.
        QTest::mouseClick(d.rbPorMEs, Qt::LeftButton);
        d.lbMeses->setCurrentRow(1);
        QTest::mouseClick(d.Imprimir, Qt::LeftButton);
        QVERIFY(i.vista->isVisible());
        QCOMPARE(i.vista->windowTitle(), QString("Reporte de caja - Diciembre del 2000"));
        QCOMPARE(i.reporteMes->lTitulo->Texto, QString("Reporte de caja mensual"));
        QCOMPARE(i.reporteMes->lTitulo1->Texto, QString("Diciembre del 2000"));
        QCOMPARE(i.reporteMes->Resumen().cierres, 2);
        QCOMPARE(i.reporteMes->lTotalEntradas->Texto, pesos(60));
        QCOMPARE(i.reporteMes->lPromedioEntradas->Texto, pesos(30));

        // A closing made meanwhile shows at the next showing.
        i.vista->CerrarClick();
        d.hide();
        i.Dias({{QDate(2002, 3, 1), {}}});
        i.MostrarDialogo();
        QCOMPARE(d.lbMeses->count(), 5);
        QCOMPARE(d.lbMeses->item(4)->text(), QString("Marzo del 2002"));
        QCOMPARE(d.HastaFecha->date(), QDate(2002, 3, 1));
    }

    // Totals and averages per closed day over a range, both ends included,
    // in cents: zeros for a range without closings or one that ends before
    // it starts.
    void periodo_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<int>("cierres");
        QTest::addColumn<QList<double>>("figuras"); // entradas, promedio, salidas, promedio
        // The closings: 1 Mar +100 -10; 2 Mar +200; 3 Mar none; 4 Apr +0.01 -0.01;
        // 5 Apr +0.02.
        QTest::newRow("100, 200 y 0")
            << QDate(2001, 3, 1) << QDate(2001, 3, 31) << 3 << QList<double>{300, 100, 10, 3.33};
        QTest::newRow("un solo día")
            << QDate(2001, 3, 2) << QDate(2001, 3, 2) << 1 << QList<double>{200, 200, 0, 0};
        QTest::newRow("promedio redondeado al centavo")
            << QDate(2001, 4, 1) << QDate(2001, 4, 30) << 2
            << QList<double>{0.03, 0.02, 0.01, 0.01};
        QTest::newRow("sin cierres")
            << QDate(2001, 5, 1) << QDate(2001, 12, 31) << 0 << QList<double>{0, 0, 0, 0};
        QTest::newRow("desde posterior a hasta")
            << QDate(2001, 4, 30) << QDate(2001, 3, 1) << 0 << QList<double>{0, 0, 0, 0};
    }
    void periodo()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(int, cierres);
        QFETCH(QList<double>, figuras);
        TImpresionDeCaja i;
        i.Dias({{QDate(2001, 3, 1), {100, -10}},
                {QDate(2001, 3, 2), {200}},
                {QDate(2001, 3, 3), {}},
                {QDate(2001, 4, 4), {0.01, -0.01}},
                {QDate(2001, 4, 5), {0.02}}});
        i.MostrarDialogo();
        TImprimirCaja& d = *i.dialogo;
        QTest::mouseClick(d.rbEntreFechas, Qt::LeftButton);
        d.DesdeFecha->setDate(desde);
        d.HastaFecha->setDate(hasta);
        QTest::mouseClick(d.Imprimir, Qt::LeftButton);

        TReporteCajaMes& r = *i.reporteMes;
        QCOMPARE(r.Resumen().cierres, cierres);
        QCOMPARE(r.lTotalEntradas->Texto, pesos(figuras[0]));
        QCOMPARE(r.lPromedioEntradas->Texto, pesos(figuras[1]));
        QCOMPARE(r.lTotalSalidas->Texto, pesos(figuras[2]));
        QCOMPARE(r.lPromedioSalidas->Texto, pesos(figuras[3]));

        // The two title lines, and the second one captions the window.
        const QString linea2 = "Del: " + FechaLarga(desde) + " al: " + FechaLarga(hasta);
        QCOMPARE(r.lTitulo->Texto, QString("Reporte de caja entre fechas"));
        QCOMPARE(r.lTitulo1->Texto, linea2);
        QCOMPARE(i.vista->windowTitle(), "Reporte de caja - " + linea2);
        TProduccion* p = i.Paginas(r.QuickRep);
        QVERIFY(p);
        QCOMPARE(p->CantidadDePaginas(), 1);
        const QString texto = textoDelPdf(i.ImprimirEnPdf("periodo.pdf"));
        QVERIFY(texto.contains("Reporte de caja entre fechas"));
        QVERIFY(texto.contains(FechaLarga(desde).trimmed()));
        QVERIFY(texto.contains(FechaLarga(hasta).trimmed()));
        QVERIFY(texto.contains(
            QRegularExpression("Entradas:\\s+" + QRegularExpression::escape(pesos(figuras[0])) +
                               "\\s+" + QRegularExpression::escape(pesos(figuras[1])))));
        QVERIFY(texto.contains(
            QRegularExpression("Salidas:\\s+" + QRegularExpression::escape(pesos(figuras[2])) +
                               "\\s+" + QRegularExpression::escape(pesos(figuras[3])))));
        QVERIFY(texto.contains("Consultorio Odontológico"));
        QVERIFY(i.puesto.operador.errores.isEmpty());
    }

    // A day closed with movements, printed from the dialog to a PDF file:
    // letterhead, title, the movements in the order they were entered with
    // each amount in the column of its sign, the totals and the balances.
    void diarioEnPdf()
    {
        TImpresionDeCaja i;
        i.Dias({{QDate(2004, 1, 2), {500}}});
        i.puesto.Movimiento(QDate(2004, 1, 5), 1000);
        CajaDiaria::AgregarMovimiento(*i.puesto.modulo->tCaja, *i.puesto.modulo->tControl,
                                      {QDate(2004, 1, 5), "Depósito Núñez", "Materiales", -300});
        CajaDiaria::AgregarMovimiento(*i.puesto.modulo->tCaja, *i.puesto.modulo->tControl,
                                      {QDate(2004, 1, 5), "Gómez, Luis", "Control", 0});
        CajaDiaria::AgregarMovimiento(*i.puesto.modulo->tCaja, *i.puesto.modulo->tControl,
                                      {QDate(2004, 1, 5), "Ávila, Rosa", "Consulta", 250});
        i.puesto.Cerrar(QDate(2004, 1, 5));
        i.Dias({{QDate(2004, 1, 6), {}}});

        i.MostrarDialogo();
        TImprimirCaja& d = *i.dialogo;
        // The grid's row is the closing printed: the middle one.
        i.puesto.modulo->tCierreDeCaja->Anterior();
        QCOMPARE(d.FechaSeleccionada->text(), Formatos::TextoDeFecha(QDate(2004, 1, 5)));
        const QModelIndex fila = d.Modelo()->index(d.Modelo()->FilaActual(), 0);
        // A double click as the window system delivers it: a click, then
        // the second press as a double click.
        const QPoint donde = d.GrillaCierresDeCaja->visualRect(fila).center();
        QTest::mouseClick(d.GrillaCierresDeCaja->viewport(), Qt::LeftButton, {}, donde);
        QTest::mouseDClick(d.GrillaCierresDeCaja->viewport(), Qt::LeftButton, {}, donde);
        QVERIFY(i.vista->isVisible());
        QCOMPARE(i.vista->windowTitle(),
                 "Reporte diario de Caja del día: " + Formatos::TextoDeFecha(QDate(2004, 1, 5)));
        QCOMPARE(i.reporte->Cierre().fecha, QDate(2004, 1, 5));

        const QString pdf = i.ImprimirEnPdf("diario.pdf");
        QCOMPARE(PaginasDelPdf(pdf), 1);
        const QString texto = TextoDelPdf(pdf, 1);
        for (const char* fijo : {"Consultorio Odontológico", "Dra. Prueba", "Matricula nro.: MP 1",
                                 "Reporte diario de Caja", "Lunes 5 de Enero de 2004"})
            QVERIFY2(texto.contains(QString::fromUtf8(fijo)), fijo);
        QVERIFY(texto.contains(QRegularExpression("Nombre\\s+Detalle\\s+Entradas\\s+Salidas")));
        auto cifra = [](double v) { return QRegularExpression::escape(pesos(v)); };
        const QStringList lineas = {
            "Saldo Anterior:\\s+" + cifra(500) + "\\n",
            "Pérez, Ana\\s+Consulta\\s+" + cifra(1000) + "\\n",
            "Depósito Núñez\\s+Materiales\\s+" + cifra(300) + "\\n",
            "Gómez, Luis\\s+Control\\s+" + cifra(0) + "\\n",
            "Ávila, Rosa\\s+Consulta\\s+" + cifra(250) + "\\n",
            "Totales:\\s+" + cifra(1250) + "\\s+" + cifra(300) + "\\n",
            "Saldo Final:\\s+" + cifra(1450) + "\\n",
        };
        qsizetype desde = 0;
        for (const QString& l : lineas) {
            const qsizetype en = texto.indexOf(QRegularExpression(l), desde);
            QVERIFY2(en >= 0, qPrintable(l));
            desde = en;
        }
        // The exit, in the "Salidas" column: far right of the entries' figures.
        const QImage hoja = Imagen(*i.Paginas(i.reporte->QuickRep), 1);
        Guardar(hoja, "caja-diaria");
        const double linea2 = 52.0 + 4.5; // the detail lines start below the title band
        QVERIFY(!HayTinta(hoja, Pixeles({134, linea2 + 0.6, 30.5, 3.2})));
        QVERIFY(HayTinta(hoja, Pixeles({165.8, linea2 + 0.6, 30.5, 3.2})));
        QVERIFY(i.puesto.operador.errores.isEmpty());
    }

    // A negative opening balance prints under "Salidas" as its absolute
    // value; a closed day without movements prints its balances and zero
    // totals, with no line between them.
    void saldoNegativoYDiaSinMovimientos()
    {
        TImpresionDeCaja i;
        i.Dias({{QDate(2004, 1, 5), {-50}}, {QDate(2004, 1, 6), {}}});
        QVERIFY(i.reporte->Previsualizar(QDate(2004, 1, 6)));
        TProduccion* p = i.Paginas(i.reporte->QuickRep);
        QCOMPARE(p->CantidadDePaginas(), 1);
        QCOMPARE(i.reporte->lSaldoAnteriorEntradas->Texto, QString());
        QCOMPARE(i.reporte->lSaldoAnteriorSalidas->Texto, pesos(50));
        QCOMPARE(i.reporte->lSaldoFinalSalidas->Texto, pesos(50));
        QCOMPARE(i.reporte->lTotalEntradas->Texto, pesos(0));
        QCOMPARE(i.reporte->lTotalSalidas->Texto, pesos(0));

        const QImage hoja = Imagen(*p, 1);
        Guardar(hoja, "caja-saldo-negativo");
        QVERIFY(!HayTinta(hoja, Pixeles(CifraDeSaldoAnteriorEntradas)));
        QVERIFY(HayTinta(hoja, Pixeles(CifraDeSaldoAnteriorSalidas)));

        const QString texto = TextoDelPdf(i.ImprimirEnPdf("sin-movimientos.pdf"), 1);
        QVERIFY(texto.contains("Martes 6 de Enero de 2004"));
        QVERIFY(texto.contains(
            QRegularExpression("Saldo Anterior:\\s+" + QRegularExpression::escape(pesos(50)) +
                               "\\s+Totales:\\s+" + QRegularExpression::escape(pesos(0)) + "\\s+" +
                               QRegularExpression::escape(pesos(0)) + "\\n")));
        QVERIFY(texto.contains(
            QRegularExpression("Saldo Final:\\s+" + QRegularExpression::escape(pesos(50)))));

        // An open date has no report.
        i.vista->CerrarClick();
        QVERIFY(!i.reporte->Previsualizar(QDate(2004, 1, 7)));
        QVERIFY(!i.vista->isVisible());
    }

    // Every figure, on screen and on paper, is written in full to the cent
    // with thousands separators, up to the largest amount a movement takes
    // and past it for balances; the grids' amount columns hold it whole.
    void importesGrandes_data()
    {
        QTest::addColumn<double>("importe");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ciento veintitrés millones") << 123456789.12 << "123.456.789,12";
        QTest::newRow("casi cien millones") << 99999999.99 << "99.999.999,99";
        QTest::newRow("ocho cifras y decimales") << 12345678.9 << "12.345.678,90";
        QTest::newRow("siete cifras y decimales") << 1234567.89 << "1.234.567,89";
        QTest::newRow("el mayor importe") << 1000000000.0 << "1.000.000.000,00";
    }
    void importesGrandes()
    {
        QFETCH(double, importe);
        QFETCH(QString, texto);
        const TEnCastellano castellano;
        TImpresionDeCaja i;
        i.Dias({{QDate(2004, 1, 5), {importe}}});
        QVERIFY(i.reporte->Previsualizar(QDate(2004, 1, 5)));
        i.Paginas(i.reporte->QuickRep);
        QCOMPARE(i.reporte->lTotalEntradas->Texto, u'$' + texto);
        QCOMPARE(i.reporte->lSaldoFinalEntradas->Texto, u'$' + texto);
        const QString pdf = TextoDelPdf(i.ImprimirEnPdf("grande.pdf"), 1);
        QVERIFY(pdf.contains(QRegularExpression("Pérez, Ana\\s+Consulta\\s+" +
                                                QRegularExpression::escape(u'$' + texto))));
        QVERIFY(pdf.contains(
            QRegularExpression("Saldo Final:\\s+" + QRegularExpression::escape(u'$' + texto))));

        QVERIFY(i.reporteMes->Previsualizar(QDate(2004, 1, 1), QDate(2004, 1, 31), "a", "b"));
        QCOMPARE(i.reporteMes->lTotalEntradas->Texto, u'$' + texto);
        QCOMPARE(i.reporteMes->lPromedioEntradas->Texto, u'$' + texto);

        // The closings grid: every amount column, and room for it.
        i.MostrarDialogo();
        QTableView* g = i.dialogo->GrillaCierresDeCaja;
        const QAbstractItemModel* m = g->model();
        const int margen = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        for (int columna : {2, 4}) {
            QCOMPARE(m->data(m->index(0, columna)).toString(), texto);
            QVERIFY2(g->columnWidth(columna) >=
                         g->fontMetrics().horizontalAdvance(texto) + 2 * margen,
                     qPrintable(QString::number(g->columnWidth(columna))));
        }
    }

    // A balance past the largest amount, and an average with its cents,
    // as the grid and the period report give them.
    void sumasGrandes()
    {
        const TEnCastellano castellano;
        TImpresionDeCaja i;
        i.Dias({{QDate(2004, 1, 5), {99999999.99}}, {QDate(2004, 1, 6), {2534.57}}});
        QVERIFY(i.reporteMes->Previsualizar(QDate(2004, 1, 1), QDate(2004, 1, 31), "a", "b"));
        QCOMPARE(i.reporteMes->lTotalEntradas->Texto, QString("$100.002.534,56"));
        QCOMPARE(i.reporteMes->lPromedioEntradas->Texto, QString("$50.001.267,28"));
        i.MostrarDialogo();
        const QAbstractItemModel* m = i.dialogo->GrillaCierresDeCaja->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->data(m->index(1, 1)).toString(), QString("99.999.999,99"));
        QCOMPARE(m->data(m->index(1, 4)).toString(), QString("100.002.534,56"));
    }

    // Movements enough for two pages: every line once, in the order
    // entered; the totals and the closing balance after the last one.
    void dosPaginas()
    {
        TImpresionDeCaja i;
        for (int n = 1; n <= 60; ++n)
            CajaDiaria::AgregarMovimiento(
                *i.puesto.modulo->tCaja, *i.puesto.modulo->tControl,
                {QDate(2004, 1, 5), QString("Paciente %1").arg(n), "Consulta", double(n)});
        i.puesto.Cerrar(QDate(2004, 1, 5));
        QVERIFY(i.reporte->Previsualizar(QDate(2004, 1, 5)));
        i.Paginas(i.reporte->QuickRep);
        const QString pdf = i.ImprimirEnPdf("dos-paginas.pdf");
        QCOMPARE(PaginasDelPdf(pdf), 2);
        QStringList vistos;
        for (int pagina = 1; pagina <= 2; ++pagina) {
            const QString texto = TextoDelPdf(pdf, pagina);
            QVERIFY(texto.contains("Consultorio Odontológico"));
            QCOMPARE(texto.contains("Saldo Anterior:"), pagina == 1);
            QCOMPARE(texto.contains("Saldo Final:"), pagina == 2);
            auto it = QRegularExpression("Paciente (\\d+)").globalMatch(texto);
            while (it.hasNext())
                vistos << it.next().captured(1);
        }
        QStringList esperados;
        for (int n = 1; n <= 60; ++n)
            esperados << QString::number(n);
        QCOMPARE(vistos, esperados);
    }
};

QTEST_MAIN(PruebaReportesDeCaja)
#include "test_reportesdecaja.moc"

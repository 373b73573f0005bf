// The cash reports on a practice of their own (a year of daily closings,
// one day with 2,000 movements), beside the same pages painted straight
// onto images with the rows read through the engine's C interface:
//
// - CajaPrimeraPagina: from "Imprimir" to the first page painted in the
//   preview window (the closing and its 2,000 movements read through the
//   practice layer, the letterhead filled, the window shown, the first page
//   recorded and painted on screen), against the closing, the movements and
//   the professional's row read with the C interface and the first page
//   painted with QPainter onto an image of the size the preview shows it.
// - CajaReporteCompleto: producing the whole daily report (38 pages
//   recorded), against the same rows read with the C interface and the 38
//   pages painted onto images. Left out on both sides: the window.
// - CajaPeriodoAnual: the report of a year (sums and counts of the year's
//   closings in cents, its one page recorded), against the same aggregate
//   query through the C interface and the page painted onto an image.

#include "CajaDiaria.h"
#include "Contexto.h"
#include "Formatos.h"
#include "Intercalado.h"
#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "Modulo.h"
#include "Operador.h"
#include "PaginasDirectas.h"
#include "Pantallas.h"
#include "Practica.h"
#include "Pruebas.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "SqliteCrudo.h"
#include "Utilidades.h"
#include "VisorDePaginas.h"
#include "VistaPrevia.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QString Caja = QStringLiteral("MovimientosDeCaja");
const QString Cierres = QStringLiteral("CierresDeCaja");
// The day that the daily report benchmarks use; llenar gives it its 2,000 movements.
const QDate DiaGrande(2024, 6, 14);
constexpr int MovimientosDelDiaGrande = 2000;
// After the 48 lines of page 1 there remain 1952, which at 53 a page need 37 more pages. The last
// one carries 44 lines and has room for the summary.
constexpr int PaginasDelDiaGrande = 38; // 48 lines, then 53 a page, the summary on the last

// The practice: every day of 2024 closed, three movements a day and 2,000
// on DiaGrande; made afresh at each run, in one transaction.
struct TImpresionDeCaja
{
    // Declared first, so it is destroyed after the other members. TOperador::Instalar is given its
    // address, so this object has to stay where it is until the destructor installs null.
    TOperadorAutomatico operador;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TVistaPrevia> vista;
    std::unique_ptr<TReporteCaja> reporte;
    std::unique_ptr<TReporteCajaMes> reporteMes;
    std::unique_ptr<TSqliteCrudo> crudo;

    // The order matters: old files go before the database is opened, the empty practice is created
    // before the module takes the base over, and the year is filled in before the reports and the
    // raw connection are made.
    TImpresionDeCaja()
    {
        const QString carpeta = QFileInfo(Contexto().practica.carpetaDeControl).absoluteFilePath() +
                                QStringLiteral("/ReporteDeCaja/");
        QDir().mkpath(carpeta + QStringLiteral("Datos"));
        QDir().mkpath(carpeta + QStringLiteral("Windows"));
        const QString archivo = carpeta + QStringLiteral("Datos/Prelvo.db");
        // The companions go together with the database, since a leftover -wal or -shm must not be
        // paired with a newly made file. A file that doesn't exist just makes remove return false,
        // so the first run needs no special case.
        for (const char* resto : {"", "-wal", "-shm", "-bloqueos"})
            QFile::remove(archivo + QString::fromLatin1(resto));
        TOperador::Instalar(&operador);
        auto base = std::make_unique<TBaseSqlite>(archivo, carpeta);
        Practica::CrearPracticaVacia(*base, QStringLiteral("Dra. Laura Iñíguez"),
                                     QStringLiteral("MP 4521"));
        // The module takes ownership of the base here; from this point it is reached through
        // modulo->Base().
        modulo = std::make_unique<TModulo>(std::move(base), carpeta,
                                           carpeta + QStringLiteral("Windows"));
        llenar();
        vista = std::make_unique<TVistaPrevia>();
        reporte = std::make_unique<TReporteCaja>(*modulo, *vista);
        reporteMes = std::make_unique<TReporteCajaMes>(*modulo, *vista);
        // The direct side has its own connection to the same file, opened once llenar has
        // confirmed its transaction, so it finds the whole year.
        crudo = std::make_unique<TSqliteCrudo>(archivo);
    }
    // The preview is closed while the reports and the module still exist. The reports then go
    // before the window and the module they were built on, and the operator is withdrawn last,
    // when nothing made here is left to call on it.
    ~TImpresionDeCaja()
    {
        vista->CerrarClick();
        crudo.reset();
        reporteMes.reset();
        reporte.reset();
        vista.reset();
        modulo.reset();
        TOperador::Instalar(nullptr);
    }

    // Writes 365 days of 3 movements and one of 2,000, 3095 in all, with a closing for each of the
    // 366 days. A closing is calculated only after its day's movements are in, as it is worked out
    // from the base.
    void llenar()
    {
        TBaseDeDatos& base = modulo->Base();
        modulo->tCaja->Abrir();
        TTransaccion t(base);
        int n = 0;
        for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) {
            const int cantidad = d == DiaGrande ? MovimientosDelDiaGrande : 3;
            for (int i = 0; i < cantidad; ++i, ++n) {
                // The counter n runs on across days, so every seventh movement of the year is an
                // outflow. Movement 0 is -100.00, movement 1 is 1000.25 and movement 7 is -800.00.
                // Quarters are exact in binary, so the amounts reach the base without a rounding
                // error.
                const bool salida = n % 7 == 0;
                CajaDiaria::AgregarMovimiento(
                    *modulo->tCaja, *modulo->tControl,
                    {d,
                     salida ? QStringLiteral("Depósito Odontológico Núñez")
                            : QStringLiteral("Paciente número %1").arg(n),
                     salida ? QStringLiteral("Materiales") : QStringLiteral("Consulta"),
                     salida ? -100.0 * (n % 50 + 1) : 500.0 * (n % 30 + 1) + 0.25});
            }
            CajaDiaria::GrabarCierre(base, CajaDiaria::CalcularCierre(base, d));
        }
        t.Confirmar();
    }
};

// One practice shared by the benchmarks below, which take it by calling Impresion(). They leave
// its data as they found it, so they can run in any order.
TAlPrimerUso<TImpresionDeCaja> Impresion;

// --- The engine's side.

struct TMovimientoCrudo
{
    QString paciente, detalle;
    // In cents, with its sign: a negative amount is an outflow.
    qint64 importe;
};

struct TDiaCrudo
{
    PaginasDirectas::TMembrete membrete;
    // In cents. They stay at zero if the day has no closing row.
    qint64 saldoInicial = 0, entradas = 0, salidas = 0, saldoFinal = 0;
    std::vector<TMovimientoCrudo> movimientos;
};

// Rounds to the nearest cent instead of cutting off: 19.99 * 100 comes out just under 1999 in a
// double, and a plain cast would give 1998.
qint64 centavos(double v)
{
    return std::llround(v * 100);
}

// Gathers what the daily report shows: the letterhead, the closing and the movements. Both tables
// are searched by a half-open range on the key column, from the key of the date up to its
// successor, which takes in the rows of that day and no others.
TDiaCrudo leerDia(TMotorCrudo& crudo, const QDate& fecha)
{
    TDiaCrudo d;
    d.membrete = PaginasDirectas::LeerMembrete(crudo);
    const QByteArray desde = ClaveDe(Cierres, {fecha});
    TSentenciaCruda c(crudo, QStringLiteral("SELECT \"SaldoInicial\", \"Entradas\", \"Salidas\", "
                                            "\"SaldoFinal\" FROM \"CierresDeCaja\" WHERE \"%1\" "
                                            ">= ? AND \"%1\" < ? LIMIT 1")
                                 .arg(ColumnaClaveDe(Cierres)));
    c.Texto(1, desde);
    c.Texto(2, SucesorDe(desde));
    if (c.Paso()) {
        d.saldoInicial = centavos(c.ColumnaReal(0));
        d.entradas = centavos(c.ColumnaReal(1));
        d.salidas = centavos(c.ColumnaReal(2));
        d.saldoFinal = centavos(c.ColumnaReal(3));
    }
    const QByteArray clave = ClaveDe(Caja, {fecha});
    // Ordered by key and then by IdFila, so movements with equal keys keep a fixed order and fall
    // on the same page each time.
    TSentenciaCruda m(crudo, QStringLiteral("SELECT \"Paciente\", \"Detalle\", \"Importe\" FROM "
                                            "\"MovimientosDeCaja\" WHERE \"%1\" >= ? AND \"%1\" "
                                            "< ? ORDER BY \"%1\", \"IdFila\"")
                                 .arg(ColumnaClaveDe(Caja)));
    m.Texto(1, clave);
    m.Texto(2, SucesorDe(clave));
    // The texts are copied into QStrings before the next Paso, because SQLite's column text is no
    // longer valid once the statement moves on.
    while (m.Paso())
        d.movimientos.push_back({QString::fromUtf8(m.ColumnaTexto(0)),
                                 QString::fromUtf8(m.ColumnaTexto(1)), centavos(m.ColumnaReal(2))});
    return d;
}

// Returns to units only for the text. Dividing by 100.0 keeps the cents: 100025 becomes 1000.25,
// where an integer division would give 1000.
QString pesos(qint64 c)
{
    return u'$' + Formatos::TextoDeImporte(c / 100.0);
}

// A figure in the column of its sign.
void porSigno(PaginasDirectas::TPintor& t, double y, double alto, const QFont& letra, qint64 c)
{
    // Zero and positive amounts go to the left column, negative ones to the right, where the
    // column itself tells the sign: -80000 is written there as 800 pesos, without a minus.
    t.Texto(c >= 0 ? 133.6 : 165.4, y, 31.2, alto, letra, Qt::AlignRight, pesos(c < 0 ? -c : c));
}

// Works out everything from the page number, which starts at 1, and keeps nothing between calls,
// so the first page can be painted without the others.
void pintarPaginaDelDia(QPainter& p, const TDiaCrudo& d, const QDate& fecha, int pagina)
{
    using LetrasDeReporte::Arial;
    using LetrasDeReporte::Estilo;
    PaginasDirectas::TPintor t{p};
    t.Membrete(d.membrete);
    const QColor plata(192, 192, 192);
    // The top of the next thing to paint. Page 1 moves it down 23.5 for its headings, to 52; the
    // other pages begin their lines at 28.5.
    double y = 28.5;
    if (pagina == 1) {
        p.setPen(Qt::black);
        t.Texto(10, y + 0.5, 190, 5.3, Arial(12, Estilo::Negrita), Qt::AlignHCenter,
                QStringLiteral("Reporte diario de Caja"));
        t.Texto(10, y + 5.8, 190, 6.4, Arial(14, Estilo::Negrita), Qt::AlignHCenter,
                FechaLarga(fecha));
        // QPainter gets its coordinates in hundredths of the units that TPintor takes: 1000 and
        // 19000 here are the 10 and 190 of the texts above.
        p.fillRect(QRectF(1000, (y + 12.6) * 100, 19000, 440), plata);
        t.Texto(12.6, y + 13, 52.9, 3.6, Arial(8), Qt::AlignLeft, QStringLiteral("Nombre"));
        t.Texto(70.9, y + 13, 62.2, 3.6, Arial(8), Qt::AlignLeft, QStringLiteral("Detalle"));
        t.Texto(138.3, y + 13, 26.5, 3.6, Arial(8), Qt::AlignRight, QStringLiteral("Entradas"));
        t.Texto(170.1, y + 13, 26.5, 3.6, Arial(8), Qt::AlignRight, QStringLiteral("Salidas"));
        t.Texto(70.9, y + 18, 62.2, 4.6, Arial(10, Estilo::Negrita), Qt::AlignRight,
                QStringLiteral("Saldo Anterior:"));
        porSigno(t, y + 18, 4.6, Arial(10, Estilo::Negrita), d.saldoInicial);
        t.Regla(10, y + 23.4, 200, y + 23.4, 0.2);
        y += 23.5;
    }
    // The first movement of the page: 0 on page 1, 48 on page 2, 101 on page 3. Page 38 starts at
    // 48 + 36 * 53 = 1956 and the min stops it at 2000. These numbers must agree with
    // PaginasDelDiaGrande.
    const size_t desde = pagina == 1 ? 0 : size_t(48 + (pagina - 2) * 53);
    const size_t hasta = std::min(d.movimientos.size(), pagina == 1 ? 48 : desde + 53);
    const QFont letra = Arial(8);
    p.setPen(Qt::black);
    for (size_t i = desde; i < hasta; ++i, y += 4.5) {
        const TMovimientoCrudo& m = d.movimientos[i];
        t.Texto(12.6, y + 0.4, 52.9, 3.7, letra, Qt::AlignLeft, m.paciente);
        t.Texto(70.9, y + 0.4, 62.2, 3.7, letra, Qt::AlignLeft, m.detalle);
        porSigno(t, y + 0.4, 3.7, letra, m.importe);
    }
    // Only the page that reaches the last movement gets the summary. The loop has left y just
    // below the last line, so the totals follow it wherever it ended.
    if (hasta == d.movimientos.size()) {
        t.Regla(10, y + 0.1, 200, y + 0.1, 0.2);
        p.setPen(Qt::black);
        t.Texto(70.9, y + 1, 62.2, 4.2, Arial(9, Estilo::Negrita), Qt::AlignRight,
                QStringLiteral("Totales:"));
        t.Texto(133.6, y + 1, 31.2, 4.2, Arial(9, Estilo::Negrita), Qt::AlignRight,
                pesos(d.entradas));
        t.Texto(165.4, y + 1, 31.2, 4.2, Arial(9, Estilo::Negrita), Qt::AlignRight,
                pesos(d.salidas));
        p.fillRect(QRectF(1000, (y + 6.4) * 100, 19000, 560), plata);
        t.Texto(70.9, y + 6.9, 62.2, 4.6, Arial(10, Estilo::Negrita), Qt::AlignRight,
                QStringLiteral("Saldo Final:"));
        porSigno(t, y + 6.9, 4.6, Arial(10, Estilo::Negrita), d.saldoFinal);
        t.Regla(10, y + 12.6, 200, y + 12.6, 0.2);
    }
}

// Serves two benchmarks, with 1 page or with 38. Either way each pass reads the whole day again,
// so the first page alone also bears the cost of the 2,000 movements.
void diaDirecto(benchmark::State& estado, int paginas)
{
    TImpresionDeCaja& i = Impresion();
    std::uint64_t suma = 0;
    for (auto _ : estado) {
        const TDiaCrudo dia = leerDia(*i.crudo, DiaGrande);
        if (dia.movimientos.size() != MovimientosDelDiaGrande)
            estado.SkipWithError("el día no tiene sus 2.000 movimientos");
        for (int pagina = 1; pagina <= paginas; ++pagina)
            suma += PaginasDirectas::PintarEnHoja(
                [&](QPainter& p) { pintarPaginaDelDia(p, dia, DiaGrande, pagina); });
    }
    // The sum of what the pages return is used here so that the compiler can't drop the painting.
    benchmark::DoNotOptimize(suma);
}

void periodoDirecto(benchmark::State& estado)
{
    TImpresionDeCaja& i = Impresion();
    std::uint64_t suma = 0;
    const QByteArray desde = ClaveDe(Cierres, {QDate(2024, 1, 1)});
    // The upper limit is exclusive, so it is the successor of the key of 31 December; with that
    // day's own key the last closing would be left out.
    const QByteArray hasta = SucesorDe(ClaveDe(Cierres, {QDate(2024, 12, 31)}));
    for (auto _ : estado) {
        const PaginasDirectas::TMembrete m = PaginasDirectas::LeerMembrete(*i.crudo);
        // Each closing is rounded to whole cents before adding, so the total is an integer sum
        // without the drift of adding doubles. SUM over no rows is NULL, which COALESCE turns into
        // 0. The statement is prepared anew in each pass and so counts in the time.
        TSentenciaCruda q(*i.crudo,
                          QStringLiteral("SELECT COUNT(*), "
                                         "COALESCE(SUM(CAST(ROUND(\"Entradas\" * 100) AS BIGINT)), "
                                         "0), COALESCE(SUM(CAST(ROUND(\"Salidas\" * 100) AS "
                                         "BIGINT)), 0) FROM \"CierresDeCaja\" WHERE \"%1\" >= ? "
                                         "AND \"%1\" < ?")
                              .arg(ColumnaClaveDe(Cierres)));
        q.Texto(1, desde);
        q.Texto(2, hasta);
        qint64 cantidad = 0, entradas = 0, salidas = 0;
        if (q.Paso()) {
            cantidad = q.ColumnaEntera(0);
            entradas = q.ColumnaEntera(1);
            salidas = q.ColumnaEntera(2);
        }
        // 2024 is a leap year, hence 366.
        if (cantidad != 366) estado.SkipWithError("el año no tiene sus 366 cierres");
        suma += PaginasDirectas::PintarEnHoja([&](QPainter& p) {
            using LetrasDeReporte::Arial;
            using LetrasDeReporte::Estilo;
            PaginasDirectas::TPintor t{p};
            t.Membrete(m);
            p.setPen(Qt::black);
            t.Texto(10, 29, 190, 5.3, Arial(12, Estilo::Negrita), Qt::AlignHCenter,
                    QStringLiteral("Reporte de caja entre fechas"));
            t.Texto(10, 34.4, 190, 5.3, Arial(12, Estilo::Negrita), Qt::AlignHCenter,
                    TReporteCajaMes::SubtituloEntreFechas(QDate(2024, 1, 1), QDate(2024, 12, 31)));
            p.fillRect(QRectF(1000, 4070, 19000, 520), QColor(192, 192, 192));
            t.Texto(20.6, 41.1, 60, 4.4, Arial(10), Qt::AlignLeft, QStringLiteral("Detalle"));
            t.Texto(138.3, 41.1, 26.5, 4.4, Arial(10), Qt::AlignRight, QStringLiteral("Totales"));
            t.Texto(170.1, 41.1, 26.5, 4.4, Arial(10), Qt::AlignRight, QStringLiteral("Promedios"));
            t.Regla(10, 46.4, 200, 46.4, 0.2);
            t.Texto(20.6, 49, 60, 5.5, Arial(12), Qt::AlignLeft, QStringLiteral("Entradas:"));
            t.Texto(82, 49, 82.8, 5.5, Arial(12, Estilo::Negrita), Qt::AlignRight, pesos(entradas));
            // Integer average rounded to the nearest cent by adding half the divisor first: for
            // 1000 cents over 366 closings, (1000 + 183) / 366 gives 3, where the bare division
            // gives 2. This works for sums that are not negative.
            t.Texto(166, 49, 30.6, 5.5, Arial(12, Estilo::Negrita), Qt::AlignRight,
                    pesos((entradas + cantidad / 2) / cantidad));
            t.Texto(20.6, 56.5, 60, 5.5, Arial(12), Qt::AlignLeft, QStringLiteral("Salidas:"));
            t.Texto(82, 56.5, 82.8, 5.5, Arial(12, Estilo::Negrita), Qt::AlignRight,
                    pesos(salidas));
            t.Texto(166, 56.5, 30.6, 5.5, Arial(12, Estilo::Negrita), Qt::AlignRight,
                    pesos((salidas + cantidad / 2) / cantidad));
            t.Regla(10, 65.7, 200, 65.7, 0.2);
        });
    }
    benchmark::DoNotOptimize(suma);
}

// --- Our side.

void primeraPaginaPrelvo(benchmark::State& estado)
{
    TImpresionDeCaja& i = Impresion();
    for (auto _ : estado) {
        // Made before the preview is asked for, so that no painting can slip by unseen, and made
        // anew in each pass, so that a page painted earlier doesn't count.
        TTestigoDePintura testigo(*i.vista->QRPreview1);
        if (!i.reporte->Previsualizar(DiaGrande)) estado.SkipWithError("el día no está cerrado");
        // Painting arrives as an event, so the loop has to keep processing events for the page to
        // appear at all.
        while (!testigo.pintada)
            QApplication::processEvents();
        // Closing the window is not measured. Its pending events are processed while the clock is
        // stopped, or they would be charged to the next pass.
        estado.PauseTiming();
        i.vista->CerrarClick();
        QApplication::processEvents();
        estado.ResumeTiming();
    }
}

// Goes through the report's steps without Previsualizar, so no window takes part: first the data,
// then the letterhead, then the production of the pages. A new TProduccion in each pass records
// them all again.
void reporteCompletoPrelvo(benchmark::State& estado)
{
    TImpresionDeCaja& i = Impresion();
    for (auto _ : estado) {
        i.reporte->Preparar(DiaGrande);
        CargarMembrete(i.reporte->QuickRep, *i.modulo->tProfesional);
        TProduccion paginas(i.reporte->QuickRep);
        paginas.Completar();
        if (paginas.CantidadDePaginas() != PaginasDelDiaGrande)
            estado.SkipWithError("no son 38 páginas");
    }
}

// The same steps as for the daily report, with the year's limits worked out once outside the loop.
// The check covers the data as well as the layout: 366 closings summed and a single page.
void periodoPrelvo(benchmark::State& estado)
{
    TImpresionDeCaja& i = Impresion();
    const QDate desde(2024, 1, 1), hasta(2024, 12, 31);
    for (auto _ : estado) {
        i.reporteMes->Preparar(desde, hasta, TReporteCajaMes::TituloEntreFechas(),
                               TReporteCajaMes::SubtituloEntreFechas(desde, hasta));
        CargarMembrete(i.reporteMes->QuickRep, *i.modulo->tProfesional);
        TProduccion paginas(i.reporteMes->QuickRep);
        paginas.Completar();
        if (i.reporteMes->Resumen().cierres != 366 || paginas.CantidadDePaginas() != 1)
            estado.SkipWithError("el año no tiene sus 366 cierres");
    }
}

} // namespace

void RegistrarPruebasDeReporteDeCaja()
{
    // The names described here are the part before the slash in the names registered below, and
    // have to be kept equal to them.
    DescribirPar("CajaPrimeraPagina",
                 "de \"Imprimir\" a la primera página pintada en la vista previa (el cierre y sus "
                 "2.000 movimientos leídos por la capa de la práctica, el membrete, la ventana "
                 "mostrada, la página grabada y pintada) contra el cierre, los movimientos y el "
                 "profesional leídos con la interfaz C y la página pintada con QPainter en una "
                 "imagen; afuera de ese lado: la ventana, la grabación y su reproducción");
    DescribirPar("CajaReporteCompleto",
                 "el reporte diario entero (38 páginas grabadas, con la lectura) contra las mismas "
                 "filas por la interfaz C y las 38 páginas pintadas en imágenes; sin ventana");
    DescribirPar("CajaPeriodoAnual",
                 "el reporte de un año (sumas y cantidades en centavos de los 366 cierres, su "
                 "página grabada) contra la misma consulta por la interfaz C y la página pintada "
                 "en una imagen");
    RegistrarEnSqlite("CajaPrimeraPagina/Prelvo", primeraPaginaPrelvo);
    // The page count is all that separates this from the direct side of the complete report.
    RegistrarEnSqlite("CajaPrimeraPagina/QImage", [](benchmark::State& e) { diaDirecto(e, 1); });
    RegistrarEnSqlite("CajaReporteCompleto/Prelvo", reporteCompletoPrelvo);
    RegistrarEnSqlite("CajaReporteCompleto/QImage",
                      [](benchmark::State& e) { diaDirecto(e, PaginasDelDiaGrande); });
    RegistrarEnSqlite("CajaPeriodoAnual/Prelvo", periodoPrelvo);
    RegistrarEnSqlite("CajaPeriodoAnual/QImage", periodoDirecto);
}

// To be called once the benchmarks have run and while the QApplication still exists: the practice
// holds a preview window, and widgets must not outlive the application.
void TerminarPruebasDeReporteDeCaja()
{
    Impresion.Soltar();
}

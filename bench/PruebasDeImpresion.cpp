// The daily appointments report of a 144-slot day (three pages), beside the
// same pages painted straight onto images:
//
// - PrimeraPagina: from "Imprimir" to the first page painted in the preview
//   window (the day's rows read through the data module, the letterhead
//   filled, the window shown, the first page recorded and painted on
//   screen), against the day's rows and the professional's row read with
//   the engine's C interface and the first page painted with QPainter onto
//   an image of the size the preview shows it. Left out on that side: the
//   window (its toolbar, status bar and showing), the data module, the
//   recording and its replay.
// - ReporteCompleto: producing the whole report (the day's rows read through
//   the data module, the three pages recorded), against the rows read with
//   the C interface and the three pages painted straight onto three images.
//   Left out on both sides: the window.
// - VistaPreviaCompleta: from "Imprimir" to the last page produced and the
//   preview fitted to the page's width (the window shown, the first page
//   painted at 100 % and again at the page's width), against the same as
//   ReporteCompleto's engine side: what the window adds.

#include "ArchivoIni.h"
#include "CargarTurno.h"
#include "Contexto.h"
#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "Modulo.h"
#include "Operador.h"
#include "PaginasDirectas.h"
#include "PanelTurnos.h"
#include "Pantallas.h"
#include "Pruebas.h"
#include "ReglasDeTurnos.h"
#include "ReporteTurnos.h"
#include "SeleccionarPaciente.h"
#include "VisorDePaginas.h"
#include "VistaPrevia.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QString Turnos = QStringLiteral("Turnos");

// The day book and its report over a connection of their own to the
// practice, with a program folder of their own: slots of ten minutes and
// working hours 08:00 to 12:00 and 14:00 to 20:00 every day.
struct TImpresion
{
    TOperadorAutomatico operador;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TSeleccionarPaciente> selector;
    std::unique_ptr<TCargarTurno> editor;
    std::unique_ptr<TPanelTurnos> panel;
    std::unique_ptr<TVistaPrevia> vista;
    std::unique_ptr<TReporteTurnos> reporte;
    QDate fecha;

    TImpresion()
    {
        const TContexto& c = Contexto();
        const QString carpeta = QFileInfo(c.practica.carpetaDeControl).absoluteFilePath() +
                                QStringLiteral("/Impresion/");
        QDir().mkpath(carpeta + QStringLiteral("Windows"));
        TArchivoIni ini(carpeta + QStringLiteral("Sistema.Ini"));
        ini.EscribirEntero(Turnos, QStringLiteral("Duracion"), 0);
        for (const char* dia :
             {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"}) {
            const int horas[] = {8, 12, 14, 20};
            for (int n = 1; n <= 4; ++n)
                ini.EscribirEntero(QStringLiteral("TurnosHoras"),
                                   QString::fromLatin1(dia) + QString::number(n), horas[n - 1]);
        }
        TOperador::Instalar(&operador);
        modulo = std::make_unique<TModulo>(
            std::make_unique<TBaseSqlite>(c.practica.archivo, c.practica.carpetaDeControl), carpeta,
            carpeta + QStringLiteral("Windows"));
        selector = std::make_unique<TSeleccionarPaciente>(*modulo);
        editor = std::make_unique<TCargarTurno>(*modulo, *selector, carpeta);
        panel = std::make_unique<TPanelTurnos>(*modulo, *editor, carpeta);
        vista = std::make_unique<TVistaPrevia>();
        reporte = std::make_unique<TReporteTurnos>(*modulo, *vista);
        // A day that has its slots, in the middle of the practice's years.
        fecha = c.fechasConTurnos[c.fechasConTurnos.size() / 2];
        panel->TurnoActivo->setSelectedDate(fecha);
        QApplication::processEvents();
        if (modulo->tTurnos->CantidadDeRegistros() != 144 || !operador.errores.isEmpty())
            throw std::runtime_error("el día no tiene sus 144 turnos");
    }
    ~TImpresion()
    {
        vista->CerrarClick();
        reporte.reset();
        vista.reset();
        panel.reset();
        editor.reset();
        selector.reset();
        modulo.reset();
        TOperador::Instalar(nullptr);
    }
};

TAlPrimerUso<TImpresion> Impresion;

// --- The engine's side: the rows with the C interface, the pages with QPainter.

struct TLinea
{
    QString hora, paciente1, telefono1, paciente2, telefono2;
};

struct TDia
{
    PaginasDirectas::TMembrete membrete;
    QString encabezado;
    std::vector<TLinea> lineas;
};

TDia leerDia(const QDate& fecha)
{
    TSqliteCrudo& crudo = *Contexto().crudo;
    TDia d;
    d.membrete = PaginasDirectas::LeerMembrete(crudo);
    d.encabezado = ReglasDeTurnos::EncabezadoDelDia(fecha);
    const QString clave = QStringLiteral("t.\"%1\"").arg(ColumnaClaveDe(Turnos));
    TSentenciaCruda q(crudo, QStringLiteral("SELECT \"Hora\", \"Paciente1\", "
                                            "\"TelefonoPaciente1\", \"Paciente2\", "
                                            "\"TelefonoPaciente2\" FROM \"Turnos\" t WHERE %1 >= ? "
                                            "AND %1 < ? ORDER BY %1, t.\"IdFila\"")
                                 .arg(clave));
    const QByteArray desde = ClaveDe(Turnos, {fecha});
    q.Texto(1, desde);
    q.Texto(2, SucesorDe(desde));
    while (q.Paso()) {
        auto t = [&](int i) { return QString::fromUtf8(q.ColumnaTexto(i)); };
        d.lineas.push_back({t(0).left(5), t(1), t(2), t(3), t(4)});
    }
    return d;
}

// One page as the report lays it out, painted with QPainter alone, in
// hundredths of a millimetre.
void pintarPagina(QPainter& p, const TDia& d, int pagina)
{
    using LetrasDeReporte::Arial;
    using LetrasDeReporte::Estilo;
    PaginasDirectas::TPintor t{p};
    t.Membrete(d.membrete);
    double y = 28.5;
    if (pagina == 1) {
        t.Texto(10, 29.3, 190, 5.3, Arial(12, Estilo::Negrita), Qt::AlignHCenter, d.encabezado);
        t.Texto(11.9, 34.6, 13.2, 4.5, Arial(10), Qt::AlignHCenter, QStringLiteral("Hora"));
        t.Texto(28.5, 34.6, 83.9, 4.5, Arial(10), Qt::AlignHCenter, QStringLiteral("Paciente"));
        t.Texto(114, 34.6, 83.3, 4.5, Arial(10), Qt::AlignHCenter, QStringLiteral("Sobreturno"));
        t.Regla(10, 40.3, 200, 40.3, 0.2);
        y = 40.4;
    }
    const size_t desde = pagina == 1 ? 0 : size_t(48 + (pagina - 2) * 50);
    const size_t hasta = std::min(d.lineas.size(), pagina == 1 ? 48 : desde + 50);
    const QFont negrita = Arial(10, Estilo::Negrita), normal = Arial(10);
    for (size_t i = desde; i < hasta; ++i, y += 4.8) {
        const TLinea& l = d.lineas[i];
        const bool atiende =
            (l.hora >= QLatin1String("08:00") && l.hora <= QLatin1String("12:00")) ||
            (l.hora >= QLatin1String("14:00") && l.hora <= QLatin1String("20:00"));
        p.fillRect(QRectF(1000, y * 100, 19000, 480),
                   atiende ? QColor(Qt::white) : QColor(200, 200, 200));
        t.Texto(11.9, y + 0.3, 13.2, 4.5, negrita, Qt::AlignHCenter, l.hora);
        t.Texto(28.5, y + 0.3, 45, 4.5, normal, Qt::AlignLeft, l.paciente1);
        t.Texto(75.1, y + 0.3, 37, 4.5, normal, Qt::AlignLeft, l.telefono1);
        t.Texto(114, y + 0.3, 45, 4.5, normal, Qt::AlignLeft, l.paciente2);
        t.Texto(160.5, y + 0.3, 37, 4.5, normal, Qt::AlignLeft, l.telefono2);
        t.Regla(27.2, y, 27.2, y + 4.8, 0.2);
        t.Regla(113.2, y, 113.2, y + 4.8, 0.2);
    }
}

void paginasDirectas(benchmark::State& estado, int paginas)
{
    const QDate fecha = Impresion().fecha;
    std::uint64_t suma = 0;
    for (auto _ : estado) {
        const TDia dia = leerDia(fecha);
        if (dia.lineas.size() != 144) estado.SkipWithError("el día no tiene sus 144 turnos");
        for (int pagina = 1; pagina <= paginas; ++pagina)
            suma +=
                PaginasDirectas::PintarEnHoja([&](QPainter& p) { pintarPagina(p, dia, pagina); });
    }
    benchmark::DoNotOptimize(suma);
}

// --- Our side.

void primeraPaginaPrelvo(benchmark::State& estado)
{
    TImpresion& i = Impresion();
    for (auto _ : estado) {
        TTestigoDePintura testigo(*i.vista->QRPreview1);
        i.reporte->Previsualizar(*i.panel);
        while (!testigo.pintada)
            QApplication::processEvents();
        estado.PauseTiming();
        i.vista->CerrarClick();
        QApplication::processEvents();
        estado.ResumeTiming();
    }
}

void vistaPreviaCompletaPrelvo(benchmark::State& estado)
{
    TImpresion& i = Impresion();
    for (auto _ : estado) {
        i.reporte->Previsualizar(*i.panel);
        while (!i.reporte->QuickRep.Produccion()->Terminada())
            QApplication::processEvents();
        QApplication::processEvents();
        if (i.reporte->QuickRep.Produccion()->CantidadDePaginas() != 3)
            estado.SkipWithError("no son tres páginas");
        estado.PauseTiming();
        i.vista->CerrarClick();
        QApplication::processEvents();
        estado.ResumeTiming();
    }
}

void reporteCompletoPrelvo(benchmark::State& estado)
{
    TImpresion& i = Impresion();
    for (auto _ : estado) {
        i.reporte->Preparar(*i.panel);
        CargarMembrete(i.reporte->QuickRep, *i.modulo->tProfesional);
        TProduccion paginas(i.reporte->QuickRep);
        paginas.Completar();
        if (paginas.CantidadDePaginas() != 3) estado.SkipWithError("no son tres páginas");
    }
}

} // namespace

void RegistrarPruebasDeImpresion()
{
    RegistrarEnSqlite("PrimeraPagina/Prelvo", primeraPaginaPrelvo);
    RegistrarEnSqlite("PrimeraPagina/QImage", [](benchmark::State& e) { paginasDirectas(e, 1); });
    RegistrarEnSqlite("ReporteCompleto/Prelvo", reporteCompletoPrelvo);
    RegistrarEnSqlite("ReporteCompleto/QImage", [](benchmark::State& e) { paginasDirectas(e, 3); });
    RegistrarEnSqlite("VistaPreviaCompleta/Prelvo", vistaPreviaCompletaPrelvo);
    RegistrarEnSqlite("VistaPreviaCompleta/QImage",
                      [](benchmark::State& e) { paginasDirectas(e, 3); });
}

void TerminarPruebasDeImpresion()
{
    Impresion.Soltar();
}

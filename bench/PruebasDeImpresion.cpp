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
#include "PanelTurnos.h"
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
// At 100 %, a sheet on a screen of 96 dots to the inch.
constexpr double PixelesPorMm = 96 / 25.4;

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

std::unique_ptr<TImpresion>& impresionActual()
{
    static std::unique_ptr<TImpresion> impresion;
    return impresion;
}

TImpresion& Impresion()
{
    if (!impresionActual()) impresionActual() = std::make_unique<TImpresion>();
    return *impresionActual();
}

// Notes when the preview control paints while it has a page to show.
class TTestigoDePintura : public QObject
{
public:
    explicit TTestigoDePintura(TVisorDePaginas& visor) : visor_(visor)
    {
        visor_.viewport()->installEventFilter(this);
    }
    ~TTestigoDePintura() override { visor_.viewport()->removeEventFilter(this); }
    bool pintada = false;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && visor_.CantidadDePaginas() > 0) pintada = true;
        return false;
    }

private:
    TVisorDePaginas& visor_;
};

// --- The engine's side: the rows with the C interface, the pages with QPainter.

struct TLinea
{
    QString hora, paciente1, telefono1, paciente2, telefono2;
};

struct TDia
{
    QString profesional, matricula, direccion, comunicar, localidad;
    QString encabezado;
    std::vector<TLinea> lineas;
};

TDia leerDia(const QDate& fecha)
{
    TSqliteCrudo& crudo = *Contexto().crudo;
    TDia d;
    TSentenciaCruda p(crudo, QStringLiteral("SELECT \"Profesional\", \"Matricula\", \"Calle\", "
                                            "\"Nro\", \"Telefono\", \"Fax\", \"Email\", \"CP\", "
                                            "\"Localidad\" FROM \"Profesional\" LIMIT 1"));
    if (p.Paso()) {
        auto t = [&](int i) { return QString::fromUtf8(p.ColumnaTexto(i)); };
        d.profesional = t(0);
        d.matricula = QStringLiteral("Matricula nro.: ") + t(1);
        d.direccion = t(2).trimmed() + QStringLiteral(" nro. ") + t(3).trimmed();
        d.comunicar = QStringLiteral("Tel.: ") + t(4).trimmed() + QStringLiteral(" - Fax: ") +
                      t(5).trimmed() + QStringLiteral(" - Email: ") + t(6).trimmed();
        d.localidad = t(7).trimmed() + QStringLiteral(" - ") + t(8).trimmed();
    }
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
    auto u = [](double mm) { return mm * 100; };
    auto texto = [&](double x, double y, double ancho, double alto, const QFont& letra,
                     Qt::Alignment alineacion, const QString& t, const QColor& fondo = QColor()) {
        const QRectF r(u(x), u(y), u(ancho), u(alto));
        if (fondo.isValid()) p.fillRect(r, fondo);
        p.setFont(letra);
        p.drawText(r, int(alineacion | Qt::AlignTop) | Qt::TextSingleLine, t);
    };
    auto regla = [&](double x1, double y1, double x2, double y2, double grosor) {
        p.setPen(QPen(Qt::black, u(grosor), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QLineF(u(x1), u(y1), u(x2), u(y2)));
    };
    p.setPen(Qt::black);
    texto(10, 11.1, 190, 5.8, Arial(10, true, true), Qt::AlignHCenter,
          QStringLiteral("Consultorio Odontológico"));
    texto(10, 15.3, 190, 8.7, Arial(20, true, true), Qt::AlignHCenter, d.profesional);
    texto(10, 23.2, 190, 5, Arial(10, true, true), Qt::AlignHCenter, d.matricula);
    regla(10, 28.3, 200, 28.3, 0.4);
    double y = 28.5;
    if (pagina == 1) {
        p.setPen(Qt::black);
        texto(10, 29.3, 190, 5.3, Arial(12, true), Qt::AlignHCenter, d.encabezado);
        texto(11.9, 34.6, 13.2, 4.5, Arial(10), Qt::AlignHCenter, QStringLiteral("Hora"));
        texto(28.5, 34.6, 83.9, 4.5, Arial(10), Qt::AlignHCenter, QStringLiteral("Paciente"));
        texto(114, 34.6, 83.3, 4.5, Arial(10), Qt::AlignHCenter, QStringLiteral("Sobreturno"));
        regla(10, 40.3, 200, 40.3, 0.2);
        y = 40.4;
    }
    const size_t desde = pagina == 1 ? 0 : size_t(48 + (pagina - 2) * 50);
    const size_t hasta = std::min(d.lineas.size(), pagina == 1 ? 48 : desde + 50);
    const QFont negrita = Arial(10, true), normal = Arial(10);
    for (size_t i = desde; i < hasta; ++i, y += 4.8) {
        const TLinea& l = d.lineas[i];
        const bool atiende =
            (l.hora >= QLatin1String("08:00") && l.hora <= QLatin1String("12:00")) ||
            (l.hora >= QLatin1String("14:00") && l.hora <= QLatin1String("20:00"));
        p.fillRect(QRectF(u(10), u(y), u(190), u(4.8)),
                   atiende ? QColor(Qt::white) : QColor(200, 200, 200));
        p.setPen(Qt::black);
        texto(11.9, y + 0.3, 13.2, 4.5, negrita, Qt::AlignHCenter, l.hora);
        texto(28.5, y + 0.3, 45, 4.5, normal, Qt::AlignLeft, l.paciente1);
        texto(75.1, y + 0.3, 37, 4.5, normal, Qt::AlignLeft, l.telefono1);
        texto(114, y + 0.3, 45, 4.5, normal, Qt::AlignLeft, l.paciente2);
        texto(160.5, y + 0.3, 37, 4.5, normal, Qt::AlignLeft, l.telefono2);
        regla(27.2, y, 27.2, y + 4.8, 0.2);
        regla(113.2, y, 113.2, y + 4.8, 0.2);
    }
    regla(10, 271.5, 200, 271.5, 0.2);
    p.setPen(Qt::black);
    texto(10, 272.2, 190, 5, Arial(11, true, true), Qt::AlignHCenter, d.direccion, Qt::white);
    texto(10, 277, 190, 5, Arial(8, true, true), Qt::AlignHCenter, d.comunicar, Qt::white);
    texto(10, 280.9, 190, 5, Arial(8, true, true), Qt::AlignHCenter, d.localidad, Qt::white);
}

QImage hoja()
{
    QImage imagen(QSize(210, 297) * PixelesPorMm, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

void paginasDirectas(benchmark::State& estado, int paginas)
{
    const QDate fecha = Impresion().fecha;
    std::uint64_t suma = 0;
    for (auto _ : estado) {
        const TDia dia = leerDia(fecha);
        if (dia.lineas.size() != 144) estado.SkipWithError("el día no tiene sus 144 turnos");
        for (int pagina = 1; pagina <= paginas; ++pagina) {
            QImage imagen = hoja();
            QPainter p(&imagen);
            p.scale(PixelesPorMm / 100, PixelesPorMm / 100);
            pintarPagina(p, dia, pagina);
            p.end();
            suma += imagen.pixel(400, 200);
        }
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
    impresionActual().reset();
}

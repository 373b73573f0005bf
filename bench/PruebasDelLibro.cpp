// The day book as the receptionist meets it: a date shown for the first time
// (its slots built and the grid painted), a date shown again, and a key typed
// into the patient picker's search box over the 100,000 patients. The
// engine's side does the same data work: the slots' insert transaction and
// the date's range read; the range read; the nearest-key seek and a page of
// 30 rows from it.

#include "ArchivoIni.h"
#include "CargarTurno.h"
#include "Contexto.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelTurnos.h"
#include "Pruebas.h"
#include "SeleccionarPaciente.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTime>
#include <benchmark/benchmark.h>

namespace {

const QString Turnos = QStringLiteral("Turnos");
const QString Pacientes = QStringLiteral("Pacientes");
constexpr int FilasPorPagina = 30;
constexpr int FilasPorLectura = 200;
// Slots every ten minutes: the 144 of a day.
constexpr int DuracionDeDiezMinutos = 0;
// The picker's search box takes no more than this.
constexpr int LargoDeLaBusqueda = 25;

// The screens, made on first use over a connection of their own to the
// practice, with a program folder of their own for the settings.
struct TLibro
{
    TOperadorAutomatico operador;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TSeleccionarPaciente> selector;
    std::unique_ptr<TCargarTurno> editor;
    std::unique_ptr<TPanelTurnos> panel;
    qint64 ultimaNota = 0; // notes above it were written by the measures

    TLibro()
    {
        const TContexto& c = Contexto();
        const QString carpeta =
            QFileInfo(c.practica.carpetaDeControl).absoluteFilePath() + QStringLiteral("/Libro/");
        QDir().mkpath(carpeta + QStringLiteral("Windows"));
        TArchivoIni(carpeta + QStringLiteral("Sistema.Ini"))
            .EscribirEntero(QStringLiteral("Turnos"), QStringLiteral("Duracion"),
                            DuracionDeDiezMinutos);
        ultimaNota = c.crudo->Entero("SELECT COALESCE(MAX(\"IdFila\"), 0) FROM \"Notas\"");
        TOperador::Instalar(&operador);
        modulo = std::make_unique<TModulo>(
            std::make_unique<TBaseSqlite>(c.practica.archivo, c.practica.carpetaDeControl), carpeta,
            carpeta + QStringLiteral("Windows"));
        selector = std::make_unique<TSeleccionarPaciente>(*modulo);
        editor = std::make_unique<TCargarTurno>(*modulo, *selector, carpeta);
        panel = std::make_unique<TPanelTurnos>(*modulo, *editor, carpeta);
        panel->EstablecerReloj([] { return QDateTime(QDate(2024, 6, 3), QTime(10, 0)); });
        panel->resize(900, 700);
        panel->show();
        QApplication::processEvents();
    }
    ~TLibro()
    {
        selector->hide();
        panel.reset();
        editor.reset();
        selector.reset();
        modulo.reset();
        TOperador::Instalar(nullptr);
        // What the measures wrote goes, so the practice stays as generated.
        TSentenciaCruda notas(*Contexto().crudo,
                              QStringLiteral("DELETE FROM \"Notas\" WHERE \"IdFila\" > ?"));
        notas.Entero(1, ultimaNota);
        notas.Paso();
        TSentenciaCruda turnos(
            *Contexto().crudo,
            QStringLiteral("DELETE FROM \"Turnos\" WHERE \"%1\" >= ?").arg(ColumnaClaveDe(Turnos)));
        turnos.Texto(1, ClaveDe(Turnos, {QDate(2100, 1, 1)}));
        turnos.Paso();
    }

    // Shows a date on the calendar, as a click on it does, and lets the
    // screen paint it unless told otherwise.
    void Mostrar(const QDate& fecha, bool pintar = true)
    {
        panel->TurnoActivo->setSelectedDate(fecha);
        if (pintar) QApplication::processEvents();
        if (panel->FechaActiva() != fecha || !operador.errores.isEmpty())
            throw std::runtime_error("el libro no mostró la fecha");
    }
};

std::unique_ptr<TLibro>& libroActual()
{
    static std::unique_ptr<TLibro> libro;
    return libro;
}

TLibro& Libro()
{
    if (!libroActual()) libroActual() = std::make_unique<TLibro>();
    return *libroActual();
}

// Dates never built, beyond the generated ones and those of the other
// measures; taken in turn by both sides, so each builds a date of its own.
QDate fechaNueva()
{
    static int siguiente = 0;
    return QDate(2200, 1, 1).addDays(siguiente++);
}

QString clave(const QString& tabla)
{
    return QStringLiteral("t.\"%1\"").arg(ColumnaClaveDe(tabla));
}

// The date's range read, as the grid's rows.
class TLecturaDelDia
{
public:
    TLecturaDelDia()
        : q_(*Contexto().crudo, QStringLiteral("SELECT %1 FROM \"Turnos\" t WHERE %2 >= ? AND "
                                               "%2 < ? ORDER BY %2, t.\"IdFila\" LIMIT %3")
                                    .arg(ColumnasDe(Turnos), clave(Turnos))
                                    .arg(FilasPorLectura))
    {
    }
    int Leer(const QDate& fecha, std::uint64_t& suma)
    {
        const QByteArray desde = ClaveDe(Turnos, {fecha});
        q_.Texto(1, desde);
        q_.Texto(2, SucesorDe(desde));
        int filas = 0;
        while (q_.Paso()) {
            suma += q_.Tocar();
            ++filas;
        }
        q_.Reiniciar();
        return filas;
    }

private:
    TSentenciaCruda q_;
};

void fechaNuevaPrelvo(benchmark::State& estado)
{
    TLibro& libro = Libro();
    for (auto _ : estado)
        libro.Mostrar(fechaNueva());
}

void fechaNuevaSqlite(benchmark::State& estado)
{
    TSqliteCrudo& crudo = *Contexto().crudo;
    TSentenciaCruda alta(crudo,
                         QStringLiteral("INSERT INTO \"Turnos\" (\"Fecha\", \"Hora\", "
                                        "\"ControlPaciente1\", \"ControlPaciente2\", \"%1\") "
                                        "VALUES (?, ?, 0, 0, ?)")
                             .arg(ColumnaClaveDe(Turnos)));
    TLecturaDelDia lectura;
    std::uint64_t suma = 0;
    for (auto _ : estado) {
        const QDate fecha = fechaNueva();
        const QByteArray textoFecha = fecha.toString(Qt::ISODate).toUtf8();
        crudo.Ejecutar("BEGIN IMMEDIATE");
        for (int s = 0; s < GeneradorDePractica::TurnosPorDia; ++s) {
            const QTime hora = QTime(0, 0).addSecs(s * 600);
            alta.Texto(1, textoFecha);
            alta.Texto(2, hora.toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8());
            alta.Texto(3, ClaveDe(Turnos, {fecha, hora}));
            alta.Paso();
            alta.Reiniciar();
        }
        crudo.Ejecutar("COMMIT");
        if (lectura.Leer(fecha, suma) != GeneradorDePractica::TurnosPorDia)
            estado.SkipWithError("día incompleto");
    }
    benchmark::DoNotOptimize(suma);
}

// The generated dates in turn, never the one already shown (the calendar
// would not report a change).
class TFechasArmadas
{
public:
    QDate Siguiente()
    {
        const auto& fechas = Contexto().fechasConTurnos;
        QDate f = fechas[i_++ % fechas.size()];
        if (f == anterior_) f = fechas[i_++ % fechas.size()];
        anterior_ = f;
        return f;
    }

private:
    size_t i_ = 0;
    QDate anterior_;
};

void fechaArmadaPrelvo(benchmark::State& estado, bool pintar)
{
    TLibro& libro = Libro();
    TFechasArmadas fechas;
    for (auto _ : estado)
        libro.Mostrar(fechas.Siguiente(), pintar);
    if (!pintar) QApplication::processEvents();
}

void fechaArmadaSqlite(benchmark::State& estado)
{
    TLecturaDelDia lectura;
    TFechasArmadas fechas;
    std::uint64_t suma = 0;
    for (auto _ : estado)
        if (lectura.Leer(fechas.Siguiente(), suma) != GeneradorDePractica::TurnosPorDia)
            estado.SkipWithError("día incompleto");
    benchmark::DoNotOptimize(suma);
}

// What the search box holds after each key, names typed one after another
// as "Apellido, Nombre"; `primera` marks the first key of each name.
struct TTecla
{
    QString texto;
    bool primera = false;
};

const std::vector<TTecla>& teclas()
{
    static const std::vector<TTecla> lista = [] {
        std::vector<TTecla> r;
        for (const auto& [apellido, nombre] : Contexto().nombresBuscados) {
            const QString completo =
                (apellido + QStringLiteral(", ") + nombre).left(LargoDeLaBusqueda);
            for (qsizetype i = 1; i <= completo.size(); ++i)
                r.push_back({completo.left(i), i == 1});
        }
        return r;
    }();
    return lista;
}

void teclaPrelvo(benchmark::State& estado, bool pintar)
{
    TLibro& libro = Libro();
    TSeleccionarPaciente& selector = *libro.selector;
    selector.show();
    QApplication::processEvents();
    QLineEdit& caja = *selector.PacienteBuscado;
    const auto& lista = teclas();
    size_t i = 0;
    for (auto _ : estado) {
        const TTecla& tecla = lista[i++ % lista.size()];
        if (tecla.primera) {
            estado.PauseTiming();
            caja.clear();
            QApplication::processEvents();
            estado.ResumeTiming();
        }
        const QString letra = tecla.texto.right(1);
        QKeyEvent presion(QEvent::KeyPress, 0, Qt::NoModifier, letra);
        QApplication::sendEvent(&caja, &presion);
        QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, letra);
        QApplication::sendEvent(&caja, &suelta);
        if (pintar) QApplication::processEvents();
        if (caja.text() != tecla.texto) {
            estado.SkipWithError("la caja de búsqueda no tomó la tecla");
            break;
        }
    }
    selector.hide();
    QApplication::processEvents();
}

void teclaSqlite(benchmark::State& estado)
{
    const QString seleccion =
        QStringLiteral("SELECT %1, (SELECT o.\"ObraSocial\" FROM \"ObrasSociales\" o WHERE "
                       "o.\"Control\" = t.\"ObraSocial\") FROM \"Pacientes\" t ")
            .arg(ColumnasDe(Pacientes));
    TSentenciaCruda busca(*Contexto().crudo,
                          QStringLiteral("SELECT %1, t.\"IdFila\" FROM \"Pacientes\" t WHERE "
                                         "%1 >= ? ORDER BY %1, t.\"IdFila\" LIMIT 1")
                              .arg(clave(Pacientes)));
    TSentenciaCruda pagina(*Contexto().crudo,
                           seleccion +
                               QStringLiteral("WHERE (%1, t.\"IdFila\") >= (?, ?) ORDER BY %1, "
                                              "t.\"IdFila\" LIMIT %2")
                                   .arg(clave(Pacientes))
                                   .arg(FilasPorPagina));
    const auto& lista = teclas();
    std::uint64_t suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        const TClaveDePaciente c = ClaveDeBusqueda(lista[i++ % lista.size()].texto);
        busca.Texto(1, ClaveDe(Pacientes, {c.apellido, c.nombre}));
        if (busca.Paso()) {
            pagina.Texto(1, busca.ColumnaTexto(0));
            pagina.Entero(2, busca.ColumnaEntera(1));
            while (pagina.Paso())
                suma += pagina.Tocar();
            pagina.Reiniciar();
        }
        busca.Reiniciar();
    }
    benchmark::DoNotOptimize(suma);
}

} // namespace

void RegistrarPruebasDelLibro()
{
    RegistrarEnSqlite("MostrarFechaNueva/Prelvo", fechaNuevaPrelvo);
    RegistrarEnSqlite("MostrarFechaNueva/SQLite", fechaNuevaSqlite);
    RegistrarEnSqlite("MostrarFechaArmada/Prelvo",
                      [](benchmark::State& e) { fechaArmadaPrelvo(e, true); });
    RegistrarEnSqlite("MostrarFechaArmada/SQLite", fechaArmadaSqlite);
    RegistrarEnSqlite("TeclaEnBuscador/Prelvo", [](benchmark::State& e) { teclaPrelvo(e, true); });
    RegistrarEnSqlite("TeclaEnBuscador/SQLite", teclaSqlite);
    // The same without letting the screens paint: what the data side of the
    // screens costs, apart from drawing the grid.
    RegistrarEnSqlite("MostrarFechaArmada/PrelvoSinPintar",
                      [](benchmark::State& e) { fechaArmadaPrelvo(e, false); });
    RegistrarEnSqlite("TeclaEnBuscador/PrelvoSinPintar",
                      [](benchmark::State& e) { teclaPrelvo(e, false); });
}

void TerminarPruebasDelLibro()
{
    libroActual().reset();
}

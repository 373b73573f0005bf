// The day book as the receptionist meets it, beside a plain Qt program doing
// the same work on the same file (desnudo/LibroDesnudo.h says what it leaves
// out): a date shown for the first time (its slots and note row built and
// the grid painted), a date shown again, and a key typed into the patient
// picker's search box over the 100,000 patients. Both sides paint, take the
// same inputs, run the same number of iterations and are measured turn about.

#include "ArchivoIni.h"
#include "CargarTurno.h"
#include "Contexto.h"
#include "Intercalado.h"
#include "LibroDesnudo.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelTurnos.h"
#include "Pantallas.h"
#include "Pruebas.h"
#include "Puestos.h"
#include "SeleccionarPaciente.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTime>
#include <benchmark/benchmark.h>

namespace {

const QString Turnos = QStringLiteral("Turnos");
// Slots every ten minutes: the 144 of a day.
constexpr int DuracionDeDiezMinutos = 0;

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

TAlPrimerUso<TLibro> Libro;

// The plain Qt program's day book and picker, over a connection of their own.
struct TLibroAjeno
{
    QSqlDatabase db;
    std::unique_ptr<TLibroDesnudo> libro;
    std::unique_ptr<TBuscadorDesnudo> buscador;

    TLibroAjeno()
    {
        db = Desnudo::Abrir(Contexto().practica.archivo, QStringLiteral("Desnudo"));
        libro = std::make_unique<TLibroDesnudo>(db);
        buscador = std::make_unique<TBuscadorDesnudo>(db);
    }
    ~TLibroAjeno()
    {
        buscador.reset();
        libro.reset();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("Desnudo"));
    }
};

TAlPrimerUso<TLibroAjeno> Ajeno;

// Makes the grid of `ventana` as tall as `modelo`'s, so both paint as many rows.
void igualarAlturas(QWidget& ventana, QTableView& grilla, const QTableView& modelo)
{
    QApplication::processEvents();
    const int diferencia = modelo.viewport()->height() - grilla.viewport()->height();
    ventana.setFixedSize(ventana.width(), ventana.height() + diferencia);
    QApplication::processEvents();
}

const QTime HoraDelReloj(10, 0);

// The generated dates in turn, never the one just shown (the calendar would
// not report a change); the same list for both sides.
const std::vector<QDate>& fechasArmadas()
{
    static const std::vector<QDate> fechas = [] {
        std::vector<QDate> r;
        const auto& todas = Contexto().fechasConTurnos;
        for (size_t i = 0; r.size() < 200; ++i) {
            const QDate f = todas[i % todas.size()];
            if (r.empty() || r.back() != f) r.push_back(f);
        }
        return r;
    }();
    return fechas;
}

void registrarFechaNueva()
{
    TLadoIntercalado nuestro, ajeno;
    nuestro.preparar = [] { Libro(); };
    nuestro.medir = [](int i) {
        Libro().Mostrar(QDate(2200, 1, 1).addDays(i));
        return -1.0;
    };
    ajeno.preparar = [] {
        TLibroAjeno& a = Ajeno();
        a.libro->resize(Libro().panel->size());
        a.libro->show();
        igualarAlturas(*a.libro, *a.libro->Grilla, *Libro().panel->GrillaTurnos);
    };
    ajeno.medir = [](int i) {
        Ajeno().libro->Mostrar(QDate(2300, 1, 1).addDays(i), HoraDelReloj);
        QApplication::processEvents();
        return -1.0;
    };
    RegistrarParIntercalado(
        "MostrarFechaNueva", "Qt", 60, std::move(nuestro), std::move(ajeno),
        "una fecha nunca mostrada: sus 144 turnos y su fila de notas grabados y la grilla del "
        "día pintada con el turno de las 10:00 elegido (Prelvo graba en dos transacciones, "
        "turnos y nota; Qt en una). Qt deja afuera los colores del libro, el horario del "
        "Sistema.Ini, el filtro de turnos libres, los bloqueos y el calendario");
}

void registrarFechaArmada()
{
    TLadoIntercalado nuestro, ajeno;
    nuestro.preparar = [] {
        // Every date visited once: its note row exists, so both sides only read.
        for (const QDate& f : fechasArmadas())
            Libro().Mostrar(f, false);
        Libro().Mostrar(QDate(2199, 12, 31));
    };
    nuestro.medir = [](int i) {
        Libro().Mostrar(fechasArmadas()[size_t(i)]);
        return -1.0;
    };
    ajeno.preparar = [] {
        TLibroAjeno& a = Ajeno();
        a.libro->resize(Libro().panel->size());
        a.libro->show();
        igualarAlturas(*a.libro, *a.libro->Grilla, *Libro().panel->GrillaTurnos);
    };
    ajeno.medir = [](int i) {
        Ajeno().libro->Mostrar(fechasArmadas()[size_t(i)], HoraDelReloj);
        QApplication::processEvents();
        return -1.0;
    };
    RegistrarParIntercalado(
        "MostrarFechaArmada", "Qt", int(fechasArmadas().size()), std::move(nuestro),
        std::move(ajeno),
        "una fecha ya armada y con su nota (ambos lados solo leen): sus 144 turnos y su nota "
        "leídos y la grilla pintada con el turno de las 10:00 elegido. Prelvo además relee la "
        "tabla y comprueba en una transacción que la fecha esté armada; Qt deja afuera los "
        "colores del libro, el horario, el filtro, los bloqueos y el calendario");
}

void registrarTecla()
{
    TLadoIntercalado nuestro =
        LadoQueTeclea([]() -> QWidget& { return *Libro().selector; },
                      []() -> QLineEdit& { return *Libro().selector->PacienteBuscado; });
    TLadoIntercalado ajeno =
        LadoQueTeclea([]() -> QWidget& { return *Ajeno().buscador; },
                      []() -> QLineEdit& { return *Ajeno().buscador->Busqueda; },
                      [] {
                          TBuscadorDesnudo& b = *Ajeno().buscador;
                          igualarAlturas(b, *b.Grilla, *Libro().selector->GrillaDeBusqueda);
                      });
    RegistrarParIntercalado(
        "TeclaEnBuscador", "Qt", int(TeclasDeBusqueda().size()), std::move(nuestro),
        std::move(ajeno),
        "una tecla en la caja de búsqueda del buscador de pacientes (100.000): la búsqueda del "
        "más cercano y la grilla pintada con él elegido, las mismas teclas de los mismos "
        "nombres en los dos lados. Qt lee 30 filas desde el hallado y lo pone arriba; deja "
        "afuera la posición en la lista entera (su barra y sus bandas son las de la página), "
        "las filas anteriores al hallado y el enlace con la tabla compartida");
}

// The same keys while another workstation commits ten times a second (a
// patient added, then removed again), our picker following its commits.
void registrarTeclaConOtroPuesto()
{
    static std::unique_ptr<Puestos::TOtroPuesto> otro;
    auto empezar = [] {
        if (otro) return;
        Libro().modulo->SeguirLosCambiosDeOtrosPuestos();
        otro = std::make_unique<Puestos::TOtroPuesto>(
            Puestos::TLugarDeLaPractica{Contexto().practica.archivo, {}});
        otro->Ritmo(10);
    };
    auto parar = [] {
        if (!otro) return;
        otro->Parar();
        otro.reset();
    };
    TLadoIntercalado nuestro = LadoQueTeclea(
        []() -> QWidget& { return *Libro().selector; },
        []() -> QLineEdit& { return *Libro().selector->PacienteBuscado; }, empezar, parar);
    TLadoIntercalado ajeno =
        LadoQueTeclea([]() -> QWidget& { return *Ajeno().buscador; },
                      []() -> QLineEdit& { return *Ajeno().buscador->Busqueda; },
                      [empezar] {
                          TBuscadorDesnudo& b = *Ajeno().buscador;
                          igualarAlturas(b, *b.Grilla, *Libro().selector->GrillaDeBusqueda);
                          empezar();
                      },
                      parar);
    RegistrarParIntercalado(
        "TeclaEnBuscadorConOtroPuesto", "Qt", int(TeclasDeBusqueda().size()), std::move(nuestro),
        std::move(ajeno),
        "la tecla de TeclaEnBuscador mientras otro proceso graba diez veces por segundo en la "
        "tabla de pacientes (agrega uno y lo vuelve a quitar): Prelvo sigue esos cambios y "
        "vuelve a leer lo que muestra; Qt no los sigue");
}

} // namespace

void RegistrarPruebasDelLibro()
{
    registrarFechaNueva();
    registrarFechaArmada();
    registrarTecla();
    registrarTeclaConOtroPuesto();
}

void TerminarPruebasDelLibro()
{
    Ajeno.Soltar();
    Libro.Soltar();
}

// The patient records screen beside a plain Qt program on the same file
// (desnudo/): a key typed in its search box, the list and the card painted
// with the patient found; and the appointment history of the patient with
// the most bookings beside the engine's own query.
#include "CargarComunicacion.h"
#include "CargarDireccion.h"
#include "Contexto.h"
#include "Intercalado.h"
#include "LibroDesnudo.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelDatosPacientes.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTableView>
#include <memory>
#include <stdexcept>

namespace {

constexpr int LargoDeLaBusqueda = 25;

// The records screen over a connection of its own to the practice.
struct TFicha
{
    TOperadorAutomatico operador;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TCargarDireccion> direccion;
    std::unique_ptr<TCargarComunicacion> comunicacion;
    std::unique_ptr<TPanelDatosPacientes> panel;

    TFicha()
    {
        const TContexto& c = Contexto();
        const QString carpeta =
            QFileInfo(c.practica.carpetaDeControl).absoluteFilePath() + QStringLiteral("/Ficha/");
        QDir().mkpath(carpeta + QStringLiteral("Windows"));
        CrearListasFaltantes(carpeta);
        TOperador::Instalar(&operador);
        modulo = std::make_unique<TModulo>(
            std::make_unique<TBaseSqlite>(c.practica.archivo, c.practica.carpetaDeControl), carpeta,
            carpeta + QStringLiteral("Windows"));
        direccion = std::make_unique<TCargarDireccion>(carpeta);
        comunicacion = std::make_unique<TCargarComunicacion>(carpeta);
        panel = std::make_unique<TPanelDatosPacientes>(*modulo, *direccion, *comunicacion, carpeta);
        panel->resize(680, 446);
    }
    ~TFicha()
    {
        panel.reset();
        comunicacion.reset();
        direccion.reset();
        modulo.reset();
        TOperador::Instalar(nullptr);
    }
};

std::unique_ptr<TFicha>& fichaActual()
{
    static std::unique_ptr<TFicha> ficha;
    return ficha;
}

TFicha& Ficha()
{
    if (!fichaActual()) fichaActual() = std::make_unique<TFicha>();
    return *fichaActual();
}

struct TBuscadorAjeno
{
    QSqlDatabase db;
    std::unique_ptr<TBuscadorDesnudo> buscador;
    TBuscadorAjeno()
    {
        db = Desnudo::Abrir(Contexto().practica.archivo, QStringLiteral("DesnudoFicha"));
        buscador = std::make_unique<TBuscadorDesnudo>(db);
    }
    ~TBuscadorAjeno()
    {
        buscador.reset();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("DesnudoFicha"));
    }
};

std::unique_ptr<TBuscadorAjeno>& ajenoActual()
{
    static std::unique_ptr<TBuscadorAjeno> ajeno;
    return ajeno;
}

TBuscadorAjeno& Ajeno()
{
    if (!ajenoActual()) ajenoActual() = std::make_unique<TBuscadorAjeno>();
    return *ajenoActual();
}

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
            if (r.size() >= 1000) break;
        }
        return r;
    }();
    return lista;
}

void teclear(QLineEdit& caja, const TTecla& tecla)
{
    const QString letra = tecla.texto.right(1);
    QKeyEvent presion(QEvent::KeyPress, 0, Qt::NoModifier, letra);
    QApplication::sendEvent(&caja, &presion);
    QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, letra);
    QApplication::sendEvent(&caja, &suelta);
    QApplication::processEvents();
    if (caja.text() != tecla.texto)
        throw std::runtime_error("la caja de búsqueda no tomó la tecla");
}

void mostrar(QWidget& ventana)
{
    ventana.show();
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void registrarTecla()
{
    TLadoIntercalado nuestro, ajeno;
    nuestro.preparar = [] { mostrar(*Ficha().panel); };
    nuestro.antes = [](int i) {
        if (!teclas()[size_t(i)].primera) return;
        Ficha().panel->PacienteBuscado->clear();
        QApplication::processEvents();
    };
    nuestro.medir = [](int i) {
        teclear(*Ficha().panel->PacienteBuscado, teclas()[size_t(i)]);
        return -1.0;
    };
    nuestro.terminar = [] {
        Ficha().panel->hide();
        QApplication::processEvents();
        if (!Ficha().operador.errores.isEmpty())
            throw std::runtime_error(Ficha().operador.errores.first().toStdString());
    };
    ajeno.preparar = [] {
        TBuscadorDesnudo& b = *Ajeno().buscador;
        b.resize(680, 446);
        mostrar(b);
    };
    ajeno.antes = [](int i) {
        if (!teclas()[size_t(i)].primera) return;
        Ajeno().buscador->Busqueda->clear();
        QApplication::processEvents();
    };
    ajeno.medir = [](int i) {
        teclear(*Ajeno().buscador->Busqueda, teclas()[size_t(i)]);
        return -1.0;
    };
    ajeno.terminar = [] {
        Ajeno().buscador->hide();
        QApplication::processEvents();
    };
    RegistrarParIntercalado(
        "TeclaEnFichaDePacientes", "Qt", int(teclas().size()), std::move(nuestro), std::move(ajeno),
        "una tecla en la caja de búsqueda de la ficha de pacientes (100.000): la búsqueda del "
        "más cercano, la lista pintada con él elegido y la ficha (apellido, nombre, fecha de "
        "nacimiento, edad, alta, y los detalles que siguen al paciente) al día. Qt hace la "
        "misma búsqueda y pinta una grilla de 30 filas desde el hallado; deja afuera la ficha, "
        "la posición en la lista entera y el enlace con la tabla compartida");
}

// The patient with the most bookings, as appointment or over-appointment.
int pacienteConMasTurnos()
{
    static const int control = [] {
        TSentenciaCruda q(
            Contexto().Crudo(),
            QStringLiteral("SELECT c, COUNT(*) AS n FROM (SELECT \"ControlPaciente1\" AS c FROM "
                           "\"Turnos\" UNION ALL SELECT \"ControlPaciente2\" FROM \"Turnos\") "
                           "WHERE c > 0 GROUP BY c ORDER BY n DESC LIMIT 1"));
        return q.Paso() ? int(q.ColumnaEntera(0)) : 0;
    }();
    return control;
}

void historialPrelvo(benchmark::State& estado)
{
    // A data module of its own, with no screen bound: the query's own cost.
    const TContexto& c = Contexto();
    const QString carpeta =
        QFileInfo(c.practica.carpetaDeControl).absoluteFilePath() + QStringLiteral("/Historial/");
    QDir().mkpath(carpeta + QStringLiteral("Windows"));
    TOperadorAutomatico operador;
    TOperador::Instalar(&operador);
    TModulo m(std::make_unique<TBaseSqlite>(c.practica.archivo, c.practica.carpetaDeControl),
              carpeta, carpeta + QStringLiteral("Windows"));
    const int control = pacienteConMasTurnos();
    TTabla& p = *m.tPacientes;
    TSentenciaCruda nombre(Contexto().Crudo(),
                           QStringLiteral("SELECT \"Apellido\", \"Nombre\" FROM \"Pacientes\" "
                                          "WHERE \"Control\" = ?"));
    nombre.Entero(1, control);
    if (nombre.Paso())
        p.BuscarCercano(
            {QString::fromUtf8(nombre.ColumnaTexto(0)), QString::fromUtf8(nombre.ColumnaTexto(1))});
    while (!p.FinDeDatos() && p.Campo(Campos::Pacientes::Control).ComoEntero() != control)
        p.Siguiente();
    qint64 filas = 0;
    for (auto _ : estado) {
        m.qTurnos->Abrir();
        for (m.qTurnos->Primero(); !m.qTurnos->FinDeDatos(); m.qTurnos->Siguiente()) {
            benchmark::DoNotOptimize(m.qTurnos->Campo(Campos::Turnos::Estado).Valor());
            ++filas;
        }
        m.qTurnos->Cerrar();
    }
    estado.counters["filas"] = double(filas) / double(estado.iterations());
    TOperador::Instalar(nullptr);
}

void historialSqlite(benchmark::State& estado)
{
    TSentenciaCruda q(Contexto().Crudo(),
                      QStringLiteral("SELECT * FROM \"Turnos\" WHERE \"ControlPaciente1\" = ? OR "
                                     "\"ControlPaciente2\" = ? ORDER BY \"Fecha\", \"Hora\""));
    const int control = pacienteConMasTurnos();
    std::uint64_t suma = 0;
    qint64 filas = 0;
    for (auto _ : estado) {
        q.Entero(1, control);
        q.Entero(2, control);
        while (q.Paso()) {
            suma += q.Tocar();
            ++filas;
        }
        q.Reiniciar();
    }
    benchmark::DoNotOptimize(suma);
    estado.counters["filas"] = double(filas) / double(estado.iterations());
}

} // namespace

void TerminarPruebasDeFicha()
{
    fichaActual().reset();
    ajenoActual().reset();
}

void RegistrarPruebasDeFicha()
{
    registrarTecla();
    RegistrarEnSqlite("HistorialDeTurnos/Prelvo", historialPrelvo);
    RegistrarEnSqlite("HistorialDeTurnos/SQLite", historialSqlite);
    DescribirPar("HistorialDeTurnos",
                 "los turnos y sobreturnos del paciente con más turnos (diez años), en orden de "
                 "fecha y hora: la consulta abierta, sus filas recorridas con Turno y Estado "
                 "calculados, y cerrada; SQLite corre la misma sentencia por los índices de "
                 "ControlPaciente1 y ControlPaciente2");
}

// From starting the program to the first paint of the day book's grid, and
// the resident memory then, on a practice of ten years and on one of one
// year: our program (its start, windows and libraries, ending at that paint)
// beside a plain Qt program doing the day book's first work on the same file
// (programas/InicioDesnudo.cpp says what it leaves out). Each iteration is a
// new process, timed from its launch to the line it prints at that paint;
// both find today's slots already built (a start on a day already shown:
// one untimed start each comes first) and the file in the system's cache.

#include "Contexto.h"
#include "GeneradorDePractica.h"
#include "Intercalado.h"
#include "Pruebas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Inicios = 25;

struct TInicio
{
    double segundos = 0;
    long residenteKb = 0;
};

// Starts `programa` without a display and waits for its "pintado" line.
TInicio arrancar(const QString& programa, const QString& configuracion)
{
    std::vector<std::string> entorno;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
            v.rfind("PRELVO_", 0) != 0)
            entorno.push_back(v);
    }
    entorno.push_back("QT_QPA_PLATFORM=offscreen");
    entorno.push_back("XDG_CONFIG_HOME=" + configuracion.toStdString());
    std::vector<char*> envp;
    for (std::string& v : entorno)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string ruta = programa.toStdString();
    char* argv[] = {const_cast<char*>(ruta.c_str()), nullptr};

    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto inicio = std::chrono::steady_clock::now();
    const int r = ::posix_spawn(&pid, ruta.c_str(), &acciones, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    if (r != 0) {
        ::close(tubo[0]);
        throw std::runtime_error("no se pudo iniciar " + ruta);
    }
    std::string linea;
    char c;
    pollfd espera{tubo[0], POLLIN, 0};
    while (::poll(&espera, 1, 60000) > 0 && ::read(tubo[0], &c, 1) == 1 && c != '\n')
        linea += c;
    const auto fin = std::chrono::steady_clock::now();
    ::close(tubo[0]);
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    if (linea.rfind("pintado ", 0) != 0)
        throw std::runtime_error(ruta + " terminó sin pintar la grilla (estado " +
                                 std::to_string(estado) + ")");
    return {std::chrono::duration<double>(fin - inicio).count(), std::stol(linea.substr(8))};
}

// A program copied into the practice's folder, which it takes for its own.
QString instalar(const QString& carpeta, const char* origen, const QString& nombre)
{
    const QString destino = QDir(carpeta).filePath(nombre);
    QFile::remove(destino);
    if (!QFile::copy(QString::fromLocal8Bit(origen), destino))
        throw std::runtime_error("no se pudo copiar " + std::string(origen));
    return destino;
}

// Today's rows, which the untimed starts built, go when the measure ends.
void borrarHoy(const GeneradorDePractica::TPractica& practica)
{
    TSqliteCrudo crudo(practica.archivo);
    const QByteArray hoy = ClaveDe(QStringLiteral("Turnos"), {QDate::currentDate()});
    for (const char* tabla : {"Turnos", "Notas"}) {
        TSentenciaCruda baja(crudo,
                             QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" >= ? AND \"%2\" < ?")
                                 .arg(QLatin1String(tabla), ColumnaClaveDe(QLatin1String(tabla))));
        baja.Texto(1, hoy);
        baja.Texto(2, SucesorDe(hoy));
        baja.Paso();
    }
}

// What closing the last connection does: the log written back and emptied.
void cerrarLimpio(const GeneradorDePractica::TPractica& practica)
{
    TSqliteCrudo crudo(practica.archivo);
    crudo.Ejecutar("PRAGMA wal_checkpoint(TRUNCATE)");
}

long mediana(std::vector<long> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void registrarInicio(const std::string& operacion, int anios)
{
    struct TEstado
    {
        GeneradorDePractica::TPractica practica;
        QString nuestro, ajeno, configuracion;
        std::vector<long> memoria[2];
    };
    auto e = std::make_shared<TEstado>();
    auto hacerLado = [e](int l) {
        TLadoIntercalado lado;
        lado.medir = [e, l](int) {
            // A measured start ends abruptly, leaving the engine's log behind
            // as a crash would; a start after a crash checks the file first.
            // Every start measured here follows a clean close instead.
            cerrarLimpio(e->practica);
            const TInicio i = arrancar(l == 0 ? e->nuestro : e->ajeno, e->configuracion);
            e->memoria[l].push_back(i.residenteKb);
            return i.segundos;
        };
        lado.contadores = [e, l](benchmark::State& estado) {
            estado.counters["rss_MB"] = double(mediana(e->memoria[l])) / 1024.0;
        };
        return lado;
    };
    TLadoIntercalado nuestro = hacerLado(0);
    TLadoIntercalado ajeno = hacerLado(1);
    nuestro.preparar = [e, anios] {
        const GeneradorDePractica::TPractica& diez = Contexto().practica;
        e->practica = anios == GeneradorDePractica::AniosDeHistoria
                          ? diez
                          : GeneradorDePractica::Preparar(
                                QDir(diez.carpeta).filePath(QStringLiteral("UnAnio")), anios);
        e->configuracion = QDir(e->practica.carpeta).filePath(QStringLiteral("config-inicio"));
        e->nuestro = instalar(e->practica.carpeta, PRELVO_INICIO, QStringLiteral("PrelvoInicio"));
        e->ajeno =
            instalar(e->practica.carpeta, PRELVO_INICIO_DESNUDO, QStringLiteral("InicioDesnudo"));
        // A start on a day already shown, with the file and the libraries cached.
        arrancar(e->nuestro, e->configuracion);
        arrancar(e->ajeno, e->configuracion);
    };
    ajeno.terminar = [e] { borrarHoy(e->practica); };
    RegistrarParIntercalado(
        operacion, "Qt", Inicios, std::move(nuestro), std::move(ajeno),
        "de lanzar el proceso al primer pintado de la grilla del día (" + std::to_string(anios) +
            (anios == 1 ? " año" : " años") +
            " de historia, 100.000 pacientes), rss_MB en ese momento. Qt: un programa Qt sin "
            "nada nuestro (calendario, QTableView sobre QSqlQueryModel, la nota), con la misma "
            "configuración de SQLite; deja afuera la barra de herramientas y la de navegación, "
            "las otras tablas del módulo de datos, los archivos de configuración y las listas, "
            "el archivo de bloqueos y los diálogos creados al inicio");
}

} // namespace

void RegistrarPruebasDeInicio()
{
    registrarInicio("InicioDiezAnios", GeneradorDePractica::AniosDeHistoria);
    registrarInicio("InicioUnAnio", 1);
}

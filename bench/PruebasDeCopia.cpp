// The backup on leaving the program, at practice scale: the program folder
// of the ten years' practice (its database of 100,000 patients and a million
// cash movements, the pick lists, Sistema.Ini, the program file) with 1 GB
// of images and videos.
//
//   CopiaDeSeguridad: the whole backup through the backup dialog, the copy
//     on its thread and the dialog's event loop turning (the longest pause
//     between two ticks of a 10 ms timer is reported as pausa_max_ms),
//     beside a plain `cp -r` of the same files. Our side writes the database
//     through the engine, checks it, and puts every file on the disk before
//     renaming it; cp copies the data file as it lies and leaves its files
//     in the system's cache.
//   CopiaAlDisco: the same backup beside `cp -r` followed by `sync`, so that
//     both sides end with their files on the disk.
//   CopiaDeLaBase: the database part alone (online backup into a temporary
//     file, integrity check and a check of every table, rename) beside the
//     engine's own command run alone (`sqlite3 .backup`; `pg_dump` in the
//     custom format on the server, as "CopiaDeLaBasePG").
//   CopiaDeLaBaseSinVerificar: the online backup alone, without the checks,
//     beside the same command.
//
// Each iteration starts with an empty destination and with the previous
// iteration's writes flushed (untimed); the two sides take turns.

#include "CajaDeCarpeta.h"
#include "Contexto.h"
#include "CopiaDeBase.h"
#include "CopiaSqlite.h"
#include "CopiarSistema.h"
#include "Intercalado.h"
#include "Pruebas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int Copias = 5;
constexpr qint64 MB = qint64(1) << 20;
constexpr int Imagenes = 400; // of 512 KB: 200 MB
constexpr int Videos = 8;     // of 103 MB: 824 MB
constexpr qint64 TamanoDeImagen = MB / 2;
constexpr qint64 TamanoDeVideo = 103 * MB;
// Raise when the prepared folder changes.
constexpr int VersionDeLaCarpeta = 1;

const QStringList Listas = {"Direcciones.Txt", "Comunicaciones.Txt", "DetallesComunicaciones.Txt",
                            "Documentos.Txt",  "EstadoTurnos.Txt",   "EntradasCaja.Txt",
                            "SalidasCaja.Txt"};

struct TCarpetas
{
    QString raiz;
    QString programa; // the program folder, with its separator
    QString ejecutable;
    QString configuracion; // the per-machine folder (no Kovrel.Ini: nothing asked)
};

void escribir(const QString& ruta, qint64 tamano)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("no se puede escribir " + ruta.toStdString());
    QByteArray bloque(int(MB), Qt::Uninitialized);
    auto* palabras = reinterpret_cast<quint32*>(bloque.data());
    for (qint64 hecho = 0; hecho < tamano;) {
        // Media files do not compress; neither do these.
        QRandomGenerator::global()->fillRange(palabras, bloque.size() / 4);
        const qint64 n = std::min<qint64>(bloque.size(), tamano - hecho);
        if (f.write(bloque.constData(), n) != n) throw std::runtime_error("disco lleno");
        hecho += n;
    }
}

// Where everything of these measures is, beside the generated practice.
TCarpetas Rutas()
{
    TCarpetas r;
    r.raiz = QDir(Contexto().practica.carpeta).filePath(QStringLiteral("Copia"));
    r.programa = r.raiz + QStringLiteral("/Programa/");
    r.ejecutable = r.programa + QStringLiteral("Prelvo");
    r.configuracion = r.raiz + QStringLiteral("/Configuracion");
    return r;
}

// The program folder, made when first measured and kept between runs.
const TCarpetas& Carpetas()
{
    static const TCarpetas c = [] {
        const TCarpetas r = Rutas();
        const TContexto& contexto = Contexto();
        const QString marca = r.raiz + QStringLiteral("/Preparada");
        const QByteArray esperada =
            QByteArray::number(VersionDeLaCarpeta) + ' ' +
            QByteArray::number(
                QFileInfo(contexto.practica.archivo).lastModified().toSecsSinceEpoch());
        QFile leida(marca);
        if (leida.open(QIODevice::ReadOnly) && leida.readAll() == esperada) return r;
        leida.close();

        std::printf("Preparando la carpeta del programa para la copia en %s ...\n",
                    qPrintable(r.programa));
        std::fflush(stdout);
        QDir(r.raiz).removeRecursively();
        for (const QString& sub :
             {QStringLiteral("Datos"), QStringLiteral("Imagenes"), QStringLiteral("Videos")})
            QDir().mkpath(r.programa + sub);
        QDir().mkpath(r.configuracion);
        // The practice through the engine: the generated file may have a log.
        CopiaSqlite::Copiar(contexto.practica.archivo,
                            r.programa + QStringLiteral("Datos/Prelvo.db"));
        for (const QString& lista : Listas) {
            QFile f(r.programa + QStringLiteral("Datos/") + lista);
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("no se puede escribir una lista");
            for (int i = 0; i < 12; ++i)
                f.write(QStringLiteral("Elemento %1\r\n").arg(i).toLatin1());
        }
        QFile ini(r.programa + QStringLiteral("Sistema.Ini"));
        if (!ini.open(QIODevice::WriteOnly))
            throw std::runtime_error("no se puede escribir Sistema.Ini");
        ini.write("[Turnos]\r\nDuracion=2\r\n[TurnosHoras]\r\nLunes1=8\r\nLunes2=12\r\n");
        ini.close();
        if (!QFile::copy(QStringLiteral("/proc/self/exe"), r.ejecutable))
            throw std::runtime_error("no se pudo copiar el programa");
        for (int i = 0; i < Imagenes; ++i)
            escribir(r.programa +
                         QStringLiteral("Imagenes/Paciente %1.jpg").arg(i + 1, 6, 10, QChar('0')),
                     TamanoDeImagen);
        for (int i = 0; i < Videos; ++i)
            escribir(r.programa + QStringLiteral("Videos/Consulta %1.avi").arg(i + 1),
                     TamanoDeVideo);
        QFile escrita(marca);
        if (!escrita.open(QIODevice::WriteOnly) || escrita.write(esperada) != esperada.size())
            throw std::runtime_error("no se pudo escribir la marca de la carpeta");
        return r;
    }();
    return c;
}

// Empties a destination and puts the previous iteration's writes on the
// disk, so neither side pays for the other.
void vaciar(const QString& carpeta)
{
    QDir(carpeta).removeRecursively();
    ::sync();
}

// Runs a command to its end; a failure stops the measure.
void correr(const QString& programa, const QStringList& argumentos, const QString& enCarpeta = {})
{
    QProcess p;
    if (!enCarpeta.isEmpty()) p.setWorkingDirectory(enCarpeta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            (programa + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()).trimmed())
                .toStdString());
}

// The whole backup through the dialog, as the program's exit runs it.
struct TCopiaPorElDialogo
{
    std::unique_ptr<TCopiarSistema> dialogo;
    double pausaMaxima = 0; // ms, over every iteration

    void Preparar()
    {
        const TCarpetas& c = Carpetas();
        dialogo = std::make_unique<TCopiarSistema>(c.programa, c.configuracion);
        dialogo->EstablecerEjecutable(c.ejecutable);
        dialogo->CajaCopiarEn->PonerCarpeta(c.raiz + QStringLiteral("/Destino Prelvo"));
        dialogo->show();
    }
    void Medir()
    {
        QElapsedTimer entreTics;
        entreTics.start();
        qint64 pausa = 0;
        QTimer tic;
        tic.setInterval(10);
        QObject::connect(&tic, &QTimer::timeout,
                         [&] { pausa = std::max(pausa, entreTics.restart()); });
        tic.start();
        const bool hecha = dialogo->EjecutarCopia();
        tic.stop();
        pausaMaxima = std::max(pausaMaxima, double(pausa));
        const TResultadoDeCopia& r = dialogo->UltimoResultado();
        if (!hecha || !r.noCopiados.isEmpty())
            throw std::runtime_error(
                ("la copia falló: " + r.error + r.TextoDeNoCopiados()).toStdString());
    }
};

void registrarCopiaCompleta(const std::string& operacion, bool conSync)
{
    auto nuestra = std::make_shared<TCopiaPorElDialogo>();
    const QString destinoPrelvo = QStringLiteral("/Destino Prelvo");
    const QString destinoCp = QStringLiteral("/Destino cp");
    TLadoIntercalado prelvo;
    prelvo.preparar = [nuestra] { nuestra->Preparar(); };
    prelvo.antes = [destinoPrelvo](int) { vaciar(Carpetas().raiz + destinoPrelvo); };
    prelvo.medir = [nuestra](int) {
        nuestra->Medir();
        return -1.0;
    };
    prelvo.terminar = [nuestra] { nuestra->dialogo.reset(); };
    prelvo.contadores = [nuestra](benchmark::State& estado) {
        estado.counters["pausa_max_ms"] = nuestra->pausaMaxima;
    };
    TLadoIntercalado cp;
    cp.preparar = [] { Carpetas(); };
    cp.antes = [destinoCp](int) {
        vaciar(Carpetas().raiz + destinoCp);
        QDir().mkpath(Carpetas().raiz + destinoCp);
    };
    cp.medir = [destinoCp, conSync](int) {
        const TCarpetas& c = Carpetas();
        const QString destino = c.raiz + destinoCp;
        correr(QStringLiteral("cp"),
               {QStringLiteral("-r"), QStringLiteral("Prelvo"), QStringLiteral("Sistema.Ini"),
                QStringLiteral("Datos"), QStringLiteral("Imagenes"), QStringLiteral("Videos"),
                destino},
               c.programa);
        if (conSync)
            correr(QStringLiteral("sync"),
                   {QStringLiteral("-f"), destino + QStringLiteral("/Datos")});
        return -1.0;
    };
    RegistrarParIntercalado(
        operacion, conSync ? "cp+sync" : "cp", Copias, prelvo, cp,
        conSync ? "la copia completa junto a cp -r de los mismos archivos seguido de sync: ambos "
                  "terminan en el disco; cp copia el archivo de la base tal como está, sin "
                  "verificarlo"
                : "la copia completa por el diálogo (la base por el motor y verificada, cada "
                  "archivo en el disco antes de tomar su nombre, el bucle del diálogo girando) "
                  "junto a un cp -r de los mismos archivos, que los deja en la caché del sistema");
}

void registrarCopiaDeLaBase()
{
    const QString origen = Rutas().programa + QStringLiteral("Datos/Prelvo.db");
    for (const bool verificar : {true, false}) {
        const QString destino = Rutas().raiz + QStringLiteral("/Base Prelvo/Prelvo.db");
        const QString destinoDelMotor = Rutas().raiz + QStringLiteral("/Base sqlite3/Prelvo.db");
        TLadoIntercalado prelvo;
        prelvo.preparar = [] { Carpetas(); };
        prelvo.antes = [destino](int) {
            vaciar(QFileInfo(destino).path());
            QDir().mkpath(QFileInfo(destino).path());
        };
        prelvo.medir = [origen, destino, verificar](int) {
            if (verificar)
                CopiaDeBase::Copiar({QStringLiteral("SQLite"), origen, {}}, destino);
            else
                CopiaSqlite::Copiar(origen, destino);
            return -1.0;
        };
        TLadoIntercalado motor;
        motor.antes = [destinoDelMotor](int) {
            vaciar(QFileInfo(destinoDelMotor).path());
            QDir().mkpath(QFileInfo(destinoDelMotor).path());
        };
        motor.medir = [origen, destinoDelMotor](int) {
            correr(QStringLiteral("sqlite3"),
                   {origen, QStringLiteral(".backup '%1'").arg(destinoDelMotor)});
            return -1.0;
        };
        RegistrarParIntercalado(
            verificar ? "CopiaDeLaBase" : "CopiaDeLaBaseSinVerificar", "SQLite", Copias, prelvo,
            motor,
            verificar ? "la base de la copia (copia en línea del motor a un archivo temporal, "
                        "integrity_check, cada tabla revisada, cambio de nombre) junto al .backup "
                        "de sqlite3 solo, sin verificar"
                      : "la copia en línea sola junto al .backup de sqlite3: las mismas páginas "
                        "copiadas");
    }
}

void registrarCopiaDeLaBasePG()
{
    const TContexto& contexto = Contexto();
    if (!contexto.basePg) return;
    const QString conexion = qEnvironmentVariable("PRELVO_BENCH_PG");
    const QString destino = Rutas().raiz + QStringLiteral("/Base PG Prelvo/Prelvo.dump");
    const QString destinoDelMotor = Rutas().raiz + QStringLiteral("/Base pg_dump/Prelvo.dump");
    TLadoIntercalado prelvo;
    prelvo.antes = [destino](int) {
        vaciar(QFileInfo(destino).path());
        QDir().mkpath(QFileInfo(destino).path());
    };
    prelvo.medir = [conexion, destino](int) {
        CopiaDeBase::Copiar({QStringLiteral("PostgreSQL"), {}, conexion}, destino);
        return -1.0;
    };
    TLadoIntercalado motor;
    motor.antes = [destinoDelMotor](int) {
        vaciar(QFileInfo(destinoDelMotor).path());
        QDir().mkpath(QFileInfo(destinoDelMotor).path());
    };
    motor.medir = [conexion, destinoDelMotor](int) {
        correr(QStringLiteral("pg_dump"),
               {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                QStringLiteral("--file=") + destinoDelMotor,
                QStringLiteral("--dbname=") + conexion});
        return -1.0;
    };
    RegistrarParIntercalado("CopiaDeLaBasePG", "PostgreSQL", Copias, prelvo, motor,
                            "la base del servidor en la copia (pg_dump en formato custom, la "
                            "copia listada por pg_restore y revisada, cambio de nombre) junto a "
                            "pg_dump solo");
}

} // namespace

void RegistrarPruebasDeCopia()
{
    registrarCopiaCompleta("CopiaDeSeguridad", false);
    registrarCopiaCompleta("CopiaAlDisco", true);
    registrarCopiaDeLaBase();
    registrarCopiaDeLaBasePG();
}

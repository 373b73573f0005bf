/*
 * Provides PostgreSQL at two levels: a throwaway database on a server that is already running, or
 * a whole private server. The private one is built in strict order: find the programs, hand over
 * the folder, run initdb, add access rules, choose a port, start. The first step that fails leaves
 * its reason in error_ and ends the constructor without throwing, so a test has to look at Error()
 * before connecting. Every server command goes through ejecutar, which switches user when needed
 * and sets or clears that same text.
 */
#include "ServidorPostgres.h"

#include "ErrorDeBaseDeDatos.h"
#include "Practica.h"
#include "PracticaTemporal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port nobody listens on now, as the kernel hands it out.
int puertoLibre()
{
    // The zeroed address leaves the port at 0, which asks the kernel to choose one; getsockname
    // then tells which it was. The result is 0 if any of these calls fails.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    int puerto = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo) == 0)
        puerto = ntohs(dir.sin_port);
    ::close(s);
    return puerto;
}

bool comoRoot()
{
    // The effective user counts here, since that is the one the server programs check.
    return ::geteuid() == 0;
}

} // namespace

namespace PruebasPostgres {

QString Servidor()
{
    return qEnvironmentVariable("PRELVO_PRUEBAS_PG");
}

QString MotivoParaOmitir()
{
    if (Servidor().isEmpty())
        return QStringLiteral("Sin servidor PostgreSQL de pruebas: defina PRELVO_PRUEBAS_PG (lo "
                              "hace scripts/probar.sh) para probar el motor de servidor.");
    return {};
}

QString Programas()
{
    return qEnvironmentVariable("PRELVO_PG_BIN");
}

} // namespace PruebasPostgres

TBaseDePruebaPostgres::TBaseDePruebaPostgres(const QString& servidor, bool conTablas)
    : servidor_(servidor)
{
    // On the test server, a copy of the empty practice its tests share.
    if (conTablas && servidor_ == PracticaTemporal::ServidorDePruebas()) {
        nombre_ = PracticaTemporal::CrearBaseDePractica(QStringLiteral("prelvo"));
        return;
    }
    // The name is made here, never taken from outside.
    nombre_ = QStringLiteral("prelvo_%1_%2")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QRandomGenerator::global()->generate());
    // The connection is a temporary, closed at the end of this statement; the tables are then made
    // over another one, to the new database.
    TBasePostgres(servidor_).EjecutarDirecto(QStringLiteral("CREATE DATABASE %1").arg(nombre_));
    if (conTablas)
        Practica::CrearPracticaVacia(*Abrir(), PracticaTemporal::Profesional,
                                     PracticaTemporal::Matricula);
}

TBaseDePruebaPostgres::~TBaseDePruebaPostgres()
{
    PracticaTemporal::BorrarBase(nombre_, servidor_);
}

QString TBaseDePruebaPostgres::Conexion(const QString& extra) const
{
    // With servidor_ "host=h" and nombre_ "prelvo_1_2", an extra of "connect_timeout=2" gives
    // "host=h dbname=prelvo_1_2 connect_timeout=2".
    QString c = servidor_ + QStringLiteral(" dbname=") + nombre_;
    if (!extra.isEmpty()) c += u' ' + extra;
    return c;
}

std::unique_ptr<TBasePostgres> TBaseDePruebaPostgres::Abrir(const QString& extra) const
{
    return std::make_unique<TBasePostgres>(Conexion(extra));
}

TServidorPropio::TServidorPropio(const QStringList& direcciones, const QStringList& hba)
    : direcciones_(direcciones)
{
    const QString programas = PruebasPostgres::Programas();
    if (programas.isEmpty() || !QFileInfo(programas + QStringLiteral("/initdb")).isExecutable()) {
        error_ = QStringLiteral("No se encontraron los programas del servidor (PRELVO_PG_BIN).");
        return;
    }
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta del servidor.");
        return;
    }
    if (comoRoot()) {
        // The server refuses to run as root.
        const passwd* usuario = ::getpwnam("postgres");
        if (!usuario || ::chown(QFile::encodeName(carpeta_.path()).constData(), usuario->pw_uid,
                                usuario->pw_gid) != 0) {
            error_ = QStringLiteral("No se pudo dar la carpeta del servidor al usuario postgres.");
            return;
        }
    }
    // Still empty if an earlier step failed, which tells the destructor that there is no server to
    // stop.
    datos_ = carpeta_.filePath(QStringLiteral("datos"));
    log_ = carpeta_.filePath(QStringLiteral("servidor.log"));
    if (!ejecutar(programas + QStringLiteral("/initdb"),
                  {QStringLiteral("-D"), datos_, QStringLiteral("-U"), QStringLiteral("postgres"),
                   QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                   QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                  120000))
        return;
    if (!hba.isEmpty()) {
        QFile archivo(QDir(datos_).filePath(QStringLiteral("pg_hba.conf")));
        if (!archivo.open(QIODevice::Append | QIODevice::Text)) {
            error_ = QStringLiteral("No se pudo escribir pg_hba.conf.");
            return;
        }
        // PostgreSQL uses the first line of pg_hba.conf that matches, so lines added at the end
        // decide only for connections that the ones written by initdb do not cover.
        archivo.write((hba.join(u'\n') + u'\n').toUtf8());
    }
    // Chosen once and kept, so Conexion() stays the same when the server is stopped and started
    // again.
    puerto_ = puertoLibre();
    Iniciar();
}

TServidorPropio::~TServidorPropio()
{
    // An immediate stop skips the orderly shutdown, which costs nothing because the data is about
    // to be deleted. It has to happen here, before carpeta_ is destroyed and takes the files away.
    if (!datos_.isEmpty() && QFileInfo::exists(datos_ + QStringLiteral("/postmaster.pid")))
        pgctl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
}

QString TServidorPropio::Conexion() const
{
    return QStringLiteral("host=127.0.0.1 port=%1 user=postgres dbname=postgres").arg(puerto_);
}

bool TServidorPropio::Iniciar()
{
    // The server keeps this file while it runs, so its presence is taken as already started, and
    // error_ is left as it was.
    if (QFileInfo::exists(datos_ + QStringLiteral("/postmaster.pid"))) return true;
    const QString escucha = (QStringList{QStringLiteral("127.0.0.1")} + direcciones_).join(u',');
    // The text after -o is handed to the server itself. Its socket goes into the temporary folder,
    // away from any other server's, and fsync is off because this data need not survive a crash of
    // the machine.
    return pgctl({QStringLiteral("-o"),
                  QStringLiteral("-p %1 -k %2 -c listen_addresses=%3 -c fsync=off "
                                 "-c max_connections=60")
                      .arg(puerto_)
                      .arg(carpeta_.path(), escucha),
                  QStringLiteral("start")});
}

bool TServidorPropio::Reiniciar()
{
    // No options are passed because pg_ctl restart reuses those of the last start, port and
    // addresses included.
    return pgctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("restart")});
}

bool TServidorPropio::Detener()
{
    // A fast stop ends the open sessions instead of waiting for them, and shuts down in order, so
    // Iniciar can bring the same data back.
    return pgctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
}

bool TServidorPropio::pgctl(const QStringList& argumentos, int esperaMs)
{
    // pg_ctl waits up to 60 seconds for the server, less than the default 90 allowed to the
    // process, so a slow start is reported by pg_ctl itself and not cut off from here.
    return ejecutar(PruebasPostgres::Programas() + QStringLiteral("/pg_ctl"),
                    QStringList{QStringLiteral("-D"), datos_, QStringLiteral("-w"),
                                QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
                                log_} +
                        argumentos,
                    esperaMs);
}

bool TServidorPropio::ejecutar(const QString& programa, const QStringList& argumentos, int esperaMs)
{
    QProcess p;
    // The programs report failures on their error output; merged, it ends up in the message below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (comoRoot()) {
        // initdb and pg_ctl refuse to run as root, while root may become postgres through runuser
        // without a password.
        p.setProgram(QStringLiteral("runuser"));
        p.setArguments(QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                   QStringLiteral("--"), programa} +
                       argumentos);
    } else {
        p.setProgram(programa);
        p.setArguments(argumentos);
    }
    p.start();
    // The order matters: the exit code means something only once the process has finished, and
    // finished normally. A program that could not start fails at the first test.
    const bool bien =
        p.waitForFinished(esperaMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!bien) {
        QFile log(log_);
        // Only the last 2000 bytes are quoted, where the cause of a failed start usually is;
        // during initdb there is no log yet and this stays empty.
        const QString registro = log.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(log.readAll().right(2000))
                                     : QString();
        error_ = QStringLiteral("%1 %2 falló: %3\n%4")
                     .arg(QFileInfo(programa).fileName(), argumentos.join(u' '),
                          QString::fromUtf8(p.readAll()), registro);
    } else {
        // A success wipes the earlier failure, so Error() speaks of the last command run.
        error_.clear();
    }
    return bien;
}

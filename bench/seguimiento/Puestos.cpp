/*
 * Sets up the practice that the following measures run on and plays both sides of a second
 * workstation. The measuring process creates and fills the practice, then starts this same program
 * again; the two talk over the child's standard input and output, one line for each order and one
 * for each reply. The child opens the practice before it reads its first order, so its answer to
 * "hola" means it is ready to write. Closing its input ends it. An error in the child goes to the
 * shared error output and reaches the parent as an exception from the order it was waiting on.
 */
#include "Puestos.h"

#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "Campos.h"
#include "Practica.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <libpq-fe.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Puestos {

qint64 Ahora()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<TBaseDeDatos> Abrir(const TLugarDeLaPractica& lugar)
{
    if (lugar.EnServidor()) return std::make_unique<TBasePostgres>(lugar.conexion);
    return std::make_unique<TBaseSqlite>(lugar.archivo);
}

namespace {

void ordenAlServidor(const QString& conexion, const QString& sql)
{
    // Each order gets a connection of its own, outside any transaction block, as CREATE DATABASE
    // and DROP DATABASE require.
    PGconn* c = PQconnectdb(conexion.toUtf8().constData());
    const bool conectado = PQstatus(c) == CONNECTION_OK;
    PGresult* r = conectado ? PQexec(c, sql.toUtf8().constData()) : nullptr;
    const bool bien = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    // The message belongs to the connection, so it is copied before PQfinish frees it. PQclear
    // takes a null result, which is what a failed connection leaves.
    const std::string error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!bien) throw std::runtime_error(error);
}

// The first `n` patients, in one transaction.
void agregarPacientes(TBaseDeDatos& base, int n)
{
    TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
    TTabla control(base, QStringLiteral("Control.DB"));
    pacientes.Abrir();
    TTransaccion transaccion(base);
    // The number is padded to six digits ("Apellido 000001"), so that sorting by surname gives the
    // order of creation.
    for (int i = 1; i <= n; ++i)
        pacientes.AgregarConValores({SiguienteControl(control, 1),
                                     QStringLiteral("Apellido %1").arg(i, 6, 10, QChar('0')),
                                     QStringLiteral("Nombre")});
    transaccion.Confirmar();
}

} // namespace

TPracticaDeMedida::TPracticaDeMedida(const QString& conexionAlServidor, int pacientes)
{
    if (!carpeta_.isValid()) throw std::runtime_error("sin carpeta temporal");
    if (conexionAlServidor.isEmpty()) {
        lugar_.archivo = carpeta_.filePath(QStringLiteral("Prelvo.db"));
    } else {
        servidor_ = conexionAlServidor;
        // The process id keeps runs going on at the same time apart; the DROP before the CREATE
        // removes a database left under the same name.
        base_ = QStringLiteral("prelvo_seguimiento_%1").arg(QCoreApplication::applicationPid());
        ordenAlServidor(servidor_, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(base_));
        ordenAlServidor(servidor_, QStringLiteral("CREATE DATABASE %1").arg(base_));
        // The added keyword needs a connection string in libpq's keyword=value form.
        lugar_.conexion = servidor_ + QStringLiteral(" dbname=") + base_;
    }
    auto base = Abrir(lugar_);
    Practica::CrearPracticaVacia(*base, QStringLiteral("Dra. Medida"), QStringLiteral("MP 1"));
    agregarPacientes(*base, pacientes);
}

TPracticaDeMedida::~TPracticaDeMedida()
{
    // No database name means the embedded file, which goes with the temporary folder.
    if (base_.isEmpty()) return;
    try {
        // FORCE ends sessions still open on the database, which would otherwise make the DROP
        // fail. The error is only printed, as an exception leaving a destructor would end the
        // program.
        ordenAlServidor(servidor_,
                        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base_));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No se pudo borrar %s: %s\n", qPrintable(base_), e.what());
    }
}

TOtroPuesto::TOtroPuesto(const TLugarDeLaPractica& lugar)
{
    QStringList argumentos{QStringLiteral("--escritor")};
    argumentos << (lugar.EnServidor() ? QStringLiteral("--postgres") : QStringLiteral("--sqlite"))
               << (lugar.EnServidor() ? lugar.conexion : lugar.archivo);
    // Only the error channel is passed through: standard output carries the replies that pedir()
    // reads.
    proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso_.start(QCoreApplication::applicationFilePath(), argumentos);
    if (pedir(QStringLiteral("hola")) != u"LISTO")
        throw std::runtime_error("el otro puesto no empezó");
}

TOtroPuesto::~TOtroPuesto()
{
    // End of input makes the child's getline fail, which ends its loop; it is killed only if it
    // has not finished within 10 s.
    proceso_.closeWriteChannel();
    if (!proceso_.waitForFinished(10000)) proceso_.kill();
}

QString TOtroPuesto::pedir(const QString& orden)
{
    // Works without an event loop, as waitForReadyRead also sends what was written. The 30 s limit
    // holds for each wait, and a child that has ended makes the wait fail.
    proceso_.write((orden + u'\n').toUtf8());
    while (!proceso_.canReadLine())
        if (!proceso_.waitForReadyRead(30000))
            throw std::runtime_error("el otro puesto no responde");
    return QString::fromUtf8(proceso_.readLine()).trimmed();
}

qint64 TOtroPuesto::Agregar()
{
    const QString r = pedir(QStringLiteral("agregar"));
    if (!r.startsWith(u"AGREGADO ")) throw std::runtime_error(r.toStdString());
    return r.mid(9).toLongLong();
}

void TOtroPuesto::Ritmo(int porSegundo)
{
    if (pedir(QStringLiteral("ritmo %1").arg(porSegundo)) != u"RITMO")
        throw std::runtime_error("el otro puesto no toma el ritmo");
}

void TOtroPuesto::Parar()
{
    if (pedir(QStringLiteral("parar")) != u"PARADO") throw std::runtime_error("no paró");
}

namespace {

int escribir(const TLugarDeLaPractica& lugar)
{
    auto base = Abrir(lugar);
    TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
    TTabla control(*base, QStringLiteral("Control.DB"));
    pacientes.Abrir();
    int ultimo = 0;
    auto agregar = [&] {
        TTransaccion transaccion(*base);
        ultimo = SiguienteControl(control, 1);
        pacientes.AgregarConValores(
            {ultimo, QStringLiteral("Zeta %1").arg(ultimo), QStringLiteral("Otro puesto")});
        transaccion.Confirmar();
        // Read while still inside the function but after Confirmar(), so the time leaves out the
        // making of the row and the commit itself.
        return Ahora();
    };
    // The row just added is the table's current one.
    auto quitar = [&] {
        // Eliminar() acts on the current row, so this check keeps it from removing one of the
        // practice's other patients.
        if (pacientes.Campo(Campos::Pacientes::Control).ComoEntero() != ultimo)
            throw std::runtime_error("el paciente agregado no es el actual");
        pacientes.Eliminar();
    };
    auto responder = [](const QString& linea) {
        std::printf("%s\n", qPrintable(linea));
        // Output to a pipe is held in a buffer; without the flush the parent would wait for a
        // reply that never left.
        std::fflush(stdout);
    };
    std::string orden;
    while (std::getline(std::cin, orden)) {
        if (orden == "hola") {
            responder(QStringLiteral("LISTO"));
        } else if (orden == "agregar") {
            responder(QStringLiteral("AGREGADO %1").arg(agregar()));
        } else if (orden.rfind("ritmo ", 0) == 0) {
            // The rate must be above zero. "ritmo 4" gives a step of 250,000,000 ns.
            const qint64 paso = 1'000'000'000LL / std::stoi(orden.substr(6));
            responder(QStringLiteral("RITMO"));
            // Writes on the beat until the next order, which is "parar".
            qint64 proxima = Ahora();
            // poll() sees the descriptor, not what cin may have buffered. That is enough because
            // the parent waits for RITMO before it sends another order.
            pollfd entrada{STDIN_FILENO, POLLIN, 0};
            bool agregado = false;
            for (;;) {
                const qint64 espera = (proxima - Ahora()) / 1'000'000;
                if (::poll(&entrada, 1, int(std::max<qint64>(0, espera))) > 0) break;
                agregado ? quitar() : void(agregar());
                agregado = !agregado;
                // Counted from the time due and not from now, so a slow write does not shift the
                // beat: the next waits become 0 until it has caught up.
                proxima += paso;
            }
            // Stopped after an addition, it takes that patient out too, before PARADO tells the
            // parent that the practice is as it was.
            if (agregado) quitar();
            std::getline(std::cin, orden);
            responder(QStringLiteral("PARADO"));
        } else {
            responder(QStringLiteral("ERROR %1").arg(QString::fromStdString(orden)));
        }
    }
    return 0;
}

} // namespace

std::optional<int> AtenderSiEsElOtroPuesto(int argc, char** argv)
{
    // The count matches what TOtroPuesto passes: program, --escritor, engine and place. Anything
    // else is an ordinary run, and main goes on.
    if (argc != 4 || std::strcmp(argv[1], "--escritor") != 0) return std::nullopt;
    TLugarDeLaPractica lugar;
    (std::strcmp(argv[2], "--postgres") == 0 ? lugar.conexion : lugar.archivo) =
        QString::fromUtf8(argv[3]);
    try {
        return escribir(lugar);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "El otro puesto: %s\n", e.what());
        return 1;
    }
}

} // namespace Puestos

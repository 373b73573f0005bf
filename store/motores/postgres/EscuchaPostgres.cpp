#include "EscuchaPostgres.h"

#include "ClientePostgres.h"

#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace {
// How long a lost session waits before it is tried again.
constexpr int ReintentoMs = 3000;
} // namespace

TEscuchaPostgres::TEscuchaPostgres(const QString& conexion, std::function<int()> sesionPropia,
                                   std::function<void(const QString&)> alCambiar)
    : conexion_(conexion.toUtf8()), sesionPropia_(std::move(sesionPropia)),
      alCambiar_(std::move(alCambiar)), reintento_(new QTimer(this))
{
    reintento_->setSingleShot(true);
    reintento_->setInterval(ReintentoMs);
    connect(reintento_, &QTimer::timeout, this, [this] { conectar(); });
    conectar();
}

TEscuchaPostgres::~TEscuchaPostgres()
{
    socket_.reset();
    if (sesion_) ClientePostgres().PQfinish(sesion_);
}

void TEscuchaPostgres::ReintentarSiHaceFalta()
{
    if (sesion_) return;
    reintento_->stop();
    conectar();
}

void TEscuchaPostgres::conectar()
{
    const TClientePostgres& pq = ClientePostgres();
    soltarSocket();
    if (sesion_) pq.PQfinish(sesion_);
    escuchando_ = false;
    sesion_ = pq.PQconnectStart(conexion_.constData());
    if (!sesion_ || pq.PQstatus(sesion_) == CONNECTION_BAD) {
        perder();
        return;
    }
    conectando_ = true;
    // Until the first poll, libpq waits for the socket to take a write.
    vigilar(false);
}

void TEscuchaPostgres::avanzarConexion()
{
    const TClientePostgres& pq = ClientePostgres();
    switch (pq.PQconnectPoll(sesion_)) {
    case PGRES_POLLING_READING:
        vigilar(true);
        return;
    case PGRES_POLLING_WRITING:
        vigilar(false);
        return;
    case PGRES_POLLING_OK:
        break;
    default:
        perder();
        return;
    }
    conectando_ = false;
    const QByteArray escuchar = QByteArray("LISTEN ") + Canal;
    if (!pq.PQsendQuery(sesion_, escuchar.constData())) {
        perder();
        return;
    }
    vigilar(true);
}

void TEscuchaPostgres::leer()
{
    const TClientePostgres& pq = ClientePostgres();
    if (!pq.PQconsumeInput(sesion_) || pq.PQstatus(sesion_) == CONNECTION_BAD) {
        perder();
        return;
    }
    // The only command's answer: from then on every notice reaches here.
    while (!pq.PQisBusy(sesion_)) {
        PGresult* resultado = pq.PQgetResult(sesion_);
        if (!resultado) break;
        const bool escucha = pq.PQresultStatus(resultado) == PGRES_COMMAND_OK;
        pq.PQclear(resultado);
        if (!escucha) {
            perder();
            return;
        }
        if (!escuchando_) {
            escuchando_ = true;
            // What was committed before this session listened told nobody
            // here: notices sent while a lost session was down, and on the
            // first session those sent between the lists' first reading
            // and the LISTEN. Everything is read again once.
            alCambiar_(QString());
        }
    }
    const int propia = sesionPropia_();
    QStringList tablas;
    while (PGnotify* aviso = pq.PQnotifies(sesion_)) {
        if (aviso->be_pid != propia) tablas << QString::fromUtf8(aviso->extra);
        pq.PQfreemem(aviso);
    }
    for (const QString& tabla : tablas)
        alCambiar_(tabla);
}

void TEscuchaPostgres::perder()
{
    soltarSocket();
    if (sesion_) ClientePostgres().PQfinish(sesion_);
    sesion_ = nullptr;
    conectando_ = false;
    escuchando_ = false;
    reintento_->start();
}

void TEscuchaPostgres::vigilar(bool lectura)
{
    // The socket may change while connecting (another address tried).
    const int descriptor = ClientePostgres().PQsocket(sesion_);
    if (descriptor < 0) {
        perder();
        return;
    }
    soltarSocket();
    socket_ = std::make_unique<QSocketNotifier>(
        qintptr(descriptor), lectura ? QSocketNotifier::Read : QSocketNotifier::Write);
    connect(socket_.get(), &QSocketNotifier::activated, this, [this] {
        if (conectando_)
            avanzarConexion();
        else
            leer();
    });
}

void TEscuchaPostgres::soltarSocket()
{
    // It may be the one whose signal is running: it goes once that returns.
    if (!socket_) return;
    socket_->setEnabled(false);
    socket_.release()->deleteLater();
}

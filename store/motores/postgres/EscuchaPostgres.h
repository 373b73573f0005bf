#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
struct pg_conn;

// A session of its own that listens on the channel where every copy tells
// which tables it changed (NOTIFY, sent inside the writing transaction, so
// that the server delivers it only on commit). It never blocks the program:
// it connects and reads as the socket allows. A lost session is made again
// every few seconds; once back, it reports that any table may have changed,
// since notices sent meanwhile were lost.
class TEscuchaPostgres : public QObject
{
public:
    static constexpr const char* Canal = "prelvo_cambios";

    // `conexion` is a libpq connection string; `sesionPropia` gives the
    // server process of this copy's own session, whose notices are not its
    // news; `alCambiar` gets a table's name, or an empty one.
    TEscuchaPostgres(const QString& conexion, std::function<int()> sesionPropia,
                     std::function<void(const QString&)> alCambiar);
    ~TEscuchaPostgres() override;

    // Whether it is listening now (for the tests and the reconnection).
    bool Escuchando() const { return escuchando_; }
    // Tries at once to listen again when the session was lost.
    void ReintentarSiHaceFalta();

private:
    void conectar();
    void avanzarConexion();
    void leer();
    void perder();
    void vigilar(bool lectura);
    void soltarSocket();

    QByteArray conexion_;
    std::function<int()> sesionPropia_;
    std::function<void(const QString&)> alCambiar_;
    pg_conn* sesion_ = nullptr;
    std::unique_ptr<QSocketNotifier> socket_;
    QTimer* reintento_;
    bool conectando_ = false;
    bool escuchando_ = false;
};

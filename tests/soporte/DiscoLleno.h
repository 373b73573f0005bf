#pragma once

// A disk that runs out of room, two ways: a small file system of its own
// (a tmpfs mounted for the test, when the tests run as root), filled up to
// the last block; and, anywhere, a second process whose files cannot grow
// past a size (the system answers its writes as a full disk would, with an
// error and no room for one more byte).
#include "BaseDeDatos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Tabla.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class TDiscoChico
{
public:
    explicit TDiscoChico(qint64 bytes)
    {
        if (!carpeta_.isValid() || ::geteuid() != 0) return;
        const QByteArray opciones = "size=" + QByteArray::number(bytes) + ",mode=0777";
        montado_ = ::mount("tmpfs", QFile::encodeName(carpeta_.path()).constData(), "tmpfs", 0,
                           opciones.constData()) == 0;
    }
    ~TDiscoChico()
    {
        if (montado_) ::umount2(QFile::encodeName(carpeta_.path()).constData(), MNT_DETACH);
    }
    TDiscoChico(const TDiscoChico&) = delete;
    TDiscoChico& operator=(const TDiscoChico&) = delete;

    bool Disponible() const { return montado_; }
    QString Ruta(const QString& nombre) const { return carpeta_.filePath(nombre); }

    // Takes every free block with a file of its own; true when the disk is full.
    bool Llenar()
    {
        QFile relleno(Ruta(QStringLiteral(".relleno")));
        if (!relleno.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray bloque(512, 'x');
        while (relleno.write(bloque) == bloque.size()) {
        }
        // The last bytes that still fit.
        while (relleno.write(bloque.left(1)) == 1) {
        }
        return true;
    }

private:
    QTemporaryDir carpeta_;
    bool montado_ = false;
};

namespace DiscoLleno {

// A text too long for a file that has no room left.
inline const QString TextoLargo = QString(60000, u'x');

// The rows of a table.
inline int Contar(TBaseDeDatos& base, const QString& tabla)
{
    int n = 0;
    base.Leer(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabla), {},
              [&](const TLectorDeFilas& f) { n = f.Valor(0).toInt(); });
    return n;
}

// Posts and expects the disk-full error, with the dataset left as it was.
inline void GrabarSinLugar(TTabla& t, EstadoDataSet estado)
{
    try {
        t.Grabar();
        QFAIL("se grabó sin lugar en el disco");
    } catch (const ErrorDeBaseDeDatos& e) {
        QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::DiscoLleno);
        QVERIFY2(e.mensaje().contains(QStringLiteral("espacio libre en el disco")),
                 qPrintable(e.mensaje()));
    }
    QCOMPARE(t.Estado(), estado);
    QVERIFY(t.Modificado());
}

// Runs `escribir` in a child process whose files cannot grow past `limite`
// bytes. Gives the message of the error it threw, "" when it threw none, or
// "(terminó mal)" when the child died.
inline QString ConLimiteDeTamano(qint64 limite, const std::function<void()>& escribir)
{
    int tubo[2];
    if (::pipe(tubo) != 0) return QStringLiteral("(sin tubo)");
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        ::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing the process
        const rlimit tope{rlim_t(limite), rlim_t(limite)};
        QByteArray mensaje;
        if (::setrlimit(RLIMIT_FSIZE, &tope) != 0) {
            mensaje = "(sin límite)";
        } else {
            try {
                escribir();
            } catch (const ErrorDePrelvo& e) {
                mensaje = e.mensaje().toUtf8();
            }
        }
        const ssize_t n = ::write(tubo[1], mensaje.constData(), size_t(mensaje.size()));
        ::_exit(n == mensaje.size() ? 0 : 1);
    }
    ::close(tubo[1]);
    QByteArray leido;
    char bufer[4096];
    for (ssize_t n; (n = ::read(tubo[0], bufer, sizeof bufer)) > 0;)
        leido.append(bufer, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return QStringLiteral("(terminó mal)");
    return QString::fromUtf8(leido);
}

} // namespace DiscoLleno

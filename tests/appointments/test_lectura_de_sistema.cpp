// Showing a date reads Sistema.Ini once for everything it needs (the
// weekday's working hours and the length code), so that a file grown large
// (a line of 20 MB) costs one reading per date, not ten. The openings are
// counted by the kernel (inotify), on the real file.
#include "LibroDePrueba.h"
#include "ModeloDeTurnos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the openings of one file from the moment it is made.
class TAperturas
{
public:
    explicit TAperturas(const QString& ruta) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closings are watched too: the kernel folds an event into the one
        // before it when both are alike and unread, and an opening always
        // follows a closing.
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(ruta).constData(), IN_OPEN | IN_CLOSE);
    }
    ~TAperturas()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Valido() const { return fd_ >= 0; }
    int Contar()
    {
        alignas(inotify_event) char datos[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, datos, sizeof datos);
            if (n <= 0) return cuenta_;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(datos + i);
                if (e->mask & IN_OPEN) ++cuenta_;
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
    int cuenta_ = 0;
};

} // namespace

class PruebaLecturaDeSistema : public QObject
{
    Q_OBJECT

private slots:
    void unaLecturaPorFecha()
    {
        TLibroDePrueba l;
        l.EscribirDuracion(3);
        l.EscribirHorario(QStringLiteral("Miércoles"), 1, 8, 30);
        l.EscribirHorario(QStringLiteral("Miércoles"), 4, 19, 0);
        const QString ruta = l.Carpeta() + QStringLiteral("Sistema.Ini");
        {
            QFile ini(ruta);
            QVERIFY(ini.open(QIODevice::Append));
            ini.write("[Notas]\r\nLarga=" + QByteArray(20 * 1024 * 1024, 'x') + "\r\n");
        }
        TAperturas aperturas(ruta);
        QVERIFY(aperturas.Valido());
        QElapsedTimer reloj;
        reloj.start();
        l.Mostrar(QDate(2030, 1, 16));
        qInfo("Sistema.Ini abierto %d veces al mostrar una fecha (%lld ms)", aperturas.Contar(),
              reloj.elapsed());
        QCOMPARE(aperturas.Contar(), 1);
        // And what was read is right.
        QCOMPARE(l.panel->Horario().MananaDesde, QStringLiteral("08:30"));
        QCOMPARE(l.panel->Horario().TardeHasta, QStringLiteral("19:00"));
        QCOMPARE(l.panel->Modelo()->rowCount(), 24);
    }
};

QTEST_MAIN(PruebaLecturaDeSistema)
#include "test_lectura_de_sistema.moc"

// Where the data live, on file systems mounted for the test: a disk that
// really fills up (the post that finds no room fails with a message of its
// own, the rows stay as typed, nothing of them reaches the file, and once
// there is room again the same posts go through), and a network folder,
// which the embedded engine refuses. Mounting needs root and a mount
// namespace of the program's own; where there is none, the program says why
// and CTest reports it skipped.
#include "BaseDeDatos.h"
#include "DiscoLleno.h"
#include "ErrorDeBaseDeDatos.h"
#include "Practica.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using DiscoLleno::Contar;
using DiscoLleno::GrabarSinLugar;
using DiscoLleno::TextoLargo;

// A tmpfs of a few megabytes mounted for one test, when the test may mount.
class TDiscoMontado
{
public:
    explicit TDiscoMontado(const QString& punto) : punto_(QFile::encodeName(punto))
    {
        montado_ =
            ::mount("tmpfs", punto_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") == 0;
        if (!montado_) error_ = errno;
    }
    ~TDiscoMontado()
    {
        if (montado_) ::umount2(punto_.constData(), MNT_DETACH);
    }
    bool Montado() const { return montado_; }
    int Error() const { return error_; }

    // Fills every free byte with one file.
    void Llenar(const QString& relleno)
    {
        const int fd =
            ::open(QFile::encodeName(relleno).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QByteArray bloque(65536, 'r');
        for (qsizetype tamano = bloque.size(); tamano > 0; tamano /= 2)
            while (::write(fd, bloque.constData(), size_t(tamano)) == tamano) {
            }
        ::close(fd);
    }

private:
    QByteArray punto_;
    bool montado_ = false;
    int error_ = 0;
};

// A folder of a user-space file system, the kind through which a desktop
// reaches shared folders of other computers (SMB shares, sshfs). This one
// only answers what it is asked about its root and holds nothing.
class TCarpetaFuse
{
public:
    explicit TCarpetaFuse(const QString& punto) : punto_(QFile::encodeName(punto))
    {
        fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        const QByteArray opciones =
            "fd=" + QByteArray::number(fd_) + ",rootmode=40000,user_id=0,group_id=0";
        montada_ = ::mount("prelvo", punto_.constData(), "fuse", MS_NOSUID | MS_NODEV,
                           opciones.constData()) == 0;
        if (!montada_) error_ = errno;
        if (montada_) servidor_ = std::thread([this] { servir(); });
    }
    ~TCarpetaFuse()
    {
        if (montada_) ::umount2(punto_.constData(), MNT_DETACH);
        parar_ = true;
        if (servidor_.joinable()) servidor_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool Montada() const { return montada_; }
    int Error() const { return error_; }

private:
    void responder(quint64 unico, int error, const void* datos = nullptr, size_t largo = 0)
    {
        QByteArray r(int(sizeof(fuse_out_header) + largo), '\0');
        auto* cabecera = reinterpret_cast<fuse_out_header*>(r.data());
        cabecera->len = uint32_t(r.size());
        cabecera->error = -error;
        cabecera->unique = unico;
        if (largo) std::memcpy(r.data() + sizeof(fuse_out_header), datos, largo);
        if (::write(fd_, r.constData(), size_t(r.size())) < 0) parar_ = true;
    }
    void servir()
    {
        std::vector<char> pedido(1 << 20);
        while (!parar_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::read(fd_, pedido.data(), pedido.size());
            if (n < ssize_t(sizeof(fuse_in_header))) {
                if (n < 0 && errno != EINTR && errno != EAGAIN) return;
                continue;
            }
            const auto* cabecera = reinterpret_cast<const fuse_in_header*>(pedido.data());
            const char* cuerpo = pedido.data() + sizeof(fuse_in_header);
            switch (cabecera->opcode) {
            case FUSE_INIT: {
                fuse_init_out r{};
                r.major = FUSE_KERNEL_VERSION;
                r.minor = 31;
                r.max_readahead = reinterpret_cast<const fuse_init_in*>(cuerpo)->max_readahead;
                r.max_write = 4096;
                responder(cabecera->unique, 0, &r, sizeof r);
                break;
            }
            case FUSE_GETATTR: {
                fuse_attr_out r{};
                r.attr.ino = 1;
                r.attr.mode = S_IFDIR | 0755;
                r.attr.nlink = 2;
                r.attr.blksize = 4096;
                responder(cabecera->unique, 0, &r, sizeof r);
                break;
            }
            case FUSE_STATFS: {
                fuse_statfs_out r{};
                r.st.blocks = r.st.bfree = r.st.bavail = 1000;
                r.st.files = r.st.ffree = 1000;
                r.st.bsize = r.st.frsize = 4096;
                r.st.namelen = 255;
                responder(cabecera->unique, 0, &r, sizeof r);
                break;
            }
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT:
                break; // no answer is expected
            case FUSE_LOOKUP:
                responder(cabecera->unique, ENOENT);
                break;
            default:
                responder(cabecera->unique, ENOSYS);
            }
        }
    }

    QByteArray punto_;
    int fd_ = -1;
    bool montada_ = false;
    int error_ = 0;
    std::atomic<bool> parar_{false};
    std::thread servidor_;
};

// Why this process cannot mount file systems of its own, or empty when it
// can: it runs as root and has a mount namespace of its own, so that
// whatever it mounts goes away with it, however it ends. Called before any
// thread starts: a mount namespace is only for a process alone.
QString motivoParaNoMontar()
{
    if (::geteuid() != 0) return QStringLiteral("hace falta ser root para montar discos de prueba");
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no se pudo tener un espacio de montajes propio: ") +
               QString::fromLocal8Bit(strerror(errno));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("no se pudieron apartar los montajes: ") +
               QString::fromLocal8Bit(strerror(errno));
    return {};
}

} // namespace

class PruebaProcesosMontajes : public QObject
{
    Q_OBJECT

private slots:
    void discoRealmenteLleno()
    {
        QTemporaryDir punto;
        QVERIFY(punto.isValid());
        TDiscoMontado disco(punto.path());
        if (!disco.Montado())
            QSKIP(qPrintable(QStringLiteral("no se pudo montar un tmpfs: %1")
                                 .arg(QString::fromLocal8Bit(strerror(disco.Error())))));

        const QString archivo = QDir(punto.path()).filePath(QStringLiteral("Prelvo.db"));
        {
            auto base = std::make_unique<TBaseSqlite>(archivo, punto.path());
            Practica::CrearPracticaVacia(*base, QStringLiteral("Dra. Prueba"),
                                         QStringLiteral("MP 1"));
            TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
            pacientes.Abrir();
            pacientes.AgregarConValores({1, QStringLiteral("Abarca"), QStringLiteral("Ana")});
            // Everything into the data file and the log emptied, so the next
            // post must find new room on the disk.
            base->EjecutarDirecto(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }

        auto base = std::make_unique<TBaseSqlite>(archivo, punto.path());
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        TTabla otra(*base, QStringLiteral("Pacientes.DB"));
        otra.Abrir();
        otra.Primero();
        const QString relleno = QDir(punto.path()).filePath(QStringLiteral("relleno"));
        disco.Llenar(relleno);

        pacientes.Agregar();
        pacientes.Campo(QStringLiteral("Control")).AsignarEntero(2);
        pacientes.Campo(QStringLiteral("Apellido")).AsignarTexto(QStringLiteral("Beltrán"));
        pacientes.Campo(QStringLiteral("Observaciones")).AsignarTexto(TextoLargo);
        GrabarSinLugar(pacientes, EstadoDataSet::Insercion);
        QCOMPARE(pacientes.Campo(QStringLiteral("Observaciones")).ComoTexto(), TextoLargo);

        otra.Editar();
        otra.Campo(QStringLiteral("Nombre")).AsignarTexto(QStringLiteral("Ana María"));
        otra.Campo(QStringLiteral("Contraindicaciones")).AsignarTexto(TextoLargo);
        GrabarSinLugar(otra, EstadoDataSet::Edicion);
        QCOMPARE(otra.Campo(QStringLiteral("Nombre")).ComoTexto(), QStringLiteral("Ana María"));

        // A day of slots fits in memory and finds no room only when committed.
        TTabla turnos(*base, QStringLiteral("Turnos.db"));
        turnos.Abrir();
        try {
            TTransaccion t(*base);
            for (int turno = 0; turno < 144; ++turno)
                turnos.AgregarConValores({QDate(2030, 5, 2), QTime(0, 0).addSecs(600 * turno)});
            t.Confirmar();
            QFAIL("el día se grabó sin lugar en el disco");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::DiscoLleno);
        }
        QVERIFY(!base->EnTransaccion());

        QCOMPARE(Contar(*base, QStringLiteral("Turnos")), 0);
        QCOMPARE(Contar(*base, QStringLiteral("Pacientes")), 1);
        QCOMPARE(
            ProcesosValor(*base, QStringLiteral("SELECT \"Nombre\" FROM \"Pacientes\"")).toString(),
            QStringLiteral("Ana"));
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));

        QVERIFY(QFile::remove(relleno));
        pacientes.Grabar();
        otra.Grabar();
        QCOMPARE(Contar(*base, QStringLiteral("Pacientes")), 2);
        {
            TTransaccion t(*base);
            for (int turno = 0; turno < 144; ++turno)
                turnos.AgregarConValores({QDate(2030, 5, 2), QTime(0, 0).addSecs(600 * turno)});
            t.Confirmar();
        }
        QCOMPARE(Contar(*base, QStringLiteral("Turnos")), 144);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
        pacientes.Cerrar();
        otra.Cerrar();
        turnos.Cerrar();
        base.reset();

        // What was posted is in the file for whoever opens it next.
        auto despues = std::make_unique<TBaseSqlite>(archivo, punto.path());
        QCOMPARE(ProcesosValor(
                     *despues,
                     QStringLiteral("SELECT \"Nombre\" FROM \"Pacientes\" WHERE \"Control\" = 1"))
                     .toString(),
                 QStringLiteral("Ana María"));
        QCOMPARE(
            ProcesosValor(
                *despues,
                QStringLiteral(
                    "SELECT LENGTH(\"Observaciones\") FROM \"Pacientes\" WHERE \"Control\" = 2"))
                .toInt(),
            TextoLargo.size());
    }

    void carpetaDeRedSeRechaza()
    {
        QTemporaryDir punto;
        QVERIFY(punto.isValid());
        TCarpetaFuse red(punto.path());
        if (!red.Montada())
            QSKIP(
                qPrintable(QStringLiteral("no se pudo montar una carpeta de espacio de usuario: %1")
                               .arg(QString::fromLocal8Bit(strerror(red.Error())))));

        const QString motivo = TBaseSqlite::MotivoDeRechazo(punto.path());
        QVERIFY2(motivo.contains(QStringLiteral("carpeta de red")), qPrintable(motivo));
        QVERIFY2(motivo.contains(punto.path()), qPrintable(motivo));
        try {
            TBaseSqlite base(QDir(punto.path()).filePath(QStringLiteral("Prelvo.db")),
                             punto.path());
            QFAIL("se aceptó una base de datos en una carpeta de red");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.mensaje(), motivo);
        }
    }
};

int main(int argc, char** argv)
{
    if (const QString motivo = motivoParaNoMontar(); !motivo.isEmpty()) {
        std::cout << "Omitida: " << motivo.toStdString() << std::endl;
        return 77; // CTest's SKIP_RETURN_CODE
    }
    QCoreApplication app(argc, argv);
    PruebaProcesosMontajes prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "test_procesos_montajes.moc"

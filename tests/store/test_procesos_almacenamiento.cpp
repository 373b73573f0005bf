// Where the data live. A full disk: the post that finds no room fails with a
// message of its own, the row stays as typed in its edit or insert state,
// nothing of it reaches the file, and once there is room again the same post
// goes through. A damaged file is refused untouched; a local folder is taken.
#include "BaseDeDatos.h"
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
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString TextoLargo = QString(60000, u'x');

int contar(TBaseDeDatos& base, const QString& tabla)
{
    return ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabla)).toInt();
}

// Posts and expects the disk-full error, with the dataset left as it was.
void grabarSinLugar(TTabla& t, EstadoDataSet estado)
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

// A tmpfs of a few megabytes mounted for one test, when the test may mount.
class TDiscoChico
{
public:
    explicit TDiscoChico(const QString& punto) : punto_(QFile::encodeName(punto))
    {
        montado_ =
            ::mount("tmpfs", punto_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") == 0;
        if (!montado_) error_ = errno;
    }
    ~TDiscoChico()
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
        if (fd_ < 0) return;
        const QByteArray opciones =
            "fd=" + QByteArray::number(fd_) + ",rootmode=40000,user_id=0,group_id=0";
        montada_ = ::mount("prelvo", punto_.constData(), "fuse", MS_NOSUID | MS_NODEV,
                           opciones.constData()) == 0;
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
    std::atomic<bool> parar_{false};
    std::thread servidor_;
};

} // namespace

class PruebaProcesosAlmacenamiento : public QObject
{
    Q_OBJECT

public:
    // `puedeMontar`: the process has a mount namespace of its own, so that
    // whatever it mounts goes away with it, however it ends.
    explicit PruebaProcesosAlmacenamiento(bool puedeMontar) : puedeMontar_(puedeMontar) {}

private:
    bool puedeMontar_;

private slots:
    void limiteDelArchivo()
    {
        TPracticaDePrueba practica;
        QVERIFY(practica.Valida());
        auto base = practica.Abrir();
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        pacientes.AgregarConValores({1, QStringLiteral("Abarca"), QStringLiteral("Ana")});

        // The file may not grow past the pages it has now.
        const int paginas = ProcesosValor(*base, QStringLiteral("PRAGMA page_count")).toInt();
        base->EjecutarDirecto(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));

        pacientes.Agregar();
        pacientes.Campo(QStringLiteral("Control")).AsignarEntero(2);
        pacientes.Campo(QStringLiteral("Apellido")).AsignarTexto(QStringLiteral("Beltrán"));
        pacientes.Campo(QStringLiteral("Observaciones")).AsignarTexto(TextoLargo);
        grabarSinLugar(pacientes, EstadoDataSet::Insercion);
        QCOMPARE(pacientes.Campo(QStringLiteral("Apellido")).ComoTexto(),
                 QStringLiteral("Beltrán"));
        QCOMPARE(pacientes.Campo(QStringLiteral("Observaciones")).ComoTexto(), TextoLargo);
        QCOMPARE(contar(*base, QStringLiteral("Pacientes")), 1);

        // A day of slots that does not fit leaves no slot of it behind.
        TTabla turnos(*base, QStringLiteral("Turnos.db"));
        turnos.Abrir();
        try {
            TTransaccion t(*base);
            for (int turno = 0; turno < 144; ++turno)
                turnos.AgregarConValores(
                    {QDate(2030, 5, 2), QTime(0, 0).addSecs(600 * turno), 0, QString(50, u'p')});
            t.Confirmar();
            QFAIL("el día entró en un archivo que no podía crecer");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::DiscoLleno);
        }
        QVERIFY(!base->EnTransaccion());
        QCOMPARE(contar(*base, QStringLiteral("Turnos")), 0);

        // A change that does not fit leaves the stored row as it was.
        TTabla otra(*base, QStringLiteral("Pacientes.DB"));
        otra.Abrir();
        otra.Primero();
        otra.Editar();
        otra.Campo(QStringLiteral("Contraindicaciones")).AsignarTexto(TextoLargo);
        grabarSinLugar(otra, EstadoDataSet::Edicion);
        QCOMPARE(ProcesosValor(
                     *base,
                     QStringLiteral(
                         "SELECT LENGTH(COALESCE(\"Contraindicaciones\", '')) FROM \"Pacientes\""))
                     .toInt(),
                 0);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));

        // Room again: the same posts go through.
        base->EjecutarDirecto(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        pacientes.Grabar();
        QCOMPARE(pacientes.Estado(), EstadoDataSet::Consulta);
        otra.Grabar();
        QCOMPARE(contar(*base, QStringLiteral("Pacientes")), 2);
        QCOMPARE(
            ProcesosValor(
                *base,
                QStringLiteral("SELECT \"Observaciones\" FROM \"Pacientes\" WHERE \"Control\" = 2"))
                .toString(),
            TextoLargo);
        QCOMPARE(ProcesosValor(
                     *base,
                     QStringLiteral(
                         "SELECT \"Contraindicaciones\" FROM \"Pacientes\" WHERE \"Control\" = 1"))
                     .toString(),
                 TextoLargo);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
    }

    void discoRealmenteLleno()
    {
        if (!puedeMontar_) QSKIP("hace falta poder montar un disco chico");
        QTemporaryDir punto;
        QVERIFY(punto.isValid());
        TDiscoChico disco(punto.path());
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
        grabarSinLugar(pacientes, EstadoDataSet::Insercion);
        QCOMPARE(pacientes.Campo(QStringLiteral("Observaciones")).ComoTexto(), TextoLargo);

        otra.Editar();
        otra.Campo(QStringLiteral("Nombre")).AsignarTexto(QStringLiteral("Ana María"));
        otra.Campo(QStringLiteral("Contraindicaciones")).AsignarTexto(TextoLargo);
        grabarSinLugar(otra, EstadoDataSet::Edicion);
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

        QCOMPARE(contar(*base, QStringLiteral("Turnos")), 0);
        QCOMPARE(contar(*base, QStringLiteral("Pacientes")), 1);
        QCOMPARE(
            ProcesosValor(*base, QStringLiteral("SELECT \"Nombre\" FROM \"Pacientes\"")).toString(),
            QStringLiteral("Ana"));
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));

        QVERIFY(QFile::remove(relleno));
        pacientes.Grabar();
        otra.Grabar();
        QCOMPARE(contar(*base, QStringLiteral("Pacientes")), 2);
        {
            TTransaccion t(*base);
            for (int turno = 0; turno < 144; ++turno)
                turnos.AgregarConValores({QDate(2030, 5, 2), QTime(0, 0).addSecs(600 * turno)});
            t.Confirmar();
        }
        QCOMPARE(contar(*base, QStringLiteral("Turnos")), 144);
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

    void archivoDanadoSeRechazaSinTocarlo()
    {
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString archivo = carpeta.filePath(QStringLiteral("Prelvo.db"));
        QByteArray basura;
        for (int i = 0; i < 500; ++i)
            basura += "Esto no es una base de datos. ";
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(basura);
        }
        try {
            TBaseSqlite base(archivo, carpeta.path());
            base.CrearTablasFaltantes();
            QFAIL("se abrió un archivo que no es una base de datos");
        } catch (const ErrorDeBaseDeDatos& e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("dañado")), qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains(archivo), qPrintable(e.mensaje()));
        }
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), basura);
    }

    void carpetaLocalSeAcepta()
    {
        QTemporaryDir local;
        QVERIFY(local.isValid());
        QCOMPARE(TBaseSqlite::MotivoDeRechazo(local.path()), QString());
        QCOMPARE(TBaseSqlite::MotivoDeRechazo(QStringLiteral("/dev/shm")), QString());
    }

    void carpetaDeRedSeRechaza()
    {
        if (!puedeMontar_) QSKIP("hace falta poder montar una carpeta");
        QTemporaryDir punto;
        QVERIFY(punto.isValid());
        TCarpetaFuse red(punto.path());
        if (!red.Montada()) QSKIP("no se pudo montar una carpeta de espacio de usuario");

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
    // Before any thread starts: a mount namespace is only for a process alone.
    const bool puedeMontar = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QCoreApplication app(argc, argv);
    PruebaProcesosAlmacenamiento prueba(puedeMontar);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "test_procesos_almacenamiento.moc"

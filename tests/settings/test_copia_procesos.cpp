// The backup against real second processes and a real full disk: another
// copy of the program writing all along (the backup opens, passes the
// engine's check and holds every row committed before it started), two
// copies leaving at once into the same backup folder, a backup killed
// halfway (the next one removes what it left), a backup that runs out of
// room halfway, which leaves the previous backup's files whole, and one
// onto a disk mounted read-only. Symbolic links and special files in what
// is copied (a link to another user's file, a named pipe, a link to one)
// are listed and skipped, never followed nor waited on; each copy keeps
// its file's permissions.
#include "CopiaDeBase.h"
#include "CopiaDeSeguridad.h"
#include "CopiaPostgres.h"
#include "CopiaSqlite.h"
#include "InstalacionDePrueba.h"
#include "ProcesosAuxiliares.h"
#include "ServidorPostgres.h"

#include "ArchivosCompletos.h"
#include "ErrorDeArchivo.h"

#include <QElapsedTimer>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QVariant Valor(TBaseDeDatos& base, const QString& sql)
{
    return ProcesosValor(base, sql);
}

// Rows enough that a backup takes a moment, written by the engine itself.
void Engordar(TBaseDeDatos& base, bool postgres, int filas)
{
    base.EjecutarDirecto(
        postgres
            ? QStringLiteral("INSERT INTO \"Pacientes\" (\"Control\", \"Apellido\", "
                             "\"Observaciones\") SELECT 500000 + i, 'Relleno', repeat('x', 1000) "
                             "FROM generate_series(1, %1) AS i")
                  .arg(filas)
            : QStringLiteral("INSERT INTO \"Pacientes\" (\"Control\", \"Apellido\", "
                             "\"Observaciones\") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                             "SELECT i + 1 FROM n WHERE i < %1) SELECT 500000 + i, 'Relleno', "
                             "hex(zeroblob(500)) FROM n")
                  .arg(filas));
}

// The last count a writer printed by now: what it has already written is
// read, for a fifth of a second at most.
int UltimaCuenta(TProcesoAuxiliar& escritor, int anterior)
{
    int n = anterior;
    QElapsedTimer reloj;
    reloj.start();
    for (QString l = escritor.Leer(50); !l.isNull() && reloj.elapsed() < 200; l = escritor.Leer(50))
        n = l.toInt();
    return n;
}

// A tmpfs of a few megabytes mounted for one test.
class TDiscoChico
{
public:
    TDiscoChico(const QString& punto, int megas) : punto_(QFile::encodeName(punto))
    {
        const QByteArray opciones = "size=" + QByteArray::number(megas) + "m";
        montado_ = ::mount("tmpfs", punto_.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           opciones.constData()) == 0;
        if (!montado_) error_ = errno;
    }
    ~TDiscoChico()
    {
        if (montado_) ::umount2(punto_.constData(), MNT_DETACH);
    }
    bool Montado() const { return montado_; }
    QString Error() const { return QString::fromLocal8Bit(std::strerror(error_)); }

private:
    QByteArray punto_;
    bool montado_ = false;
    int error_ = 0;
};

mode_t Permisos(const QString& ruta)
{
    struct stat info;
    return ::lstat(QFile::encodeName(ruta).constData(), &info) == 0 ? info.st_mode & 07777
                                                                    : mode_t(-1);
}

QStringList Ocultos(const QString& carpeta)
{
    QStringList ocultos;
    for (const QString& c : {QString(), QStringLiteral("/Datos"), QStringLiteral("/Imagenes"),
                             QStringLiteral("/Videos")})
        for (const QString& n : QDir(carpeta + c).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(u'.')) ocultos << c + u'/' + n;
    return ocultos;
}

} // namespace

class PruebaCopiaProcesos : public QObject
{
    Q_OBJECT

public:
    explicit PruebaCopiaProcesos(bool puedeMontar) : puedeMontar_(puedeMontar) {}

private:
    bool puedeMontar_;

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // The caller's progress report fails while the database is still being
    // copied on its thread: the failure reaches the caller, the database's
    // copy stops, and nothing half written is left in the backup folder.
    void unaFallaDelAvanceDetieneLaCopiaDeLaBase()
    {
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        {
            auto base = inst.AbrirBase();
            Engordar(*base, inst.Motor() == "postgresql", 40000);
        }
        QFile archivo(inst.CarpetaDelSistema() + "Imagenes/foto.png");
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(QByteArray(1 << 20, 'x'));
        archivo.close();
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia");
        int llamadas = 0;
        bool fallo = false;
        try {
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino)
                .Ejecutar([&](const TAvanceDeCopia&) {
                    if (++llamadas == 2) throw std::runtime_error("avance");
                });
        } catch (const std::runtime_error&) {
            fallo = true;
        }
        QVERIFY(fallo);
        // Written files are whole (a copy that got to its end is kept); none is
        // left under a temporary name.
        const QStringList temporales =
            QDir(destino + "/Datos").entryList({".*"}, QDir::Files | QDir::Hidden);
        QVERIFY2(temporales.isEmpty(), qPrintable(temporales.join(", ")));
    }

    // Another copy keeps adding patients while the backup runs.
    void copiaConOtraCopiaEscribiendo()
    {
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        const bool pg = inst.Motor() == "postgresql";
        {
            auto base = inst.AbrirBase();
            Engordar(*base, pg, 40000);
        }
        TProcesoAuxiliar escritor(QStringLiteral("aux_copia"),
                                  {"escribir", inst.CarpetaDelSistema(), "0"});
        QVERIFY(escritor.Iniciado());
        int antes = 0;
        while (antes < 20) {
            const QString l = escritor.Leer();
            QVERIFY2(!l.isNull(), qPrintable(escritor.Errores()));
            antes = l.toInt();
        }
        antes = UltimaCuenta(escritor, antes);
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia");
        const TResultadoDeCopia r =
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        const int despues = UltimaCuenta(escritor, antes);
        escritor.Matar();
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY(r.noCopiados.isEmpty());
        QVERIFY2(despues > antes, "la otra copia dejó de escribir");

        int enLaCopia = 0;
        if (!pg) {
            const QString archivo = destino + "/Datos/Prelvo.db";
            // A single file: no log beside it.
            QCOMPARE(QDir(destino + "/Datos").entryList({"Prelvo.db*"}), QStringList{"Prelvo.db"});
            QCOMPARE(CopiaSqlite::Verificar(archivo), QString());
            TBaseSqlite copia(archivo);
            QCOMPARE(copia.VerificarIntegridad(), QString("ok"));
            enLaCopia = Valor(copia, "SELECT COUNT(*) FROM \"Pacientes\" WHERE \"Apellido\" LIKE "
                                     "'Escrito%'")
                            .toInt();
            QCOMPARE(Valor(copia, "SELECT COUNT(*) FROM \"Pacientes\" WHERE \"Apellido\" = "
                                  "'Relleno'")
                         .toInt(),
                     40000);
        } else {
            const QString archivo = destino + "/Datos/Prelvo.dump";
            QCOMPARE(CopiaPostgres::Verificar(archivo), QString());
            TBaseDePruebaPostgres vacia(PruebasPostgres::Servidor(), false);
            CopiaPostgres::Restaurar(vacia.Conexion(), archivo);
            auto copia = vacia.Abrir();
            QCOMPARE(copia->VerificarIntegridad(), QString("ok"));
            enLaCopia = Valor(*copia, "SELECT COUNT(*) FROM \"Pacientes\" WHERE \"Apellido\" LIKE "
                                      "'Escrito%'")
                            .toInt();
        }
        QVERIFY2(enLaCopia >= antes && enLaCopia <= despues,
                 qPrintable(QStringLiteral("%1 en la copia; %2 antes, %3 después")
                                .arg(enLaCopia)
                                .arg(antes)
                                .arg(despues)));
    }

    // Two copies of the program leave at once, each making the backup into
    // the same folder: both finish, and the backup is whole.
    void dosCopiasSalenALaVez()
    {
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        {
            auto base = inst.AbrirBase();
            inst.CargarDatos(*base, 30);
            Engordar(*base, inst.Motor() == "postgresql", 5000);
        }
        inst.Escribir("Videos/Largo.avi", QByteArray(40 << 20, 'l'));
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia común");
        TProcesoAuxiliar a("aux_copia",
                           {"copiar", inst.CarpetaDelSistema(), destino, inst.Ejecutable()});
        TProcesoAuxiliar b("aux_copia",
                           {"copiar", inst.CarpetaDelSistema(), destino, inst.Ejecutable()});
        QCOMPARE(a.Leer(60000), QString("bien"));
        QCOMPARE(b.Leer(60000), QString("bien"));
        const MapeoDeBase mapeo = Practica::LeerMapeo(inst.CarpetaDelSistema());
        QCOMPARE(CopiaDeBase::Verificar(mapeo,
                                        destino + "/Datos/" + CopiaDeBase::NombreEnLaCopia(mapeo)),
                 QString());
        QCOMPARE(Comparar::Leer(destino + "/Videos/Largo.avi"),
                 Comparar::Leer(inst.CarpetaDelSistema() + "Videos/Largo.avi"));
        QCOMPARE(Comparar::Archivos(destino + "/Datos").remove(CopiaDeBase::NombreEnLaCopia(mapeo)),
                 1);
        QCOMPARE(Ocultos(destino), QStringList{});
    }

    // What a backup killed halfway or failed left in the backup folder (a
    // database copy with the engine's log and shared memory beside it, a
    // file of a batch) is gone after the next backup into it.
    void restosDeUnaCopiaAnterior()
    {
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia");
        const QStringList restos = {"/Datos/.Prelvo.db.0a1b2c3d4e5f.parcial",
                                    "/Datos/.Prelvo.db.0a1b2c3d4e5f.parcial-shm",
                                    "/Datos/.Prelvo.db.0a1b2c3d4e5f.parcial-wal",
                                    "/Datos/.Prelvo.dump.0a1b2c3d4e5f.parcial",
                                    "/Imagenes/.Sonrisa.jpg.123456abcdef.parcial"};
        for (const QString& resto : restos) {
            QVERIFY(QDir().mkpath(QFileInfo(destino + resto).absolutePath()));
            QFile f(destino + resto);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("resto");
        }
        QCOMPARE(Ocultos(destino), restos);
        const TResultadoDeCopia r =
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(r.error.isEmpty() && r.noCopiados.isEmpty(), qPrintable(r.error));
        QCOMPARE(Ocultos(destino), QStringList{});
    }

    // A database copy that fails keeps the previous backup's database,
    // whole: the backup says so, with its date, and does not say it has no
    // database; without a previous one, it does.
    void baseDeLaCopiaAnterior()
    {
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia");
        TResultadoDeCopia r =
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const MapeoDeBase mapeo = Practica::LeerMapeo(inst.CarpetaDelSistema());
        const QString base = destino + "/Datos/" + CopiaDeBase::NombreEnLaCopia(mapeo);
        const QByteArray anterior = Comparar::Leer(base);
        const QString fecha =
            QFileInfo(base).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        // The practice loses a table: its copy fails the check.
        inst.AbrirBase()->EjecutarDirecto(QStringLiteral("DROP TABLE \"Tarjetas\""));

        r = TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(!r.error.contains("no tiene la base de datos"), qPrintable(r.error));
        QVERIFY2(r.error.contains("Tarjetas"), qPrintable(r.error));
        QVERIFY2(r.error.contains("la copia anterior, del " + fecha), qPrintable(r.error));
        QCOMPARE(Comparar::Leer(base), anterior);

        QVERIFY(QFile::remove(base));
        r = TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(r.error.startsWith("La copia de seguridad no tiene la base de datos."),
                 qPrintable(r.error));
    }

    // A disk that fills up halfway: the file that did not fit is listed and
    // the previous backup's copy of it stays whole, as does every other file;
    // a database that does not fit leaves the previous one, and says so.
    void discoLlenoConservaLaCopiaAnterior()
    {
        if (!puedeMontar_) QSKIP("hace falta poder montar un disco chico");
        if (PracticaTemporal::MotorActual() != "sqlite")
            QSKIP("el disco lleno se prueba con SQLite");
        QTemporaryDir punto;
        TDiscoChico disco(punto.path(), 12);
        if (!disco.Montado()) QSKIP(qPrintable("no se pudo montar un tmpfs: " + disco.Error()));
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        {
            auto base = inst.AbrirBase();
            inst.CargarDatos(*base, 40);
        }
        inst.Escribir("Videos/Consulta.avi", QByteArray(4 << 20, 'a'));
        const QString destino = punto.filePath("Copia");
        TResultadoDeCopia r =
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(r.error.isEmpty() && r.noCopiados.isEmpty(), qPrintable(r.error));
        const auto videos = Comparar::Archivos(destino + "/Videos");
        const QByteArray base = Comparar::Leer(destino + "/Datos/Prelvo.db");

        // The new video does not fit beside the old one.
        inst.Escribir("Videos/Consulta.avi", QByteArray(9 << 20, 'b'));
        r = TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.noCopiados.size(), 1);
        QCOMPARE(r.noCopiados[0].archivo, QString("Videos/Consulta.avi"));
        QCOMPARE(r.noCopiados[0].motivo, QString("no hay espacio libre en el disco"));
        QCOMPARE(Comparar::Archivos(destino + "/Videos"), videos);
        QCOMPARE(Ocultos(destino), QStringList{});

        // Nor does the database, once the disk is full.
        {
            auto otra = inst.AbrirBase();
            inst.CargarDatos(*otra, 5);
        }
        inst.Escribir("Videos/Consulta.avi", QByteArray(4 << 20, 'c'));
        QFile relleno(punto.filePath("relleno"));
        QVERIFY(relleno.open(QIODevice::WriteOnly));
        const QByteArray bloque(1 << 16, 'r');
        while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
        }
        relleno.close();
        r = TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(r.error.startsWith("La copia de seguridad conserva la base de datos de la copia "
                                    "anterior"),
                 qPrintable(r.error));
        QVERIFY2(r.error.contains("espacio libre"), qPrintable(r.error));
        // The user is told of the file being copied, never of its hidden
        // temporary name.
        QVERIFY2(r.error.contains(destino + "/Datos/Prelvo.db") && !r.error.contains(".parcial"),
                 qPrintable(r.error));
        QCOMPARE(Comparar::Leer(destino + "/Datos/Prelvo.db"), base);
        QCOMPARE(CopiaSqlite::Verificar(destino + "/Datos/Prelvo.db"), QString());
        QCOMPARE(Comparar::Archivos(destino + "/Videos"), videos);
        QCOMPARE(Ocultos(destino), QStringList{});
    }
    // Links and special files wherever the backup looks: each is listed
    // with its reason and skipped; what a link points at never reaches the
    // backup (another user's file), and a named pipe never holds the backup
    // up. The backup runs in a second process, so one that hangs is seen.
    void enlacesYArchivosEspeciales_data()
    {
        QTest::addColumn<QString>("ruta"); // in the program folder
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("motivo");
        const QString enlace = "es un enlace simbólico";
        const QString especial = "no es un archivo común";
        QTest::newRow("enlace a un archivo ajeno") << "Imagenes/foto.png"
                                                   << "ajeno" << enlace;
        QTest::newRow("enlace a una cola") << "Imagenes/placa.png"
                                           << "a cola" << enlace;
        QTest::newRow("cola con nombre") << "Imagenes/cola.png"
                                         << "cola" << especial;
        QTest::newRow("enlace roto") << "Videos/roto.avi"
                                     << "roto" << enlace;
        QTest::newRow("Sistema.Ini enlazado") << "Sistema.Ini"
                                              << "ajeno" << enlace;
        QTest::newRow("lista enlazada") << "Datos/Notas.Txt"
                                        << "ajeno" << enlace;
        QTest::newRow("enlace a una carpeta") << "Imagenes/fotos"
                                              << "carpeta" << enlace;
    }
    void enlacesYArchivosEspeciales()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, clase);
        QFETCH(QString, motivo);
        if (PracticaTemporal::MotorActual() != "sqlite")
            QSKIP("los archivos son los mismos con cualquier motor");
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        QTemporaryDir ajena;
        const QString secreto = ajena.filePath("secreto");
        {
            QFile f(secreto);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("contenido privado de otro usuario");
        }
        ::chmod(QFile::encodeName(secreto).constData(), 0600);
        const QString cola = ajena.filePath("cola");
        QCOMPARE(::mkfifo(QFile::encodeName(cola).constData(), 0666), 0);
        const QString donde = inst.CarpetaDelSistema() + ruta;
        QFile::remove(donde);
        const QByteArray d = QFile::encodeName(donde);
        if (clase == "cola")
            QCOMPARE(::mkfifo(d.constData(), 0666), 0);
        else
            QVERIFY(QFile::link(clase == "ajeno"     ? secreto
                                : clase == "a cola"  ? cola
                                : clase == "carpeta" ? ajena.path()
                                                     : ajena.filePath("no existe"),
                                donde));

        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia");
        QElapsedTimer reloj;
        reloj.start();
        TProcesoAuxiliar copia("aux_copia",
                               {"copiar", inst.CarpetaDelSistema(), destino, inst.Ejecutable()});
        const QString salida = copia.Leer(20000);
        const qint64 ms = reloj.elapsed();
        if (copia.Vivo()) copia.Matar();
        QVERIFY2(!salida.isNull(),
                 qPrintable(QStringLiteral("la copia no terminó en %1 ms").arg(ms)));
        qInfo("la copia terminó en %lld ms: %s", ms, qPrintable(salida));
        QVERIFY2(salida.contains(QDir::toNativeSeparators(ruta) + ": " + motivo),
                 qPrintable(salida));
        QVERIFY2(!QFileInfo::exists(destino + u'/' + ruta) &&
                     !QFileInfo(destino + u'/' + ruta).isSymLink(),
                 qPrintable(ruta));
        // The rest of the backup is there.
        QCOMPARE(Comparar::Leer(destino + "/Imagenes/Sonrisa.jpg"),
                 Comparar::Leer(inst.CarpetaDelSistema() + "Imagenes/Sonrisa.jpg"));
        QVERIFY(QFileInfo::exists(destino + "/Datos/Prelvo.db"));
        // Nothing of the other user's file anywhere in it.
        QDirIterator todo(destino, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (todo.hasNext()) {
            const QString archivo = todo.next();
            QVERIFY2(!Comparar::Leer(archivo).contains("contenido privado"), qPrintable(archivo));
        }
    }

    // Each copy keeps its file's permissions: the program file stays
    // executable, a private picture stays private.
    void permisosDeCadaArchivo()
    {
        if (PracticaTemporal::MotorActual() != "sqlite")
            QSKIP("los archivos son los mismos con cualquier motor");
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        ::chmod(QFile::encodeName(inst.Ejecutable()).constData(), 0700);
        ::chmod(QFile::encodeName(inst.CarpetaDelSistema() + "Imagenes/Sonrisa.jpg").constData(),
                0600);
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia");
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            const TResultadoDeCopia r =
                TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
            QVERIFY2(r.error.isEmpty() && r.noCopiados.isEmpty(), qPrintable(r.error));
            QCOMPARE(Permisos(destino + "/Prelvo") & 0777, mode_t(0700));
            QCOMPARE(Permisos(destino + "/Imagenes/Sonrisa.jpg") & 0777, mode_t(0600));
        }
    }

    // A backup killed while its files are still under their hidden names:
    // the next backup into the folder removes every one of them.
    void copiaMatadaDejaRestos()
    {
        if (PracticaTemporal::MotorActual() != "sqlite")
            QSKIP("los archivos son los mismos con cualquier motor");
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        {
            auto base = inst.AbrirBase();
            Engordar(*base, false, 20000);
        }
        for (int i = 0; i < 700; ++i)
            inst.Escribir(QStringLiteral("Imagenes/foto %1.png").arg(i), QByteArray(64 << 10, 'f'));
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("Copia");
        int restos = 0;
        for (int ronda = 0; ronda < 3; ++ronda) {
            TProcesoAuxiliar copia(
                "aux_copia", {"copiar", inst.CarpetaDelSistema(), destino, inst.Ejecutable()});
            QElapsedTimer reloj;
            reloj.start();
            while (Ocultos(destino).size() < 50 && reloj.elapsed() < 20000 && copia.Vivo())
                QThread::usleep(500);
            ::kill(pid_t(copia.Pid()), SIGKILL);
            copia.Matar();
            restos = qMax(restos, int(Ocultos(destino).size()));
        }
        QVERIFY2(restos >= 50, qPrintable(QString::number(restos)));
        const TResultadoDeCopia r =
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        qInfo("%d archivos ocultos antes de la copia siguiente, %d después", restos,
              int(Ocultos(destino).size()));
        QVERIFY2(r.error.isEmpty() && r.noCopiados.isEmpty(), qPrintable(r.error));
        QCOMPARE(Ocultos(destino), QStringList{});
    }

    // A disk mounted read-only: the backup and a file written there say the
    // disk is read-only, not that a file is.
    void discoDeSoloLectura()
    {
        if (!puedeMontar_) QSKIP("hace falta poder montar un disco chico");
        if (PracticaTemporal::MotorActual() != "sqlite")
            QSKIP("el disco de solo lectura se prueba con SQLite");
        QTemporaryDir punto;
        TDiscoChico disco(punto.path(), 12);
        if (!disco.Montado()) QSKIP(qPrintable("no se pudo montar un tmpfs: " + disco.Error()));
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        const QString destino = punto.filePath("Copia");
        TResultadoDeCopia r =
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY2(r.error.isEmpty() && r.noCopiados.isEmpty(), qPrintable(r.error));
        QCOMPARE(::mount(nullptr, QFile::encodeName(punto.path()).constData(), nullptr,
                         MS_REMOUNT | MS_RDONLY, nullptr),
                 0);
        r = TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), destino).Ejecutar();
        QVERIFY(!r.noCopiados.isEmpty());
        for (const TArchivoNoCopiado& n : std::as_const(r.noCopiados))
            QVERIFY2(n.motivo == "el disco es de solo lectura",
                     qPrintable(n.archivo + ": " + n.motivo));
        QString mensaje;
        try {
            ArchivosCompletos::Grabar(destino + "/Sistema.Ini", "[Turnos]\r\n");
        } catch (const ErrorDeArchivo& e) {
            mensaje = e.mensaje();
        }
        QVERIFY2(mensaje.endsWith("Sistema.Ini: el disco es de solo lectura"), qPrintable(mensaje));
    }
};

int main(int argc, char** argv)
{
    // Before any thread starts: a mount namespace is only for a process alone.
    const bool puedeMontar = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QCoreApplication app(argc, argv);
    PruebaCopiaProcesos prueba(puedeMontar);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "test_copia_procesos.moc"

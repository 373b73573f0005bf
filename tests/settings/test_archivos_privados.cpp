// A practice's files are its user's alone, whatever the umask of the session
// that started the program: a new practice on SQLite (the database with its
// log and shared memory, the pick lists, Sistema.Ini and Kovrel.Ini, the
// pictures and videos taken in and their folders) and its backup, made
// under umask 022 and 000, are 0600 files in 0700 folders, and a second
// user cannot read the database. A program folder shared by a group (its
// group owns it and its set-group-id bit is on) shares everything with
// that group instead: 0660 files in 2770 folders, the second user in the
// group reads them.
#include "Configuracion.h"
#include "CopiaDeSeguridad.h"
#include "ImagenesDePacientes.h"
#include "InstalacionDePrueba.h"
#include "ListaDeOpciones.h"
#include "Practica.h"
#include "SinPrivilegios.h"

#include <QDirIterator>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t Permisos(const QString& ruta)
{
    struct stat info;
    return ::lstat(QFile::encodeName(ruta).constData(), &info) == 0 ? info.st_mode & 07777
                                                                    : mode_t(-1);
}

void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Whether the user "nobody" (who keeps this process's groups) can read it.
bool OtroPuedeLeer(const QString& ruta)
{
    const SinPrivilegios comoOtro;
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

} // namespace

class PruebaArchivosPrivados : public QObject
{
    Q_OBJECT

private slots:
    void practicaYCopia_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<bool>("compartida");
        QTest::newRow("umask 022") << 022 << false;
        QTest::newRow("umask 000") << 000 << false;
        QTest::newRow("umask 000, carpeta de un grupo") << 000 << true;
        QTest::newRow("umask 077, carpeta de un grupo") << 077 << true;
    }
    void practicaYCopia()
    {
        QFETCH(int, mascara);
        QFETCH(bool, compartida);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // Others may reach the program folder: what keeps them out is the
        // program's own permissions.
        ::chmod(QFile::encodeName(raiz.path()).constData(), 0755);
        const QString programa = raiz.filePath("Programa") + u'/';
        const QString windows = raiz.filePath("Windows");
        const QString copia = raiz.filePath("Copias/Copia");
        QVERIFY(QDir().mkpath(programa));
        QVERIFY(QDir().mkpath(raiz.filePath("Copias")));
        ::chmod(QFile::encodeName(raiz.filePath("Copias")).constData(), 0755);
        if (compartida) {
            // This process's own group, which "nobody" keeps below.
            for (const QString& c : {programa, raiz.filePath("Copias")}) {
                QCOMPARE(::chown(QFile::encodeName(c).constData(), uid_t(-1), ::getegid()), 0);
                QCOMPARE(::chmod(QFile::encodeName(c).constData(), 02770), 0);
            }
        }
        Escribir(programa + "Prelvo", "\x7f"
                                      "ELF programa");
        ::chmod(QFile::encodeName(programa + "Prelvo").constData(), 0755);
        QTemporaryDir afuera;
        Escribir(afuera.filePath("placa.png"), "placa");
        Escribir(afuera.filePath("consulta.avi"), "video");

        const mode_t anterior = ::umask(mode_t(mascara));
        const auto restaurar = qScopeGuard([&] { ::umask(anterior); });
        auto base = Practica::AbrirBase(programa);
        Practica::CrearPracticaVacia(*base, PracticaTemporal::Profesional,
                                     PracticaTemporal::Matricula);
        QCOMPARE(CrearListasFaltantes(programa), QStringList{});
        TConfiguracion configuracion(programa, windows);
        configuracion.EscribirDuracion(2);
        configuracion.EscribirCopia(1);
        LlevarALaCarpeta(afuera.filePath("placa.png"),
                         CarpetaDeMedios(programa, TTipoDeImagen::Foto));
        // The videos' folder as the main window makes it; the pictures' as
        // the first picture taken in does.
        QVERIFY(CrearCarpetaDeMedios(programa, TTipoDeImagen::Video));
        LlevarALaCarpeta(afuera.filePath("consulta.avi"),
                         CarpetaDeMedios(programa, TTipoDeImagen::Video));
        const TResultadoDeCopia r =
            TCopiaDeSeguridad(programa, programa + "Prelvo", copia).Ejecutar();
        QVERIFY2(r.error.isEmpty() && r.noCopiados.isEmpty(),
                 qPrintable(r.error + r.TextoDeNoCopiados()));

        const mode_t archivo = compartida ? 0660 : 0600;
        const mode_t carpeta = compartida ? 02770 : 0700;
        QStringList revisados;
        auto revisar = [&](const QString& ruta, mode_t esperado) {
            revisados << ruta;
            QVERIFY2(Permisos(ruta) == esperado,
                     qPrintable(QStringLiteral("%1: %2 en vez de %3")
                                    .arg(ruta)
                                    .arg(Permisos(ruta), 4, 8, QLatin1Char('0'))
                                    .arg(esperado, 4, 8, QLatin1Char('0'))));
        };
        // The database's log and shared memory exist while it is open.
        for (const char* n : {"Datos/Prelvo.db", "Datos/Prelvo.db-wal", "Datos/Prelvo.db-shm"})
            revisar(programa + n, archivo);
        revisar(windows + "/Kovrel.Ini", 0600);
        for (const QString& raizDeArbol : {programa, copia}) {
            QDirIterator todo(raizDeArbol, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                              QDirIterator::Subdirectories);
            while (todo.hasNext()) {
                const QString ruta = todo.next();
                if (ruta == programa + "Prelvo") continue; // the installation's, not the program's
                const bool esPrograma = ruta == copia + "/Prelvo";
                revisar(ruta, QFileInfo(ruta).isDir() ? carpeta
                              : esPrograma            ? (archivo | (compartida ? 0110 : 0100))
                                                      : archivo);
            }
        }
        revisar(copia, carpeta);
        for (const char* n :
             {"Sistema.Ini", "Datos", "Datos/Direcciones.Txt", "Imagenes/placa.png", "Videos"})
            QVERIFY2(revisados.contains(programa + n), n);
        for (const char* n : {"/Prelvo", "/Sistema.Ini", "/Datos/Prelvo.db", "/Imagenes/placa.png"})
            QVERIFY2(revisados.contains(copia + n), n);

        // Another user of the computer: kept out, or let in as one of the group.
        for (const QString& ruta : {programa + "Datos/Prelvo.db", copia + "/Datos/Prelvo.db",
                                    programa + "Imagenes/placa.png"})
            QVERIFY2(OtroPuedeLeer(ruta) == compartida, qPrintable(ruta));
    }
};

QTEST_MAIN(PruebaArchivosPrivados)
#include "test_archivos_privados.moc"

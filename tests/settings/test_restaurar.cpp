// Bringing a practice back with the real PrelvoRestaurar command, on each
// engine: a practice backed up, changed and restored holds every table as it
// was backed up, with its pick lists, media and Sistema.Ini; what it replaced
// is kept aside. A practice open in another copy, a damaged backup or one of
// the other engine is refused with nothing changed. Links and special files
// put into a backup are skipped and listed, never followed nor waited on.
#include "CopiaDeBase.h"
#include "CopiaDeSeguridad.h"
#include "ImagenesDePacientes.h"
#include "InstalacionDePrueba.h"
#include "Modulo.h"
#include "Practica.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

namespace {

struct TSalida
{
    int codigo = -1;
    QString texto;
};

TSalida Restaurar(const QString& copia, const QString& programa, int esperaMs = 120000)
{
    QProcess p;
    p.start(QStringLiteral(PRELVO_RESTAURAR), {copia, programa});
    if (!p.waitForFinished(esperaMs)) return {};
    return {p.exitCode(),
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed()};
}

// Everything a restore brings back, as it stands.
struct TEstado
{
    QMap<QString, QStringList> tablas;
    QMap<QString, QByteArray> datos, imagenes, videos;
    QByteArray sistemaIni;

    static TEstado De(const TInstalacionDePrueba& inst)
    {
        TEstado e;
        auto base = inst.AbrirBase();
        e.tablas = Comparar::Tablas(*base);
        base.reset();
        e.datos = Comparar::Archivos(inst.CarpetaDelSistema() + "Datos");
        for (const QString& n : e.datos.keys())
            if (n.startsWith("Prelvo.db")) e.datos.remove(n);
        e.imagenes = Comparar::Archivos(inst.CarpetaDelSistema() + "Imagenes");
        e.videos = Comparar::Archivos(inst.CarpetaDelSistema() + "Videos");
        e.sistemaIni = Comparar::Leer(inst.CarpetaDelSistema() + "Sistema.Ini");
        return e;
    }
};

void Cambiar(const TInstalacionDePrueba& inst)
{
    auto base = inst.AbrirBase();
    inst.CargarDatos(*base, 5);
    base->EjecutarDirecto("DELETE FROM \"Pacientes\" WHERE \"Control\" = 3");
    base->EjecutarDirecto("UPDATE \"MovimientosDeCaja\" SET \"Detalle\" = 'Cambiado'");
    inst.Escribir("Datos/Direcciones.Txt", "Solo una\r\n");
    inst.Escribir("Sistema.Ini", "[Turnos]\r\nDuracion=0\r\n");
    inst.Escribir("Imagenes/Nueva.png", "nueva");
    QFile::remove(inst.CarpetaDelSistema() + "Videos/Consulta.avi");
}

// A backup of the installation in `copia`, as leaving the program makes it.
bool CopiaHecha(const TInstalacionDePrueba& inst, const QString& copia)
{
    return TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), copia)
        .Ejecutar()
        .error.isEmpty();
}

} // namespace

class PruebaRestaurar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void idaYVuelta()
    {
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        {
            auto base = inst.AbrirBase();
            inst.CargarDatos(*base, 25);
        }
        inst.Escribir("Imagenes/Paciente 3/vieja.png", "en una subcarpeta");
        QTemporaryDir afuera;
        const QString copia = afuera.filePath("Copia del día");
        const TResultadoDeCopia r =
            TCopiaDeSeguridad(inst.CarpetaDelSistema(), inst.Ejecutable(), copia).Ejecutar();
        QVERIFY2(r.error.isEmpty() && r.noCopiados.isEmpty(), qPrintable(r.error));
        TEstado antes = TEstado::De(inst);
        Cambiar(inst);
        const TEstado cambiado = TEstado::De(inst);
        QVERIFY(cambiado.tablas != antes.tablas);

        const TSalida s = Restaurar(copia, inst.CarpetaDelSistema());
        QVERIFY2(s.codigo == 0, qPrintable(s.texto));
        QVERIFY2(s.texto.contains("Lo reemplazado quedó en"), qPrintable(s.texto));
        const TEstado despues = TEstado::De(inst);
        for (const QString& tabla : antes.tablas.keys())
            QCOMPARE(despues.tablas.value(tabla), antes.tablas.value(tabla));
        QCOMPARE(despues.datos, antes.datos);
        // The subfolder was never in the backup; it went aside with the rest.
        antes.imagenes.remove("Paciente 3");
        QCOMPARE(despues.imagenes, antes.imagenes);
        QCOMPARE(despues.videos, antes.videos);
        QCOMPARE(despues.sistemaIni, antes.sistemaIni);

        // What was replaced is kept aside, dated.
        const QStringList apartes =
            QDir(inst.CarpetaDelSistema()).entryList({"Reemplazado *"}, QDir::Dirs);
        QCOMPARE(apartes.size(), 1);
        const QString aparte = inst.CarpetaDelSistema() + apartes[0] + u'/';
        QCOMPARE(Comparar::Leer(aparte + "Sistema.Ini"), cambiado.sistemaIni);
        QCOMPARE(Comparar::Leer(aparte + "Datos/Direcciones.Txt"), QByteArray("Solo una\r\n"));
        QCOMPARE(Comparar::Leer(aparte + "Imagenes/Nueva.png"), QByteArray("nueva"));
        QVERIFY(QFileInfo::exists(aparte + "Imagenes/Paciente 3/vieja.png"));
        if (inst.Motor() == "sqlite") {
            TBaseSqlite apartada(aparte + "Datos/Prelvo.db");
            QCOMPARE(Comparar::Tablas(apartada), cambiado.tablas);
        } else {
            QVERIFY(QFileInfo(aparte + "Datos/Prelvo.dump").size() > 0);
        }
        // The program opens the practice as usual.
        auto base = inst.AbrirBase();
        QCOMPARE(base->VerificarIntegridad(), QString("ok"));
        QVERIFY(!Practica::PracticaVacia(*base));
        QVERIFY(QDir(inst.CarpetaDelSistema())
                    .entryList({".Restauracion*"}, QDir::Dirs | QDir::Hidden)
                    .isEmpty());
    }

    // A practice restored into another program folder (another machine),
    // its first folder gone: its pictures and videos are found in the new
    // folder's media folders, rows stored by name and rows an earlier
    // version stored with the first folder's full path alike.
    void enOtraCarpeta()
    {
        TInstalacionDePrueba primera;
        QVERIFY(primera.Valida());
        {
            auto modulo = primera.CrearModulo();
            modulo->tPacientes->AgregarConValores({1, QStringLiteral("Pérez")});
            AgregarImagen(*modulo, {{2030, 1, 1},
                                    primera.CarpetaDelSistema() + "Imagenes/Sonrisa.jpg",
                                    TTipoDeImagen::Foto,
                                    {}});
            AgregarImagen(*modulo, {{2030, 1, 2},
                                    primera.CarpetaDelSistema() + "Videos/Consulta.avi",
                                    TTipoDeImagen::Video,
                                    {}});
        }
        // The second row as an earlier version stored it.
        primera.AbrirBase()->EjecutarDirecto(
            QStringLiteral("UPDATE \"Imagenes\" SET \"Archivo\" = '%1' WHERE \"Tipo\" = 1")
                .arg(primera.CarpetaDelSistema() + "Videos/Consulta.avi"));
        QTemporaryDir afuera;
        const QString copia = afuera.filePath("Copia");
        QVERIFY(TCopiaDeSeguridad(primera.CarpetaDelSistema(), primera.Ejecutable(), copia)
                    .Ejecutar()
                    .error.isEmpty());
        for (const char* media : {"Imagenes", "Videos"})
            QVERIFY(QDir(primera.CarpetaDelSistema() + media).removeRecursively());

        TInstalacionDePrueba otra;
        QVERIFY(otra.Valida());
        const TSalida s = Restaurar(copia, otra.CarpetaDelSistema());
        QVERIFY2(s.codigo == 0, qPrintable(s.texto));
        auto modulo = otra.CrearModulo();
        modulo->tPacientes->Primero();
        modulo->tImagenes->Primero();
        QCOMPARE(ImagenActual(*modulo).archivo, otra.CarpetaDelSistema() + "Imagenes/Sonrisa.jpg");
        modulo->tImagenes->Siguiente();
        QCOMPARE(ImagenActual(*modulo).archivo, otra.CarpetaDelSistema() + "Videos/Consulta.avi");
    }

    // Refused, with nothing changed: while another copy has the practice
    // open, from a damaged backup, from a backup of the other engine.
    void rechazos()
    {
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        QTemporaryDir afuera;
        const QString copia = afuera.filePath("Copia");
        QVERIFY(CopiaHecha(inst, copia));
        Cambiar(inst);
        const TEstado cambiado = TEstado::De(inst);
        auto sinCambios = [&] {
            const TEstado ahora = TEstado::De(inst);
            QCOMPARE(ahora.tablas, cambiado.tablas);
            QCOMPARE(ahora.datos, cambiado.datos);
            QCOMPARE(ahora.imagenes, cambiado.imagenes);
            QCOMPARE(ahora.sistemaIni, cambiado.sistemaIni);
            QVERIFY(
                QDir(inst.CarpetaDelSistema()).entryList({"Reemplazado *"}, QDir::Dirs).isEmpty());
        };

        {
            TProcesoAuxiliar abierta("aux_copia",
                                     {"abrir", inst.CarpetaDelSistema(), inst.CarpetaWindows()});
            QCOMPARE(abierta.Leer(), QString("abierta"));
            const TSalida s = Restaurar(copia, inst.CarpetaDelSistema());
            QCOMPARE(s.codigo, 1);
            QVERIFY2(s.texto.startsWith("La práctica está abierta en otra computadora o en otra "
                                        "copia del programa"),
                     qPrintable(s.texto));
            abierta.Escribir("fin");
            QVERIFY(abierta.EsperarFin(10000));
        }
        sinCambios();

        const MapeoDeBase mapeo = Practica::LeerMapeo(inst.CarpetaDelSistema());
        const QString base = copia + "/Datos/" + CopiaDeBase::NombreEnLaCopia(mapeo);
        QByteArray bytes = Comparar::Leer(base);
        QFile f(base);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(bytes.size() / 2) + QByteArray(4096, '\x5a') +
                bytes.mid(bytes.size() / 2 + 4096));
        f.close();
        TSalida s = Restaurar(copia, inst.CarpetaDelSistema());
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.texto.startsWith("La copia no sirve:") && s.texto.endsWith("No se cambió nada."),
                 qPrintable(s.texto));
        sinCambios();

        QVERIFY(QFile::rename(base, copia + "/Datos/" +
                                        (mapeo.motor == "SQLite" ? "Prelvo.dump" : "Prelvo.db")));
        s = Restaurar(copia, inst.CarpetaDelSistema());
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.texto.contains("es de una práctica en"), qPrintable(s.texto));
        sinCambios();
    }
    // Someone who may write into the backup folder puts a link to a file
    // only the practice's user may read, and a named pipe, into its
    // Imagenes: the restore ends at once, lists both as skipped, and brings
    // back neither.
    void enlacesEnLaCopia()
    {
        if (PracticaTemporal::MotorActual() != "sqlite")
            QSKIP("los archivos son los mismos con cualquier motor");
        TInstalacionDePrueba inst;
        QVERIFY(inst.Valida());
        QTemporaryDir afuera;
        const QString copia = afuera.filePath("Copia");
        QVERIFY(CopiaHecha(inst, copia));
        const QString secreto = afuera.filePath("secreto");
        {
            QFile f(secreto);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("contenido privado");
        }
        QVERIFY(QFile::link(secreto, copia + "/Imagenes/ajeno.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(copia + "/Imagenes/cola.png").constData(), 0666), 0);

        QElapsedTimer reloj;
        reloj.start();
        const TSalida s = Restaurar(copia, inst.CarpetaDelSistema(), 20000);
        qInfo("la restauración terminó en %lld ms", reloj.elapsed());
        QVERIFY2(s.codigo == 0, qPrintable(s.texto));
        QVERIFY2(s.texto.contains("Imagenes/ajeno.png: es un enlace simbólico"),
                 qPrintable(s.texto));
        QVERIFY2(s.texto.contains("Imagenes/cola.png: no es un archivo común"),
                 qPrintable(s.texto));
        for (const char* n : {"Imagenes/ajeno.png", "Imagenes/cola.png"}) {
            QVERIFY(!QFileInfo::exists(inst.CarpetaDelSistema() + n));
            QVERIFY(!QFileInfo(inst.CarpetaDelSistema() + n).isSymLink());
        }
        QVERIFY(QFileInfo::exists(inst.CarpetaDelSistema() + "Imagenes/Sonrisa.jpg"));
    }
};

QTEST_MAIN(PruebaRestaurar)
#include "test_restaurar.moc"

// Where a patient's pictures and videos are found, on each engine: a row
// names a file of the media folders by its name, so it is found wherever
// the program folder goes; a row an earlier version stored with the full
// path is found while that path holds the file, and by the file's name in
// the media folders once it does not (the program folder moved, another
// machine); a full path outside any media folder is never taken for another
// file of the same name. A picture chosen is taken into the media folders
// only when it is a file of its own: a symbolic link (which anyone who may
// write where it lies can point at a file only the practice's user may
// read) or a named pipe is refused with the reason.
#include "Campos.h"
#include "ErrorDeArchivo.h"
#include "ImagenesDePacientes.h"
#include "Modulo.h"
#include "PracticaTemporal.h"
#include "Tabla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

void Crear(const QString& ruta)
{
    QVERIFY(QDir().mkpath(QFileInfo(ruta).absolutePath()));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QFileInfo(ruta).fileName().toUtf8());
}

QString Guardado(const TModulo& modulo)
{
    return modulo.tImagenes->Campo(Campos::Imagenes::Archivo).ComoTexto();
}

} // namespace

class PruebaImagenesGuardadas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // Added from the media folders, a row keeps the file's name; another
    // program folder with the same media finds the same files.
    void filaNuevaSigueALaCarpeta()
    {
        TPracticaTemporal practica;
        const QString programa = practica.CarpetaDelPrograma();
        for (const char* archivo : {"Imagenes/sonrisa.png", "Videos/consulta.ogv"})
            Crear(programa + archivo);
        {
            auto modulo = practica.CrearModulo();
            modulo->tPacientes->AgregarConValores({1, QStringLiteral("Pérez")});
            AgregarImagen(
                *modulo,
                {{2030, 1, 1}, programa + "Imagenes/sonrisa.png", TTipoDeImagen::Foto, {}});
            AgregarImagen(
                *modulo,
                {{2030, 1, 2}, programa + "Videos/consulta.ogv", TTipoDeImagen::Video, {}});
            modulo->tImagenes->Primero();
            QCOMPARE(Guardado(*modulo), QString("sonrisa.png"));
            QCOMPARE(ImagenActual(*modulo).archivo, programa + "Imagenes/sonrisa.png");
            modulo->tImagenes->Siguiente();
            QCOMPARE(Guardado(*modulo), QString("consulta.ogv"));
            QCOMPARE(ImagenActual(*modulo).archivo, programa + "Videos/consulta.ogv");
            // Changing the comment keeps the name.
            TImagen cambiada = ImagenActual(*modulo);
            cambiada.descripcion = QStringLiteral("Primera consulta");
            ModificarImagen(*modulo, cambiada);
            QCOMPARE(Guardado(*modulo), QString("consulta.ogv"));
        }

        // The program folder goes elsewhere, its media with it.
        const QString movida = practica.Ruta("Otra carpeta/");
        for (const char* archivo : {"Imagenes/sonrisa.png", "Videos/consulta.ogv"}) {
            QVERIFY(QDir().mkpath(QFileInfo(movida + archivo).absolutePath()));
            QVERIFY(QFile::rename(programa + archivo, movida + archivo));
        }
        TModulo modulo(practica.AbrirBase(), movida, practica.CarpetaWindows());
        modulo.tImagenes->Primero();
        QCOMPARE(ImagenActual(modulo).archivo, movida + "Imagenes/sonrisa.png");
        modulo.tImagenes->Siguiente();
        QCOMPARE(ImagenActual(modulo).archivo, movida + "Videos/consulta.ogv");
        QCOMPARE(ImagenActual(modulo).descripcion, QString("Primera consulta"));
    }

    // Rows with a full path, as earlier versions (and other systems) stored
    // them: found where they name while the file is there, else by the
    // file's name in the media folders when they named a media folder.
    void filasConLaRutaEntera_data()
    {
        QTest::addColumn<QString>("guardado"); // "@" stands for the old program folder
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("aca");     // the file in this program folder, if any
        QTest::addColumn<bool>("seQuita");    // the stored file goes before it is looked for
        QTest::addColumn<QString>("ubicado"); // "@" old folder, "#" this one
        QTest::newRow("la ruta sigue valiendo")
            << "@Imagenes/placa.png" << 0 << "Imagenes/placa.png" << false << "@Imagenes/placa.png";
        QTest::newRow("carpeta movida")
            << "@Imagenes/placa.png" << 0 << "Imagenes/placa.png" << true << "#Imagenes/placa.png";
        QTest::newRow("video de carpeta movida")
            << "@Videos/consulta.ogv" << 1 << "Videos/consulta.ogv" << true
            << "#Videos/consulta.ogv";
        QTest::newRow("guardado entre los videos")
            << "@Videos/placa.png" << 0 << "Imagenes/placa.png" << true << "#Imagenes/placa.png";
        QTest::newRow("ruta de otro sistema")
            << "C:\\Consultorio\\Imagenes\\placa.png" << 0 << "Imagenes/placa.png" << false
            << "#Imagenes/placa.png";
        QTest::newRow("tampoco aca")
            << "@Imagenes/placa.png" << 0 << "" << true << "@Imagenes/placa.png";
        QTest::newRow("fuera de las carpetas de medios")
            << "@Escaneos/placa.png" << 0 << "Imagenes/placa.png" << true << "@Escaneos/placa.png";
    }
    void filasConLaRutaEntera()
    {
        QFETCH(QString, guardado);
        QFETCH(int, tipo);
        QFETCH(QString, aca);
        QFETCH(bool, seQuita);
        QFETCH(QString, ubicado);
        TPracticaTemporal practica;
        const QString programa = practica.CarpetaDelPrograma();
        const QString vieja = practica.Ruta("Consultorio viejo/");
        guardado.replace(u'@', vieja);
        ubicado.replace(u'@', vieja).replace(u'#', programa);
        if (guardado.startsWith(vieja)) Crear(guardado);
        if (!aca.isEmpty()) Crear(programa + aca);
        auto modulo = practica.CrearModulo();
        modulo->tPacientes->AgregarConValores({1, QStringLiteral("Pérez")});
        AgregarImagen(*modulo, {{2030, 1, 1}, guardado, TTipoDeImagen(tipo), {}});
        modulo->tImagenes->Primero();
        QCOMPARE(Guardado(*modulo), guardado);
        if (seQuita) QVERIFY(QDir(vieja).removeRecursively());
        QCOMPARE(ImagenActual(*modulo).archivo, ubicado);
    }
    void soloArchivosComunes_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("enlace a un archivo ajeno") << "enlace"
                                                   << "es un enlace simbólico";
        QTest::newRow("enlace en la carpeta de imágenes") << "enlace adentro"
                                                          << "es un enlace simbólico";
        QTest::newRow("enlace a una cola") << "enlace a cola"
                                           << "es un enlace simbólico";
        QTest::newRow("cola con nombre") << "cola"
                                         << "no es un archivo común";
    }
    void soloArchivosComunes()
    {
        QFETCH(QString, clase);
        QFETCH(QString, motivo);
        if (PracticaTemporal::MotorActual() != "sqlite")
            QSKIP("los archivos son los mismos con cualquier motor");
        TPracticaTemporal practica;
        const QString carpeta = CarpetaDeMedios(practica.CarpetaDelPrograma(), TTipoDeImagen::Foto);
        QVERIFY(QDir().mkpath(carpeta));
        QTemporaryDir ajena;
        const QString secreto = ajena.filePath("secreto.png");
        Crear(secreto);
        const QString cola = ajena.filePath("cola.png");
        QCOMPARE(::mkfifo(QFile::encodeName(cola).constData(), 0666), 0);
        QString elegido = ajena.filePath("foto.png");
        if (clase == "enlace")
            QVERIFY(QFile::link(secreto, elegido));
        else if (clase == "enlace adentro")
            QVERIFY(QFile::link(secreto, elegido = carpeta + "adentro.png"));
        else if (clase == "enlace a cola")
            QVERIFY(QFile::link(cola, elegido));
        else
            elegido = cola;
        QString mensaje;
        try {
            LlevarALaCarpeta(elegido, carpeta);
        } catch (const ErrorDeArchivo& e) {
            mensaje = e.mensaje();
        }
        QVERIFY2(mensaje.contains(elegido) && mensaje.contains(motivo), qPrintable(mensaje));
        const QStringList quedan =
            QDir(carpeta).entryList(QDir::Files | QDir::System | QDir::Hidden);
        QCOMPARE(quedan, clase == "enlace adentro" ? QStringList{"adentro.png"} : QStringList{});
    }
};

QTEST_MAIN(PruebaImagenesGuardadas)
#include "test_imagenes_guardadas.moc"

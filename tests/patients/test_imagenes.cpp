// The pictures and videos of a patient on a real practice, through their
// widgets: a picture added from the dialog, copied into the program's
// folder and shown scaled; the kind filter; the file box and its two file
// dialogs; files that are missing, not pictures, huge or with very long
// names; a video the player cannot decode; changing a row held by another
// copy; deleting with Cancel as the default.
#include "Campos.h"
#include "CargarImagenes.h"
#include "FichaDePrueba.h"
#include "ImagenesDePacientes.h"
#include "LectorDeImagenes.h"
#include "PanelImagenesPacientes.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The panel and its dialog over the patient screens of one test.
struct TImagenesDePrueba
{
    TFichaDePrueba f;
    TCargarImagenes dialogo{f.Carpeta()};
    TPanelImagenesPacientes panel{*f.modulo, dialogo, f.Carpeta()};
    QTemporaryDir afuera; // a folder outside the program's

    TImagenesDePrueba()
    {
        // As the main window does when first shown.
        for (const char* media : {"Imagenes", "Videos"})
            QDir().mkpath(f.Carpeta() + media);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
    ~TImagenesDePrueba() { panel.Lector().EsperarTerminar(); }

    QString Png(const QString& nombre, const QSize& tamano, QColor color = Qt::red)
    {
        QImage imagen(tamano, QImage::Format_RGB32);
        imagen.fill(color);
        const QString ruta = afuera.filePath(nombre);
        if (!imagen.save(ruta, "PNG")) return {};
        return ruta;
    }
    QString Texto(const QString& nombre, const QByteArray& contenido)
    {
        QFile a(afuera.filePath(nombre));
        if (!a.open(QIODevice::WriteOnly)) return {};
        a.write(contenido);
        return a.fileName();
    }
    void Agregar(const QString& archivo, TTipoDeImagen tipo, const QDate& fecha = {2030, 1, 1})
    {
        const QString copia = LlevarALaCarpeta(archivo, CarpetaDeMedios(f.Carpeta(), tipo));
        AgregarImagen(*f.modulo, {fecha, copia, tipo, QString()});
    }
    int Filas() const { return panel.GrillaImagenes->model()->rowCount(); }
    QString Visto() const { return panel.Visor->text().remove(QChar(0x200B)); }
};

// Types `archivo` into a file dialog's name box and accepts, as a user
// would (selectFile leaves a name box that has the focus alone).
void Escribir(QFileDialog* d, const QString& archivo)
{
    auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nombre);
    nombre->setText(archivo);
}

// Chooses `archivo` in a file dialog once it opens.
void ElegirEn(QFileDialog* d, const QString& archivo)
{
    AlMostrarse(d, [d, archivo] {
        Escribir(d, archivo);
        static_cast<QDialog*>(d)->accept();
    });
}

QSize mostrada(const QLabel* visor)
{
    return visor->pixmap().isNull() ? QSize() : visor->pixmap().size();
}

} // namespace

class PruebaImagenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // From the dialog: the file chosen through its button, the comment,
    // "Aceptar"; the row is the patient's, a picture (Tipo 0), names a copy
    // in the program's Imagenes folder, and the picture shows scaled to the
    // area.
    void agregarFotoDesdeElDialogo()
    {
        TImagenesDePrueba p;
        const int perez = p.f.AgregarPaciente("Pérez", "Luis");
        const QString png = p.Png("sonrisa.png", {1000, 500});
        bool visto = false;
        AlMostrarse(&p.dialogo, [&] {
            visto = true;
            QVERIFY(p.dialogo.Imagen->isChecked());
            QVERIFY(p.dialogo.NombreDelArchivo->text().isEmpty());
            ElegirEn(p.dialogo.opSeleccionarImagen(), png);
            QTest::mouseClick(p.dialogo.BotonDelArchivo, Qt::LeftButton);
            QCOMPARE(p.dialogo.NombreDelArchivo->text(), png);
            // Typed as it is written, a dot ending each part.
            p.dialogo.Fecha->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(p.dialogo.Fecha, "2.4.2030");
            Teclear(p.dialogo.DescripcionDeLaImagen, "Antes del blanqueamiento");
            QTest::mouseClick(p.dialogo.Aceptar, Qt::LeftButton);
        });
        p.panel.Agregar();
        QVERIFY(visto);

        const QString copia = p.f.Carpeta() + "Imagenes/sonrisa.png";
        QCOMPARE(p.f.CantidadGuardada("Imagenes", "ControlPaciente", perez), 1);
        // By its name in the media folder: found wherever the program folder goes.
        QCOMPARE(p.f.Guardado("Imagenes", "ControlPaciente", perez, "Archivo").toString(),
                 QString("sonrisa.png"));
        QCOMPARE(p.f.Guardado("Imagenes", "ControlPaciente", perez, "Tipo").toInt(), 0);
        QCOMPARE(p.f.Guardado("Imagenes", "ControlPaciente", perez, "Descripcion").toString(),
                 QString("Antes del blanqueamiento"));
        QVERIFY(p.f.Guardado("Imagenes", "ControlPaciente", perez, "Control").toInt() > perez);
        QCOMPARE(p.f.Guardado("Imagenes", "ControlPaciente", perez, "Fecha").toDate(),
                 QDate(2030, 4, 2));
        QCOMPARE(QImage(copia).size(), QSize(1000, 500));
        QVERIFY(QFileInfo::exists(png));

        QCOMPARE(p.Filas(), 1);
        QCOMPARE(p.panel.GrillaImagenes->model()->index(0, 1).data().toString(),
                 QString("sonrisa.png"));
        QCOMPARE(p.panel.DBDescripcionImagen->toPlainText(), QString("Antes del blanqueamiento"));
        QTRY_VERIFY(mostrada(p.panel.Visor).isValid());
        const QSize area = p.panel.Panel11->contentsRect().size();
        QVERIFY(mostrada(p.panel.Visor).width() <= area.width());
        QCOMPARE(mostrada(p.panel.Visor).width(), mostrada(p.panel.Visor).height() * 2);
        QVERIFY(p.f.operador.mostrados.isEmpty());
    }

    // Both titles are centred; the names keep to the left under theirs.
    void titulos()
    {
        TImagenesDePrueba p;
        p.f.AgregarPaciente("Pérez", "Luis");
        p.Agregar(p.Png("a.png", {8, 8}), TTipoDeImagen::Foto);
        const QAbstractItemModel* m = p.panel.GrillaImagenes->model();
        auto alineacion = [](const QVariant& v) { return Qt::Alignment(v.toInt()); };
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Nombre"));
        for (int columna : {0, 1})
            QCOMPARE(alineacion(m->headerData(columna, Qt::Horizontal, Qt::TextAlignmentRole)),
                     Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(alineacion(m->index(0, 1).data(Qt::TextAlignmentRole)),
                 Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The three radio buttons show pictures, videos, or both; a new row of
    // a kind the filter hides brings every row back into view; the table is
    // left unfiltered while the panel is hidden.
    void filtro()
    {
        TImagenesDePrueba p;
        p.f.AgregarPaciente("Pérez", "Luis");
        const QString png = p.Png("a.png", {8, 8});
        p.Agregar(png, TTipoDeImagen::Foto, {2030, 1, 1});
        p.Agregar(p.Texto("b.ogv", "video"), TTipoDeImagen::Video, {2030, 1, 2});
        p.Agregar(png, TTipoDeImagen::Foto, {2030, 1, 3});
        QVERIFY(p.panel.FotosYVideos->isChecked());
        QCOMPARE(p.Filas(), 3);
        struct Caso
        {
            QRadioButton* boton;
            int filas;
        };
        for (const Caso& c : {Caso{p.panel.SoloFotos, 2}, Caso{p.panel.SoloVideos, 1},
                              Caso{p.panel.FotosYVideos, 3}, Caso{p.panel.SoloFotos, 2}}) {
            QTest::mouseClick(c.boton, Qt::LeftButton);
            QVERIFY(c.boton->isChecked());
            QCOMPARE(p.Filas(), c.filas);
            QCOMPARE(p.f.modulo->tImagenes->CantidadDeRegistros(), c.filas);
        }
        p.panel.hide();
        QCOMPARE(p.f.modulo->tImagenes->CantidadDeRegistros(), 3);
        p.panel.show();
        QCOMPARE(p.Filas(), 2);

        // A video added under "Solo fotos".
        AlMostrarse(&p.dialogo, [&] {
            p.dialogo.Video->setChecked(true);
            ElegirEn(p.dialogo.opSeleccionarVideo(), p.Texto("c.ogv", "otro video"));
            QTest::mouseClick(p.dialogo.BotonDelArchivo, Qt::LeftButton);
            QTest::mouseClick(p.dialogo.Aceptar, Qt::LeftButton);
        });
        p.panel.Agregar();
        QVERIFY(p.panel.FotosYVideos->isChecked());
        QCOMPARE(p.Filas(), 4);
        QVERIFY(QFileInfo::exists(p.f.Carpeta() + "Videos/c.ogv"));
    }

    // The file box takes no typing; cancelling a file dialog leaves it as
    // it was; with "Video" the button opens the video dialog, not the
    // picture one; "Aceptar" without a file says so and stays.
    void cajaDelArchivo()
    {
        TImagenesDePrueba p;
        TCargarImagenes& d = p.dialogo;
        const QString png = p.Png("placa.png", {4, 4});
        d.PonerValores({QDate(2030, 1, 1), png, TTipoDeImagen::Foto, {}});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.NombreDelArchivo->setFocus();
        Teclear(d.NombreDelArchivo, "otra cosa");
        QTest::keyClick(d.NombreDelArchivo, Qt::Key_Backspace);
        QCOMPARE(d.NombreDelArchivo->text(), png);

        for (QFileDialog* dialogo : {d.opSeleccionarImagen(), d.opSeleccionarVideo()}) {
            (dialogo == d.opSeleccionarVideo() ? d.Video : d.Imagen)->setChecked(true);
            bool abierto = false;
            AlMostrarse(dialogo, [&] {
                abierto = true;
                QCOMPARE(dialogo->directory().absolutePath(),
                         QDir(p.f.Carpeta() +
                              (dialogo == d.opSeleccionarVideo() ? "Videos" : "Imagenes"))
                             .absolutePath());
                Escribir(dialogo, p.Texto("no.ogv", "x"));
                dialogo->reject();
            });
            d.NombreDelArchivoButtonClick();
            QVERIFY(abierto);
            QCOMPARE(d.NombreDelArchivo->text(), png);
        }

        const QString video = p.Texto("consulta.ogv", "video");
        ElegirEn(d.opSeleccionarVideo(), video);
        d.NombreDelArchivoButtonClick();
        QCOMPARE(d.NombreDelArchivo->text(), video);

        d.PonerValores({QDate(2030, 1, 1), {}, TTipoDeImagen::Foto, {}});
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(p.f.operador.mostrados, QStringList{"Debe seleccionar un archivo"});
        d.reject();
    }

    // What the right-hand area says for a file that went from the disk, a
    // file that is not a picture, and a video file that is missing; a huge
    // picture arrives later, scaled, and a newer choice is never replaced
    // by an older picture still being read.
    void archivosMalos()
    {
        TImagenesDePrueba p;
        p.f.AgregarPaciente("Pérez", "Luis");
        const QString chica = p.Png("chica.png", {40, 20});
        const QString grande = p.Png("grande.png", {7300, 5500}, Qt::blue);
        QVERIFY(!grande.isEmpty());
        const QString ida = p.Png("ida.png", {4, 4});
        p.Agregar(ida, TTipoDeImagen::Foto, {2030, 1, 1});
        QVERIFY(QFile::remove(p.f.Carpeta() + "Imagenes/ida.png"));
        p.Agregar(p.Texto("falsa.png", "esto no es una imagen"), TTipoDeImagen::Foto, {2030, 1, 2});
        p.Agregar(grande, TTipoDeImagen::Foto, {2030, 1, 3});
        p.Agregar(chica, TTipoDeImagen::Foto, {2030, 1, 4});
        p.Agregar(p.Texto("v.ogv", "v"), TTipoDeImagen::Video, {2030, 1, 5});
        QVERIFY(QFile::remove(p.f.Carpeta() + "Videos/v.ogv"));
        TTabla& t = *p.f.modulo->tImagenes;

        t.Primero();
        QTRY_VERIFY(p.Visto().startsWith("No se encuentra el archivo\n"));
        QVERIFY(p.Visto().endsWith("Imagenes/ida.png"));
        t.Siguiente();
        QTRY_VERIFY(p.Visto().startsWith("El archivo no es una imagen que se pueda mostrar"));

        // The huge one is asked for and the list moves on at once: the small
        // one is what stays on show.
        t.Siguiente();
        QVERIFY(!mostrada(p.panel.Visor).isValid());
        t.Siguiente();
        p.panel.Lector().EsperarTerminar();
        QTRY_COMPARE(mostrada(p.panel.Visor), QSize(40, 20));
        QTest::qWait(50);
        QCOMPARE(mostrada(p.panel.Visor), QSize(40, 20));

        t.Anterior();
        QTRY_VERIFY_WITH_TIMEOUT(mostrada(p.panel.Visor).isValid(), 30000);
        const QSize area = p.panel.Panel11->contentsRect().size();
        QVERIFY(mostrada(p.panel.Visor).width() <= area.width());
        QVERIFY(mostrada(p.panel.Visor).height() <= area.height());

        t.Ultimo();
        QCOMPARE(p.Visto(), "No se encuentra el archivo\n" + p.f.Carpeta() + "Videos/v.ogv");
        QVERIFY(!p.panel.Reproducir->isEnabled());
        QVERIFY(p.f.operador.mostrados.isEmpty());
    }

    // A row stored with the full path of a program folder that has since
    // moved (a restore into another folder, another machine) shows the
    // picture or plays the video the program's own media folders hold under
    // that name.
    void carpetaDelProgramaMovida()
    {
        TImagenesDePrueba p;
        p.f.AgregarPaciente("Pérez", "Luis");
        const QString vieja = p.afuera.filePath("Consultorio viejo/");
        QVERIFY(QDir().mkpath(vieja + "Imagenes"));
        QVERIFY(QDir().mkpath(vieja + "Videos"));
        QImage roja(30, 10, QImage::Format_RGB32);
        roja.fill(Qt::red);
        QVERIFY(roja.save(vieja + "Imagenes/placa.png"));
        QFile video(vieja + "Videos/consulta.ogv");
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("no es un video");
        video.close();
        for (const char* archivo : {"Imagenes/placa.png", "Videos/consulta.ogv"})
            QVERIFY(QFile::copy(vieja + archivo, p.f.Carpeta() + archivo));
        AgregarImagen(*p.f.modulo,
                      {{2030, 1, 1}, vieja + "Imagenes/placa.png", TTipoDeImagen::Foto, {}});
        AgregarImagen(*p.f.modulo,
                      {{2030, 1, 2}, vieja + "Videos/consulta.ogv", TTipoDeImagen::Video, {}});
        QVERIFY(QDir(vieja).removeRecursively());

        TTabla& t = *p.f.modulo->tImagenes;
        t.Primero();
        QTRY_COMPARE(mostrada(p.panel.Visor), QSize(30, 10));
        t.Siguiente();
        QTRY_VERIFY(p.panel.Reproductor());
        QCOMPARE(p.panel.Reproductor()->source().toLocalFile(),
                 p.f.Carpeta() + "Videos/consulta.ogv");
    }

    // Names: a file name so long its path would not fit the field is copied
    // under a shorter name, extension kept; a different file of the same
    // name gets a numbered name, never replacing the first; the same file
    // again is taken as the copy already there.
    void nombresDeArchivo()
    {
        TImagenesDePrueba p;
        const QString carpeta = CarpetaDeMedios(p.f.Carpeta(), TTipoDeImagen::Foto);
        const QString largo = p.Png(QString(246, u'n') + ".png", {6, 6});
        QVERIFY(!largo.isEmpty());
        const QString copia = LlevarALaCarpeta(largo, carpeta);
        QVERIFY(copia.size() <= LargoDeArchivo);
        QVERIFY(copia.startsWith(carpeta + "nnn"));
        QVERIFY(copia.endsWith(".png"));
        QCOMPARE(QImage(copia).size(), QSize(6, 6));

        const QString roja = p.Png("placa.png", {5, 5});
        QCOMPARE(LlevarALaCarpeta(roja, carpeta), carpeta + "placa.png");
        QCOMPARE(LlevarALaCarpeta(roja, carpeta), carpeta + "placa.png");
        QCOMPARE(LlevarALaCarpeta(carpeta + "placa.png", carpeta), carpeta + "placa.png");
        QTemporaryDir otra;
        QImage verde(5, 5, QImage::Format_RGB32);
        verde.fill(Qt::green);
        QVERIFY(verde.save(otra.filePath("placa.png")));
        QCOMPARE(LlevarALaCarpeta(otra.filePath("placa.png"), carpeta), carpeta + "placa (2).png");
        QCOMPARE(QImage(carpeta + "placa.png").pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(QImage(carpeta + "placa (2).png").pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(QDir(carpeta).entryList(QDir::Hidden | QDir::Files).filter(".parcial").isEmpty());

        try {
            LlevarALaCarpeta(p.afuera.filePath("no existe.png"), carpeta);
            QFAIL("Se copió un archivo que no existe");
        } catch (const ErrorDePrelvo& e) {
            QVERIFY(e.mensaje().startsWith("No se encuentra el archivo"));
        }
    }

    // A file the player cannot decode is said so in the area, through the
    // player's own error; a real small video is given to the player and
    // its bar is enabled.
    void video()
    {
        TImagenesDePrueba p;
        p.f.AgregarPaciente("Pérez", "Luis");
        p.Agregar(p.Texto("roto.mp4", QByteArray(4096, 'x')), TTipoDeImagen::Video);
        TTabla& t = *p.f.modulo->tImagenes;
        t.Primero();
        QVERIFY(p.panel.Reproductor());
        QCOMPARE(p.panel.Reproductor()->source(),
                 QUrl::fromLocalFile(p.f.Carpeta() + "Videos/roto.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(p.Visto().startsWith("No se puede reproducir el video\n"), 20000);
        QVERIFY(!p.panel.Reproducir->isEnabled());

        const QString gst = QStandardPaths::findExecutable("gst-launch-1.0");
        if (gst.isEmpty()) QSKIP("gst-launch-1.0 no está instalado");
        const QString ogv = p.afuera.filePath("consulta.ogv");
        QProcess gen;
        gen.start(gst, {"-q", "videotestsrc", "num-buffers=10", "!", "theoraenc", "!", "oggmux",
                        "!", "filesink", "location=" + ogv});
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitCode(), 0);
        p.Agregar(ogv, TTipoDeImagen::Video, {2030, 2, 1});
        t.Ultimo();
        QCOMPARE(p.panel.Reproductor()->source(),
                 QUrl::fromLocalFile(p.f.Carpeta() + "Videos/consulta.ogv"));
        QVERIFY(p.panel.Reproducir->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(p.panel.Reproductor()->mediaStatus() == QMediaPlayer::LoadedMedia,
                                 20000);
        QVERIFY(p.Visto().isEmpty());
        QTest::mouseClick(p.panel.Reproducir, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(p.panel.Reproductor()->playbackState() !=
                                         QMediaPlayer::PlayingState ||
                                     p.panel.Reproductor()->position() > 0,
                                 20000);
        QTest::mouseClick(p.panel.Detener, Qt::LeftButton);
        QCOMPARE(p.panel.Reproductor()->playbackState(), QMediaPlayer::StoppedState);
    }

    // "Modificar" changes the row through the same dialog, and a row another
    // copy holds is refused with its message and left as it was; "Eliminar"
    // asks with Cancel as the default, and deleting leaves the file; both
    // say so when there is no row.
    void modificarYEliminar()
    {
        TImagenesDePrueba p;
        const int perez = p.f.AgregarPaciente("Pérez", "Luis");
        p.panel.Modificar();
        p.panel.Eliminar();
        QCOMPARE(p.f.operador.mostrados,
                 (QStringList{"No existen registros de Imagenes para modificar",
                              "No existen registros de Imagenes para eliminar"}));
        p.f.operador.Reiniciar();

        p.Agregar(p.Png("a.png", {4, 4}), TTipoDeImagen::Foto);
        p.f.modulo->tImagenes->Primero();
        AlMostrarse(&p.dialogo, [&] {
            QCOMPARE(p.dialogo.Fecha->date(), QDate(2030, 1, 1));
            QCOMPARE(p.dialogo.NombreDelArchivo->text(), p.f.Carpeta() + "Imagenes/a.png");
            p.dialogo.Fecha->setDate(QDate(2031, 6, 7));
            Teclear(p.dialogo.DescripcionDeLaImagen, "Control");
            QTest::mouseClick(p.dialogo.Aceptar, Qt::LeftButton);
        });
        QTest::mouseDClick(
            p.panel.GrillaImagenes->viewport(), Qt::LeftButton, {},
            p.panel.GrillaImagenes->visualRect(p.panel.GrillaImagenes->model()->index(0, 0))
                .center());
        // The double click asks for the main window's command; here the test
        // is the main window.
        p.panel.Modificar();
        QCOMPARE(p.f.operador.mostrados, QStringList());
        QCOMPARE(p.f.Guardado("Imagenes", "ControlPaciente", perez, "Descripcion").toString(),
                 QString("Control"));
        QCOMPARE(p.f.Guardado("Imagenes", "ControlPaciente", perez, "Fecha").toDate(),
                 QDate(2031, 6, 7));

        {
            TProcesoAuxiliar otra("aux_pacientes", p.f.ArgumentosDeCopia());
            QCOMPARE(otra.Leer(), QString("LISTO"));
            QCOMPARE(otra.Pedir(QString("detalle Imagenes.db %1").arg(perez)), QString("EDITANDO"));
            bool abierto = false;
            // Waits no longer than the refusal: no timer may outlive the dialog.
            AlMostrarse(
                &p.dialogo, [&] { abierto = true; }, 0);
            p.panel.Modificar();
            QTest::qWait(50);
            QVERIFY(!abierto);
            QCOMPARE(p.f.operador.mostrados,
                     QStringList{"El registro de la imagen esta siendo usado por otro usuario"});
            QCOMPARE(p.f.modulo->tImagenes->Estado(), EstadoDataSet::Consulta);
            QCOMPARE(otra.Pedir("soltar"), QString("SUELTO"));
            otra.Escribir("salir");
        }

        p.f.operador.Reiniciar();
        p.panel.Eliminar();
        QCOMPARE(p.f.operador.preguntas,
                 QStringList{"¿Esta seguro que desea eliminar el registro de la imagen?"});
        QCOMPARE(p.f.CantidadGuardada("Imagenes", "ControlPaciente", perez), 1);
        p.f.operador.respuestas.push_back(true);
        p.panel.Eliminar();
        QCOMPARE(p.f.CantidadGuardada("Imagenes", "ControlPaciente", perez), 0);
        QCOMPARE(p.Filas(), 0);
        QVERIFY(QFileInfo::exists(p.f.Carpeta() + "Imagenes/a.png"));
        QTRY_VERIFY(p.Visto().isEmpty() && !mostrada(p.panel.Visor).isValid());
    }
};

QTEST_MAIN(PruebaImagenes)
#include "test_imagenes.moc"

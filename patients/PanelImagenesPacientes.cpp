/*
 * Lists the selected patient's pictures and videos, filters them by kind, and shows the current
 * one with its comment. A row change in modulo_.tImagenes leads to mostrarActual, which asks
 * lector_ for a picture, delivered later by signal, or hands a video to a player created on first
 * use. mostrado_ keeps the key of the item in view, so the same one is not loaded twice in a row.
 * The table is shared with other screens: showEvent applies the filter and loads the current item,
 * and hideEvent takes the filter off and stops the video. A comment being edited is stored when
 * the focus leaves it and before Agregar or Modificar opens the dialog.
 */
#include "PanelImagenesPacientes.h"

#include "CargarImagenes.h"
#include "EnlaceDeCampo.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeBaseDeDatos.h"
#include "FilasDelPaciente.h"
#include "ImagenesDePacientes.h"
#include "LectorDeImagenes.h"
#include "ModeloDeDataSet.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"
#include "Teclas.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

namespace {

const QString SinFilasParaModificar =
    QStringLiteral("No existen registros de Imagenes para modificar");
const QString SinFilasParaEliminar =
    QStringLiteral("No existen registros de Imagenes para eliminar");
const QString PreguntaEliminar =
    QStringLiteral("¿Esta seguro que desea eliminar el registro de la imagen?");
const QString ErrorAlEliminar =
    QStringLiteral("Se ha producido un error al intentar eliminar el registro de la imagen");
const QString ErrorAlGrabar =
    QStringLiteral("Se ha producido un error al intentar grabar el registro de la imagen");
const QString FilaBloqueada =
    QStringLiteral("El registro de la imagen esta siendo usado por otro usuario");

// A long path has no blanks to wrap at: it may wrap anywhere.
QString cortable(const QString& texto)
{
    QString r;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A zero-width space goes in ahead of characters 40, 80 and so on, counting from 0: a text
        // of 100 characters gets two, one of 40 gets none. It serves only for display; the result
        // must not be used as a path.
        if (i > 0 && i % 40 == 0) r += QChar(0x200B);
        r += texto.at(i);
    }
    return r;
}

} // namespace

// Everything is placed by fixed coordinates. In the left column the grid ends at 229, the filter
// bar at 254, the heading at 274 and the comment at 402, each starting where the one above ends,
// so a change in one height must be carried down to the rest.
TPanelImagenesPacientes::TPanelImagenesPacientes(TModulo& modulo, TCargarImagenes& dialogo,
                                                 const QString& carpetaDelPrograma, QWidget* padre)
    : TPanelDeTrabajo({"AgregarImagen", "ModificarImagen", "EliminarImagen", nullptr}, padre),
      modulo_(modulo), dialogo_(dialogo), carpeta_(carpetaDelPrograma),
      lector_(new TLectorDeImagenes(this))
{
    setObjectName(QStringLiteral("pImagenesPacientes"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);

    GrillaImagenes = new QTableView(this);
    GrillaImagenes->setObjectName(QStringLiteral("GrillaImagenes"));
    GrillaImagenes->setAccessibleName(QStringLiteral("Imagenes y videos"));
    GrillaImagenes->setGeometry(4, 4, 330, 225);
    // The end of a path is its name: that is the part kept in view.
    GrillaImagenes->setTextElideMode(Qt::ElideLeft);
    GrillaImagenes->setWordWrap(false);
    GrillaImagenes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    using namespace Campos::Imagenes;
    auto* modelo =
        new TModeloDeDataSet(modulo_.tImagenes, {QString(Fecha), QString(Archivo)}, this);
    modelo->EstablecerTitulos({QStringLiteral("Fecha"), QStringLiteral("Nombre")});
    modelo->EstablecerAlineaciones({Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter});
    modelo->EstablecerAlineacionesDeTitulos({Qt::AlignCenter, Qt::AlignCenter});
    EnlazarGrilla(GrillaImagenes, modelo);
    // The date column takes what the name column leaves: 330 - 243 = 87, less the frame on both
    // sides, which is 85 with a frame of 1. The two then fill the grid exactly, as there is no
    // horizontal scroll bar to reach anything beyond.
    GrillaImagenes->setColumnWidth(0, 330 - 243 - 2 * GrillaImagenes->frameWidth());
    GrillaImagenes->setColumnWidth(1, 243);

    auto* panel12 = new QFrame(this);
    panel12->setObjectName(QStringLiteral("Panel12"));
    panel12->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel12->setGeometry(4, 229, 330, 25);
    SoloFotos = new QRadioButton(QStringLiteral("Solo fotos"), panel12);
    SoloFotos->setObjectName(QStringLiteral("SoloFotos"));
    SoloVideos = new QRadioButton(QStringLiteral("Solo videos"), panel12);
    SoloVideos->setObjectName(QStringLiteral("SoloVideos"));
    FotosYVideos = new QRadioButton(QStringLiteral("Fotos y videos"), panel12);
    FotosYVideos->setObjectName(QStringLiteral("FotosYVideos"));
    // Checked before toggled is connected below, so building the panel does not touch the table's
    // filter.
    FotosYVideos->setChecked(true);
    Teclas::TabALaOpcionMarcada({SoloFotos, SoloVideos, FotosYVideos});
    auto* mostrar = new QLabel(QStringLiteral("Mostar:"), panel12);
    mostrar->setBuddy(SoloFotos);
    auto* fila12 = new QHBoxLayout(panel12);
    fila12->setContentsMargins(3, 0, 2, 0);
    fila12->setSpacing(3);
    for (QWidget* w : std::initializer_list<QWidget*>{mostrar, SoloFotos, SoloVideos, FotosYVideos})
        fila12->addWidget(w);
    for (QRadioButton* r : {SoloFotos, SoloVideos, FotosYVideos})
        connect(r, &QRadioButton::toggled, this, [this](bool elegido) {
            // One choice fires toggled twice, for the option switched off and for the one switched
            // on; only the second applies the filter.
            if (elegido) aplicarFiltro();
        });

    DBDescripcionImagen = new QPlainTextEdit(this);
    DBDescripcionImagen->setObjectName(QStringLiteral("DBDescripcionImagen"));
    Teclas::TabSaleDelMemo(DBDescripcionImagen);
    DBDescripcionImagen->setGeometry(4, 274, 330, 128);
    auto* panel14 = new QLabel(QStringLiteral("Comentario de la imagen o video"), this);
    panel14->setObjectName(QStringLiteral("Panel14"));
    panel14->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel14->setAlignment(Qt::AlignCenter);
    panel14->setGeometry(4, 254, 330, 20);
    panel14->setBuddy(DBDescripcionImagen);
    auto* enlace =
        new TEnlaceDeCampo(DBDescripcionImagen, modulo_.dImagenes, QString(Descripcion), this);
    enlace->EstablecerMensajeDeBloqueo(FilaBloqueada);
    // Through this, eventFilter learns that the focus has left the comment.
    DBDescripcionImagen->installEventFilter(this);

    auto* panel11 = new QFrame(this);
    Panel11 = panel11;
    panel11->setObjectName(QStringLiteral("Panel11"));
    panel11->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel11->setGeometry(340, 4, 320, 412);
    Visor = new QLabel(panel11);
    Visor->setObjectName(QStringLiteral("Visor"));
    Visor->setAlignment(Qt::AlignCenter);
    Visor->setWordWrap(true);
    Visor->setAccessibleName(QStringLiteral("Imagen o video"));
    area_ = new QStackedLayout(panel11);
    area_->setContentsMargins(2, 2, 2, 2);
    area_->addWidget(Visor);

    mpControl = new QWidget(this);
    mpControl->setObjectName(QStringLiteral("mpControl"));
    // Centred under the viewer: (320 - 85) / 2 gives 117, so the bar starts at 457.
    mpControl->setGeometry(340 + (320 - 85) / 2, 416, 85, 30);
    auto boton = [this](const char* nombre, const QString& titulo, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(mpControl);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setText(titulo);
        b->setToolTip(titulo);
        b->setAccessibleName(titulo);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Three buttons of 27 and two gaps of 2 make the 85 pixels of mpControl, and 26 plus
        // margins of 2 above and below make its 30 of height. These sizes change together.
        b->setFixedSize(27, 26);
        // Disabled until mostrarVideo has a file to play.
        b->setEnabled(false);
        return b;
    };
    Reproducir = boton("Reproducir", QStringLiteral("Reproducir"), QStyle::SP_MediaPlay);
    Pausa = boton("Pausa", QStringLiteral("Pausa"), QStyle::SP_MediaPause);
    Detener = boton("Detener", QStringLiteral("Detener"), QStyle::SP_MediaStop);
    auto* filaControl = new QHBoxLayout(mpControl);
    filaControl->setContentsMargins(0, 2, 0, 2);
    filaControl->setSpacing(2);
    for (QToolButton* b : {Reproducir, Pausa, Detener})
        filaControl->addWidget(b);
    connect(Reproducir, &QToolButton::clicked, this, [this] {
        // The player does not exist until the first video is shown, hence the test here and in the
        // two handlers below.
        if (reproductor_) reproductor_->play();
    });
    connect(Pausa, &QToolButton::clicked, this, [this] {
        if (reproductor_) reproductor_->pause();
    });
    connect(Detener, &QToolButton::clicked, this, [this] {
        if (reproductor_) reproductor_->stop();
    });

    connect(lector_, &TLectorDeImagenes::ImagenLista, this,
            [this](const QString&, const QImage& imagen) {
                // The pixmap takes the place of the blank text mostrarActual left while the
                // picture was being read.
                Visor->setPixmap(QPixmap::fromImage(imagen));
            });
    connect(lector_, &TLectorDeImagenes::ImagenFallida, this,
            [this](const QString&, const QString& motivo) { mostrarTexto(motivo); });
    // Whatever the row, only what it names is asked for; a picture is read
    // off this thread, so moving down the list never waits for one.
    connect(modulo_.tImagenes, &TDataSet::FilaCambiada, this, [this] {
        // While the panel is hidden, row changes load nothing; showEvent catches up with the row
        // that is current by then.
        if (isVisible()) mostrarActual();
    });

    // A double click or Enter is the toolbar's "Modificar", dispatched as the toolbar does.
    PedirConLaGrilla(GrillaImagenes, TComando::Modificar);
}

TPanelImagenesPacientes::~TPanelImagenesPacientes()
{
    // The player, its audio output and the video screen are deleted after this body, with the
    // panel's other child objects. Playback ends here, while all of them still exist.
    if (reproductor_) reproductor_->stop();
}

bool TPanelImagenesPacientes::sinFilas() const
{
    const TTabla* t = modulo_.tImagenes;
    return !t->Activo() || !modulo_.tPacientes->TieneFila() || !t->TieneFila();
}

QString TPanelImagenesPacientes::SeleccionActiva() const
{
    return SeleccionDelPaciente(modulo_);
}

void TPanelImagenesPacientes::Agregar()
{
    if (!modulo_.tPacientes->TieneFila()) return;
    // A comment still being edited belongs to the row now current, so it is stored before a new
    // row is added to the same table.
    grabarDescripcion();
    dialogo_.PonerValores({QDate::currentDate(), {}, TTipoDeImagen::Foto, {}});
    // What was accepted and not stored (the connection lost, the disk full)
    // is shown again as typed until it is stored or given up.
    while (dialogo_.exec() == QDialog::Accepted) {
        TImagen imagen = dialogo_.Valores();
        try {
            // The file goes to the folder for its kind first, and the row then records the path
            // returned, not the one the user picked.
            imagen.archivo =
                LlevarALaCarpeta(imagen.archivo, CarpetaDeMedios(carpeta_, imagen.tipo));
        } catch (const ErrorDeArchivo& e) {
            // No row has been written at this point, so giving up leaves no record of a file that
            // could not be brought in.
            TOperador::Actual().Aviso(e.mensaje());
            return;
        }
        // The new row must be in view: a filter that hides its kind goes.
        if ((imagen.tipo == TTipoDeImagen::Foto && SoloVideos->isChecked()) ||
            (imagen.tipo == TTipoDeImagen::Video && SoloFotos->isChecked()))
            FotosYVideos->setChecked(true);
        // Checking FotosYVideos above fires toggled and so runs aplicarFiltro, which means the
        // filter is already off when the row is stored. A new photo with SoloVideos chosen takes
        // that path; a new video leaves the filter as it is.
        try {
            AgregarImagen(modulo_, imagen);
            return;
        } catch (const ErrorDeBaseDeDatos& e) {
            TOperador::Actual().Aviso(ErrorAlGrabar + QStringLiteral(": ") + e.mensaje());
            // Only an error that GrabacionReintentable accepts brings the dialog back; after any
            // other the loop ends.
            if (!GrabacionReintentable(e)) return;
        }
    }
}

void TPanelImagenesPacientes::Modificar()
{
    if (sinFilas()) {
        TOperador::Actual().Aviso(SinFilasParaModificar);
        return;
    }
    // Stored before Editar, so that cancelling the dialog, which cancels the edit, does not throw
    // away a comment typed earlier.
    grabarDescripcion();
    TTabla& t = *modulo_.tImagenes;
    // The row is held while the dialog is open: another copy cannot change
    // it under the user's hands.
    try {
        t.Editar();
    } catch (const ErrorDeBaseDeDatos&) {
        TOperador::Actual().Aviso(FilaBloqueada);
        return;
    }
    // Read once the row is held, and kept to tell below whether the file or its kind was changed.
    const TImagen antes = ImagenActual(modulo_);
    dialogo_.PonerValores(antes);
    // Gives up the edit and with it the hold on the row. An error while cancelling is swallowed,
    // since the change is being abandoned anyway.
    auto soltar = [&t] {
        try {
            if (t.EnEdicion()) t.Cancelar();
        } catch (const ErrorDeBaseDeDatos&) {
        }
    };
    // What was accepted and not stored (the connection lost, the disk full)
    // is shown again as typed until it is stored or given up.
    while (dialogo_.exec() == QDialog::Accepted) {
        TImagen imagen = dialogo_.Valores();
        try {
            // A new date or comment alone leaves the file where it is. A change of kind counts
            // even with the same path, because the folder depends on the kind.
            if (imagen.archivo != antes.archivo || imagen.tipo != antes.tipo)
                imagen.archivo =
                    LlevarALaCarpeta(imagen.archivo, CarpetaDeMedios(carpeta_, imagen.tipo));
        } catch (const ErrorDeArchivo& e) {
            // Released before the message, so the row is not held for as long as the message stays
            // open.
            soltar();
            TOperador::Actual().Aviso(e.mensaje());
            return;
        }
        try {
            ModificarImagen(modulo_, imagen);
            return;
        } catch (const ErrorDeBaseDeDatos& e) {
            TOperador::Actual().Aviso(ErrorAlGrabar + QStringLiteral(": ") + e.mensaje());
            if (!GrabacionReintentable(e)) return;
        }
    }
    // Reached only when the dialog is cancelled; a stored change returns from inside the loop.
    soltar();
}

void TPanelImagenesPacientes::Eliminar()
{
    if (sinFilas()) {
        TOperador::Actual().Aviso(SinFilasParaEliminar);
        return;
    }
    EliminarConPregunta(*modulo_.tImagenes, PreguntaEliminar, ErrorAlEliminar);
}

void TPanelImagenesPacientes::aplicarFiltro()
{
    TTabla& t = *modulo_.tImagenes;
    Protegido([&] {
        // A hidden panel counts as showing everything, so switching an option while it is out of
        // view cannot filter the shared table.
        if (FotosYVideos->isChecked() || !isVisible()) {
            t.EstablecerFiltrado(false);
            return;
        }
        const TTipoDeImagen tipo =
            SoloVideos->isChecked() ? TTipoDeImagen::Video : TTipoDeImagen::Foto;
        // The condition is set before filtering is turned on, so the table is not filtered for a
        // moment by the previous kind.
        t.DefinirFiltroCampoIgual(QString(Campos::Imagenes::Tipo), int(tipo));
        t.EstablecerFiltrado(true);
    });
}

void TPanelImagenesPacientes::showEvent(QShowEvent* evento)
{
    TPanelDeTrabajo::showEvent(evento);
    // The filter comes first because it can change which row is current. mostrado_ is then
    // cleared, or mostrarActual would take an unchanged key to mean there is nothing to load.
    aplicarFiltro();
    mostrado_.clear();
    mostrarActual();
}

void TPanelImagenesPacientes::hideEvent(QHideEvent* evento)
{
    TPanelDeTrabajo::hideEvent(evento);
    // The table is shared: no other screen, nor the deletion of a patient,
    // may find it filtered.
    Protegido([this] {
        if (modulo_.tImagenes->Activo()) modulo_.tImagenes->EstablecerFiltrado(false);
    });
    lector_->Olvidar();
    // Otherwise the sound would go on behind another screen.
    detenerVideo();
    mostrado_.clear();
}

void TPanelImagenesPacientes::mostrarActual()
{
    const TTabla& t = *modulo_.tImagenes;
    if (!t.Activo() || !t.TieneFila()) {
        // With the key forgotten, the same item is loaded afresh if it becomes current again.
        mostrado_.clear();
        lector_->Olvidar();
        detenerVideo();
        mostrarTexto(QString());
        return;
    }
    const TImagen imagen = ImagenActual(modulo_);
    // The kind is part of the key: a row changed from photo to video with the same path must be
    // shown anew.
    const QString clave = QString::number(int(imagen.tipo)) + u':' + imagen.archivo;
    // A row signal that changes neither kind nor path, such as one after a new comment, leaves a
    // playing video alone.
    if (clave == mostrado_) return;
    mostrado_ = clave;
    if (imagen.tipo == TTipoDeImagen::Video) {
        lector_->Olvidar();
        mostrarVideo(imagen.archivo);
        return;
    }
    detenerVideo();
    // Blanks the viewer at once, so the previous row's picture is not seen beside the new row
    // while its own is being read.
    mostrarTexto(QString());
    // The 4 pixels are the layout's margins of 2 on each side. With a frame of 1, the 320 by 412
    // panel leaves 318 by 410 inside it, and the picture is asked for at 314 by 406.
    lector_->Pedir(imagen.archivo, Panel11->contentsRect().size() - QSize(4, 4));
}

void TPanelImagenesPacientes::mostrarTexto(const QString& texto)
{
    Visor->clear();
    Visor->setText(cortable(texto));
    // Brings the label in front of the video screen, so a caller that wants the video in view must
    // switch to it afterwards.
    area_->setCurrentWidget(Visor);
}

void TPanelImagenesPacientes::detenerVideo()
{
    for (QToolButton* b : {Reproducir, Pausa, Detener})
        b->setEnabled(false);
    // Until a player exists the area holds only Visor, so there is nothing to switch back.
    if (!reproductor_) return;
    reproductor_->stop();
    // An empty source makes the player let go of the file, which stopping alone does not do.
    reproductor_->setSource(QUrl());
    area_->setCurrentWidget(Visor);
}

void TPanelImagenesPacientes::mostrarVideo(const QString& archivo)
{
    detenerVideo();
    // Also turns away an empty path or a folder, and does so before a player is created.
    if (!QFileInfo(archivo).isFile()) {
        mostrarTexto(QStringLiteral("No se encuentra el archivo\n%1").arg(archivo));
        return;
    }
    // Must come before pantalla_ is used, as it is created in there.
    crearReproductor();
    mostrarTexto(QString());
    area_->setCurrentWidget(pantalla_);
    for (QToolButton* b : {Reproducir, Pausa, Detener})
        b->setEnabled(true);
    // Set last, so that if the file fails at once, videoFallido disables the buttons after they
    // were enabled and its message stays in view. Nothing plays until the user presses Reproducir.
    reproductor_->setSource(QUrl::fromLocalFile(archivo));
}

void TPanelImagenesPacientes::crearReproductor()
{
    // One player serves every video for the life of the panel; a second call changes nothing.
    if (reproductor_) return;
    reproductor_ = new QMediaPlayer(this);
    reproductor_->setObjectName(QStringLiteral("Reproductor"));
    salida_ = new QAudioOutput(this);
    reproductor_->setAudioOutput(salida_);
    pantalla_ = new QVideoWidget(Panel11);
    pantalla_->setObjectName(QStringLiteral("Pantalla"));
    area_->addWidget(pantalla_);
    reproductor_->setVideoOutput(pantalla_);
    // A file the player cannot decode says so in the area, in words.
    connect(reproductor_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) {
                if (error != QMediaPlayer::NoError) videoFallido();
            });
    // A bad file may be reported by both signals. Handling it twice sets the same state and text,
    // and the empty source left by detenerVideo is not invalid media, so it raises no message.
    connect(reproductor_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus estado) {
                if (estado == QMediaPlayer::InvalidMedia) videoFallido();
            });
}

void TPanelImagenesPacientes::videoFallido()
{
    // Taken from the player and not from the current row, so the message names the file that
    // failed.
    const QString archivo = reproductor_->source().toLocalFile();
    for (QToolButton* b : {Reproducir, Pausa, Detener})
        b->setEnabled(false);
    mostrarTexto(QStringLiteral("No se puede reproducir el video\n%1").arg(archivo));
}

void TPanelImagenesPacientes::grabarDescripcion()
{
    // The callers do not check whether an edit is open; that is left to GrabarEdicion.
    GrabarEdicion(*modulo_.tImagenes, ErrorAlGrabar);
}

bool TPanelImagenesPacientes::eventFilter(QObject* objeto, QEvent* evento)
{
    // The comment is stored when the focus leaves it, and its lock goes.
    if (objeto == DBDescripcionImagen && evento->type() == QEvent::FocusOut) grabarDescripcion();
    // The event is passed on, because the memo needs its own FocusOut to finish losing the focus.
    return TPanelDeTrabajo::eventFilter(objeto, evento);
}

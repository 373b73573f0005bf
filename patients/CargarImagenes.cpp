/*
 * Edits the date, kind, file and description of one picture or video, exchanged with the caller as
 * a TImagen. PonerValores fills the controls, accept refuses to close without a file, and Valores
 * reads the controls back; the file is only named here, neither opened nor copied. The kind marked
 * in the radio buttons decides which of two file dialogs the "..." button opens, each made at its
 * first use and then reused.
 */
#include "CargarImagenes.h"

#include "CajaDeFecha.h"
#include "Formatos.h"
#include "Operador.h"
#include "Teclas.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Only builds the dialog; padre owns it. ExistingFile limits the choice to a single file that
// exists, which is why the caller needs just the first of the selected files.
QFileDialog* dialogoDeArchivos(QWidget* padre, const QString& nombre, const QString& titulo,
                               const QString& carpeta, const QStringList& filtros)
{
    auto* d = new QFileDialog(padre, titulo, carpeta);
    d->setObjectName(nombre);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setNameFilters(filtros);
    return d;
}

// The buddy ties the label to its control, and Qt can take the accessible name from it when the
// control has none of its own.
QLabel* etiqueta(const QString& texto, QWidget* companero, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(companero);
    return l;
}

} // namespace

// The two folders are worked out once here and serve later as the starting points of the file
// dialogs.
TCargarImagenes::TCargarImagenes(const QString& carpetaDelPrograma, QWidget* padre)
    : TDialogo(padre), carpetaDeImagenes_(CarpetaDeMedios(carpetaDelPrograma, TTipoDeImagen::Foto)),
      carpetaDeVideos_(CarpetaDeMedios(carpetaDelPrograma, TTipoDeImagen::Video))
{
    setObjectName(QStringLiteral("CargarImagenes"));
    setWindowTitle(QStringLiteral("Carga de Imagenes y Videos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(438, 341);

    auto* barraTipo = new QFrame(this);
    barraTipo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Radio buttons with the same parent exclude each other, so both belong to barraTipo: checking
    // one clears the other.
    Imagen = new QRadioButton(QStringLiteral("Imagen"), barraTipo);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Video = new QRadioButton(QStringLiteral("Video"), barraTipo);
    Video->setObjectName(QStringLiteral("Video"));
    Teclas::TabALaOpcionMarcada({Imagen, Video});
    auto* filaTipo = new QHBoxLayout(barraTipo);
    filaTipo->setContentsMargins(6, 2, 6, 2);
    filaTipo->addWidget(etiqueta(QStringLiteral("Tipo:"), Imagen, barraTipo));
    filaTipo->addWidget(Imagen);
    filaTipo->addWidget(Video);
    filaTipo->addStretch();

    Fecha = new TCajaDeFecha(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setCalendarPopup(true);
    Fecha->setDisplayFormat(Formatos::FormatoFechaCorta());

    NombreDelArchivo = new QLineEdit(this);
    NombreDelArchivo->setObjectName(QStringLiteral("NombreDelArchivo"));
    // Filled by its button only; a name longer than the field holds is
    // shortened when the file is copied into the program's folder.
    NombreDelArchivo->setReadOnly(true);
    // The description below is 330 wide; the 26 taken off are the button's 24 and the spacing of
    // 2, so the row ends level with it: 304 + 2 + 24 = 330.
    NombreDelArchivo->setFixedWidth(330 - 26);
    BotonDelArchivo = new QToolButton(this);
    BotonDelArchivo->setObjectName(QStringLiteral("BotonDelArchivo"));
    BotonDelArchivo->setText(QStringLiteral("..."));
    BotonDelArchivo->setToolTip(QStringLiteral("Elegir archivo"));
    // "..." names nothing: it reads as its hint.
    BotonDelArchivo->setAccessibleName(BotonDelArchivo->toolTip());
    BotonDelArchivo->setFixedWidth(24);
    connect(BotonDelArchivo, &QToolButton::clicked, this,
            &TCargarImagenes::NombreDelArchivoButtonClick);
    auto* filaArchivo = new QHBoxLayout;
    filaArchivo->setSpacing(2);
    filaArchivo->addWidget(NombreDelArchivo);
    filaArchivo->addWidget(BotonDelArchivo);
    filaArchivo->addStretch();

    DescripcionDeLaImagen = new QPlainTextEdit(this);
    DescripcionDeLaImagen->setObjectName(QStringLiteral("DescripcionDeLaImagen"));
    DescripcionDeLaImagen->setFixedSize(330, 181);
    Teclas::TabSaleDelMemo(DescripcionDeLaImagen);

    auto* grilla = new QGridLayout;
    grilla->addWidget(etiqueta(QStringLiteral("Fecha:"), Fecha, this), 0, 0);
    grilla->addWidget(Fecha, 0, 1, Qt::AlignLeft);
    grilla->addWidget(etiqueta(QStringLiteral("Nombre:"), NombreDelArchivo, this), 1, 0);
    grilla->addLayout(filaArchivo, 1, 1);
    auto* etiquetaDescripcion =
        etiqueta(QStringLiteral("Descripción:"), DescripcionDeLaImagen, this);
    // The helper centres labels vertically, which would leave this one halfway down a box 181
    // pixels high.
    etiquetaDescripcion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grilla->addWidget(etiquetaDescripcion, 2, 0);
    grilla->addWidget(DescripcionDeLaImagen, 2, 1);

    auto* barraBotones = new QFrame(this);
    barraBotones->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), barraBotones);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), barraBotones);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    // Goes to the override below, so the check for a file also covers Enter on the default button.
    connect(Aceptar, &QPushButton::clicked, this, &TCargarImagenes::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* filaBotones = new QHBoxLayout(barraBotones);
    filaBotones->setContentsMargins(6, 4, 6, 4);
    filaBotones->addStretch();
    filaBotones->addWidget(Aceptar);
    filaBotones->addWidget(Cancelar);

    auto* columna = new QVBoxLayout(this);
    // Without outer margins the two raised bars reach the edges of the window.
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(barraTipo);
    columna->addLayout(grilla, 1);
    columna->addWidget(barraBotones);

    // Starts as a new entry: today's date, no file, a picture, no description. The date is that of
    // construction, so a dialog kept for days needs PonerValores again to show the current one.
    PonerValores({QDate::currentDate(), {}, TTipoDeImagen::Foto, {}});
}

// Made on the first call and kept in imagenes_; this dialog is its parent and deletes it. The
// folder is only where it opens, and the user may choose a file elsewhere.
QFileDialog* TCargarImagenes::opSeleccionarImagen()
{
    if (!imagenes_)
        imagenes_ = dialogoDeArchivos(
            this, QStringLiteral("opSeleccionarImagen"), QStringLiteral("Seleccionar imagen"),
            carpetaDeImagenes_,
            {QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.PNG "
                            "*.JPG *.JPEG *.BMP *.GIF *.TIF *.TIFF)"),
             QStringLiteral("Todos los archivos (*)")});
    return imagenes_;
}

// A second dialog, not the first with its filters changed, so that browsing for videos leaves the
// picture dialog's folder and filter alone.
QFileDialog* TCargarImagenes::opSeleccionarVideo()
{
    if (!videos_)
        videos_ = dialogoDeArchivos(
            this, QStringLiteral("opSeleccionarVideo"), QStringLiteral("Seleccionar video"),
            carpetaDeVideos_,
            {QStringLiteral("Videos (*.mp4 *.avi *.mkv *.mov *.mpg *.mpeg *.ogv *.webm *.wmv "
                            "*.MP4 *.AVI *.MKV *.MOV *.MPG *.MPEG *.WMV)"),
             QStringLiteral("Todos los archivos (*)")});
    return videos_;
}

void TCargarImagenes::PonerValores(const TImagen& valores)
{
    Fecha->setDate(valores.fecha);
    (valores.tipo == TTipoDeImagen::Video ? Video : Imagen)->setChecked(true);
    NombreDelArchivo->setText(valores.archivo);
    // setText leaves the cursor at the end, and a path longer than the box would show only its
    // tail.
    NombreDelArchivo->setCursorPosition(0);
    DescripcionDeLaImagen->setPlainText(valores.descripcion);
    // Works on a hidden dialog too: Qt remembers the widget and gives it the focus when the window
    // is shown.
    Fecha->setFocus();
}

TImagen TCargarImagenes::Valores() const
{
    // The values go by position, in TImagen's member order: date, file, kind, description. Nothing
    // is checked here; only accept requires a file.
    return {Fecha->date(), NombreDelArchivo->text(),
            Video->isChecked() ? TTipoDeImagen::Video : TTipoDeImagen::Foto,
            DescripcionDeLaImagen->toPlainText()};
}

// Cancelling the file dialog leaves the name already shown. The chosen path is stored in full
// after cleanPath removes redundant parts: "/a/b/../c.png" becomes "/a/c.png".
void TCargarImagenes::NombreDelArchivoButtonClick()
{
    QFileDialog* d = Video->isChecked() ? opSeleccionarVideo() : opSeleccionarImagen();
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return;
    NombreDelArchivo->setText(QDir::cleanPath(d->selectedFiles().constFirst()));
}

// Returning without calling the base class keeps the dialog open with all that was entered. The
// focus goes to the button because the name box is read-only.
void TCargarImagenes::accept()
{
    if (NombreDelArchivo->text().isEmpty()) {
        TOperador::Actual().Aviso(QStringLiteral("Debe seleccionar un archivo"));
        BotonDelArchivo->setFocus();
        return;
    }
    TDialogo::accept();
}

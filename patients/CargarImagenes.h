#pragma once

#include "Dialogo.h"
#include "ImagenesDePacientes.h"

class QDateEdit;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Carga de Imagenes y Videos": the date, kind, file and comment of one
// picture or video of a patient. The file box is filled only by its button,
// which opens the picture-file dialog or, for "Video", the video-file
// dialog; the picture dialog starts in the program folder's Imagenes folder
// and the video dialog in its Videos folder. "Aceptar" needs a file.
class TCargarImagenes : public TDialogo
{
    Q_OBJECT

public:
    TCargarImagenes(const QString& carpetaDelPrograma, QWidget* padre = nullptr);

    // Puts the values in the controls; the caller does it before each showing.
    void PonerValores(const TImagen& valores);
    TImagen Valores() const;

    QRadioButton* Imagen;
    QRadioButton* Video;
    QDateEdit* Fecha;
    QLineEdit* NombreDelArchivo;
    QToolButton* BotonDelArchivo;
    QPlainTextEdit* DescripcionDeLaImagen;
    QPushButton* Aceptar;
    QPushButton* Cancelar;
    // The picture-file and video-file dialogs, made when first needed (Qt's
    // own dialog brings controls of its own that are not the program's).
    QFileDialog* opSeleccionarImagen();
    QFileDialog* opSeleccionarVideo();

    // Handlers, public so tests reach them by name.
    void NombreDelArchivoButtonClick();

public slots:
    void accept() override;

private:
    QString carpetaDeImagenes_;
    QString carpetaDeVideos_;
    QFileDialog* imagenes_ = nullptr;
    QFileDialog* videos_ = nullptr;
};

#pragma once

#include "PanelDeTrabajo.h"

class TCargarImagenes;
class TLectorDeImagenes;
class TModulo;
class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPlainTextEdit;
class QRadioButton;
class QStackedLayout;
class QTableView;
class QToolButton;
class QVideoWidget;

// The pictures and videos of the selected patient, the work panel
// pImagenesPacientes: the list with its filter, the comment of the selected
// row, and at the right the picture, scaled to fit and read off the
// interface thread, or the video with its play, pause and stop bar. Under
// "Pacientes" - "Imagenes" the toolbar adds a row (TCargarImagenes),
// changes the selected one through the same dialog and deletes it (the file
// stays on the disk).
class TPanelImagenesPacientes : public TPanelDeTrabajo
{
    Q_OBJECT

public:
    TPanelImagenesPacientes(TModulo& modulo, TCargarImagenes& dialogo,
                            const QString& carpetaDelPrograma, QWidget* padre = nullptr);
    ~TPanelImagenesPacientes() override;

    void Agregar() override;
    void Modificar() override;
    void Eliminar() override;
    QString SeleccionActiva() const override;

    QTableView* GrillaImagenes;
    QRadioButton* SoloFotos;
    QRadioButton* SoloVideos;
    QRadioButton* FotosYVideos;
    QPlainTextEdit* DBDescripcionImagen;
    QWidget* Panel11;
    // What the right-hand area says, or the picture it shows.
    QLabel* Visor;
    QWidget* mpControl;
    QToolButton* Reproducir;
    QToolButton* Pausa;
    QToolButton* Detener;

    // Made when the first video is shown.
    QMediaPlayer* Reproductor() const { return reproductor_; }
    TLectorDeImagenes& Lector() const { return *lector_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    bool sinFilas() const;
    void aplicarFiltro();
    void mostrarActual();
    void mostrarTexto(const QString& texto);
    void mostrarVideo(const QString& archivo);
    void detenerVideo();
    void crearReproductor();
    void videoFallido();
    void grabarDescripcion();

    TModulo& modulo_;
    TCargarImagenes& dialogo_;
    QString carpeta_;
    TLectorDeImagenes* lector_;
    QStackedLayout* area_;
    QMediaPlayer* reproductor_ = nullptr;
    QAudioOutput* salida_ = nullptr;
    QVideoWidget* pantalla_ = nullptr;
    // The file and kind on show, so a row read again does not read it again.
    QString mostrado_;
};

#pragma once

#include "CopiaDeSeguridad.h"

#include "Dialogo.h"

class TAnimacionDeCopia;
class TCajaDeCarpeta;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The backup on leaving the program: asked for or made at once, by the
// backup option of Kovrel.Ini, into the backup folder. The copy runs on a
// thread of its own while this dialog shows that files are being copied
// (its taller copying look, the animation, and a bar of files and bytes),
// so the window keeps painting however large the media folders are; its
// second button then reads "Detener copia" and stops the copy.
class TCopiarSistema : public TDialogo
{
    Q_OBJECT

public:
    // carpetaDelSistema ends with a separator; carpetaWindows holds Kovrel.Ini.
    TCopiarSistema(const QString& carpetaDelSistema, const QString& carpetaWindows,
                   QWidget* padre = nullptr);

    static constexpr int AltoEnReposo = 200;
    static constexpr int AltoCopiando = 300;

    QLabel* Imagen;
    QLabel* Explicacion;
    QLabel* Etiqueta; // "Hacer &copia de seguridad en:"
    QLineEdit* CopiarEn;
    TCajaDeCarpeta* CajaCopiarEn;
    QPushButton* HacerCopia;
    QPushButton* Cancelar;
    QLabel* lCopiando;
    TAnimacionDeCopia* Animar;
    QProgressBar* Progreso;

    // The exit step: reads the backup option and folder, then asks, copies at
    // once, or does nothing. False when the program must stay open (a copy
    // without asking that could not be made).
    bool ProponerCopiaDeSeguridad();
    // Copies into the folder of CopiarEn; true when the backup holds the
    // practice's data (files that could not be copied are listed to the user
    // all the same). A practice with far fewer rows than the backup there
    // replaces it only when the user says so, both counts shown; declined,
    // nothing is copied (false, Declinada()).
    bool EjecutarCopia();
    bool Declinada() const { return declinada_; }
    void HacerCopiaClick();

    bool Copiando() const { return copiando_; }
    const TResultadoDeCopia& UltimoResultado() const { return resultado_; }
    // The program file copied; the running executable unless changed.
    void EstablecerEjecutable(const QString& ejecutable) { ejecutable_ = ejecutable; }

signals:
    // Each time the bar moves, with what it shows.
    void Avance(const TAvanceDeCopia& avance);

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void mostrarCopiando(bool copiando);
    void mostrarAvance(const TAvanceDeCopia& avance);
    // Runs `trabajo` on a thread of its own while the event loop turns.
    void enOtroHilo(const std::function<void()>& trabajo);

    QString carpetaDelSistema_;
    QString carpetaWindows_;
    QString ejecutable_;
    bool copiando_ = false;
    bool declinada_ = false;
    TCopiaDeSeguridad* enCurso_ = nullptr; // the copy "Detener copia" stops
    TResultadoDeCopia resultado_;
};

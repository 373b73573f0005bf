#pragma once

#include "Dialogo.h"

#include <QProcess>

class QLabel;
class QProgressBar;
class QPushButton;

// The import of an old installation, run as its own process (the command
// PrelvoImportar beside the program), so that nothing in reading the old
// files can take the program down; its steps shown as they come, and
// "Cancelar" stopping it, which leaves nothing imported.
class TImportando : public TDialogo
{
    Q_OBJECT

public:
    TImportando(const QString& importador, const QString& carpetaAnterior,
                const QString& carpetaDelPrograma, QWidget* padre = nullptr);

    // After exec(): the report when it was accepted, why not otherwise.
    const QString& Informe() const { return informe_; }
    const QString& Motivo() const { return motivo_; }

    QPushButton* bCancelar;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void leerPasos();
    void terminado(int codigo, QProcess::ExitStatus estado);
    void cancelar();

    QString importador_;
    QStringList argumentos_;
    QProcess proceso_;
    QLabel* paso_;
    QProgressBar* barra_;
    QString salida_;
    QString informe_;
    QString motivo_;
    bool cancelado_ = false;
    bool iniciado_ = false;
};

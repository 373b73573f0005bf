#pragma once

#include "Dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Asked once, on a folder without a practice: the professional's name and
// registration number, both required. The program never edits them again.
class TPrimerInicio : public TDialogo
{
    Q_OBJECT

public:
    explicit TPrimerInicio(QWidget* padre = nullptr);

    QString Profesional() const;
    QString Matricula() const;

    // Offers "Importar los datos de una instalación anterior…", which runs
    // `importador` (the import command) on the folder chosen into
    // `carpetaDelPrograma`.
    void PermitirImportar(const QString& importador, const QString& carpetaDelPrograma);
    // Runs the import from `carpetaAnterior`; on success the dialog is
    // accepted with the practice imported (the report shown), otherwise the
    // reason is shown and the dialog stays. Returns whether it was imported.
    bool ImportarDesde(const QString& carpetaAnterior);
    bool Importada() const { return importada_; }

    QLineEdit* eProfesional;
    QLineEdit* eMatricula;
    QPushButton* bImportar;

private:
    void actualizar();
    void elegirCarpeta();

    QString importador_;
    QString carpetaDelPrograma_;
    bool importada_ = false;

    QPushButton* bAceptar_;
    QLabel* falta_;
};

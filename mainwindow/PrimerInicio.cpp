/*
 * Collects two required texts, or takes over the data of an earlier installation instead. Each
 * change in either box runs actualizar, which decides whether the accept button is enabled and
 * what the notice says. The dialog ends accepted by two routes: the button, once both texts are
 * present, or a successful import, which sets importada_ and accepts without looking at the boxes;
 * the caller tells them apart with Importada. PermitirImportar has to run before an import, since
 * it supplies the command and the target folder.
 */
#include "PrimerInicio.h"

#include "Importando.h"
#include "Operador.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPrimerInicio::TPrimerInicio(QWidget* padre) : TDialogo(padre)
{
    setWindowTitle(QStringLiteral("Prelvo - Nueva práctica"));
    auto* explicacion =
        new QLabel(QStringLiteral("Es la primera vez que se inicia el sistema en esta carpeta.\n"
                                  "Ingrese los datos del profesional:"));
    eProfesional = new QLineEdit;
    eProfesional->setMaxLength(50);
    eMatricula = new QLineEdit;
    eMatricula->setMaxLength(10);
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("&Profesional:"), eProfesional);
    formulario->addRow(QStringLiteral("&Matrícula:"), eMatricula);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bAceptar_ = botones->button(QDialogButtonBox::Ok);
    bAceptar_->setText(QStringLiteral("Aceptar"));
    bAceptar_->setDefault(true);
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(eProfesional, &QLineEdit::textChanged, this, &TPrimerInicio::actualizar);
    connect(eMatricula, &QLineEdit::textChanged, this, &TPrimerInicio::actualizar);
    // Why "Aceptar" cannot be pressed yet, in view while it cannot.
    falta_ = new QLabel;
    falta_->setObjectName(QStringLiteral("Falta"));
    // Shown only where the import command is installed.
    bImportar = new QPushButton(QStringLiteral("&Importar los datos de una instalación anterior…"));
    // Left auto-default, this button would take Enter over from "Aceptar" whenever it had the
    // focus.
    bImportar->setAutoDefault(false);
    bImportar->hide();
    connect(bImportar, &QPushButton::clicked, this, &TPrimerInicio::elegirCarpeta);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(explicacion);
    capa->addLayout(formulario);
    capa->addWidget(falta_);
    capa->addWidget(bImportar);
    capa->addWidget(botones);
    setTabOrder(eProfesional, eMatricula);
    eProfesional->setFocus();
    // No textChanged has been emitted yet, so this call sets the first state. It must come after
    // the layout has adopted falta_: showing a label without a parent would open it as a window of
    // its own.
    actualizar();
}

// Trimmed, so a box with only spaces counts as empty in actualizar.
QString TPrimerInicio::Profesional() const
{
    return eProfesional->text().trimmed();
}

QString TPrimerInicio::Matricula() const
{
    return eMatricula->text().trimmed();
}

// Builds one sentence from what is missing: with both boxes empty it reads "Falta ingresar el
// profesional y la matrícula.", with only the second empty "Falta ingresar la matrícula."
void TPrimerInicio::actualizar()
{
    QStringList faltan;
    if (Profesional().isEmpty()) faltan << QStringLiteral("el profesional");
    if (Matricula().isEmpty()) faltan << QStringLiteral("la matrícula");
    const QString motivo =
        faltan.isEmpty()
            ? QString()
            : QStringLiteral("Falta ingresar %1.").arg(faltan.join(QStringLiteral(" y ")));
    bAceptar_->setEnabled(faltan.isEmpty());
    bAceptar_->setToolTip(motivo);
    falta_->setText(motivo);
    falta_->setVisible(!faltan.isEmpty());
}

void TPrimerInicio::PermitirImportar(const QString& importador, const QString& carpetaDelPrograma)
{
    importador_ = importador;
    carpetaDelPrograma_ = carpetaDelPrograma;
    bImportar->show();
}

void TPrimerInicio::elegirCarpeta()
{
    const QString carpeta = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Carpeta de la instalación anterior (o su carpeta de datos)"));
    if (!carpeta.isEmpty()) ImportarDesde(carpeta);
}

bool TPrimerInicio::ImportarDesde(const QString& carpetaAnterior)
{
    TImportando importando(importador_, carpetaAnterior, carpetaDelPrograma_, this);
    if (importando.exec() != QDialog::Accepted) {
        TOperador::Actual().Error(importando.Motivo());
        return false;
    }
    // Set before accept(), so that anything reacting to the acceptance already finds it true.
    // Profesional and Matricula may both be empty on this route.
    importada_ = true;
    TOperador::Actual().Aviso(importando.Informe());
    accept();
    return true;
}

/*
 * Runs the importer as a child process and turns its output into progress text and a final result.
 * The first show starts it; its standard output gathers in salida_, which feeds the label and, on
 * success, becomes the report. A failed start, the process's end and a cancellation each lead to
 * accept or reject, and motivo_ is set before every reject made here.
 */
#include "Importando.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TImportando::TImportando(const QString& importador, const QString& carpetaAnterior,
                         const QString& carpetaDelPrograma, QWidget* padre)
    : TDialogo(padre), importador_(importador), argumentos_{carpetaAnterior, carpetaDelPrograma}
{
    setWindowTitle(QStringLiteral("Prelvo - Importando los datos"));
    paso_ = new QLabel(QStringLiteral("Leyendo la instalación anterior…"));
    paso_->setObjectName(QStringLiteral("Paso"));
    // The command tells its steps, not how many remain: the bar shows it is
    // working, moving all the time.
    barra_ = new QProgressBar;
    barra_->setRange(0, 0);
    barra_->setAccessibleName(QStringLiteral("Progreso de la importación"));
    paso_->setBuddy(barra_);
    bCancelar = new QPushButton(QStringLiteral("Cancelar"));
    bCancelar->setAccessibleName(QStringLiteral("Cancelar la importación"));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(paso_);
    capa->addWidget(barra_);
    capa->addWidget(bCancelar, 0, Qt::AlignRight);
    setMinimumWidth(420);

    connect(bCancelar, &QPushButton::clicked, this, &TImportando::cancelar);
    connect(&proceso_, &QProcess::readyReadStandardOutput, this, &TImportando::leerPasos);
    connect(&proceso_, &QProcess::finished, this, &TImportando::terminado);
    // A failed start brings no finished signal, so the dialog is closed from here. A crash,
    // including the one kill() causes, does bring it and is left to terminado.
    connect(&proceso_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        motivo_ =
            QStringLiteral("No se pudo ejecutar %1: %2.").arg(importador_, proceso_.errorString());
        reject();
    });
}

void TImportando::showEvent(QShowEvent* evento)
{
    TDialogo::showEvent(evento);
    // A dialog hidden and shown again gets another show event; the import must run only once.
    if (iniciado_) return;
    iniciado_ = true;
    proceso_.start(importador_, argumentos_);
}

void TImportando::leerPasos()
{
    salida_ += QString::fromUtf8(proceso_.readAllStandardOutput());
    // Reads can stop mid-line, so the whole text is split again each time: after "A\nB" and then
    // "C\n", the label goes from "B" to "BC".
    const QStringList lineas = salida_.split(u'\n', Qt::SkipEmptyParts);
    if (!lineas.isEmpty()) paso_->setText(lineas.last());
}

void TImportando::terminado(int codigo, QProcess::ExitStatus estado)
{
    leerPasos();
    // Tested before the exit status, because a killed process counts as crashed and would be
    // reported as a failed import.
    if (cancelado_) {
        motivo_ = QStringLiteral("Se canceló la importación: no se importó nada.");
        reject();
    } else if (estado == QProcess::NormalExit && codigo == 0) {
        informe_ = salida_;
        accept();
    } else {
        motivo_ = QString::fromUtf8(proceso_.readAllStandardError()).trimmed();
        if (motivo_.isEmpty())
            motivo_ = QStringLiteral("La importación terminó con un error: no se importó nada.");
        reject();
    }
}

void TImportando::cancelar()
{
    // The import writes in one transaction: stopping the process before it
    // commits leaves the practice as it was.
    cancelado_ = true;
    bCancelar->setEnabled(false);
    if (proceso_.state() == QProcess::NotRunning) {
        motivo_ = QStringLiteral("Se canceló la importación: no se importó nada.");
        reject();
        return;
    }
    // A process still starting cannot be stopped yet.
    if (proceso_.state() == QProcess::Starting) proceso_.waitForStarted();
    // kill() does not wait; the dialog closes when finished reaches terminado.
    proceso_.kill();
}

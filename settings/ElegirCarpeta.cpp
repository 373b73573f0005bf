/*
 * Asks for one folder with Qt's file dialog and returns its cleaned path, or an empty string when
 * cancelled.
 */
#include "ElegirCarpeta.h"

#include <QDir>
#include <QFileDialog>

QString ElegirCarpeta(QWidget* padre, const QString& titulo, const QString& inicio)
{
    QFileDialog dialogo(padre, titulo, inicio);
    dialogo.setObjectName(QStringLiteral("ElegirCarpeta"));
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    const QString carpeta = dialogo.selectedFiles().constFirst();
    // Anything chosen that is not an existing folder gives the same empty result.
    return QFileInfo(carpeta).isDir() ? QDir::cleanPath(carpeta) : QString();
}

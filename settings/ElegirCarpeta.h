#pragma once

#include <QString>

class QWidget;

// The folder dialog of the folder boxes: only an existing folder can be
// chosen. Starts in `inicio`; gives the folder chosen, or an empty text when
// the user cancels.
QString ElegirCarpeta(QWidget* padre, const QString& titulo, const QString& inicio);

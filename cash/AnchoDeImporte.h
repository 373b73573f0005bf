#pragma once

#include <QString>

class QTableView;

// Sets a grid's amount column to its width, or wider when the text
// `mayor` (the widest figure it shows) would not fit whole in it at the
// grid's font.
void AnchoDeImporte(QTableView* grilla, int columna, int ancho, const QString& mayor);

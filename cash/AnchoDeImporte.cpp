#include "AnchoDeImporte.h"

#include <QStyle>
#include <QTableView>
#include <algorithm>

void AnchoDeImporte(QTableView* grilla, int columna, int ancho, const QString& mayor)
{
    // A cell keeps a margin on each side of its text, and the grid line.
    const int margen =
        grilla->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grilla) + 1;
    const int necesario = grilla->fontMetrics().horizontalAdvance(mayor) + 2 * margen + 1;
    grilla->setColumnWidth(columna, std::max(ancho, necesario));
}

/*
 * Turns a printer's settings into a list of page numbers, then plays those recorded pages onto the
 * printer. TrabajoDe must read the settings first, since Imprimir sets the copy count back to one
 * where the printer makes no copies itself. Failures come back as text naming the file or the
 * printer.
 */
#include "Impresion.h"

#include "Medidas.h"
#include "PaginaGrabada.h"
#include "Produccion.h"
#include "Reporte.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace Impresion {

TTrabajoDeImpresion TrabajoDe(const QPrinter& impresora, int cantidadDePaginas)
{
    TTrabajoDeImpresion t;
    const QPageRanges rangos = impresora.pageRanges();
    if (impresora.printRange() == QPrinter::PageRange && !rangos.isEmpty()) {
        // Each range is cut to the report: 3 to 9 of a 5-page report gives 3, 4, 5.
        for (const QPageRanges::Range& r : rangos.toRangeList())
            for (int p = qMax(r.from, 1); p <= qMin(r.to, cantidadDePaginas); ++p)
                t.Paginas << p;
    } else {
        for (int p = 1; p <= cantidadDePaginas; ++p)
            t.Paginas << p;
    }
    // A printer that makes copies itself is asked for them; a PDF file gets
    // every copy written out.
    t.Copias = impresora.supportsMultipleCopies() ? 1 : qMax(1, impresora.copyCount());
    t.Intercaladas = impresora.collateCopies();
    return t;
}

namespace {

QString fallo(const QPrinter& impresora)
{
    if (impresora.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("No se pudo escribir el archivo %1.\nVerifique que la carpeta "
                              "exista y que se pueda escribir en ella, o elija otro archivo.")
            .arg(impresora.outputFileName());
    return QStringLiteral("No se pudo imprimir en la impresora %1.").arg(impresora.printerName());
}

} // namespace

QString Imprimir(const TProduccion& paginas, QPrinter& impresora,
                 const TTrabajoDeImpresion& trabajo)
{
    // An empty job gives the same empty text as a success, and the printer is left untouched.
    if (trabajo.Paginas.isEmpty()) return {};
    const TFormatoDePagina& formato = paginas.Formato();
    impresora.setDocName(paginas.Titulo());
    impresora.setFullPage(true);
    impresora.setPageLayout(QPageLayout(QPageSize(formato.TamanoMm, QPageSize::Millimeter),
                                        QPageLayout::Portrait, QMarginsF()));
    // The repeats are already in `orden`; a count left at 3 could multiply them again.
    if (!impresora.supportsMultipleCopies()) impresora.setCopyCount(1);

    QList<int> orden;
    if (trabajo.Intercaladas) {
        for (int c = 0; c < trabajo.Copias; ++c)
            orden << trabajo.Paginas;
    } else {
        for (int p : trabajo.Paginas)
            for (int c = 0; c < trabajo.Copias; ++c)
                orden << p;
    }

    QPainter pintor;
    if (!pintor.begin(&impresora)) return fallo(impresora);
    const double pixelesPorMm = impresora.resolution() / Medidas::MmPorPulgada;
    bool primera = true;
    for (int numero : orden) {
        // begin() has already opened the first sheet, so a new one is asked for only between
        // pages; otherwise a blank would lead.
        if (!primera && !impresora.newPage()) {
            pintor.end();
            return fallo(impresora);
        }
        primera = false;
        PaginaGrabada::Pintar(pintor, paginas.Pagina(numero), pixelesPorMm);
    }
    // Closing the job can still fail after every page was drawn.
    if (!pintor.end()) return fallo(impresora);
    return {};
}

} // namespace Impresion

#pragma once

#include <QList>
#include <QString>

class QPrinter;
class TProduccion;

// What to send to the printer: pages counted from 1, in order, and how many
// copies this program itself has to make (one when the printer makes them).
struct TTrabajoDeImpresion
{
    QList<int> Paginas;
    int Copias = 1;
    bool Intercaladas = true; // 1 2 3, 1 2 3 rather than 1 1, 2 2, 3 3
};

namespace Impresion {

// The job a printer's settings ask for, as the print dialog leaves them, on
// a report of `cantidadDePaginas` pages: every page, or the range chosen
// (pages outside the report are ignored); the copies are left to a printer
// that makes them itself.
TTrabajoDeImpresion TrabajoDe(const QPrinter& impresora, int cantidadDePaginas);

// Sends the already produced pages to the printer (or PDF file) as the job
// says, full size on A4. Gives an empty text, or what went wrong in the
// user's words.
QString Imprimir(const TProduccion& paginas, QPrinter& impresora,
                 const TTrabajoDeImpresion& trabajo);

} // namespace Impresion

/*
 * Builds a date box restricted to its calendar, with the key and wheel handling left to
 * TCajaDeFecha.
 */
#include "FechaDeCalendario.h"

#include "CajaDeFecha.h"
#include "Formatos.h"

#include <QCalendarWidget>
#include <QDateEdit>

QDateEdit* CrearFechaDeCalendario(QWidget* padre, const QString& nombre,
                                  const QString& tituloDelCalendario)
{
    // Owned by `padre`; with a null parent the caller must delete it.
    auto* fecha = new TCajaDeFecha(padre);
    fecha->setObjectName(nombre);
    fecha->SoloCalendario();
    fecha->setDisplayFormat(Formatos::FormatoFechaCorta());
    fecha->calendarWidget()->setWindowTitle(tituloDelCalendario);
    fecha->calendarWidget()->setAccessibleName(tituloDelCalendario);
    return fecha;
}

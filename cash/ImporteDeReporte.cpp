/*
 * Puts a dollar sign before the shared text format for cents.
 */
#include "ImporteDeReporte.h"

#include "Formatos.h"

QString ImporteDeReporte(qint64 centavos)
{
    return u'$' + Formatos::TextoDeCentavos(centavos);
}

#include "ImporteDeReporte.h"

#include "CajaDiaria.h"
#include "Formatos.h"

#include <cmath>

QString ImporteDeReporte(qint64 centavos)
{
    const double importe = CajaDiaria::DeCentavos(centavos);
    const bool cabe = std::fabs(QString::number(importe, 'g', 8).toDouble()) < 1e8;
    return u'$' + (cabe ? Formatos::TextoDeImporte(importe) : Formatos::TextoDeCentavos(centavos));
}

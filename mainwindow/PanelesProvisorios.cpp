#include "PanelesProvisorios.h"

#include "Campos.h"
#include "Formatos.h"
#include "Modulo.h"

#include <QLabel>

TPanelVacio::TPanelVacio(const QString& nombre, const TRamas& ramas, const QString& leyenda,
                         QWidget* padre)
    : TPanelDeTrabajo(ramas, padre)
{
    setObjectName(nombre);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(680, 446);
    if (!leyenda.isEmpty()) {
        auto* l = new QLabel(leyenda, this);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(0, 0, 680, 446);
    }
}

TPanelCajaProvisorio::TPanelCajaProvisorio(TModulo& modulo, QWidget* padre)
    : TPanelVacio(QStringLiteral("pMovimientosCaja"),
                  {"AgregarMovimientoDeCaja", "ModificarMovimientoDeCaja",
                   "EliminarMovimientoDeCaja", "ImprimirCaja"},
                  {}, padre),
      modulo_(modulo)
{
}

void TPanelCajaProvisorio::AbrirCabecera()
{
    for (TTabla* t : {modulo_.tCierreDeCaja, modulo_.tCaja})
        if (t->Activo() && !t->Vacio()) t->Ultimo();
}

QString TPanelCajaProvisorio::SeleccionActiva() const
{
    const TTabla* cierres = modulo_.tCierreDeCaja;
    QString ultimo = QStringLiteral("No existen registros");
    if (cierres->Activo() && !cierres->Vacio())
        ultimo = Formatos::TextoDeFecha(cierres->Campo(Campos::CierresDeCaja::Fecha).ComoFecha());
    return QStringLiteral(" Fecha del último cierre: ") + ultimo;
}

/*
 * Sets up the shared detail editor with two option boxes side by side and a text box below them.
 * Filling, reading and accepting are inherited; the constructor only declares the boxes and their
 * fields, then closes the form with terminar.
 */
#include "CargarComunicacion.h"

#include "Campos.h"

#include <QComboBox>
#include <QGridLayout>

TCargarComunicacion::TCargarComunicacion(const QString& carpetaDelSistema, QWidget* padre)
    : TCargarDetalle(QStringLiteral("CargarComunicacion"),
                     QStringLiteral("Carga de Comunicaciones"), QSize(409, 159), padre)
{
    using namespace Campos::Comunicar;
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    eTipo = opciones(g, 0, 0, QStringLiteral("Tipo de comunicación"), QStringLiteral("eTipo"), Tipo,
                     20, carpetaDelSistema + QStringLiteral("Datos/Comunicaciones.Txt"));
    eOtros =
        opciones(g, 0, 1, QStringLiteral("Detalle de comunicación"), QStringLiteral("eOtros"),
                 Otros, 20, carpetaDelSistema + QStringLiteral("Datos/TiposDeComunicaciones.Txt"));
    // The last argument makes the box span both columns, under the two option boxes.
    eDetalle = caja(g, 1, 0, QStringLiteral("Número/Dirección/Página"), QStringLiteral("eDetalle"),
                    Detalle, 50, 2);
    terminar(g);
    primera_ = eTipo;
}

/*
 * Sets up the shared detail editor for addresses, with nine boxes in two columns, each tied to one
 * field. Filling and reading go through the base class's list, so a box added here with caja or
 * opciones takes part in both without further code.
 */
#include "CargarDireccion.h"

#include "Campos.h"

#include <QComboBox>
#include <QGridLayout>

TCargarDireccion::TCargarDireccion(const QString& carpetaDelSistema, QWidget* padre)
    : TCargarDetalle(QStringLiteral("CargarDireccion"), QStringLiteral("Carga de Direcciones"),
                     QSize(356, 314), padre)
{
    using namespace Campos::Direcciones;
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    eTipo = opciones(g, 0, 0, QStringLiteral("Tipo de dirección"), QStringLiteral("eTipo"), Tipo,
                     30, carpetaDelSistema + QStringLiteral("Datos/Direcciones.Txt"));
    eCalle = caja(g, 1, 0, QStringLiteral("Calle"), QStringLiteral("eCalle"), Calle, 30);
    eNro = caja(g, 2, 0, QStringLiteral("Nro."), QStringLiteral("eNro"), Nro, 10);
    ePiso = caja(g, 3, 0, QStringLiteral("Piso"), QStringLiteral("ePiso"), Piso, 10);
    eDpto = caja(g, 4, 0, QStringLiteral("Dpto."), QStringLiteral("eDpto"), Dpto, 10);
    // The right column starts only when the left one is complete: Tab follows the order of
    // creation, so it runs down the left column and then down the right.
    eCP = caja(g, 0, 1, QStringLiteral("C.P."), QStringLiteral("eCP"), CP, 10);
    eLocalidad =
        caja(g, 1, 1, QStringLiteral("Localidad"), QStringLiteral("eLocalidad"), Localidad, 30);
    eProvincia =
        caja(g, 2, 1, QStringLiteral("Provincia"), QStringLiteral("eProvincia"), Provincia, 30);
    ePais = caja(g, 3, 1, QStringLiteral("Pais"), QStringLiteral("ePais"), Pais, 30);
    terminar(g);
    primera_ = eTipo;
}

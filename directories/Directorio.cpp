#include "Directorio.h"

#include "Campos.h"
#include "Modulo.h"

TDirectorio TDirectorio::Laboratorios(TModulo& modulo)
{
    using namespace Campos::Laboratorios;
    return {QStringLiteral("pDatosLaboratorios"),
            modulo.tLaboratorios,
            modulo.dLaboratorios,
            Laboratorio,
            QStringLiteral("Laboratorio"),
            QStringLiteral("GrillaLaboratorios"),
            QStringLiteral("BuscarLaboratorio"),
            QStringLiteral("PaginasLaboratorios"),
            {{QStringLiteral("Nombre:"), QStringLiteral("dbLaboratorio"), Laboratorio}},
            QStringLiteral("GrillaDireccionesLaboratorios"),
            QStringLiteral("GrillaComunicarLaboratorios"),
            QStringLiteral("spLaboratorios"),
            QStringLiteral("del laboratorio"),
            QStringLiteral("Laboratorios"),
            {"AgregarLaboratorio", nullptr, "EliminarLaboratorio", nullptr}};
}

TDirectorio TDirectorio::ObrasSociales(TModulo& modulo)
{
    using namespace Campos::ObrasSociales;
    return {QStringLiteral("pDatosObrasSociales"),
            modulo.tObrasSociales,
            modulo.dObrasSociales,
            ObraSocial,
            QStringLiteral("Obras sociales"),
            QStringLiteral("GrillaObrasSociales"),
            QStringLiteral("BuscarObras"),
            QStringLiteral("PaginasObras"),
            {{QStringLiteral("Nombre:"), QStringLiteral("dbObrasSociales"), ObraSocial},
             {QStringLiteral("C.U.I.T:"), QStringLiteral("dbCuitObra"), CUIT}},
            QStringLiteral("GrillaDireccionesObras"),
            QStringLiteral("GrillaComunicarObras"),
            QStringLiteral("spObras"),
            QStringLiteral("de la obra social"),
            QStringLiteral("Obras sociales"),
            {"AgregarObraSocial", nullptr, "EliminarObraSocial", nullptr}};
}

TDirectorio TDirectorio::Proveedores(TModulo& modulo)
{
    using namespace Campos::Proveedores;
    return {QStringLiteral("pDatosProveedores"),
            modulo.tProveedores,
            modulo.dProveedores,
            Proveedor,
            QStringLiteral("Proveedores"),
            QStringLiteral("GrillaProveedores"),
            QStringLiteral("BuscarProveedor"),
            QStringLiteral("PaginasProveedores"),
            {{QStringLiteral("Nombre:"), QStringLiteral("dbProveedor"), Proveedor}},
            QStringLiteral("GrillaDireccionesProveedores"),
            QStringLiteral("GrillaComunicarProveedores"),
            QStringLiteral("spProveedores"),
            QStringLiteral("del proveedor"),
            QStringLiteral("Proveedores"),
            {"AgregarProveedor", nullptr, "EliminarProveedor", nullptr}};
}

TDirectorio TDirectorio::Tarjetas(TModulo& modulo)
{
    using namespace Campos::Tarjetas;
    return {
        QStringLiteral("pDatosTarjetas"),
        modulo.tTarjetas,
        modulo.dTarjetas,
        Tarjeta,
        QStringLiteral("Tarjetas de credito"),
        QStringLiteral("GrillaTarjetas"),
        QStringLiteral("BuscarTarjeta"),
        QStringLiteral("PaginasTarjetas"),
        {{QStringLiteral("Nombre:"), QStringLiteral("dbTarjeta"), Tarjeta},
         {QStringLiteral("Nro. de comercio:"), QStringLiteral("dbNroDeComercio"), NroDeComercio}},
        QStringLiteral("GrillaDireccionesTarjetas"),
        QStringLiteral("GrillaComunicarTarjetas"),
        QStringLiteral("spTarjetas"),
        QStringLiteral("de la tarjeta"),
        QStringLiteral("Tarjetas"),
        {"AgregarTarjeta", nullptr, "EliminarTarjeta", nullptr}};
}

/*
 * Builds the descriptions that turn the one directory panel into that of laboratories, health
 * insurers, suppliers or card issuers. Each function pairs a table and data source of the module
 * with field names, control names and pieces of message text; no table is opened or read here. The
 * panel keeps its own copy of the description, but the two pointers in it still lead to the
 * module's objects, so the module must outlive it.
 */
#include "Directorio.h"

#include "Campos.h"
#include "Modulo.h"

TDirectorio TDirectorio::Laboratorios(TModulo& modulo)
{
    using namespace Campos::Laboratorios;
    // Designated initialisers have to follow the order in which the struct declares its members,
    // so a new member goes in the same place here. In ramas the first name goes with adding and
    // the third with deleting; the other two places stay null.
    return {.panel = QStringLiteral("pDatosLaboratorios"),
            .tabla = modulo.tLaboratorios,
            .fuente = modulo.dLaboratorios,
            .campoNombre = Laboratorio,
            .tituloDeColumna = QStringLiteral("Laboratorio"),
            .grilla = QStringLiteral("GrillaLaboratorios"),
            .buscar = QStringLiteral("BuscarLaboratorio"),
            .paginas = QStringLiteral("PaginasLaboratorios"),
            .cajas = {{.etiqueta = QStringLiteral("Nombre:"),
                       .nombre = QStringLiteral("dbLaboratorio"),
                       .campo = Laboratorio}},
            .grillaDirecciones = QStringLiteral("GrillaDireccionesLaboratorios"),
            .grillaComunicar = QStringLiteral("GrillaComunicarLaboratorios"),
            .separador = QStringLiteral("spLaboratorios"),
            .delRegistro = QStringLiteral("del laboratorio"),
            .plural = QStringLiteral("Laboratorios"),
            .ramas = {"AgregarLaboratorio", nullptr, "EliminarLaboratorio", nullptr}};
}

TDirectorio TDirectorio::ObrasSociales(TModulo& modulo)
{
    using namespace Campos::ObrasSociales;
    // The name box comes first because Agregar puts the focus on the first box; the C.U.I.T. box
    // follows and is bound to the same data source. The fragment in delRegistro carries its own
    // article: "El registro %1 ha sido eliminado" becomes "El registro de la obra social ha sido
    // eliminado".
    return {.panel = QStringLiteral("pDatosObrasSociales"),
            .tabla = modulo.tObrasSociales,
            .fuente = modulo.dObrasSociales,
            .campoNombre = ObraSocial,
            .tituloDeColumna = QStringLiteral("Obras sociales"),
            .grilla = QStringLiteral("GrillaObrasSociales"),
            .buscar = QStringLiteral("BuscarObras"),
            .paginas = QStringLiteral("PaginasObras"),
            .cajas = {{.etiqueta = QStringLiteral("Nombre:"),
                       .nombre = QStringLiteral("dbObrasSociales"),
                       .campo = ObraSocial},
                      {.etiqueta = QStringLiteral("C.U.I.T:"),
                       .nombre = QStringLiteral("dbCuitObra"),
                       .campo = CUIT}},
            .grillaDirecciones = QStringLiteral("GrillaDireccionesObras"),
            .grillaComunicar = QStringLiteral("GrillaComunicarObras"),
            .separador = QStringLiteral("spObras"),
            .delRegistro = QStringLiteral("de la obra social"),
            .plural = QStringLiteral("Obras sociales"),
            .ramas = {"AgregarObraSocial", nullptr, "EliminarObraSocial", nullptr}};
}

TDirectorio TDirectorio::Proveedores(TModulo& modulo)
{
    using namespace Campos::Proveedores;
    // The outer braces of cajas are the list and the inner ones a single box. The list may hold
    // one box but never none, since the panel takes its first element without checking.
    return {.panel = QStringLiteral("pDatosProveedores"),
            .tabla = modulo.tProveedores,
            .fuente = modulo.dProveedores,
            .campoNombre = Proveedor,
            .tituloDeColumna = QStringLiteral("Proveedores"),
            .grilla = QStringLiteral("GrillaProveedores"),
            .buscar = QStringLiteral("BuscarProveedor"),
            .paginas = QStringLiteral("PaginasProveedores"),
            .cajas = {{.etiqueta = QStringLiteral("Nombre:"),
                       .nombre = QStringLiteral("dbProveedor"),
                       .campo = Proveedor}},
            .grillaDirecciones = QStringLiteral("GrillaDireccionesProveedores"),
            .grillaComunicar = QStringLiteral("GrillaComunicarProveedores"),
            .separador = QStringLiteral("spProveedores"),
            .delRegistro = QStringLiteral("del proveedor"),
            .plural = QStringLiteral("Proveedores"),
            .ramas = {"AgregarProveedor", nullptr, "EliminarProveedor", nullptr}};
}

TDirectorio TDirectorio::Tarjetas(TModulo& modulo)
{
    using namespace Campos::Tarjetas;
    // The using directive above is local to the function, so the bare names Tarjeta and
    // NroDeComercio are this table's fields. The column title also serves as the accessible name
    // of the list.
    return {.panel = QStringLiteral("pDatosTarjetas"),
            .tabla = modulo.tTarjetas,
            .fuente = modulo.dTarjetas,
            .campoNombre = Tarjeta,
            .tituloDeColumna = QStringLiteral("Tarjetas de credito"),
            .grilla = QStringLiteral("GrillaTarjetas"),
            .buscar = QStringLiteral("BuscarTarjeta"),
            .paginas = QStringLiteral("PaginasTarjetas"),
            .cajas = {{.etiqueta = QStringLiteral("Nombre:"),
                       .nombre = QStringLiteral("dbTarjeta"),
                       .campo = Tarjeta},
                      {.etiqueta = QStringLiteral("Nro. de comercio:"),
                       .nombre = QStringLiteral("dbNroDeComercio"),
                       .campo = NroDeComercio}},
            .grillaDirecciones = QStringLiteral("GrillaDireccionesTarjetas"),
            .grillaComunicar = QStringLiteral("GrillaComunicarTarjetas"),
            .separador = QStringLiteral("spTarjetas"),
            .delRegistro = QStringLiteral("de la tarjeta"),
            .plural = QStringLiteral("Tarjetas"),
            .ramas = {"AgregarTarjeta", nullptr, "EliminarTarjeta", nullptr}};
}

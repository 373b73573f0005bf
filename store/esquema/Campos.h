/*
 * Gives each table and field name a compile-time constant, with one namespace for the table names
 * and, under Campos, one nested namespace per table for its fields. The constants are views over
 * string literals: they allocate nothing, need no initialization at run time and can be used from
 * other static objects. The compiler checks only the identifier, while the quoted text is what
 * reaches the table objects when the program runs. Each identifier is spelled exactly like its
 * text, and the two should be changed together.
 */
#pragma once

#include <QLatin1StringView>

// The names of the tables and of their fields, as the definitions declare
// them and as the program reaches them: a misspelt name fails the build, not
// the practice. Calculated and lookup fields are here too, beside the table
// objects that declare them.

namespace Tablas {
// Each name here is also the name of a namespace in Campos, so Tablas::Turnos is a value and
// Campos::Turnos a scope. With using directives for both, a bare Turnos would be ambiguous; keep
// the qualifier.
inline constexpr QLatin1StringView Turnos{"Turnos"};
inline constexpr QLatin1StringView Notas{"Notas"};
inline constexpr QLatin1StringView Pacientes{"Pacientes"};
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView ObrasSociales{"ObrasSociales"};
inline constexpr QLatin1StringView Direcciones{"Direcciones"};
inline constexpr QLatin1StringView Profesional{"Profesional"};
inline constexpr QLatin1StringView Comunicar{"Comunicar"};
inline constexpr QLatin1StringView HistoriasClinicas{"HistoriasClinicas"};
inline constexpr QLatin1StringView MovimientosDeCaja{"MovimientosDeCaja"};
inline constexpr QLatin1StringView CierresDeCaja{"CierresDeCaja"};
inline constexpr QLatin1StringView Imagenes{"Imagenes"};
inline constexpr QLatin1StringView Laboratorios{"Laboratorios"};
inline constexpr QLatin1StringView Proveedores{"Proveedores"};
inline constexpr QLatin1StringView Tarjetas{"Tarjetas"};
} // namespace Tablas

namespace Campos {
namespace Turnos {
// An order of several fields is passed to TTabla::EstablecerOrden as one text joined with ';', so
// Fecha and Hora make "Fecha;Hora". A field name therefore can't contain a semicolon.
inline constexpr QLatin1StringView Fecha{"Fecha"};
inline constexpr QLatin1StringView Hora{"Hora"};
// The names that follow come in two parallel sets of four, told apart only by the final 1 or 2. A
// wrong digit still compiles and reaches the other set.
inline constexpr QLatin1StringView ControlPaciente1{"ControlPaciente1"};
inline constexpr QLatin1StringView Paciente1{"Paciente1"};
inline constexpr QLatin1StringView TelefonoPaciente1{"TelefonoPaciente1"};
inline constexpr QLatin1StringView EstadoPaciente1{"EstadoPaciente1"};
inline constexpr QLatin1StringView ControlPaciente2{"ControlPaciente2"};
inline constexpr QLatin1StringView Paciente2{"Paciente2"};
inline constexpr QLatin1StringView TelefonoPaciente2{"TelefonoPaciente2"};
inline constexpr QLatin1StringView EstadoPaciente2{"EstadoPaciente2"};
// The lower-case first letter is part of the name. Hora and fHora are two different fields, not
// two spellings of one.
inline constexpr QLatin1StringView fHora{"fHora"};
// Calculated fields of the appointment history query qTurnos.
inline constexpr QLatin1StringView Turno{"Turno"};
// A separate name from EstadoPaciente1 and EstadoPaciente2 above, which carry a number.
inline constexpr QLatin1StringView Estado{"Estado"};
} // namespace Turnos
namespace Notas {
inline constexpr QLatin1StringView Fecha{"Fecha"};
// Has the name of its own namespace, so the full form is Campos::Notas::Notas, while the table is
// Tablas::Notas.
inline constexpr QLatin1StringView Notas{"Notas"};
} // namespace Notas
namespace Pacientes {
// Control is declared again for many of the tables below, with the same text. Using directives for
// two of those namespaces in one scope would make the bare name ambiguous.
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView Apellido{"Apellido"};
inline constexpr QLatin1StringView Nombre{"Nombre"};
inline constexpr QLatin1StringView FechaDeNacimiento{"FechaDeNacimiento"};
inline constexpr QLatin1StringView FechaDeAlta{"FechaDeAlta"};
inline constexpr QLatin1StringView TipoDeDocumento{"TipoDeDocumento"};
inline constexpr QLatin1StringView NroDeDocumento{"NroDeDocumento"};
inline constexpr QLatin1StringView ObraSocial{"ObraSocial"};
inline constexpr QLatin1StringView NroAfiliado{"NroAfiliado"};
inline constexpr QLatin1StringView Observaciones{"Observaciones"};
inline constexpr QLatin1StringView Contraindicaciones{"Contraindicaciones"};
inline constexpr QLatin1StringView Direccion{"Direccion"};
inline constexpr QLatin1StringView Telefono{"Telefono"};
// Singular, and a field; the plural Pacientes is the table and this namespace.
inline constexpr QLatin1StringView Paciente{"Paciente"};
// Exists beside ObraSocial as a field of its own; the two are not interchangeable.
inline constexpr QLatin1StringView nObraSocial{"nObraSocial"};
} // namespace Pacientes
namespace Control {
inline constexpr QLatin1StringView Control{"Control"};
// ControlComunicar and ControlDirecciones appear again as fields of the tables Comunicar and
// Direcciones. The text is equal but the table is not, so the qualifier tells a reader which one
// is meant.
inline constexpr QLatin1StringView ControlComunicar{"ControlComunicar"};
inline constexpr QLatin1StringView ControlDirecciones{"ControlDirecciones"};
inline constexpr QLatin1StringView ControlBonos{"ControlBonos"};
inline constexpr QLatin1StringView ControlCierres{"ControlCierres"};
inline constexpr QLatin1StringView ControlComparables{"ControlComparables"};
// Spelled with plain ASCII letters. The view takes one byte per character, so an accented letter
// or ñ saved as UTF-8 would be read as two wrong characters.
inline constexpr QLatin1StringView SolicitudAnio{"SolicitudAnio"};
inline constexpr QLatin1StringView SolicitudNro{"SolicitudNro"};
} // namespace Control
namespace ObrasSociales {
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView ObraSocial{"ObraSocial"};
inline constexpr QLatin1StringView CUIT{"CUIT"};
inline constexpr QLatin1StringView Direccion{"Direccion"};
inline constexpr QLatin1StringView Telefono{"Telefono"};
} // namespace ObrasSociales
namespace Direcciones {
// This table has both ControlDirecciones and Control. They are distinct fields, and swapping them
// compiles without complaint.
inline constexpr QLatin1StringView ControlDirecciones{"ControlDirecciones"};
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView Tipo{"Tipo"};
inline constexpr QLatin1StringView Calle{"Calle"};
inline constexpr QLatin1StringView Nro{"Nro"};
inline constexpr QLatin1StringView Piso{"Piso"};
inline constexpr QLatin1StringView Dpto{"Dpto"};
inline constexpr QLatin1StringView CP{"CP"};
inline constexpr QLatin1StringView Localidad{"Localidad"};
inline constexpr QLatin1StringView Provincia{"Provincia"};
inline constexpr QLatin1StringView Pais{"Pais"};
inline constexpr QLatin1StringView Direccion{"Direccion"};
} // namespace Direcciones
namespace Profesional {
inline constexpr QLatin1StringView Profesional{"Profesional"};
// From Calle to Pais the texts match those in Direcciones, but the constants are independent:
// renaming a field in one table leaves the other as it was.
inline constexpr QLatin1StringView Calle{"Calle"};
inline constexpr QLatin1StringView Nro{"Nro"};
inline constexpr QLatin1StringView Piso{"Piso"};
inline constexpr QLatin1StringView Dpto{"Dpto"};
inline constexpr QLatin1StringView CP{"CP"};
inline constexpr QLatin1StringView Localidad{"Localidad"};
inline constexpr QLatin1StringView Provincia{"Provincia"};
inline constexpr QLatin1StringView Pais{"Pais"};
inline constexpr QLatin1StringView Matricula{"Matricula"};
inline constexpr QLatin1StringView Telefono{"Telefono"};
inline constexpr QLatin1StringView Fax{"Fax"};
inline constexpr QLatin1StringView Celular{"Celular"};
inline constexpr QLatin1StringView Email{"Email"};
} // namespace Profesional
namespace Comunicar {
inline constexpr QLatin1StringView ControlComunicar{"ControlComunicar"};
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView Tipo{"Tipo"};
inline constexpr QLatin1StringView Detalle{"Detalle"};
inline constexpr QLatin1StringView Otros{"Otros"};
} // namespace Comunicar
namespace HistoriasClinicas {
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView Fecha{"Fecha"};
inline constexpr QLatin1StringView Texto{"Texto"};
// A third name beside Fecha, not a joined order: an order over two fields would need a ';' between
// them.
inline constexpr QLatin1StringView FechaHora{"FechaHora"};
} // namespace HistoriasClinicas
namespace MovimientosDeCaja {
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView Fecha{"Fecha"};
inline constexpr QLatin1StringView Paciente{"Paciente"};
inline constexpr QLatin1StringView Detalle{"Detalle"};
inline constexpr QLatin1StringView Importe{"Importe"};
// Entradas and Salidas are also fields of CierresDeCaja, so these two need their namespace
// wherever both tables are handled together.
inline constexpr QLatin1StringView Entradas{"Entradas"};
inline constexpr QLatin1StringView Salidas{"Salidas"};
} // namespace MovimientosDeCaja
namespace CierresDeCaja {
// No Control is declared for this table, unlike MovimientosDeCaja, so code that handles several
// tables can't count on finding one.
inline constexpr QLatin1StringView Fecha{"Fecha"};
inline constexpr QLatin1StringView SaldoInicial{"SaldoInicial"};
inline constexpr QLatin1StringView SaldoFinal{"SaldoFinal"};
inline constexpr QLatin1StringView Entradas{"Entradas"};
inline constexpr QLatin1StringView CantidadDeEntradas{"CantidadDeEntradas"};
inline constexpr QLatin1StringView Salidas{"Salidas"};
inline constexpr QLatin1StringView CantidadDeSalidas{"CantidadDeSalidas"};
} // namespace CierresDeCaja
namespace Imagenes {
inline constexpr QLatin1StringView Control{"Control"};
// Stands beside Control in the same table; the longer name is a second field, not an alias.
inline constexpr QLatin1StringView ControlPaciente{"ControlPaciente"};
inline constexpr QLatin1StringView Fecha{"Fecha"};
inline constexpr QLatin1StringView Archivo{"Archivo"};
inline constexpr QLatin1StringView Tipo{"Tipo"};
inline constexpr QLatin1StringView Descripcion{"Descripcion"};
} // namespace Imagenes
namespace Laboratorios {
inline constexpr QLatin1StringView Control{"Control"};
// In this namespace and the next two, a singular name is the field and the plural is the table:
// Laboratorio in Laboratorios, Proveedor in Proveedores, Tarjeta in Tarjetas.
inline constexpr QLatin1StringView Laboratorio{"Laboratorio"};
inline constexpr QLatin1StringView Direccion{"Direccion"};
inline constexpr QLatin1StringView Telefono{"Telefono"};
} // namespace Laboratorios
namespace Proveedores {
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView Proveedor{"Proveedor"};
inline constexpr QLatin1StringView Direccion{"Direccion"};
inline constexpr QLatin1StringView Telefono{"Telefono"};
} // namespace Proveedores
namespace Tarjetas {
inline constexpr QLatin1StringView Control{"Control"};
inline constexpr QLatin1StringView Tarjeta{"Tarjeta"};
inline constexpr QLatin1StringView NroDeComercio{"NroDeComercio"};
inline constexpr QLatin1StringView Direccion{"Direccion"};
inline constexpr QLatin1StringView Telefono{"Telefono"};
} // namespace Tarjetas
} // namespace Campos

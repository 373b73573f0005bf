#pragma once

class TDataSet;
class TReporte;

// The letterhead every report of the program carries, from the
// professional's row: a page header with the practice's title, the
// professional's name and registration number, and a page footer with the
// address and contact lines.
namespace Membrete {

// Builds the page header and footer bands of `reporte` with the letterhead's
// labels: the practice's title, the name bound to `profesional`'s
// "Profesional" field, and QRMatricula, QRDireccion, QRComunicar and
// QRLocalidad, which CargarMembrete fills.
void Armar(TReporte& reporte, const TDataSet& profesional);

} // namespace Membrete

// Fills the four letterhead labels of `reporte` from the current row of
// `profesional` (every field empty when it has none): the registration
// number as stored, the rest without blanks at either end, each joined with
// its fixed texts.
void CargarMembrete(TReporte& reporte, const TDataSet& profesional);

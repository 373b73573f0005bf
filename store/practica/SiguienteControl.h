#pragma once

#include <QDate>

class TTabla;

// Record numbers, unique across every copy of the program working on the
// same data. Kinds: 1 `Control` (patients, directories, cash movements,
// pictures), 2 `ControlComunicar`, 3 `ControlDirecciones`, 4, 5, 500, and
// 1000 (the year's four digits followed by a six-digit number within the
// year). Any other kind gives -1 and changes nothing. `hoy` is the date kind
// 1000 takes its year from.
int SiguienteControl(TTabla& tControl, int tipo, const QDate& hoy = QDate::currentDate());

// The kinds the program draws its rows' numbers from.
namespace TipoDeNumero {
inline constexpr int Control = 1;
inline constexpr int Comunicacion = 2;
inline constexpr int Direccion = 3;
} // namespace TipoDeNumero

// Where numbering starts again at 1, after the notice "Game Over".
inline constexpr int LimiteDeNumeracion = 0x7FFFFFF8;

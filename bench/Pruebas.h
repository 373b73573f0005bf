#pragma once

#include <QString>

// Every measurement is registered twice, side by side: "<operación>/Prelvo"
// through the store and "<operación>/SQLite" with the engine's C interface on
// the same file, in the same order and with the same index.
void RegistrarPruebasDePacientes();
void RegistrarPruebasDeTurnos();
void RegistrarPruebasDeCaja();

// The day totals walked through the table, summed by the engine and kept by
// the closing agree on a few dates; empty when they do, else what differs.
QString VerificarTotalesDeCaja();

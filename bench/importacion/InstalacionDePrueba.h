#pragma once

#include <QString>

// An old installation in the old tables' format, written once by the tests'
// own writer and kept between runs. `escala` 1 is a ten-year practice:
// 100,000 patients with memos, ten years of slots, 1,000,000 cash movements;
// 0.1 is a tenth of each (one year of slots).
namespace InstalacionDePrueba {

struct Tamano
{
    int pacientes = 0;
    int diasDeTurnos = 0;
    int movimientos = 0;
};

Tamano TamanoDe(double escala);

// The folder of the installation of `escala` under `raiz`, written when it is
// not there yet (a mark file is written last, so a cut run writes it again).
QString Preparar(const QString& raiz, double escala);

} // namespace InstalacionDePrueba

#pragma once

class QLineEdit;

// How the program's windows read to a screen reader, where Qt's own reading
// falls short.
namespace Accesibilidad {

// Once for the program: a window of its own that is a plain widget (the
// main window, the print preview) reads as a window, not as a part of one.
void Instalar();

// `caja` shows a figure to read, not to type (a total): it reads as text,
// its label followed by the figure ("Saldo Final: $ 1.234,00"). Called before
// the box is first shown.
void Cifra(QLineEdit* caja);

} // namespace Accesibilidad

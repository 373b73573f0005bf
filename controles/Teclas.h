#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QKeyEvent;
class QPlainTextEdit;
class QWidget;

// Keyboard routes to the commands of a window. A control (a toolbar button,
// a navigation header) is given keys that work anywhere in its window, even
// while it takes no focus itself; its hint names them, and they can be read
// back (the list of keys a window shows, the checks that every command has one).
namespace Teclas {

// Where a key works.
enum class TAlcance
{
    // Anywhere in the window.
    Ventana,
    // Not while a box that takes typed text has the focus: the key is the
    // box's own there (Delete deletes text).
    FueraDeCajasDeTexto
};

// Each of `teclas`, anywhere in `control`'s window, runs `accion`. The
// control's hint (else its caption) is followed by the keys: "Agregar
// elemento (Ins, Ctrl+N)".
void Asignar(QWidget* control, const QList<QKeySequence>& teclas, std::function<void()> accion,
             TAlcance alcance = TAlcance::Ventana);
// Each of `teclas` presses `boton`, as a click does.
void Asignar(QAbstractButton* boton, const QList<QKeySequence>& teclas,
             TAlcance alcance = TAlcance::Ventana);

// The keys given to a control; none when it has none.
QList<QKeySequence> De(const QWidget* control);
// Keys as the user reads them: "Ins, Ctrl+N".
QString Texto(const QList<QKeySequence>& teclas);

// Whether `control` takes typed text: a line or multi-line box, a spinner or
// date box, a combo box that takes typing; read-only ones too.
bool TomaTexto(const QWidget* control);

// F4, Alt+Down or Alt+Up: the keys that open a drop-down list, and so a date
// box's calendar and the list a box with a "..." button chooses from.
bool AbreLaLista(const QKeyEvent* tecla);

// Tab and Shift+Tab move on from a multi-line box, as from any other; with
// `ConTabuladores`, where a tab in the text is wanted, Ctrl+Tab types one
// (Qt itself types none).
enum class TTabuladores
{
    Ninguno,
    ConTabuladores
};
void TabSaleDelMemo(QPlainTextEdit* memo, TTabuladores tabuladores = TTabuladores::Ninguno);

// Tab lands on the checked button of a group of options (the first while
// none is), never on another one, where Space would change the choice; the
// arrow keys still move along the group.
void TabALaOpcionMarcada(const QList<QAbstractButton*>& opciones);
void TabALaOpcionMarcada(const QButtonGroup* grupo);

} // namespace Teclas

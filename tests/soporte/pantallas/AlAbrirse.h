#pragma once

// Answers the modal dialogs a test opens. A modal dialog runs an event loop
// of its own until it closes, so what the test does in it runs from a timer
// that looks at the dialog on top every few milliseconds. A dialog the action
// leaves open is rejected, so that a failed check returns and a test never
// waits on a dialog nobody answers.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <type_traits>

class QTimer;

namespace DialogosDePrueba {

// How long a one-time answer waits for its dialog: a dialog that has not
// opened by then is not coming, and the answer is dropped.
inline constexpr int EsperaMs = 30000;

// What the three ways below share: each modal dialog on top that `elegido`
// takes is handed to `accion`, then rejected if still open. With `unaVez`
// the timer goes after the first such dialog, or after `esperaMs` without
// one; else it lives until the caller deletes it.
QTimer* Vigilar(std::function<bool(QDialog*)> elegido, std::function<void(QDialog*)> accion,
                bool unaVez, int esperaMs = EsperaMs);

} // namespace DialogosDePrueba

// While it lives, every modal dialog that opens is noted by its class name
// in `Abiertos` and handed to `accion`, so that a test can press a button
// that opens dialogs and go on.
class TAlAbrirse
{
public:
    explicit TAlAbrirse(std::function<void(QDialog*)> accion = {});
    ~TAlAbrirse();

    TAlAbrirse(const TAlAbrirse&) = delete;
    TAlAbrirse& operator=(const TAlAbrirse&) = delete;

    QStringList Abiertos;

private:
    QTimer* reloj_;
};

// The next modal dialog of class T that opens is handed to `accion`, once.
template <typename T = QDialog>
void AlAbrirse(std::type_identity_t<std::function<void(T*)>> accion,
               int esperaMs = DialogosDePrueba::EsperaMs)
{
    DialogosDePrueba::Vigilar(
        [](QDialog* d) { return qobject_cast<T*>(d) != nullptr; },
        [accion = std::move(accion)](QDialog* d) { accion(static_cast<T*>(d)); }, true, esperaMs);
}

// `accion` runs once `dialogo` shows as a modal dialog.
void AlMostrarse(QDialog* dialogo, std::function<void()> accion,
                 int esperaMs = DialogosDePrueba::EsperaMs);

#pragma once

// What the measures of the screens share: the screens, made on first use and
// dropped when their measures end, and the keys typed into a search box.
#include "Intercalado.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QWidget;

// An object made on first use, over the practice the measures share, and
// dropped by Soltar, before the stores go.
template <typename T> class TAlPrimerUso
{
public:
    T& operator()()
    {
        if (!objeto_) objeto_ = std::make_unique<T>();
        return *objeto_;
    }
    // Null while it has not been made.
    T* SiHecho() const { return objeto_.get(); }
    void Soltar() { objeto_.reset(); }

private:
    std::unique_ptr<T> objeto_;
};

// What a search box holds after each key: the names sought typed one after
// another as "Apellido, Nombre" (no more of each than a search box takes),
// a thousand keys or a few more; `primera` marks the first key of a name.
struct TTecla
{
    QString texto;
    bool primera = false;
};
const std::vector<TTecla>& TeclasDeBusqueda();

// Types the key into the box and lets the screen paint; throws when the box
// did not take it.
void Teclear(QLineEdit& caja, const TTecla& tecla);

// A window on screen long enough for a user to start typing into it.
void MostrarParaTeclear(QWidget& ventana);

// One side of a measure of the keys typed into a search box: the window is
// shown before the first key (then `alMostrar`, untimed) and hidden after the
// last (then `alTerminar`); the box is emptied before each name's first key.
TLadoIntercalado LadoQueTeclea(std::function<QWidget&()> ventana, std::function<QLineEdit&()> caja,
                               std::function<void()> alMostrar = {},
                               std::function<void()> alTerminar = {});

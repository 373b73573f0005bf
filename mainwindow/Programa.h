#pragma once

#include "Dialogos.h"

#include <QString>
#include <memory>

class TBaseDeDatos;
class TFormaPrincipal;
class TModulo;

// Every window of the program and its data module, each created once, in
// the program's order (a few dialogs when first opened), and living to the
// end. The main window goes first at the end too, with the dialogs it
// carries; the data module then saves and closes the tables.
class TPrograma
{
public:
    // carpetaDelSistema ends with a separator; carpetaWindows is the
    // per-machine configuration folder.
    TPrograma(std::unique_ptr<TBaseDeDatos> base, const QString& carpetaDelSistema,
              const QString& carpetaWindows);
    ~TPrograma();
    TPrograma(const TPrograma&) = delete;
    TPrograma& operator=(const TPrograma&) = delete;

    std::unique_ptr<TFormaPrincipal> FormaPrincipal;
    std::unique_ptr<TModulo> Modulo;
    // Owned by the main window.
    TDialogos Dialogos;
};

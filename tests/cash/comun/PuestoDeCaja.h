#pragma once

// One workstation's cash screens over a practice of its own: the patient
// picker, the movement editor, the closing dialog and the cash panel, on a
// fixed today.
#include "AlAbrirse.h"
#include "CajaDiaria.h"
#include "CargarCaja.h"
#include "CerrarCaja.h"
#include "PanelCaja.h"
#include "PantallaDePrueba.h"
#include "SeleccionarPaciente.h"

#include <QLocale>
#include <memory>

inline const QDate Hoy(2026, 5, 20);

class TPuestoDeCaja : public TPantallaDePrueba
{
public:
    TPuestoDeCaja()
    {
        selector = std::make_unique<TSeleccionarPaciente>(*modulo);
        editor = std::make_unique<TCargarCaja>(*modulo, *selector, Carpeta());
        cierre = std::make_unique<TCerrarCaja>(*modulo);
        cierre->EstablecerReloj([] { return Hoy; });
        panel = std::make_unique<TPanelCaja>(*modulo, *editor, *cierre);
        panel->EstablecerReloj([] { return Hoy; });
        panel->AbrirCabecera();
    }
    ~TPuestoDeCaja()
    {
        panel.reset();
        cierre.reset();
        editor.reset();
        selector.reset();
    }

    // The module's store.
    TBaseDeDatos& Base() { return modulo->Base(); }
    // A movement stored as the rules store it, and the grid on it.
    void Movimiento(const QDate& fecha, double importe)
    {
        CajaDiaria::AgregarMovimiento(
            *modulo->tCaja, *modulo->tControl,
            {fecha, QStringLiteral("Pérez, Ana"), QStringLiteral("Consulta"), importe});
    }
    void Cerrar(const QDate& fecha)
    {
        CajaDiaria::GrabarCierre(Base(), CajaDiaria::CalcularCierre(Base(), fecha));
    }

    std::unique_ptr<TSeleccionarPaciente> selector;
    std::unique_ptr<TCargarCaja> editor;
    std::unique_ptr<TCerrarCaja> cierre;
    std::unique_ptr<TPanelCaja> panel;
};

// While it lives, dates and numbers are written as in Spanish (Argentina),
// as the program writes them; the setting before comes back after.
class TEnCastellano
{
public:
    TEnCastellano() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    ~TEnCastellano() { QLocale::setDefault(anterior_); }
    TEnCastellano(const TEnCastellano&) = delete;
    TEnCastellano& operator=(const TEnCastellano&) = delete;

private:
    QLocale anterior_;
};

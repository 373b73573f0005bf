#pragma once

// One workstation's cash screens over a practice of its own (each engine a
// global data row): the data module, the patient picker, the movement
// editor, the closing dialog and the cash panel, with the pick lists written
// and the automatic operator answering. Today is fixed.
#include "CajaDiaria.h"
#include "CargarCaja.h"
#include "CerrarCaja.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelCaja.h"
#include "PracticaTemporal.h"
#include "SeleccionarPaciente.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTimer>
#include <functional>
#include <memory>

inline const QDate Hoy(2026, 5, 20);

class TPuestoDeCaja
{
public:
    TPuestoDeCaja()
    {
        TOperador::Instalar(&Operador);
        CrearListasFaltantes(Practica.CarpetaDelPrograma());
        Modulo = Practica.CrearModulo();
        Selector = std::make_unique<TSeleccionarPaciente>(*Modulo);
        Editor = std::make_unique<TCargarCaja>(*Modulo, *Selector, Practica.CarpetaDelPrograma());
        Cierre = std::make_unique<TCerrarCaja>(*Modulo);
        Cierre->EstablecerReloj([] { return Hoy; });
        Panel = std::make_unique<TPanelCaja>(*Modulo, *Editor, *Cierre);
        Panel->EstablecerReloj([] { return Hoy; });
        Panel->AbrirCabecera();
    }
    ~TPuestoDeCaja()
    {
        Panel.reset();
        Cierre.reset();
        Editor.reset();
        Selector.reset();
        Modulo.reset();
        TOperador::Instalar(nullptr);
    }

    TBaseDeDatos& Base() { return Modulo->Base(); }
    // A movement stored as the rules store it, and the grid on it.
    void Movimiento(const QDate& fecha, double importe)
    {
        CajaDiaria::AgregarMovimiento(
            *Modulo->tCaja, *Modulo->tControl,
            {fecha, QStringLiteral("Pérez, Ana"), QStringLiteral("Consulta"), importe});
    }
    void Cerrar(const QDate& fecha)
    {
        CajaDiaria::GrabarCierre(Base(), CajaDiaria::CalcularCierre(Base(), fecha));
    }

    TOperadorAutomatico Operador;
    TPracticaTemporal Practica;
    std::unique_ptr<TModulo> Modulo;
    std::unique_ptr<TSeleccionarPaciente> Selector;
    std::unique_ptr<TCargarCaja> Editor;
    std::unique_ptr<TCerrarCaja> Cierre;
    std::unique_ptr<TPanelCaja> Panel;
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

// While it lives, every modal dialog that opens is noted by its class name
// and handed to `accion`, which fills it and presses its buttons; one left
// open is rejected, so that a test never waits.
class TAlAbrirse
{
public:
    explicit TAlAbrirse(std::function<void(QDialog*)> accion = {}) : accion_(std::move(accion))
    {
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialogo || dialogo == ultimo_) return;
            ultimo_ = dialogo;
            Abiertos << QString::fromLatin1(dialogo->metaObject()->className());
            if (accion_) accion_(dialogo);
            if (dialogo->isVisible()) dialogo->reject();
            ultimo_ = nullptr;
        });
        reloj_.start(10);
    }

    QStringList Abiertos;

private:
    std::function<void(QDialog*)> accion_;
    QDialog* ultimo_ = nullptr;
    QTimer reloj_;
};

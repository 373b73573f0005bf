#pragma once

// What a screen under test stands on: a practice of its own on the engine
// given (each engine a global data row of the tests run on every engine),
// laid out as an installation with the pick lists beside the program, the
// data module over it, and an operator that answers by itself and remembers
// what it was shown. The fixtures of each subsystem add their screens; being
// members of the derived class, those go before the module does.
#include "Modulo.h"
#include "OperadorDePrueba.h"
#include "PracticaTemporal.h"

#include <QStringList>
#include <memory>

class TPantallaDePrueba
{
public:
    explicit TPantallaDePrueba(const QString& motor = PracticaTemporal::MotorActual());
    ~TPantallaDePrueba();

    TPantallaDePrueba(const TPantallaDePrueba&) = delete;
    TPantallaDePrueba& operator=(const TPantallaDePrueba&) = delete;

    // The program folder, with its trailing separator.
    QString Carpeta() const { return practica.CarpetaDelPrograma(); }
    // What another copy of the program is started with to open this practice.
    QStringList ArgumentosDeCopia() const { return practica.ArgumentosDeCopia(); }

    TOperadorDePrueba operador;
    TPracticaTemporal practica;
    std::unique_ptr<TModulo> modulo;
};

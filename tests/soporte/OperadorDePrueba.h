#pragma once

#include "Operador.h"

#include <QLocale>

// What every test that shows messages starts with: Spanish dates and
// numbers whatever the machine's language, and an operator that answers by
// itself and remembers what it was shown. Installed for the life of the
// object.
class TOperadorDePrueba : public TOperadorAutomatico
{
public:
    TOperadorDePrueba()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        TOperador::Instalar(this);
    }
    ~TOperadorDePrueba() override { TOperador::Instalar(nullptr); }
    // Each test starts with no answers queued and nothing shown.
    void Reiniciar()
    {
        respuestas.clear();
        mostrados.clear();
        preguntas.clear();
        errores.clear();
    }
    TOperadorDePrueba(const TOperadorDePrueba&) = delete;
    TOperadorDePrueba& operator=(const TOperadorDePrueba&) = delete;
};

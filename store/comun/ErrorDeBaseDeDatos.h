#pragma once

#include "ErrorDePrelvo.h"

// A failure of the storage layer. Screens catch it around the operations that
// expect one (a row held by another copy, a failed post) and show their own
// message; anything else reaches the standard error box with this text.
class ErrorDeBaseDeDatos : public ErrorDePrelvo
{
public:
    enum class Tipo
    {
        General,
        RegistroBloqueado, // another copy (or window) holds the row
        TablaOcupada,      // exclusive open refused
        DiscoLleno,
        ConexionPerdida,
        EstadoInvalido, // the dataset is not in the state the operation needs
        RegistroInexistente,
    };

    ErrorDeBaseDeDatos(Tipo tipo, const QString& mensaje) : ErrorDePrelvo(mensaje), tipo_(tipo) {}
    explicit ErrorDeBaseDeDatos(const QString& mensaje) : ErrorDeBaseDeDatos(Tipo::General, mensaje)
    {
    }

    Tipo tipo() const { return tipo_; }

private:
    Tipo tipo_;
};

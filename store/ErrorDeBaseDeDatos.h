#pragma once

#include <QString>
#include <stdexcept>

// A failure of the storage layer. Screens catch it around the operations that
// expect one (a row held by another copy, a failed post) and show their own
// message; anything else reaches the standard error box with this text.
class ErrorDeBaseDeDatos : public std::runtime_error
{
public:
    enum class Tipo {
        General,
        RegistroBloqueado, // another copy (or window) holds the row
        TablaOcupada,      // exclusive open refused
        DiscoLleno,
        ConexionPerdida,
        EstadoInvalido, // the dataset is not in the state the operation needs
        RegistroInexistente,
    };

    ErrorDeBaseDeDatos(Tipo tipo, const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), tipo_(tipo), mensaje_(mensaje)
    {
    }
    explicit ErrorDeBaseDeDatos(const QString& mensaje)
        : ErrorDeBaseDeDatos(Tipo::General, mensaje)
    {
    }

    Tipo tipo() const { return tipo_; }
    const QString& mensaje() const { return mensaje_; }

private:
    Tipo tipo_;
    QString mensaje_;
};

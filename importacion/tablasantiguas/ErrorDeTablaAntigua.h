#pragma once

#include <QString>
#include <stdexcept>

// Why an old table could not be read. The text is Spanish, names the file and
// is meant to be shown as it stands.
class ErrorDeTablaAntigua : public std::runtime_error
{
public:
    enum class Tipo
    {
        NoSeAbre,       // missing or unreadable file
        Danada,         // a header, block or memo that contradicts the layout
        FaltanLosMemos, // a table with memo fields and no memo file beside it
        NoAdmitida,     // a valid file of a kind this reader does not take
    };

    ErrorDeTablaAntigua(Tipo tipo, const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), tipo_(tipo), mensaje_(mensaje)
    {
    }

    Tipo tipo() const { return tipo_; }
    const QString& mensaje() const { return mensaje_; }

private:
    Tipo tipo_;
    QString mensaje_;
};

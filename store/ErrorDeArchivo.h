#pragma once

#include <QString>
#include <stdexcept>

// A configuration or pick-list file that could not be read or written. The
// text names the file and is meant to be shown to the operator as it stands.
class ErrorDeArchivo : public std::runtime_error
{
public:
    explicit ErrorDeArchivo(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje)
    {
    }

    QString Mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

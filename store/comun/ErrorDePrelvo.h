#pragma once

#include <QString>
#include <stdexcept>

// Every failure the program reports to the operator: the text is Spanish and
// meant to be shown as it stands. Handlers that expect a particular failure
// catch its own class; the standard error box catches this one.
class ErrorDePrelvo : public std::runtime_error
{
public:
    explicit ErrorDePrelvo(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje)
    {
    }

    const QString& mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

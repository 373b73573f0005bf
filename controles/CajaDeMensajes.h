#pragma once

#include "Operador.h"

class QWidget;

// The program's message boxes: "Mensaje al operador", no icon, OK or OK and
// Cancel with the default the caller asks for; the standard error box; and the
// plain notice captioned with the application's title.
class TCajaDeMensajes : public TOperador
{
public:
    explicit TCajaDeMensajes(QWidget* padre = nullptr) : padre_(padre) {}

    void Aviso(const QString& texto) override;
    bool Pregunta(const QString& texto, bool aceptarPorDefecto = true) override;
    void Error(const QString& texto) override;
    void AvisoDeAplicacion(const QString& texto) override;

    static inline const QString Titulo = QStringLiteral("Mensaje al operador");

private:
    QWidget* padre_;
};

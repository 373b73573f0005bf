#pragma once

#include <QString>
#include <QStringList>
#include <deque>

// Every message to the user goes through here: notices with OK, questions
// with OK and Cancel, the standard error box. The program installs the one
// with windows; tests and unattended runs install one that answers by itself.
class TOperador
{
public:
    virtual ~TOperador() = default;

    // A notice titled "Mensaje al operador", without icon, button OK.
    virtual void Aviso(const QString& texto) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Pregunta(const QString& texto, bool aceptarPorDefecto = true) = 0;
    // The standard error box with an error's own text.
    virtual void Error(const QString& texto) = 0;
    // A plain notice captioned with the application's title.
    virtual void AvisoDeAplicacion(const QString& texto) = 0;

    static TOperador& Actual();
    // Installs `operador` (not owned); null goes back to the automatic one.
    static void Instalar(TOperador* operador);
};

// Answers by itself: each question takes the next queued answer, or its
// default when none is queued. Remembers everything it was shown.
class TOperadorAutomatico : public TOperador
{
public:
    void Aviso(const QString& texto) override { mostrados << texto; }
    bool Pregunta(const QString& texto, bool aceptarPorDefecto = true) override;
    void Error(const QString& texto) override { errores << texto; }
    void AvisoDeAplicacion(const QString& texto) override { mostrados << texto; }

    std::deque<bool> respuestas;
    QStringList mostrados;
    QStringList preguntas;
    QStringList errores;
};

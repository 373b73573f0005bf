#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another copy of the program on the same practice, as a real process (the
// program aux_turnos), spoken to one line at a time. Killed when it goes.
class TOtraCopia
{
public:
    // `argumentos`: how the practice is opened (the data file and the lock
    // folder, or "--postgres" and a connection string).
    explicit TOtraCopia(const QStringList& argumentos);
    ~TOtraCopia();

    TOtraCopia(const TOtraCopia&) = delete;
    TOtraCopia& operator=(const TOtraCopia&) = delete;

    // True once the program has opened the practice.
    bool Lista() const { return listo_; }
    // Sends a line and gives the answer; a null string when none comes.
    QString Pedir(const QString& linea, int esperaMs = 15000);
    QString Errores() { return QString::fromLocal8Bit(proceso_.readAllStandardError()); }

private:
    QString leer(int esperaMs);

    QProcess proceso_;
    bool listo_ = false;
};

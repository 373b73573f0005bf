/*
 * Runs aux_turnos as a child process and trades one request line for one answer line, once the
 * constructor has read its LISTO greeting.
 */
#include "OtraCopia.h"

#include <QDeadlineTimer>

TOtraCopia::TOtraCopia(const QStringList& argumentos)
{
    proceso_.start(QStringLiteral(PRELVO_AUXILIARES "/aux_turnos"), argumentos);
    listo_ = proceso_.waitForStarted(15000) && leer(15000) == QLatin1String("LISTO");
}

TOtraCopia::~TOtraCopia()
{
    if (proceso_.state() == QProcess::NotRunning) return;
    proceso_.write("salir\n");
    if (!proceso_.waitForFinished(5000)) {
        proceso_.kill();
        proceso_.waitForFinished(5000);
    }
}

QString TOtraCopia::leer(int esperaMs)
{
    QDeadlineTimer limite(esperaMs);
    while (!proceso_.canReadLine()) {
        if (proceso_.state() == QProcess::NotRunning) return QString();
        // The single deadline covers every partial read: if data without a line end arrives after
        // 4 of 15 seconds, the next wait gets 11.
        if (!proceso_.waitForReadyRead(int(limite.remainingTime())) && limite.hasExpired())
            return QString();
    }
    return QString::fromUtf8(proceso_.readLine()).trimmed();
}

QString TOtraCopia::Pedir(const QString& linea, int esperaMs)
{
    proceso_.write(linea.toUtf8() + '\n');
    return leer(esperaMs);
}

#pragma once

#include "BaseSqlite.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Path of a second program of the store tests, built beside them.
QString RutaDeAuxiliar(const QString& nombre);

// A second program running as a real process, spoken to one line at a time
// through its standard input and output. Killed when the object goes.
class TProcesoAuxiliar
{
public:
    // `programa` is the name of a second program or the full path of any other.
    TProcesoAuxiliar(const QString& programa, const QStringList& argumentos);
    ~TProcesoAuxiliar();

    TProcesoAuxiliar(const TProcesoAuxiliar&) = delete;
    TProcesoAuxiliar& operator=(const TProcesoAuxiliar&) = delete;

    bool Iniciado() const { return proceso_.state() != QProcess::NotRunning || iniciado_; }
    qint64 Pid() const { return proceso_.processId(); }

    // The next line written by the process, without its end; a null string
    // when none comes in `esperaMs` or the process ended.
    QString Leer(int esperaMs = 15000);
    void Escribir(const QString& linea);
    // Writes a line and reads the answer.
    QString Pedir(const QString& linea, int esperaMs = 15000);

    // SIGKILL, then waits until the kernel has taken the process away.
    void Matar();
    bool EsperarFin(int esperaMs);
    bool Vivo() const { return proceso_.state() != QProcess::NotRunning; }
    int CodigoDeSalida() const { return proceso_.exitCode(); }
    // What the process wrote to its error output, for failure messages.
    QString Errores();

private:
    QProcess proceso_;
    bool iniciado_ = false;
};

// An empty practice in a temporary folder: the data file and, beside it, the
// control folder where the copies keep their row locks.
class TPracticaDePrueba
{
public:
    TPracticaDePrueba();

    bool Valida() const { return carpeta_.isValid(); }
    QString Carpeta() const { return carpeta_.path(); }
    QString Archivo() const { return carpeta_.filePath(QStringLiteral("Datos/Prelvo.db")); }
    QString CarpetaDeControl() const { return carpeta_.path(); }
    // The arguments every second program takes first.
    QStringList Argumentos() const { return {Archivo(), CarpetaDeControl()}; }
    std::unique_ptr<TBaseSqlite> Abrir() const;

private:
    QTemporaryDir carpeta_;
};

// A value from a single-value SQL statement run on `base`.
QVariant ProcesosValor(TBaseDeDatos& base, const QString& sql, const QVariantList& parametros = {});

#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// The old installation's files, found and copied before anything reads them:
// the folder that holds the tables (the folder given, or its Datos, Data or
// Tablas), each table and memo file matched by name without regard to case,
// copied into a private working folder. The old files are only read; the old
// engine's lock files (PDOXUSRS.NET, *.LCK) are left where they are.
class TInstalacionAnterior
{
public:
    // Throws ErrorDePrelvo when no table of the practice is found or a copy
    // fails.
    explicit TInstalacionAnterior(const QString& carpeta);

    QString Carpeta() const { return carpeta_; }        // the old installation's folder
    QString CarpetaDeTablas() const { return tablas_; } // where its tables were found
    // The working copy of each table found, by the practice's table name.
    const QMap<QString, QString>& Tablas() const { return copias_; }

private:
    QString carpeta_;
    QString tablas_;
    QTemporaryDir trabajo_;
    QMap<QString, QString> copias_;
};

// The file of `carpeta` named `nombre` without regard to case, or empty.
QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre);

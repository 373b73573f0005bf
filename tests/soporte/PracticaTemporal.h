#pragma once

// A practice of its own for one test: an empty store in a temporary folder,
// laid out as an installation (program folder with the lock file, data
// folder, Windows folder). Contract tests take every store from here, so
// that each engine the program can run on is one global data row.
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "Modulo.h"
#include "Practica.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace PracticaTemporal {

// The test server's connection string, when the tests run with one
// (PRELVO_PRUEBAS_PG); each practice is a database of its own on it.
inline QString ServidorDePruebas()
{
    return qEnvironmentVariable("PRELVO_PRUEBAS_PG");
}

// One global data row per engine; a test class calls it from initTestCase_data().
inline void AgregarMotores()
{
    QTest::addColumn<QString>("motor");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    if (!ServidorDePruebas().isEmpty()) QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// The engine of the global data row being run.
inline QString MotorActual()
{
    QFETCH_GLOBAL(QString, motor);
    return motor;
}

} // namespace PracticaTemporal

class TPracticaTemporal
{
public:
    explicit TPracticaTemporal(const QString& motor = PracticaTemporal::MotorActual())
        : motor_(motor)
    {
        if (!carpeta_.isValid()) qFatal("No se pudo crear la carpeta temporal");
        QDir(carpeta_.path()).mkpath(QStringLiteral("Programa"));
        QDir(carpeta_.path()).mkpath(QStringLiteral("Windows"));
        if (motor_ == QLatin1String("postgresql")) {
            // The name is made here, never taken from outside.
            baseDeDatos_ = QStringLiteral("prelvo_contrato_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate());
            TBasePostgres(PracticaTemporal::ServidorDePruebas())
                .EjecutarDirecto(QStringLiteral("CREATE DATABASE %1").arg(baseDeDatos_));
        }
        base_ = AbrirBase();
        Practica::CrearPracticaVacia(*base_, QStringLiteral("Dra. Prueba"),
                                     QStringLiteral("MP 1234"));
    }

    // The store the test works on.
    TBaseDeDatos& Base() { return *base_; }

    // Another store object on the same practice: what a second copy of the
    // program sees, with its own connection and the same row locks.
    std::unique_ptr<TBaseDeDatos> AbrirBase() const
    {
        if (motor_ == QLatin1String("sqlite"))
            return std::make_unique<TBaseSqlite>(
                carpeta_.filePath(QStringLiteral("Datos/Prelvo.db")), CarpetaDelPrograma());
        if (motor_ == QLatin1String("postgresql"))
            return std::make_unique<TBasePostgres>(PracticaTemporal::ServidorDePruebas() +
                                                   QStringLiteral(" dbname=") + baseDeDatos_);
        qFatal("Motor desconocido: %s", qPrintable(motor_));
        return {};
    }

    ~TPracticaTemporal()
    {
        base_.reset();
        if (baseDeDatos_.isEmpty()) return;
        try {
            TBasePostgres(PracticaTemporal::ServidorDePruebas())
                .EjecutarDirecto(
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baseDeDatos_));
        } catch (const ErrorDeBaseDeDatos& e) {
            qWarning("No se pudo borrar la base de prueba %s: %s", qPrintable(baseDeDatos_),
                     e.what());
        }
    }

    TPracticaTemporal(const TPracticaTemporal&) = delete;
    TPracticaTemporal& operator=(const TPracticaTemporal&) = delete;

    // The data module over a store object of its own.
    std::unique_ptr<TModulo> CrearModulo() const
    {
        return std::make_unique<TModulo>(AbrirBase(), CarpetaDelPrograma(), CarpetaWindows());
    }

    // What a second program of the tests (tests/*/auxiliares) takes first to
    // open this practice: the data file and the control folder, or
    // "--postgres" and the connection string.
    QStringList ArgumentosDeCopia() const
    {
        if (motor_ == QLatin1String("postgresql"))
            return {QStringLiteral("--postgres"), PracticaTemporal::ServidorDePruebas() +
                                                      QStringLiteral(" dbname=") + baseDeDatos_};
        return {carpeta_.filePath(QStringLiteral("Datos/Prelvo.db")), CarpetaDelPrograma()};
    }
    const QString& Motor() const { return motor_; }

    QString CarpetaDelPrograma() const
    {
        return carpeta_.filePath(QStringLiteral("Programa")) + u'/';
    }
    QString CarpetaWindows() const { return carpeta_.filePath(QStringLiteral("Windows")); }
    QString Ruta(const QString& relativa) const { return carpeta_.filePath(relativa); }

private:
    QString motor_;
    QString baseDeDatos_; // the practice's database on the test server
    QTemporaryDir carpeta_;
    std::unique_ptr<TBaseDeDatos> base_;
};

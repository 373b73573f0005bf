#pragma once

// A practice of its own for one test: an empty store in a temporary folder,
// laid out as an installation (program folder with the lock file, data
// folder, Windows folder). Contract tests take every store from here, so
// that each engine the program can run on is one global data row.
//
// Making an empty practice takes a few hundred statements; each test program
// makes one per engine, the first time it needs it, and every practice after
// starts as a copy of it: a file copy for the embedded engine, a database the
// server makes from it (CREATE DATABASE ... TEMPLATE) for PostgreSQL. The
// copies share nothing, so each test still has a practice of its own.
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "Modulo.h"
#include "Practica.h"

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

// Who the empty practice's professional is.
inline const QString Profesional = QStringLiteral("Dra. Prueba");
inline const QString Matricula = QStringLiteral("MP 1234");

// What a group of tests puts into the empty practice before each of them
// (rows to search, to sort, to edit). A practice with a seed is a copy of
// one seeded once, so the seed runs once per test program and engine;
// without one (null), the practice is empty.
using TSemilla = void (*)(TBaseDeDatos& base);

// The practice as the embedded engine's data file `archivo`, its folder made
// as the program makes it.
void CopiarPractica(const QString& archivo, TSemilla semilla = nullptr);
// A new database on the test server holding the practice; its name starts
// with `prefijo`.
QString CrearBaseDePractica(const QString& prefijo, TSemilla semilla = nullptr);
// Drops a database with whatever connections are still on it; `servidor`
// is a connection string to the server's `postgres` database.
void BorrarBase(const QString& nombre, const QString& servidor = ServidorDePruebas());

} // namespace PracticaTemporal

class TPracticaTemporal
{
public:
    explicit TPracticaTemporal(const QString& motor = PracticaTemporal::MotorActual())
        : TPracticaTemporal(nullptr, motor)
    {
    }
    explicit TPracticaTemporal(PracticaTemporal::TSemilla semilla,
                               const QString& motor = PracticaTemporal::MotorActual());
    ~TPracticaTemporal();

    TPracticaTemporal(const TPracticaTemporal&) = delete;
    TPracticaTemporal& operator=(const TPracticaTemporal&) = delete;

    // The store the test works on.
    TBaseDeDatos& Base() { return *base_; }

    // Another store object on the same practice: what a second copy of the
    // program sees, with its own connection and the same row locks.
    std::unique_ptr<TBaseDeDatos> AbrirBase() const;

    // The data module over a store object of its own.
    std::unique_ptr<TModulo> CrearModulo() const
    {
        return std::make_unique<TModulo>(AbrirBase(), CarpetaDelPrograma(), CarpetaWindows());
    }

    // What a second program of the tests (tests/*/auxiliares) takes first to
    // open this practice: the data file and the control folder, or
    // "--postgres" and the connection string.
    QStringList ArgumentosDeCopia() const;
    const QString& Motor() const { return motor_; }

    QString CarpetaDelPrograma() const
    {
        return carpeta_.filePath(QStringLiteral("Programa")) + u'/';
    }
    QString CarpetaWindows() const { return carpeta_.filePath(QStringLiteral("Windows")); }
    QString Ruta(const QString& relativa) const { return carpeta_.filePath(relativa); }

private:
    QString archivo() const { return carpeta_.filePath(QStringLiteral("Datos/Prelvo.db")); }
    QString conexion() const;

    QString motor_;
    QString baseDeDatos_; // the practice's database on the test server
    QTemporaryDir carpeta_;
    std::unique_ptr<TBaseDeDatos> base_;
};

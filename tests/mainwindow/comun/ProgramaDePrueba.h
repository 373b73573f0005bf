#pragma once

// The whole program, as the entry creates it, on a practice of its own in a
// temporary folder (program folder with Sistema.Ini, the data and the pick
// lists, a Windows folder beside it) whose professional is the one named,
// with the automatic operator answering the questions. The data are the
// embedded engine's file in the program folder, or, on the engine
// "postgresql", a database of its own on the test server, dropped at the end.
#include "BasePostgres.h"
#include "BaseSqlite.h"
#include "FormaPrincipal.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Operador.h"
#include "PracticaTemporal.h"
#include "Programa.h"
#include "Tabla.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TProgramaDePrueba
{
public:
    explicit TProgramaDePrueba(const QString& profesional = PracticaTemporal::Profesional)
        : TProgramaDePrueba(profesional, QStringLiteral("sqlite"))
    {
    }

    // `motor` as PracticaTemporal's data rows name the engines.
    TProgramaDePrueba(const QString& profesional, const QString& motor) : motor_(motor)
    {
        if (!carpeta_.isValid()) qFatal("No se pudo crear la carpeta temporal");
        QDir(carpeta_.path()).mkpath(QStringLiteral("Programa"));
        TOperador::Instalar(&Operador);
        if (motor_ == QLatin1String("postgresql"))
            baseDeDatos_ = PracticaTemporal::CrearBaseDePractica(QStringLiteral("prelvo_programa"));
        else
            PracticaTemporal::CopiarPractica(archivo());
        std::unique_ptr<TBaseDeDatos> base = AbrirBase();
        if (profesional != PracticaTemporal::Profesional) {
            TTabla t(*base, QStringLiteral("Profesional.db"));
            t.Abrir();
            t.Primero();
            t.Editar();
            t.Campo(QStringLiteral("Profesional")).AsignarTexto(profesional);
            t.Grabar();
        }
        CrearListasFaltantes(CarpetaDelPrograma());
        Programa =
            std::make_unique<TPrograma>(std::move(base), CarpetaDelPrograma(), CarpetaWindows());
    }

    ~TProgramaDePrueba()
    {
        Programa.reset();
        TOperador::Instalar(nullptr);
        if (!baseDeDatos_.isEmpty()) PracticaTemporal::BorrarBase(baseDeDatos_);
    }

    TFormaPrincipal& Forma() { return *Programa->FormaPrincipal; }
    TModulo& Modulo() { return *Programa->Modulo; }

    // Shows the main window and waits until it is on screen.
    void Mostrar()
    {
        Forma().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Forma()));
    }
    // Shows it and waits until it is the active window, as the user finds
    // it to type into.
    void MostrarActiva()
    {
        Mostrar();
        Forma().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Forma()));
    }

    QString CarpetaDelPrograma() const
    {
        return carpeta_.filePath(QStringLiteral("Programa")) + u'/';
    }
    QString CarpetaWindows() const { return carpeta_.filePath(QStringLiteral("Windows")); }

    // Another store object on the practice, with a connection of its own:
    // what the test reads the stored rows through, apart from the program.
    std::unique_ptr<TBaseDeDatos> AbrirBase() const
    {
        if (motor_ == QLatin1String("postgresql"))
            return std::make_unique<TBasePostgres>(conexion());
        return std::make_unique<TBaseSqlite>(archivo(), CarpetaDelPrograma());
    }
    // What a second program of the tests takes first to open the practice.
    QStringList ArgumentosDeCopia() const
    {
        if (motor_ == QLatin1String("postgresql"))
            return {QStringLiteral("--postgres"), conexion()};
        return {archivo(), CarpetaDelPrograma()};
    }

    TOperadorAutomatico Operador;
    std::unique_ptr<TPrograma> Programa;

private:
    QString archivo() const { return CarpetaDelPrograma() + QStringLiteral("Datos/Prelvo.db"); }
    QString conexion() const
    {
        return PracticaTemporal::ServidorDePruebas() + QStringLiteral(" dbname=") + baseDeDatos_;
    }

    QString motor_;
    QString baseDeDatos_; // the practice's database on the test server
    QTemporaryDir carpeta_;
};

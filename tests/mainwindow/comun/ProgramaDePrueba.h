#pragma once

// The whole program, as the entry creates it, on a practice of its own in a
// temporary folder (program folder with Sistema.Ini, the data and the pick
// lists, a Windows folder beside it) whose professional is the one named,
// with the automatic operator answering the questions.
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
    {
        if (!carpeta_.isValid()) qFatal("No se pudo crear la carpeta temporal");
        QDir(carpeta_.path()).mkpath(QStringLiteral("Programa"));
        TOperador::Instalar(&Operador);
        const QString archivo = CarpetaDelPrograma() + QStringLiteral("Datos/Prelvo.db");
        PracticaTemporal::CopiarPractica(archivo);
        auto base = std::make_unique<TBaseSqlite>(archivo, CarpetaDelPrograma());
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
    }

    TFormaPrincipal& Forma() { return *Programa->FormaPrincipal; }
    TModulo& Modulo() { return *Programa->Modulo; }

    // Shows the main window and waits until it is on screen.
    void Mostrar()
    {
        Forma().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Forma()));
    }

    QString CarpetaDelPrograma() const
    {
        return carpeta_.filePath(QStringLiteral("Programa")) + u'/';
    }
    QString CarpetaWindows() const { return carpeta_.filePath(QStringLiteral("Windows")); }

    TOperadorAutomatico Operador;
    std::unique_ptr<TPrograma> Programa;

private:
    QTemporaryDir carpeta_;
};

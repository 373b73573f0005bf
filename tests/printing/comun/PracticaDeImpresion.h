#pragma once

// A practice of its own for one test (an SQLite file in a temporary folder,
// the data module, an operator that answers by itself), the preview window,
// and a report of numbered lines under the letterhead, as the program's
// reports are made.
#include "BaseSqlite.h"
#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "Modulo.h"
#include "Operador.h"
#include "Practica.h"
#include "Produccion.h"
#include "Reporte.h"
#include "Tabla.h"
#include "VistaPrevia.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TPracticaDeImpresion
{
public:
    TPracticaDeImpresion()
    {
        if (!carpeta_.isValid()) qFatal("No se pudo crear la carpeta temporal");
        QDir(carpeta_.path()).mkpath(QStringLiteral("Datos"));
        TOperador::Instalar(&operador);
        auto base = std::make_unique<TBaseSqlite>(
            carpeta_.filePath(QStringLiteral("Datos/Prelvo.db")), carpeta_.path());
        Practica::CrearPracticaVacia(*base, QStringLiteral("Dra. Prueba"), QStringLiteral("MP 1"));
        modulo = std::make_unique<TModulo>(std::move(base), carpeta_.path() + u'/',
                                           carpeta_.filePath(QStringLiteral("Windows")));
    }
    ~TPracticaDeImpresion()
    {
        modulo.reset();
        TOperador::Instalar(nullptr);
    }
    TPracticaDeImpresion(const TPracticaDeImpresion&) = delete;
    TPracticaDeImpresion& operator=(const TPracticaDeImpresion&) = delete;

    // Writes the professional's row as the settings dialog stores it.
    void GuardarProfesional(const QHash<QString, QString>& campos)
    {
        TTabla& t = *modulo->tProfesional;
        t.Editar();
        for (auto c = campos.cbegin(); c != campos.cend(); ++c)
            t.Campo(c.key()).AsignarTexto(c.value());
        t.Grabar();
    }

    QString Archivo(const QString& nombre) const { return carpeta_.filePath(nombre); }

    TOperadorAutomatico operador;
    std::unique_ptr<TModulo> modulo;

private:
    QTemporaryDir carpeta_;
};

// "Fila 1", "Fila 2", ... one per detail band of 10 mm: 24 lines a page
// under the letterhead.
class TReporteDeFilas
{
public:
    static constexpr int FilasPorPagina = 24;

    TReporteDeFilas(TModulo& modulo, TVistaPrevia& vista, int filas)
        : reporte(QStringLiteral("Reporte de filas")), modulo_(modulo), vista_(vista), filas_(filas)
    {
        Membrete::Armar(reporte, *modulo.tProfesional);
        reporte.Detalle.AltoMm = 10;
        reporte.Detalle
            .AgregarEtiqueta(QStringLiteral("lFila"), {5, 2, 100, 6}, QString(),
                             LetrasDeReporte::Arial(12))
            .Dato = [this] { return QStringLiteral("Fila %1").arg(actual_); };
        reporte.AlComenzar = [this] { actual_ = 0; };
        reporte.SiguienteRegistro = [this] { return ++actual_ <= filas_; };
        reporte.CantidadDeRegistros = [this] { return filas_; };
        reporte.AlPrevisualizar = [this] {
            vista_.MostrarReporte(reporte, *modulo_.tProfesional, QStringLiteral("Filas"));
        };
    }

    TReporte reporte;

private:
    TModulo& modulo_;
    TVistaPrevia& vista_;
    int filas_;
    int actual_ = 0;
};

#pragma once

// A practice of its own for one test on the embedded engine, with its data
// module and an operator that answers by itself (the preview window is the
// test's), and a report of numbered lines under the letterhead, as the
// program's reports are made.
#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "PantallaDePrueba.h"
#include "Produccion.h"
#include "Reporte.h"
#include "Tabla.h"
#include "VistaPrevia.h"

#include <QHash>
#include <QtTest>

class TPracticaDeImpresion : public TPantallaDePrueba
{
public:
    TPracticaDeImpresion() : TPantallaDePrueba(QStringLiteral("sqlite")) {}

    // Writes the professional's row as the settings dialog stores it.
    void GuardarProfesional(const QHash<QString, QString>& campos)
    {
        TTabla& t = *modulo->tProfesional;
        t.Editar();
        for (auto c = campos.cbegin(); c != campos.cend(); ++c)
            t.Campo(c.key()).AsignarTexto(c.value());
        t.Grabar();
    }

    // A path in the practice's temporary folder.
    QString Archivo(const QString& nombre) const { return practica.Ruta(nombre); }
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

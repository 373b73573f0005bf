#pragma once

#include "Definiciones.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TDataSet;

// A declared field of a dataset. It always speaks of the dataset's current
// row (or of the row being calculated, inside a calculated-fields handler).
class TCampo
{
public:
    TCampo(TDataSet& dataSet, int indice, const DefCampo& definicion);

    const QString& Nombre() const { return def_.nombre; }
    TipoCampo Tipo() const { return def_.tipo; }
    int Tamano() const { return def_.tamano; }
    int Indice() const { return indice_; }
    bool EsCalculado() const { return def_.clase != ClaseCampo::Almacenado; }
    const DefCampo& Definicion() const { return def_; }
    TDataSet& DataSet() const { return ds_; }

    QVariant Valor() const;
    bool EsNulo() const;
    QString ComoTexto() const;
    int ComoEntero() const;
    double ComoFlotante() const;
    QDate ComoFecha() const;
    QTime ComoHora() const;

    // Writing needs the dataset in edit or insert state (calculated fields
    // are written only by the dataset's calculated-fields handler). Text
    // longer than the field is cut; an empty text leaves the field blank.
    void AsignarValor(const QVariant& valor);
    void AsignarTexto(const QString& texto);
    void AsignarEntero(int valor) { AsignarValor(valor); }
    void AsignarFlotante(double valor) { AsignarValor(valor); }
    void AsignarFecha(const QDate& valor) { AsignarValor(valor); }
    void AsignarFechaHora(const QDateTime& valor) { AsignarValor(valor); }

    // The text of any value of this field, as ComoTexto writes it.
    QString TextoDe(const QVariant& valor) const;
    // A value of this field's kind made from text; throws for unreadable text.
    QVariant ValorDeTexto(const QString& texto) const;
    // A value converted to this field's kind (cut to its width for text).
    QVariant Normalizar(const QVariant& valor) const;

private:
    TDataSet& ds_;
    int indice_;
    DefCampo def_;
};

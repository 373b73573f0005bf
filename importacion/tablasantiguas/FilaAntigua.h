#pragma once

#include "CampoAntiguo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// The fields of an old table and their names, shared by the table and every
// row read from it.
struct DefinicionDeTablaAntigua
{
    QList<CampoAntiguo> campos;
    QHash<QString, int> indicePorNombre; // names in lower case

    int IndiceDe(const QString& nombre) const
    {
        return indicePorNombre.value(nombre.toLower(), -1);
    }
};

// One row of an old table, its fields already decoded: an empty field is a
// null QVariant of the field's type; text and memo are QString, integers
// int, money qint64 cents, float double, date QDate, time QTime, date and
// time QDateTime, logical bool, BCD the number as text ("-123.45"), bytes and
// binary memos QByteArray.
class TFilaAntigua
{
public:
    // An invalid QVariant for an index or name the table does not declare;
    // names are matched without regard to case.
    QVariant Valor(int indice) const;
    QVariant Valor(const QString& nombre) const;
    bool Tiene(const QString& nombre) const;

    int CantidadDeCampos() const { return valores_.size(); }
    // The row's position in the table, from 1, for messages.
    qint64 Numero() const { return numero_; }

private:
    friend class TTablaAntigua;

    std::shared_ptr<const DefinicionDeTablaAntigua> definicion_;
    QList<QVariant> valores_;
    qint64 numero_ = 0;
};

/*
 * Converts a field's values between text, the loosely typed QVariants that callers hand in, and
 * the kind the field declares. A field stores no value itself: reads and writes go to its dataset
 * under the field's index, so the same object answers for whichever row the dataset has current.
 * On the way in, AsignarTexto parses with ValorDeTexto, and AsignarValor passes everything through
 * Normalizar before the dataset gets it. ValorDeTexto and Normalizar call each other without
 * looping, because for the kinds where Normalizar hands text over, ValorDeTexto returns without
 * calling back.
 */
#include "Campo.h"

#include "DataSet.h"
#include "ErrorDeBaseDeDatos.h"
#include "Formatos.h"

#include <QLocale>

TCampo::TCampo(TDataSet& dataSet, int indice, const DefCampo& definicion)
    : ds_(dataSet), indice_(indice), def_(definicion)
{
}

QVariant TCampo::Valor() const
{
    return ds_.ValorDeCampo(indice_);
}

bool TCampo::EsNulo() const
{
    const QVariant v = Valor();
    return v.isNull() || !v.isValid();
}

QString TCampo::ComoTexto() const
{
    return TextoDe(Valor());
}

// Null and blank text both count as 0. Text is trimmed first, so " 12 " gives 12, while "12a"
// throws instead of passing for 0.
int TCampo::ComoEntero() const
{
    const QVariant v = Valor();
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok && !v.toString().trimmed().isEmpty())
            throw ErrorDeBaseDeDatos(
                QStringLiteral("'%1' no es un número entero válido").arg(v.toString()));
        return n;
    }
    return v.toInt();
}

double TCampo::ComoFlotante() const
{
    const QVariant v = Valor();
    return v.isNull() ? 0.0 : v.toDouble();
}

QDate TCampo::ComoFecha() const
{
    const QVariant v = Valor();
    // A stored date and time gives up its date part; a null value ends as an invalid QDate, not as
    // an exception.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

QTime TCampo::ComoHora() const
{
    const QVariant v = Valor();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
    return v.toTime();
}

// Null becomes an empty string. The declared kind, not the QVariant's own type, picks the
// conversion, and for dates and times a format in the definition takes the place of the one in
// Formatos.
QString TCampo::TextoDe(const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid()) return {};
    switch (def_.tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        return QString::number(valor.toInt());
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        return Formatos::TextoDeNumero(valor.toDouble());
    case TipoCampo::Fecha:
        return def_.formato.isEmpty() ? Formatos::TextoDeFecha(valor.toDate())
                                      : QLocale().toString(valor.toDate(), def_.formato);
    case TipoCampo::Hora:
        return def_.formato.isEmpty() ? Formatos::TextoDeHora(valor.toTime())
                                      : QLocale().toString(valor.toTime(), def_.formato);
    case TipoCampo::FechaHora:
        return def_.formato.isEmpty() ? Formatos::TextoDeFechaHora(valor.toDateTime())
                                      : QLocale().toString(valor.toDateTime(), def_.formato);
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return valor.toString();
    }
    return valor.toString();
}

QVariant TCampo::ValorDeTexto(const QString& texto) const
{
    // Blank text means null for numbers, dates and times. For Texto and Memo a text of spaces is
    // kept as a value, and only an empty one becomes null.
    if (texto.trimmed().isEmpty() && def_.tipo != TipoCampo::Texto && def_.tipo != TipoCampo::Memo)
        return QVariant();
    bool ok = true;
    QVariant v;
    switch (def_.tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto: {
        // Parsing in 64 bits lets the limits be tested on the full number: 40000 parses, then
        // fails the EnteroCorto maximum of 32767.
        const qlonglong n = texto.trimmed().toLongLong(&ok);
        const qlonglong minimo = def_.tipo == TipoCampo::Entero ? -2147483648LL : -32768;
        const qlonglong maximo = def_.tipo == TipoCampo::Entero ? 2147483647LL : 32767;
        ok = ok && n >= minimo && n <= maximo;
        v = int(n);
        break;
    }
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        v = Formatos::NumeroDeTexto(texto, &ok);
        break;
    case TipoCampo::Fecha:
        v = Formatos::FechaDeTexto(texto, &ok);
        break;
    case TipoCampo::Hora:
        v = Formatos::HoraDeTexto(texto, &ok);
        break;
    case TipoCampo::FechaHora:
        v = Formatos::FechaHoraDeTexto(texto, &ok);
        break;
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return texto.isEmpty() ? QVariant() : Normalizar(texto);
    }
    if (!ok)
        throw ErrorDeBaseDeDatos(
            QStringLiteral("'%1' no es un valor válido para el campo %2").arg(texto, def_.nombre));
    return v;
}

// Null stays null, and an empty text becomes null too, so a blank field has one representation
// whatever was assigned.
QVariant TCampo::Normalizar(const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid()) return QVariant();
    switch (def_.tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        // A number the field cannot hold is the same clear error on every
        // engine, before anything is written.
        if (valor.typeId() == QMetaType::QString) return ValorDeTexto(valor.toString());
        {
            bool ok = false;
            const qlonglong n = valor.toLongLong(&ok);
            const qlonglong minimo = def_.tipo == TipoCampo::Entero ? -2147483648LL : -32768;
            const qlonglong maximo = def_.tipo == TipoCampo::Entero ? 2147483647LL : 32767;
            if (!ok || n < minimo || n > maximo)
                throw ErrorDeBaseDeDatos(
                    QStringLiteral("'%1' no es un valor válido para el campo %2")
                        .arg(valor.toString(), def_.nombre));
            return int(n);
        }
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        if (valor.typeId() == QMetaType::QString) return ValorDeTexto(valor.toString());
        return valor.toDouble();
    case TipoCampo::Fecha:
        if (valor.typeId() == QMetaType::QString) return ValorDeTexto(valor.toString());
        if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().date();
        return valor.toDate();
    case TipoCampo::Hora:
        if (valor.typeId() == QMetaType::QString) return ValorDeTexto(valor.toString());
        if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().time();
        return valor.toTime();
    case TipoCampo::FechaHora:
        if (valor.typeId() == QMetaType::QString) return ValorDeTexto(valor.toString());
        // A plain date stands for midnight at its start.
        if (valor.typeId() == QMetaType::QDate) return QDateTime(valor.toDate(), QTime(0, 0));
        return valor.toDateTime();
    case TipoCampo::Texto: {
        const QString t = valor.toString();
        if (t.isEmpty()) return QVariant();
        // A tamano of 0 or less means no limit. With a tamano of 5, "Consulta" is stored as
        // "Consu".
        return def_.tamano > 0 && t.size() > def_.tamano ? t.left(def_.tamano) : t;
    }
    case TipoCampo::Memo: {
        const QString t = valor.toString();
        return t.isEmpty() ? QVariant() : t;
    }
    }
    return valor;
}

void TCampo::AsignarValor(const QVariant& valor)
{
    ds_.AsignarValorDeCampo(indice_, Normalizar(valor));
}

void TCampo::AsignarTexto(const QString& texto)
{
    // The value is normalised again in AsignarValor; it already has the field's kind and width, so
    // the second pass leaves it as it is.
    AsignarValor(ValorDeTexto(texto));
}

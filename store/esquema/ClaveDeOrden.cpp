/*
 * Turns field values into texts whose plain comparison gives the order of the values. Prefijo()
 * codes each value through Codificar(), which folds text with Plegar() and writes numbers as
 * fixed-width hexadecimal, and closes each one with Separador. Sucesor() then gives the upper
 * bound of a range of such keys.
 */
#include "ClaveDeOrden.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

namespace ClaveDeOrden {

namespace {

// Placed right after N: above every letter and digit, below every non-ASCII character.
constexpr QChar MarcaEnie{0x7F};

QString hexadecimal(quint64 valor, int digitos)
{
    // The zero padding keeps 10 (0000000A) below 16 (00000010); unpadded, "A" would sort above
    // "10".
    return QStringLiteral("%1").arg(valor, digitos, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString Plegar(const QString& texto)
{
    QString salida;
    salida.reserve(texto.size() + 4);
    const QString limpio = texto.trimmed();
    for (QChar c : limpio) {
        if (c == u'ñ' || c == u'Ñ') {
            salida += u'N';
            salida += MarcaEnie;
            continue;
        }
        if (c.unicode() < 0x20) {
            if (c == u'\t' || c == u'\n' || c == u'\r') salida += u' ';
            continue; // never let a control character compete with the separator
        }
        if (c.unicode() < 0x80) {
            salida += c.toUpper();
            continue;
        }
        // é becomes e plus a combining accent, which the loop drops, leaving E.
        const QString descompuesto = QString(c).normalized(QString::NormalizationForm_KD);
        for (QChar d : descompuesto) {
            if (d.category() == QChar::Mark_NonSpacing) continue;
            salida += d.toUpper();
        }
    }
    return salida;
}

QString Codificar(TipoCampo tipo, const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid()) return {};
    switch (tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        // Flipping the sign bit puts negatives first: -1 gives 7FFFFFFF, 0 gives 80000000, 1 gives
        // 80000001.
        return hexadecimal(quint32(valor.toInt()) ^ 0x80000000u, 8);
    case TipoCampo::Flotante:
    case TipoCampo::Moneda: {
        double d = valor.toDouble();
        if (d == 0.0) d = 0.0; // -0 and 0 share a key
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        // A negative has all its bits inverted, so that larger magnitudes sort lower; others only
        // gain the top bit. -1.0 starts with 400F and 1.0 with BFF0.
        bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
        return hexadecimal(bits, 16);
    }
    case TipoCampo::Fecha: {
        const QDate f = valor.toDate();
        return f.isValid() ? f.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    case TipoCampo::Hora: {
        const QTime h = valor.toTime();
        return h.isValid() ? h.toString(QStringLiteral("HHmmsszzz")) : QString();
    }
    case TipoCampo::FechaHora: {
        const QDateTime fh = valor.toDateTime();
        return fh.isValid() ? fh.toString(QStringLiteral("yyyyMMddHHmmsszzz")) : QString();
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return Plegar(valor.toString());
    }
    return {};
}

QString Prefijo(const QList<TipoCampo>& tipos, const QVariantList& valores)
{
    QString clave = QStringLiteral(""); // never null: NULL is no key to the engine
    // With fewer values than fields, the key covers just the leading fields.
    const qsizetype n = std::min(tipos.size(), valores.size());
    for (qsizetype i = 0; i < n; ++i) {
        clave += Codificar(tipos[i], valores[i]);
        clave += Separador;
    }
    return clave;
}

QString Sucesor(const QString& prefijo)
{
    if (prefijo.isEmpty()) return {};
    QString s = prefijo;
    // A prefix ending in \x01 becomes one ending in \x02, above whatever follows the \x01.
    s[s.size() - 1] = QChar(s.back().unicode() + 1);
    return s;
}

} // namespace ClaveDeOrden

#include "ValoresAntiguos.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// The format counts days from 1 January of year 1 (day 1); Qt counts Julian
// days.
constexpr qint64 kDiaCeroJuliano = 1721425;
constexpr qint64 kMilisegundosPorDia = 86'400'000;

bool TodoCero(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c != 0) return false;
    return true;
}

const uchar* Datos(QByteArrayView bytes)
{
    return reinterpret_cast<const uchar*>(bytes.data());
}

qint32 Entero32(QByteArrayView bytes)
{
    return static_cast<qint32>(qFromBigEndian<quint32>(Datos(bytes)) ^ 0x80000000u);
}

// Positive numbers are stored with the sign bit set, negative ones with every
// bit inverted, so that the bytes sort as the numbers do.
double Real(QByteArrayView bytes)
{
    quint64 bits = qFromBigEndian<quint64>(Datos(bytes));
    bits = (bits & 0x8000000000000000ull) ? bits & ~0x8000000000000000ull : ~bits;
    double valor;
    std::memcpy(&valor, &bits, sizeof valor);
    return valor;
}

QVariant Fecha(qint64 dias)
{
    const QDate fecha = QDate::fromJulianDay(dias + kDiaCeroJuliano);
    return fecha.isValid() ? QVariant(fecha) : QVariant();
}

QVariant Hora(qint64 milisegundos)
{
    if (milisegundos < 0 || milisegundos >= kMilisegundosPorDia) return {};
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(milisegundos));
}

// Money is a binary floating-point number: the amount in whole cents is the
// exact value the old program showed. One that is not a whole number of
// cents (never written by the old program) stays a double, so nothing is
// rounded away.
QVariant Dinero(double valor)
{
    const double centavos = valor * 100.0;
    const double redondeados = std::round(centavos);
    if (std::fabs(redondeados) < 9.0e15 &&
        std::fabs(centavos - redondeados) <= 1e-6 * std::max(1.0, std::fabs(centavos)))
        return QVariant::fromValue<qint64>(static_cast<qint64>(redondeados));
    return valor;
}

// Seventeen bytes: the first holds the sign (bit 7 set for positive numbers),
// then 32 decimal digits, one per half byte, the last `decimales` after the
// point; a negative number has every digit inverted (15 - digit).
QVariant Bcd(QByteArrayView bytes, int decimales)
{
    const auto* b = Datos(bytes);
    const bool positivo = (b[0] & 0x80) != 0;
    QString entero, fraccion;
    for (int i = 0; i < 32; ++i) {
        const uchar byte = b[1 + i / 2];
        int digito = (i % 2 == 0) ? byte >> 4 : byte & 0x0F;
        if (!positivo) digito = 15 - digito;
        if (digito > 9) return {};
        (i < 32 - decimales ? entero : fraccion).append(QChar(u'0' + digito));
    }
    while (entero.size() > 1 && entero.front() == u'0')
        entero.remove(0, 1);
    if (entero.isEmpty()) entero = QStringLiteral("0");
    QString texto = fraccion.isEmpty() ? entero : entero + u'.' + fraccion;
    const bool cero = !texto.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (positivo || cero) ? texto : u'-' + texto;
}

} // namespace

namespace ValoresAntiguos {

QVariant Nulo(TipoDeCampoAntiguo tipo)
{
    switch (tipo) {
    case TipoDeCampoAntiguo::Texto:
    case TipoDeCampoAntiguo::Memo:
    case TipoDeCampoAntiguo::MemoConFormato:
    case TipoDeCampoAntiguo::Bcd:
        return QVariant(QMetaType::fromType<QString>());
    case TipoDeCampoAntiguo::Fecha:
        return QVariant(QMetaType::fromType<QDate>());
    case TipoDeCampoAntiguo::Hora:
        return QVariant(QMetaType::fromType<QTime>());
    case TipoDeCampoAntiguo::FechaYHora:
        return QVariant(QMetaType::fromType<QDateTime>());
    case TipoDeCampoAntiguo::Corto:
    case TipoDeCampoAntiguo::Entero:
    case TipoDeCampoAntiguo::Autoincremento:
        return QVariant(QMetaType::fromType<int>());
    case TipoDeCampoAntiguo::Dinero:
        return QVariant(QMetaType::fromType<qint64>());
    case TipoDeCampoAntiguo::Numero:
        return QVariant(QMetaType::fromType<double>());
    case TipoDeCampoAntiguo::Logico:
        return QVariant(QMetaType::fromType<bool>());
    default:
        return QVariant(QMetaType::fromType<QByteArray>());
    }
}

QVariant Decodificar(const CampoAntiguo& campo, QByteArrayView bytes, const PaginaDeCodigos& pagina)
{
    if (TodoCero(bytes)) return Nulo(campo.tipo);
    switch (campo.tipo) {
    case TipoDeCampoAntiguo::Texto: {
        const qsizetype fin = bytes.indexOf('\0');
        return pagina.Decodificar(fin < 0 ? bytes : bytes.first(fin));
    }
    case TipoDeCampoAntiguo::Corto:
        return static_cast<int>(
            static_cast<qint16>(qFromBigEndian<quint16>(Datos(bytes)) ^ 0x8000u));
    case TipoDeCampoAntiguo::Entero:
    case TipoDeCampoAntiguo::Autoincremento:
        return static_cast<int>(Entero32(bytes));
    case TipoDeCampoAntiguo::Fecha:
        return Fecha(Entero32(bytes));
    case TipoDeCampoAntiguo::Hora:
        return Hora(Entero32(bytes));
    case TipoDeCampoAntiguo::Numero: {
        const double valor = Real(bytes);
        return std::isfinite(valor) ? QVariant(valor) : QVariant();
    }
    case TipoDeCampoAntiguo::Dinero: {
        const double valor = Real(bytes);
        return std::isfinite(valor) ? Dinero(valor) : QVariant();
    }
    case TipoDeCampoAntiguo::FechaYHora: {
        const double valor = Real(bytes);
        if (!std::isfinite(valor) || valor < 0 || valor > 1e17) return {};
        const auto milisegundos = static_cast<qint64>(std::llround(valor));
        const qint64 dias = milisegundos / kMilisegundosPorDia;
        const QVariant fecha = Fecha(dias);
        const QVariant hora = Hora(milisegundos - dias * kMilisegundosPorDia);
        if (!fecha.isValid() || !hora.isValid()) return {};
        return QDateTime(fecha.toDate(), hora.toTime());
    }
    case TipoDeCampoAntiguo::Logico:
        return (static_cast<uchar>(bytes[0]) & 0x7F) != 0;
    case TipoDeCampoAntiguo::Bcd:
        return Bcd(bytes, campo.declarado);
    case TipoDeCampoAntiguo::Bytes:
        return bytes.toByteArray();
    default:
        return {};
    }
}

} // namespace ValoresAntiguos

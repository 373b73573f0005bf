/*
 * Turns dates, times, numbers and money into text and reads them back. The writers and the lenient
 * readers build on the default QLocale; the readers try one form after another until one fits, and
 * report through `ok`, which may be null. FechaIso and HoraIso use no locale: they check fixed
 * positions and signal failure by an invalid value alone.
 */
#include "Formatos.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace Formatos {

QString FormatoFechaCorta()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // Guarded because "yyyy" also contains "yy" and would be doubled. A system format "d/M/yy"
    // leaves this function as "dd/MM/yyyy".
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // Two-digit days and months keep the columns of a grid aligned.
    if (!f.contains(QStringLiteral("dd"))) f.replace(u'd', QStringLiteral("dd"));
    if (!f.contains(QStringLiteral("MM"))) f.replace(u'M', QStringLiteral("MM"));
    return f;
}

QString FormatoHora()
{
    return QStringLiteral("HH:mm:ss");
}

QString TextoDeFecha(const QDate& fecha)
{
    return fecha.isValid() ? QLocale().toString(fecha, FormatoFechaCorta()) : QString();
}

QString TextoDeHora(const QTime& hora)
{
    return hora.isValid() ? QLocale().toString(hora, FormatoHora()) : QString();
}

QString TextoDeFechaHora(const QDateTime& fechaHora)
{
    if (!fechaHora.isValid()) return {};
    return TextoDeFecha(fechaHora.date()) + u' ' + TextoDeHora(fechaHora.time());
}

QString TextoDeNumero(double valor)
{
    QLocale l;
    // Without thousands separators, and with 15 significant digits, which hide binary rounding:
    // 0.1 + 0.2 is written as 0.3 with the locale's decimal sign.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(valor, 'g', 15);
}

QString TextoDeImporte(double valor)
{
    // Past the cents a double holds exactly, the figure as the number is.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15) return QLocale().toString(valor, 'f', 2);
    // The limit above keeps the product under 1e17, well inside a qint64. 1234.5 becomes 123450
    // cents.
    return TextoDeCentavos(std::llround(valor * 100.0));
}

QString TextoDeCentavos(qint64 centavos)
{
    const QLocale l;
    // Negated as unsigned because the lowest qint64 has no positive counterpart. The sign is put
    // back at the end, since the whole part alone would lose it: -5 cents gives 0 and "05", then
    // the minus in front.
    const quint64 absoluto = centavos < 0 ? 0 - quint64(centavos) : quint64(centavos);
    const QString texto = l.toString(qulonglong(absoluto / 100)) + l.decimalPoint() +
                          QStringLiteral("%1").arg(int(absoluto % 100), 2, 10, QLatin1Char('0'));
    return centavos < 0 ? l.negativeSign() + texto : texto;
}

QDate FechaDeTexto(const QString& texto, bool* ok)
{
    const QString t = texto.trimmed();
    const QLocale l;
    // Order matters: the form the program itself writes is tried first, then the system's own,
    // then fixed day-first forms and the ISO one.
    QStringList formatos{FormatoFechaCorta(),        l.dateFormat(QLocale::ShortFormat),
                         QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yy"),
                         QStringLiteral("d-M-yyyy"), QStringLiteral("yyyy-MM-dd")};
    for (const QString& f : formatos) {
        QDate d = l.toDate(t, f);
        if (d.isValid()) {
            // Two-digit years fall in the hundred years ending twenty years ahead.
            if (!f.contains(QStringLiteral("yyyy"))) {
                // In 2025 the limit is 2045: a year read as 1924 moves to 2024, while 1950 stays,
                // as 2050 would pass it.
                const int limite = QDate::currentDate().year() + 20;
                while (d.year() + 100 <= limite)
                    d = d.addYears(100);
            }
            if (ok) *ok = true;
            return d;
        }
    }
    if (ok) *ok = false;
    return {};
}

QTime HoraDeTexto(const QString& texto, bool* ok)
{
    const QString t = texto.trimmed();
    for (const char* f : {"H:mm:ss", "H:mm", "H:mm:ss.zzz"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(f));
        if (h.isValid()) {
            if (ok) *ok = true;
            return h;
        }
    }
    if (ok) *ok = false;
    return {};
}

QDateTime FechaHoraDeTexto(const QString& texto, bool* ok)
{
    const QString t = texto.trimmed();
    // The first blank separates date from time. A date alone is accepted and means midnight, which
    // is why okHora starts true.
    const int espacio = t.indexOf(u' ');
    bool okFecha = false, okHora = true;
    const QDate f = FechaDeTexto(espacio < 0 ? t : t.left(espacio), &okFecha);
    QTime h(0, 0);
    if (espacio >= 0) h = HoraDeTexto(t.mid(espacio + 1), &okHora);
    if (ok) *ok = okFecha && okHora;
    return okFecha && okHora ? QDateTime(f, h) : QDateTime();
}

double NumeroDeTexto(const QString& texto, bool* ok)
{
    const QString t = texto.trimmed();
    bool bien = false;
    // The locale has the first word: where the point groups thousands, "1.500" is 1500. Only text
    // it refuses is tried again with the point as decimal sign.
    double v = QLocale().toDouble(t, &bien);
    if (!bien) v = QLocale::c().toDouble(t, &bien);
    if (ok) *ok = bien;
    return bien ? v : 0.0;
}

namespace {
// Value of `cifras` digits starting at `desde`, or -1 at the first character that is not 0 to 9,
// signs and blanks included. It checks no bounds: the caller must have checked the length.
int numero(QStringView t, qsizetype desde, qsizetype cifras)
{
    int v = 0;
    for (qsizetype i = desde; i < desde + cifras; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}
} // namespace

QDate FechaIso(QStringView t)
{
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return {};
    const int a = numero(t, 0, 4), m = numero(t, 5, 2), d = numero(t, 8, 2);
    if (a < 0 || m < 0 || d < 0) return {};
    // QDate itself turns impossible days, such as February 30, into an invalid date. Characters
    // after the tenth are ignored, so the date at the head of a longer text is read too.
    return QDate(a, m, d);
}

QTime HoraIso(QStringView t)
{
    if (t.size() < 8 || t[2] != u':' || t[5] != u':') return {};
    const int h = numero(t, 0, 2), mi = numero(t, 3, 2), s = numero(t, 6, 2);
    // Some engines write fewer than three digits of the fraction ("00.5").
    int ms = 0;
    if (t.size() > 9 && t[8] == u'.') {
        // At most three digits count and the rest are cut, not rounded: ".5" reads 5 and is scaled
        // to 500 ms, ".1239" gives 123 ms. The -1 of a bad digit skips the scaling and is refused
        // below.
        const qsizetype cifras = std::min<qsizetype>(3, t.size() - 9);
        ms = numero(t, 9, cifras);
        for (qsizetype i = cifras; i < 3 && ms >= 0; ++i)
            ms *= 10;
    }
    if (h < 0 || mi < 0 || s < 0 || ms < 0) return {};
    return QTime(h, mi, s, ms);
}

} // namespace Formatos

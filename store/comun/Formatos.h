#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// How values are written as text and read back: the system's regional
// settings (the default QLocale), with four-digit years, since a birth date
// with a two-digit year is ambiguous.
namespace Formatos {

QString FormatoFechaCorta();
QString FormatoHora();

QString TextoDeFecha(const QDate& fecha);
QString TextoDeHora(const QTime& hora);
QString TextoDeFechaHora(const QDateTime& fechaHora);
QString TextoDeNumero(double valor);
// An amount of money in full, rounded to the cent: thousands separators and
// two decimals, whatever its size ("100.002.534,56").
QString TextoDeImporte(double valor);
// The same for an amount in cents.
QString TextoDeCentavos(qint64 centavos);

// Invalid results (ok = false) for text that is not a date, time or number.
QDate FechaDeTexto(const QString& texto, bool* ok);
QTime HoraDeTexto(const QString& texto, bool* ok);
QDateTime FechaHoraDeTexto(const QString& texto, bool* ok);
double NumeroDeTexto(const QString& texto, bool* ok);

// The stored forms "yyyy-MM-dd" and "HH:mm:ss[.zzz]", read digit by digit:
// every row read goes through them. Invalid for anything else.
QDate FechaIso(QStringView texto);
QTime HoraIso(QStringView texto);

} // namespace Formatos

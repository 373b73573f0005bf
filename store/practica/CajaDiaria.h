#pragma once

#include "ErrorDePrelvo.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

class TBaseDeDatos;
class TTabla;

// The rules of the cash book's data. A day is closed exactly when a closing
// row with its date exists; from then on no movement of that date, or of any
// date up to the most recent closing, is added, changed or removed. Every
// write here runs in one write transaction that reserves the closings table
// and checks them inside it, so a closing made on another workstation takes
// effect at once and a stored closing always agrees with its movements.
// Money is handled in whole cents: amounts are rounded to cents when stored,
// and totals and balances are sums of cents.
namespace CajaDiaria {

// The largest amount a movement may carry, either sign.
inline constexpr double ImporteMaximo = 1000000000.0;

qint64 ACentavos(double importe);
double DeCentavos(qint64 centavos);

// A refusal of the cash book's rules, with the operator's message.
class ErrorDeCaja : public ErrorDePrelvo
{
public:
    enum class Tipo
    {
        FechaCerrada,         // a movement of a closed date
        FechaNoPosterior,     // a date on or before the most recent closing
        ImporteInvalido,      // not a number, or beyond the largest amount
        CierreExistente,      // another workstation closed the date first
        CierreDesactualizado, // the movements changed since the figures were shown
        CierreFuturo,         // a date after today
    };
    ErrorDeCaja(Tipo tipo, const QString& mensaje) : ErrorDePrelvo(mensaje), tipo_(tipo) {}
    Tipo tipo() const { return tipo_; }

private:
    Tipo tipo_;
};

// The messages of the refusals.
QString MensajeFechaNoPosterior(const QDate& ultimoCierre);
QString MensajeCierreFuturo(const QDate& fecha);
extern const QString MensajeAgregarEnFechaCerrada;
extern const QString MensajeModificarEnFechaCerrada;
extern const QString MensajeEliminarEnFechaCerrada;
extern const QString MensajeImporteInvalido;
extern const QString MensajeCierreDesactualizado;
extern const QString MensajeCierreExistente;

// The date of the most recent closing, none when no day was ever closed.
std::optional<QDate> FechaDelUltimoCierre(TBaseDeDatos& base);
bool FechaCerrada(TBaseDeDatos& base, const QDate& fecha);
// A movement may be dated only after the most recent closing: throws
// ErrorDeCaja FechaNoPosterior, with the operator's message, for a date on or
// before it. Any date passes while no day was ever closed.
void ExigirPosteriorAlUltimoCierre(TBaseDeDatos& base, const QDate& fecha);

// A day's figures, in cents: a closing as stored, or as it would be stored now.
struct TCierre
{
    QDate fecha;
    bool cerrada = false; // the figures are those of a stored closing
    qint64 saldoInicial = 0;
    qint64 entradas = 0;
    int cantidadDeEntradas = 0;
    qint64 salidas = 0; // positive
    int cantidadDeSalidas = 0;
    qint64 saldoFinal = 0;

    bool operator==(const TCierre&) const = default;
};

// The day's entries and exits, totals and counts, worked out by the engine
// in one query over the stored movements of the date; a zero amount counts
// as neither.
struct TTotalesDelDia
{
    qint64 entradas = 0;
    int cantidadDeEntradas = 0;
    qint64 salidas = 0;
    int cantidadDeSalidas = 0;
};
TTotalesDelDia TotalesDelDia(TBaseDeDatos& base, const QDate& fecha);

// A closed date's stored figures; for an open one, the opening balance of
// the most recent closing (whatever its date, 0 when none), the day's totals
// and the closing balance.
TCierre CalcularCierre(TBaseDeDatos& base, const QDate& fecha);

// Stores the closing of `mostrado.fecha`, in one write transaction: only if
// the date is not after `hoy` (a closing locks every date up to its own, so
// one ahead would lock today), the date is still open and the figures worked
// out now are those the operator saw. Throws ErrorDeCaja CierreFuturo,
// CierreExistente (another copy closed the date) or CierreDesactualizado
// (the movements changed; `actual` then holds the figures of now) and stores
// nothing. Gives the stored closing.
TCierre GrabarCierre(TBaseDeDatos& base, const TCierre& mostrado, TCierre* actual = nullptr,
                     const QDate& hoy = QDate::currentDate());

// A closed date's stored figures; none when the date is open.
std::optional<TCierre> CierreDe(TBaseDeDatos& base, const QDate& fecha);

// A movement as stored, its amount in cents.
struct TMovimientoDelDia
{
    int control = 0;
    QString paciente;
    QString detalle;
    qint64 importe = 0;
};
// The movements of one date in the order they were entered (record number).
QVector<TMovimientoDelDia> MovimientosDelDia(TBaseDeDatos& base, const QDate& fecha);

// The first day of every month that has a closing, in date order.
QVector<QDate> MesesConCierres(TBaseDeDatos& base);

// Totals and per-closing averages of the closings dated from `desde` to
// `hasta`, both included, in cents; all zero when there is none (also when
// `desde` is after `hasta`). Averages are per closed day, rounded to the
// cent, half away from zero.
struct TResumenDePeriodo
{
    int cierres = 0;
    qint64 entradas = 0;
    qint64 salidas = 0;
    qint64 promedioDeEntradas = 0;
    qint64 promedioDeSalidas = 0;
};
TResumenDePeriodo ResumenDePeriodo(TBaseDeDatos& base, const QDate& desde, const QDate& hasta);

// A movement as typed: the amount already signed.
struct TMovimiento
{
    QDate fecha;
    QString paciente;
    QString detalle;
    double importe = 0;
};

// Whether an amount may be stored (a finite number, at most ImporteMaximo).
bool ImporteAceptable(double importe);

// Adds a movement through `caja` (a table object on the movements), with the
// next record number of kind 1 taken from `control` inside the same
// transaction, once the date has passed the check: no number is used up by a
// refused movement. The new row becomes current. Throws ErrorDeCaja.
int AgregarMovimiento(TTabla& caja, TTabla& control, const TMovimiento& movimiento);

// Stores the movement `caja` holds in edit state with the new values, unless
// its stored date is closed or the new date is not after the most recent
// closing. The record number never changes. On a refusal the row stays in
// edit state, for the caller to cancel.
void ModificarMovimiento(TTabla& caja, const TMovimiento& movimiento);

// Deletes the current movement of `caja` unless its stored date is closed.
void EliminarMovimiento(TTabla& caja);

} // namespace CajaDiaria

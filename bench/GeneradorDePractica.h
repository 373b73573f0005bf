#pragma once

#include <QDate>
#include <QString>

// A practice of ten busy years, written through the store's own write path so
// that every order key is the one the store would have written: 100,000
// patients, about 490,000 appointment slots, 1,000,000 cash movements and
// 20,000 daily closings, with every patient's addresses, communications and
// clinical history, and one patient booked every week. A practice of fewer years has the same
// patients and the history of its last years only (slots and movements of those years, a tenth of
// the movements and closings a year). The file is kept between runs and made again only when it is
// missing, when this generator changes (Version) or when the store's tables change; the patients'
// details and the weekly bookings, which came later, are added in place to a practice that lacks
// them.
namespace GeneradorDePractica {

// Raise whenever the generated data change.
inline constexpr int Version = 2;

inline constexpr int CantidadDePacientes = 100000;
inline constexpr int CantidadDeMovimientos = 1000000;
inline constexpr int CantidadDeCierres = 20000;
inline constexpr int TurnosPorDia = 144; // every ten minutes, from 00:00 to 23:50

inline constexpr int AniosDeHistoria = 10;

// The years the slots and the movements cover, ending with UltimoDia.
inline QDate PrimerDia(int anios = AniosDeHistoria)
{
    return QDate(2025 - anios, 1, 1);
}
inline QDate UltimoDia()
{
    return QDate(2024, 12, 31);
}
// Whether the day book was ever shown on that date (so it has slots), and
// whether the till works on it (so it has movements).
bool TieneTurnos(const QDate& fecha);
bool TieneMovimientos(const QDate& fecha);

struct TPractica
{
    QString carpeta;          // the program folder: the file is Datos/Prelvo.db in it
    QString archivo;          // the SQLite file of the practice
    QString carpetaDeControl; // where the store keeps its row locks
    bool generada = false;    // made in this run
    double segundos = 0;      // how long making it took
};

// The practice of `anios` years of history under `carpeta`
// ("/tmp/prelvo-bench"), made when needed.
TPractica Preparar(const QString& carpeta, int anios = AniosDeHistoria);

} // namespace GeneradorDePractica

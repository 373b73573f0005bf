#pragma once

#include "ArchivoIni.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The per-machine configuration folder that holds Kovrel.Ini (the Windows
// folder of the original platform): $XDG_CONFIG_HOME/Prelvo, or
// ~/.config/Prelvo when that variable is unset; no trailing separator.
QString CarpetaWindows();

// Weekday names as they appear in the keys of TurnosHoras and TurnosMinutos,
// Monday first. They are the items of the settings dialog's weekday list:
// "Miércoles" keeps its accent, "Sabado" has none.
inline constexpr std::array<const char*, 7> DiasDeHorario = {
    "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sabado", "Domingo"};

// The key name of the weekday of a date.
QString DiaDeHorario(const QDate& fecha);

// The four limits of a day's working hours; the number ends the key name.
namespace LimiteDeHorario {
inline constexpr int MananaDesde = 1;
inline constexpr int MananaHasta = 2;
inline constexpr int TardeDesde = 3;
inline constexpr int TardeHasta = 4;
} // namespace LimiteDeHorario

// Typed access to Sistema.Ini (program folder) and Kovrel.Ini (Windows folder).
// Every reader opens the file when called and every writer writes its one key
// at once; nothing is cached. Writers throw ErrorDeArchivo when the file
// cannot be written.
class TConfiguracion
{
public:
    // carpetaDelSistema ends with '/'; carpetaWindows has no trailing separator.
    explicit TConfiguracion(const QString& carpetaDelSistema,
                            const QString& carpetaWindows = CarpetaWindows());

    // The same settings with Sistema.Ini read once, now: every read of the
    // copy takes its values from that reading (the day book reads a date's
    // length code and working hours at one go).
    TConfiguracion Instantanea() const;

    QString RutaSistemaIni() const;
    QString RutaKovrelIni() const;
    // The file of a pick list (IndiceDeLista); empty for an unknown index.
    QString RutaLista(int indice) const;

    // Index of the appointment length: 0 "15 minutos", 1 "20 minutos",
    // 2 "30 minutos", 3 "60 minutos". Anything else reads as 2.
    int Duracion() const;
    void EscribirDuracion(int indice);
    // The code as stored (default 2), unknown codes included: a date shown
    // under one builds no slots.
    int CodigoDeDuracion() const;

    bool PacientesNuevos() const;
    void EscribirPacientesNuevos(bool resaltar);

    // Working hours: dia is one of DiasDeHorario, limite 1..4. Missing or
    // impossible values (an hour outside 0..23, a minute outside 0..59) read
    // as 0. Stored as plain decimal numbers (8, not 08).
    int Hora(const QString& dia, int limite) const;
    int Minuto(const QString& dia, int limite) const;
    void EscribirHora(const QString& dia, int limite, int hora);
    void EscribirMinuto(const QString& dia, int limite, int minuto);
    // "HH:MM", the form the day book compares slot times with.
    QString Horario(const QString& dia, int limite) const;
    QString Horario(const QDate& fecha, int limite) const;

    // Kovrel.Ini. numero is 1..4.
    QString CarpetaDeImagenes(int numero) const;
    void EscribirCarpetaDeImagenes(int numero, const QString& carpeta);
    QString CarpetaDeVideos(int numero) const;
    void EscribirCarpetaDeVideos(int numero, const QString& carpeta);
    QString CarpetaDeCopia() const;
    void EscribirCarpetaDeCopia(const QString& carpeta);
    // 0 remind, 1 copy without asking, 2 no copy. Anything else reads as 1.
    int Copia() const;
    void EscribirCopia(int opcion);

private:
    void EscribirKovrel(const QString& seccion, const QString& clave, const QString& valor);
    TArchivoIni sistema() const;
    void escribirSistema(const QString& seccion, const QString& clave, int valor);

    QString carpetaDelSistema_;
    QString carpetaWindows_;
    std::optional<TArchivoIni> sistemaLeido_;
};

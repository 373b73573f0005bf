#pragma once

#include <QColor>
#include <QString>

// The working hours of the shown date, each "HH:MM" like the slot times, so
// that comparing the texts compares the times.
struct THorarioDelDia
{
    QString MananaDesde = QStringLiteral("00:00");
    QString MananaHasta = QStringLiteral("00:00");
    QString TardeDesde = QStringLiteral("00:00");
    QString TardeHasta = QStringLiteral("00:00");
};

// One cell of the day book as the colouring sees it.
struct TCeldaDeTurno
{
    enum Columna
    {
        Hora,
        Paciente1,
        Paciente2
    };
    Columna columna = Hora;
    QString fHora;
    QString texto;   // the cell's own text (the name, for the two patient columns)
    int control = 0; // the record number of that half of the slot
    QString estado;  // the state of that half of the slot
    bool seleccionada = false;
};

namespace ColoresDeTurnos {

inline const QColor Blanco{255, 255, 255};
// Outside working hours. The grey of scroll bars on the desktop the book
// was first used on; Qt has no such system colour.
inline const QColor Gris{200, 200, 200};
// A name typed by hand: someone not yet registered as a patient.
inline const QColor PacienteNuevo{225, 230, 225};
inline const QColor Asistio{240, 205, 165};

// The selected row, in the colour of the active window's selection.
QColor Seleccion();

// What a cell's colour tells about it.
struct TMarcas
{
    bool fueraDeHorario = false;
    // A name typed by hand, when new patients are highlighted.
    bool pacienteNuevo = false;
    bool asistio = false;
};
TMarcas MarcasDeCelda(const TCeldaDeTurno& celda, const THorarioDelDia& horario,
                      bool resaltarNuevos);

// The background of a cell; each mark overrides the ones before it, the
// selection all of them.
QColor ColorDeCelda(const TCeldaDeTurno& celda, const THorarioDelDia& horario, bool resaltarNuevos);

// The same marks in words, for who does not see the colour: "Fuera de
// horario, Asistió"; empty for a cell without any.
QString DescripcionDeCelda(const TCeldaDeTurno& celda, const THorarioDelDia& horario,
                           bool resaltarNuevos);

} // namespace ColoresDeTurnos

#pragma once

// A day book of its own for one test, on a practice of its own: the picker,
// the editor and the panel, with a clock the test sets; the settings as the
// settings dialog writes them.
#include "AlAbrirse.h"
#include "CargarTurno.h"
#include "PanelTurnos.h"
#include "PantallaDePrueba.h"
#include "SeleccionarPaciente.h"
#include "Teclado.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class TLibroDePrueba : public TPantallaDePrueba
{
public:
    explicit TLibroDePrueba(const QString& motor = QStringLiteral("sqlite"));
    ~TLibroDePrueba();

    QDateTime ahora;
    std::unique_ptr<TSeleccionarPaciente> selector;
    std::unique_ptr<TCargarTurno> editor;
    std::unique_ptr<TPanelTurnos> panel;

    // Sistema.Ini as the settings dialog writes it; the length code goes in
    // as given, so that codes the dialog never writes can be tried.
    void EscribirDuracion(int codigo);
    void EscribirHorario(const QString& dia, int limite, int hora, int minuto);
    void GuardarEstados(const QStringList& estados);

    // Shows a date on the calendar, as a click on it does.
    void Mostrar(const QDate& fecha);

    // A registered patient with its communications (tipo, detalle); the one at
    // `predeterminada` (or none for -1) becomes the default. Gives its Control.
    int AgregarPaciente(const QString& apellido, const QString& nombre,
                        const QList<QPair<QString, QString>>& comunicaciones = {},
                        int predeterminada = -1);

    // The stored slots of a date, read through a table of their own, as
    // "HH:mm" times and as whole rows (field name -> text).
    QStringList HorasGuardadas(const QDate& fecha);
    QHash<QString, QString> TurnoGuardado(const QDate& fecha, const QTime& hora);
    int NotasGuardadas(const QDate& fecha);

    // Writes fields of a slot of the shown date straight through tTurnos, as
    // a finished edit leaves them.
    void Reservar(const QTime& hora, const QHash<QString, QVariant>& valores);

    // Moves the day book's grid to the slot, as a click on its row does.
    void ElegirTurno(const QTime& hora);
    QString HoraActual() const;
};

#pragma once

#include "ColoresDeTurnos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>

class TModulo;
class TCargarTurno;
class TConfiguracion;
class TModeloDeTurnos;
class TEnlaceDeCampo;
class QCalendarWidget;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// The appointment day book, the work panel pTurnos: a month calendar, the
// shown date's slots (built the first time the date is shown) in a grid
// coloured by working hours, new patients and attendance, the free-slot
// filter, and one free-text note per date.
class TPanelTurnos : public QWidget
{
    Q_OBJECT

public:
    TPanelTurnos(TModulo& modulo, TCargarTurno& editor, const QString& carpetaDelSistema,
                 QWidget* padre = nullptr);
    ~TPanelTurnos() override;

    // Today's date shown and built: the main window's first showing and the
    // "Turnos" button.
    void MostrarHoy();
    QDate FechaActiva() const;
    // The day header of the shown date, " Martes 15 de Diciembre del 2026".
    QString TextoDeSeleccion() const;
    // The toolbar under "Turnos".
    void Agregar();
    void Modificar();
    void Eliminar();

    // Where "now" comes from (today's date, and the slot to stand on when a
    // date is shown); the system clock unless replaced.
    void EstablecerReloj(std::function<QDateTime()> reloj);

    QCalendarWidget* TurnoActivo;
    QPushButton* SetearActual; // "Ir al día de &hoy"
    QTabWidget* PaginasTurnos;
    QTableView* GrillaTurnos;
    QCheckBox* ActivarFiltro;  // "Mostrar solo turnos &Libres"
    QCheckBox* ResaltarNuevos; // "Resaltar pacientes &Nuevos" (PacientesNuevos)
    QPlainTextEdit* NotasDelDia;
    TModeloDeTurnos* Modelo() const { return modelo_; }

    // Working hours of the shown date.
    const THorarioDelDia& Horario() const { return horario_; }

    // Handlers and routines, public so the main window and tests reach them.
    // Each shows its own errors in the standard error box.
    void TurnoActivoChange();
    void SetearActualClick();
    void ActivarFiltroClick();
    void PacientesNuevosClick();
    void PaginasTurnosChange(int pagina);
    void LeerHorarioDelDia(const QString& dia);
    void ArmarTurnosDelDia();
    void PrepararNotasDelDia();
    void EditarTurno();
    void NotasDelDiaEnter();
    void NotasDelDiaExit();

signals:
    void SeleccionActivaCambiada(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // What ArmarTurnosDelDia and PrepararNotasDelDia do, letting errors through
    // to the caller that has to stop on them. The store builds what is
    // missing (with the note row too when asked, in the same transaction);
    // the panel shows the date.
    void armarTurnos(int codigoDeDuracion, bool conNota = false);
    void prepararNotas();
    void leerHorario(const TConfiguracion& configuracion, const QString& dia);
    void irALaHoraActual();
    void protegido(const std::function<void()>& accion);

    TModulo& modulo_;
    TCargarTurno& editor_;
    QString carpetaDelSistema_;
    std::function<QDateTime()> reloj_;
    TModeloDeTurnos* modelo_ = nullptr;
    TEnlaceDeCampo* enlaceNotas_ = nullptr;
    THorarioDelDia horario_;
    QDate fechaMostrada_;
    bool notaRechazada_ = false; // the last entry into the note was refused
};

#pragma once

#include "ColoresDeTurnos.h"
#include "FocoDelUsuario.h"
#include "PanelDeTrabajo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class TModulo;
class TCargarTurno;
class TConfiguracion;
class TModeloDeTurnos;
class TReporteTurnos;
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
// filter, and one free-text note per date. Under the header "Turnos" the
// toolbar edits the selected slot, cancels its appointment or
// over-appointment, and prints the day.
class TPanelTurnos : public TPanelDeTrabajo
{
    Q_OBJECT

public:
    TPanelTurnos(TModulo& modulo, TCargarTurno& editor, const QString& carpetaDelSistema,
                 QWidget* padre = nullptr);
    // The report "Imprimir" previews; without one it does nothing.
    void EstablecerReporte(TReporteTurnos* reporte) { reporte_ = reporte; }
    ~TPanelTurnos() override;

    // Today's date shown and built.
    void MostrarHoy();
    QDate FechaActiva() const;
    // The day header of the shown date, " Martes 15 de Diciembre del 2026".
    QString TextoDeSeleccion() const;

    // The toolbar under "Turnos": edit the selected slot (Agregar and
    // Modificar alike), cancel one half of it, print the day.
    void Agregar() override;
    void Modificar() override;
    void Eliminar() override;
    void Imprimir() override;
    // The day header.
    QString SeleccionActiva() const override;
    // The main window's first showing: today's day book, and the new-patient
    // highlighting as stored.
    void Preparar() override;
    // The header "Turnos" opened, or its view shown: the date's slots again.
    void AbrirCabecera() override;
    void MostrarVista(int vista) override;
    // The page in view's control: the grid, or the note.
    QWidget* PrimerFoco() const override;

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
    void EditarTurno();
    void NotasDelDiaEnter();
    void NotasDelDiaExit();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // What ArmarTurnosDelDia does, letting errors through to the caller
    // that has to stop on them. The store builds what is missing (with the
    // note row too when asked, in the same transaction); the panel shows the
    // date.
    enum class TArmado
    {
        SoloTurnos,
        ConNota
    };
    void armarTurnos(int codigoDeDuracion, TArmado armado);
    void prepararNotas();
    void leerHorario(const TConfiguracion& configuracion, const QString& dia);
    void irALaHoraActual();
    void ajustarColumnas();
    void cancelarTurno();

    TModulo& modulo_;
    TCargarTurno& editor_;
    TReporteTurnos* reporte_ = nullptr;
    QString carpetaDelSistema_;
    std::function<QDateTime()> reloj_;
    TModeloDeTurnos* modelo_ = nullptr;
    TEnlaceDeCampo* enlaceNotas_ = nullptr;
    TFocoDelUsuario foco_;
    THorarioDelDia horario_;
    QDate fechaMostrada_;
    bool notaRechazada_ = false; // the last entry into the note was refused
};

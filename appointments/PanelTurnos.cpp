/*
 * Runs the day book panel: a calendar picks the date, a grid shows its slots and a second page
 * holds the day's note. A change of date goes through TurnoActivoChange, which reads the working
 * hours, prepares the slots and finds the note before moving the focus. Bookings are edited in the
 * shared TCargarTurno dialog, while the note goes into edit when its box gets the focus and is
 * posted when it loses it. The panel works on the cursors of tTurnos and tNotas in the module, so
 * the order of searching, editing and posting matters throughout.
 */
#include "PanelTurnos.h"

#include "ReporteTurnos.h"

#include "CargarTurno.h"
#include "Configuracion.h"
#include "EnlaceDeCampo.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeBaseDeDatos.h"
#include "LibroDeTurnos.h"
#include "ModeloDeTurnos.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"
#include "ReglasDeTurnos.h"
#include "Teclas.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

const QString MensajeTurnoActualizado =
    QStringLiteral("El registro del turno ha sido actualizado por otro usuario");
const QString MensajeTurnoBloqueado =
    QStringLiteral("El registro del turno esta siendo usado por otro usuario");
const QString MensajeTurnoVacio = QStringLiteral("El Turno y el Sobreturno se encuentran vacios");
const QString MensajeNotaBloqueada =
    QStringLiteral("La registro de la nota esta siendo usada por otro usuario");
const QString MensajeNotaNoGrabada =
    QStringLiteral("Se ha producido un error al intentar grabar la nota");

} // namespace

// The grid is linked once the model exists and the date range has been tried, and the signals are
// connected near the end, so that setting up the controls does not set off their handlers.
TPanelTurnos::TPanelTurnos(TModulo& modulo, TCargarTurno& editor, const QString& carpetaDelSistema,
                           QWidget* padre)
    : TPanelDeTrabajo({"AgregarTurno", "ModificarTurno", "AnularTurno", "ImprimirTurnos"}, padre),
      modulo_(modulo), editor_(editor), carpetaDelSistema_(carpetaDelSistema),
      reloj_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("pTurnos"));

    // Left: the date.
    auto* cajaFecha = new QFrame(this);
    cajaFecha->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* etiquetaFecha = new QLabel(QStringLiteral("Seleccione la fecha de consulta"), cajaFecha);
    etiquetaFecha->setWordWrap(true);
    TurnoActivo = new QCalendarWidget(cajaFecha);
    TurnoActivo->setObjectName(QStringLiteral("TurnoActivo"));
    TurnoActivo->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QPalette fondo = TurnoActivo->palette();
    fondo.setColor(QPalette::Base, ColoresDeTurnos::Gris);
    fondo.setColor(QPalette::AlternateBase, ColoresDeTurnos::Gris);
    TurnoActivo->setPalette(fondo);
    etiquetaFecha->setBuddy(TurnoActivo);
    SetearActual = new QPushButton(QStringLiteral("Ir al día de &hoy"), cajaFecha);
    SetearActual->setObjectName(QStringLiteral("SetearActual"));
    SetearActual->setFocusPolicy(Qt::TabFocus);
    auto* columnaFecha = new QVBoxLayout(cajaFecha);
    columnaFecha->setContentsMargins(6, 6, 6, 6);
    columnaFecha->addWidget(etiquetaFecha);
    columnaFecha->addWidget(TurnoActivo);
    columnaFecha->addWidget(SetearActual);
    columnaFecha->addStretch();

    // Right: the slots and the note.
    PaginasTurnos = new QTabWidget(this);
    PaginasTurnos->setObjectName(QStringLiteral("PaginasTurnos"));
    auto* paginaTurnos = new QWidget;
    paginaTurnos->setObjectName(QStringLiteral("PaginaTurnos"));
    GrillaTurnos = new QTableView(paginaTurnos);
    GrillaTurnos->setObjectName(QStringLiteral("GrillaTurnos"));
    // Not as its page's tab, which reads "Turnos".
    GrillaTurnos->setAccessibleName(QStringLiteral("Turnos del día"));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPixelSize(12);
    GrillaTurnos->setFont(letra);
    modelo_ = new TModeloDeTurnos(modulo_.tTurnos, this);
    ActivarFiltro = new QCheckBox(QStringLiteral("Mostrar solo turnos &Libres"), paginaTurnos);
    ActivarFiltro->setObjectName(QStringLiteral("ActivarFiltro"));
    ResaltarNuevos = new QCheckBox(QStringLiteral("Resaltar pacientes &Nuevos"), paginaTurnos);
    ResaltarNuevos->setObjectName(QStringLiteral("PacientesNuevos"));
    // Done before toggled is connected, so this starting value is not written to the
    // configuration.
    ResaltarNuevos->setChecked(true);
    auto* columnaTurnos = new QVBoxLayout(paginaTurnos);
    columnaTurnos->setContentsMargins(4, 4, 4, 4);
    columnaTurnos->addWidget(GrillaTurnos, 1);
    auto* filaCasillas = new QHBoxLayout;
    filaCasillas->addWidget(ActivarFiltro);
    filaCasillas->addWidget(ResaltarNuevos);
    filaCasillas->addStretch();
    columnaTurnos->addLayout(filaCasillas);
    PaginasTurnos->addTab(paginaTurnos, QStringLiteral("Turnos"));

    auto* paginaNotas = new QWidget;
    paginaNotas->setObjectName(QStringLiteral("PaginaNotas"));
    NotasDelDia = new QPlainTextEdit(paginaNotas);
    NotasDelDia->setObjectName(QStringLiteral("NotasDelDia"));
    NotasDelDia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Teclas::TabSaleDelMemo(NotasDelDia);
    // The page's caption is its label.
    NotasDelDia->setAccessibleName(QStringLiteral("Notas del día"));
    QPalette blanco = NotasDelDia->palette();
    blanco.setColor(QPalette::Base, Qt::white);
    NotasDelDia->setPalette(blanco);
    auto* columnaNotas = new QVBoxLayout(paginaNotas);
    columnaNotas->setContentsMargins(0, 0, 0, 0);
    columnaNotas->addWidget(NotasDelDia);
    PaginasTurnos->addTab(paginaNotas, QStringLiteral("Notas"));

    auto* fila = new QHBoxLayout(this);
    // The main window shows all but the panel's rightmost 10 pixels.
    fila->setContentsMargins(4, 4, 12, 4);
    fila->addWidget(cajaFecha);
    fila->addWidget(PaginasTurnos, 1);

    // Until a date is shown the grid stays on today's rows, never on the
    // whole book.
    try {
        // The same date at both ends keeps just the slots of that day. A failure is passed over
        // here, as armarTurnos sets the range again when a date is loaded.
        modulo_.tTurnos->EstablecerRango({TurnoActivo->selectedDate()},
                                         {TurnoActivo->selectedDate()});
    } catch (const ErrorDeBaseDeDatos&) {
    }
    EnlazarGrilla(GrillaTurnos, modelo_);
    // The viewport is watched rather than the grid, because its width is the one ajustarColumnas
    // shares out.
    GrillaTurnos->viewport()->installEventFilter(this);
    ajustarColumnas();
    enlaceNotas_ = new TEnlaceDeCampo(NotasDelDia, modulo_.dNotas, QStringLiteral("Notas"), this);
    foco_.Vigilar(
        NotasDelDia, [this] { NotasDelDiaEnter(); }, [this] { NotasDelDiaExit(); });

    // The comparison with fechaMostrada_ keeps a date that is already shown from being loaded a
    // second time.
    connect(TurnoActivo, &QCalendarWidget::selectionChanged, this, [this] {
        if (FechaActiva() != fechaMostrada_) TurnoActivoChange();
    });
    connect(SetearActual, &QPushButton::clicked, this, &TPanelTurnos::SetearActualClick);
    connect(ActivarFiltro, &QCheckBox::toggled, this, &TPanelTurnos::ActivarFiltroClick);
    connect(ResaltarNuevos, &QCheckBox::toggled, this, &TPanelTurnos::PacientesNuevosClick);
    // A double click or Enter is the toolbar's "Agregar", dispatched as the toolbar does.
    PedirConLaGrilla(GrillaTurnos, TComando::Agregar);
    connect(PaginasTurnos, &QTabWidget::currentChanged, this, &TPanelTurnos::PaginasTurnosChange);
}

TPanelTurnos::~TPanelTurnos() = default;

// MostrarHoy, SetearActualClick and irALaHoraActual take the time from this function, so replacing
// it changes what the panel regards as today and now.
void TPanelTurnos::EstablecerReloj(std::function<QDateTime()> reloj)
{
    reloj_ = std::move(reloj);
}

QDate TPanelTurnos::FechaActiva() const
{
    return TurnoActivo->selectedDate();
}

QString TPanelTurnos::TextoDeSeleccion() const
{
    return ReglasDeTurnos::EncabezadoDelDia(FechaActiva());
}

void TPanelTurnos::MostrarHoy()
{
    const QDate hoy = reloj_().date();
    QTextCharFormat rojo;
    rojo.setForeground(Qt::red);
    // A null date clears the formats of all dates, which removes the red from an earlier day when
    // the panel has stayed open past midnight.
    TurnoActivo->setDateTextFormat(QDate(), QTextCharFormat());
    TurnoActivo->setDateTextFormat(hoy, rojo);
    TurnoActivo->setSelectedDate(hoy);
    // The calendar starts on today already and then reports no change.
    if (fechaMostrada_ != hoy) TurnoActivoChange();
    // Repeats the reading on purpose for the case where today was already shown: TurnoActivoChange
    // is not called then, and the hours and slots would stay as last loaded.
    LeerHorarioDelDia(DiaDeHorario(hoy));
    ArmarTurnosDelDia();
}

void TPanelTurnos::TurnoActivoChange()
{
    // Recorded first, so that MostrarHoy, which checks it right after moving the calendar, sees
    // that the signal has already dealt with the date.
    fechaMostrada_ = FechaActiva();
    emit SeleccionActivaCambiada(TextoDeSeleccion());
    Protegido([&] {
        // Sistema.Ini once for the whole date: its working hours and length code.
        const TConfiguracion configuracion = TConfiguracion(carpetaDelSistema_).Instantanea();
        leerHorario(configuracion, DiaDeHorario(fechaMostrada_));
        armarTurnos(configuracion.CodigoDeDuracion(), TArmado::ConNota);
        prepararNotas();
    });
    // Comes last because focus on the note box puts the note's row into edit, and prepararNotas
    // must have found that row by then.
    PrimerFoco()->setFocus();
}

void TPanelTurnos::SetearActualClick()
{
    // Moving the calendar is enough, since selectionChanged loads the date. If today is already
    // selected, nothing is read again.
    TurnoActivo->setSelectedDate(reloj_().date());
}

void TPanelTurnos::LeerHorarioDelDia(const QString& dia)
{
    leerHorario(TConfiguracion(carpetaDelSistema_).Instantanea(), dia);
}

// Takes the four limits from one configuration object and hands them to the model, which repaints
// its cells.
void TPanelTurnos::leerHorario(const TConfiguracion& configuracion, const QString& dia)
{
    horario_.MananaDesde = configuracion.Horario(dia, LimiteDeHorario::MananaDesde);
    horario_.MananaHasta = configuracion.Horario(dia, LimiteDeHorario::MananaHasta);
    horario_.TardeDesde = configuracion.Horario(dia, LimiteDeHorario::TardeDesde);
    horario_.TardeHasta = configuracion.Horario(dia, LimiteDeHorario::TardeHasta);
    modelo_->EstablecerHorario(horario_);
}

void TPanelTurnos::ArmarTurnosDelDia()
{
    Protegido([&] {
        armarTurnos(ReglasDeTurnos::CodigoDeDuracion(carpetaDelSistema_), TArmado::SoloTurnos);
    });
}

// Prepares the slots of the selected date and reads them into the grid. Errors are thrown on to
// the caller, so each call is made inside Protegido.
void TPanelTurnos::armarTurnos(int codigoDeDuracion, TArmado armado)
{
    const QDate fecha = FechaActiva();
    TTabla& t = *modulo_.tTurnos;
    // The grid is painted once, when the date is ready.
    t.DeshabilitarControles();
    try {
        // ConNota is for a change of date, where the note is needed too; refreshing the slots
        // alone goes through ArmarTurnos.
        if (armado == TArmado::ConNota)
            LibroDeTurnos::PrepararFecha(t.Base(), fecha, codigoDeDuracion);
        else
            LibroDeTurnos::ArmarTurnos(t.Base(), fecha, codigoDeDuracion);
        if (!t.Activo()) t.Abrir();
        // Read again from the stored table, whatever range it had.
        t.EstablecerRango({fecha}, {fecha});
        t.EstablecerFiltrado(ActivarFiltro->isChecked());
    } catch (...) {
        // Never leave the grid over the whole book.
        try {
            t.EstablecerRango({fecha}, {fecha});
            t.EstablecerFiltrado(ActivarFiltro->isChecked());
        } catch (const ErrorDeBaseDeDatos&) {
        }
        // Needed on this path as well, or the grid would stay frozen after an error.
        t.HabilitarControles();
        throw;
    }
    t.HabilitarControles();
    // Reading the range again loses the user's place, so the cursor goes to the present time.
    // EditarTurno, which needs the earlier row, returns to it with a bookmark.
    irALaHoraActual();
}

void TPanelTurnos::irALaHoraActual()
{
    // The time of day is the present one whatever the date: at 10:20 another day also opens at its
    // slot nearest 10:20.
    modulo_.tTurnos->BuscarCercano({FechaActiva(), reloj_().time()});
}

void TPanelTurnos::prepararNotas()
{
    const QDate fecha = FechaActiva();
    TTabla& n = *modulo_.tNotas;
    if (!n.Activo()) n.Abrir();
    // Leaves tNotas on the date's row when there is one. Otherwise PrepararNota is called for the
    // date and the search is repeated, as the first one did not reach the row.
    if (n.BuscarClave({fecha})) return;
    LibroDeTurnos::PrepararNota(n.Base(), fecha);
    n.BuscarClave({fecha});
}

void TPanelTurnos::ActivarFiltroClick()
{
    Protegido([&] {
        modulo_.tTurnos->EstablecerFiltrado(ActivarFiltro->isChecked());
        // Switching the filter changes which rows are visible, so the cursor is placed anew.
        irALaHoraActual();
    });
}

void TPanelTurnos::PacientesNuevosClick()
{
    Protegido([&] {
        TConfiguracion(carpetaDelSistema_).EscribirPacientesNuevos(ResaltarNuevos->isChecked());
    });
    // The box keeps the choice even when the file refused it.
    modelo_->EstablecerResaltarNuevos(ResaltarNuevos->isChecked());
}

void TPanelTurnos::PaginasTurnosChange(int pagina)
{
    // Qt has already moved the focus into the new page when the focus was on
    // the old one: the note was entered (or refused) then, not once more.
    const bool rechazada = std::exchange(notaRechazada_, false);
    if (pagina == 1) {
        if (!rechazada && !NotasDelDia->hasFocus()) NotasDelDia->setFocus();
    } else {
        GrillaTurnos->setFocus();
    }
}

void TPanelTurnos::Agregar()
{
    EditarTurno();
}

void TPanelTurnos::Modificar()
{
    EditarTurno();
}

// Edits the current slot for Agregar, Modificar and Eliminar alike. The slots are read again
// first, so that the dialog opens on what is stored now, and the row stays in edit until it is
// posted or cancelled.
void TPanelTurnos::EditarTurno()
{
    Protegido([&] {
        TTabla& t = *modulo_.tTurnos;
        // A date without slots (an unknown length code) has nothing to edit.
        if (!t.Activo() || !t.TieneFila()) return;
        // Taken before armarTurnos, which moves the cursor to the present time; without it the
        // dialog would open on another slot.
        TDataSet::Marca marca = t.TomarMarca();
        const QString paciente1 = t.Campo(Campos::Turnos::Paciente1).ComoTexto();
        const QString paciente2 = t.Campo(Campos::Turnos::Paciente2).ComoTexto();
        armarTurnos(ReglasDeTurnos::CodigoDeDuracion(carpetaDelSistema_), TArmado::SoloTurnos);
        t.IrAMarca(marca);
        t.LiberarMarca(marca);
        // The names seen before the refresh are compared with those just read. A difference brings
        // a notice, and the editing goes on with the new ones.
        if (t.Campo(Campos::Turnos::Paciente1).ComoTexto() != paciente1 ||
            t.Campo(Campos::Turnos::Paciente2).ComoTexto() != paciente2)
            TOperador::Actual().Aviso(MensajeTurnoActualizado);
        try {
            // A failure here ends the edit before the dialog opens, so there is no change to
            // cancel.
            t.Editar();
        } catch (const ErrorDeBaseDeDatos&) {
            TOperador::Actual().Aviso(MensajeTurnoBloqueado);
            return;
        }
        // A booking accepted but not stored (the connection lost, the disk
        // full) is shown again as typed, the row still in edit, until it is
        // stored or the user gives it up.
        while (editor_.exec() == QDialog::Accepted) {
            try {
                t.Grabar();
                return;
            } catch (const ErrorDeBaseDeDatos& e) {
                // An error that trying again cannot cure gives the edit up: the row is cancelled
                // before the message appears, so it is not held while the user reads.
                if (!GrabacionReintentable(e)) {
                    cancelarTurno();
                    TOperador::Actual().Aviso(MensajeTurnoBloqueado);
                    return;
                }
                TOperador::Actual().Error(e.mensaje());
            }
        }
        // Reached when the dialog is rejected, be it by the user or because AceptarClick could not
        // write the fields.
        cancelarTurno();
    });
}

void TPanelTurnos::cancelarTurno()
{
    // The slot keeps what is stored and no lock is left behind.
    try {
        modulo_.tTurnos->Cancelar();
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

// Does not delete the row: it opens the usual editor with the two annul buttons showing. A slot
// whose names are both empty or just spaces has nothing to annul and gets a notice instead.
void TPanelTurnos::Eliminar()
{
    const TTabla& t = *modulo_.tTurnos;
    if (t.Campo(Campos::Turnos::Paciente1).ComoTexto().trimmed().isEmpty() &&
        t.Campo(Campos::Turnos::Paciente2).ComoTexto().trimmed().isEmpty()) {
        TOperador::Actual().Aviso(MensajeTurnoVacio);
        return;
    }
    editor_.MostrarBotonesDeAnular(true);
    EditarTurno();
    // The same editor serves Agregar and Modificar, where these buttons must not appear.
    editor_.MostrarBotonesDeAnular(false);
}

void TPanelTurnos::Imprimir()
{
    // Does nothing as long as no report has been set.
    if (reporte_) reporte_->Previsualizar(*this);
}

QString TPanelTurnos::SeleccionActiva() const
{
    return TextoDeSeleccion();
}

void TPanelTurnos::Preparar()
{
    MostrarHoy();
    // If the stored choice differs from the box, toggled fires and PacientesNuevosClick passes it
    // on to the model; if it is the same, nothing happens.
    ResaltarNuevos->setChecked(TConfiguracion(carpetaDelSistema_).PacientesNuevos());
}

void TPanelTurnos::AbrirCabecera()
{
    ArmarTurnosDelDia();
}

void TPanelTurnos::MostrarVista(int)
{
    ArmarTurnosDelDia();
}

QWidget* TPanelTurnos::PrimerFoco() const
{
    if (PaginasTurnos->currentIndex() == 0) return GrillaTurnos;
    return NotasDelDia;
}

// Puts the note into edit as soon as its box gets the focus. NotasDelDiaExit is the other half of
// the pair and posts it.
void TPanelTurnos::NotasDelDiaEnter()
{
    TTabla& n = *modulo_.tNotas;
    notaRechazada_ = false;
    try {
        if (!n.Activo() || !n.TieneFila()) return;
        // Reads the stored note again before editing, so that the user does not start from a text
        // another user has since replaced.
        n.Refrescar();
        n.Editar();
    } catch (const ErrorDeBaseDeDatos&) {
        // Tells PaginasTurnosChange, which may run just after this, not to send the focus back
        // into the note.
        notaRechazada_ = true;
        TOperador::Actual().Aviso(MensajeNotaBloqueada);
        PaginasTurnos->setFocus();
    }
}

void TPanelTurnos::NotasDelDiaExit()
{
    try {
        // Leaving the box is what stores the note; there is no separate button for it.
        modulo_.tNotas->Grabar();
    } catch (const ErrorDeBaseDeDatos&) {
        TOperador::Actual().Aviso(MensajeNotaNoGrabada);
        PaginasTurnos->setFocus();
    }
}

void TPanelTurnos::ajustarColumnas()
{
    // "Hora" 50 pixels and the two names 181 each, or, where the grid is
    // narrower (the letters and the calendar of this desktop), the names
    // share what is left: all three columns always in view.
    const int hora = 50;
    // A viewport of 412 pixels leaves 362, so each name gets 181. One of 300 leaves 250 and each
    // gets 125. Below 50 the remainder is held at 0 rather than going negative.
    const int resto = std::max(GrillaTurnos->viewport()->width() - hora, 0);
    const int nombre = std::min(181, resto / 2);
    GrillaTurnos->setColumnWidth(0, hora);
    GrillaTurnos->setColumnWidth(1, nombre);
    GrillaTurnos->setColumnWidth(2, nombre);
}

bool TPanelTurnos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == GrillaTurnos->viewport() && evento->type() == QEvent::Resize) ajustarColumnas();
    // The resize is observed and not consumed, so the grid still handles it.
    return QWidget::eventFilter(objeto, evento);
}

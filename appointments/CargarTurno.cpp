/*
 * Builds and runs the dialog that edits one slot of the day book, with the appointment in the left
 * half and the over-appointment in the right. Each showing calls FormShow, which copies the
 * current tTurnos row into the boxes; from then on picking a patient or annulling a half changes
 * the screen alone. AceptarClick copies the boxes back into the row and closes the dialog, leaving
 * the caller to post or cancel. The two hidden labels carry the patients' record numbers as text
 * between those steps.
 */
#include "CargarTurno.h"

#include "CajaDeOpciones.h"
#include "ErrorDeBaseDeDatos.h"
#include "Formatos.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"
#include "SeleccionarPaciente.h"
#include "Teclas.h"
#include "TelefonoPredeterminado.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The state list only proposes: the state is stored as typed.
QComboBox* cajaDeEstado(QWidget* padre)
{
    // The box has to come out of its constructor editable, because the next line uses its line
    // edit without a check.
    auto* c = new TCajaDeOpciones(padre);
    c->lineEdit()->setMaxLength(20);
    return c;
}

// The record number as stored; a text that is not a whole number means no
// registered patient.
int numeroDeControl(const QLabel* etiqueta)
{
    // "123" gives 123, while an empty text, "12a" or a number too large for an int gives 0.
    bool ok = false;
    const int n = etiqueta->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Widgets are created first, then laid out, and the buttons are connected last. The module and the
// selector are kept as references, so both must outlive the dialog.
TCargarTurno::TCargarTurno(TModulo& modulo, TSeleccionarPaciente& selector,
                           const QString& carpetaDelSistema, QWidget* padre)
    : TDialogo(padre), modulo_(modulo), selector_(selector), carpetaDelSistema_(carpetaDelSistema)
{
    setObjectName(QStringLiteral("CargarTurno"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(535, 213);

    // The pointers come in by reference because the lambda fills the members themselves.
    auto cajaDePaciente = [this](QLineEdit*& caja, QToolButton*& boton, int tag) {
        caja = new QLineEdit(this);
        caja->setMaxLength(50);
        // PacienteButtonClick reads this tag to tell which half of the slot to fill: 1 is the
        // appointment, 2 the over-appointment.
        caja->setProperty("Tag", tag);
        // Sends the box's key presses through eventFilter, where the shortcut for the picker is
        // caught.
        caja->installEventFilter(this);
        boton = new QToolButton(this);
        boton->setText(QStringLiteral("..."));
        // Keeps the button out of the Tab chain, and a click on it leaves the focus where it was.
        boton->setFocusPolicy(Qt::NoFocus);
        boton->setToolTip(QStringLiteral("Presione aqui para \nmostrar la lista de pacientes"));
        // The click handler keeps its own copy of the pointer, since the reference parameter
        // belongs to this call alone.
        QLineEdit* emisor = caja;
        connect(boton, &QToolButton::clicked, this,
                [this, emisor] { PacienteButtonClick(emisor); });
    };
    cajaDePaciente(Paciente, PacienteBoton, 1);
    cajaDePaciente(SobreTurno, SobreTurnoBoton, 2);
    Paciente->setObjectName(QStringLiteral("Paciente"));
    SobreTurno->setObjectName(QStringLiteral("SobreTurno"));

    TelefonoPaciente = new QLineEdit(this);
    TelefonoPaciente->setObjectName(QStringLiteral("TelefonoPaciente"));
    TelefonoPaciente->setMaxLength(20);
    TelefonoSobreTurno = new QLineEdit(this);
    TelefonoSobreTurno->setObjectName(QStringLiteral("TelefonoSobreTurno"));
    TelefonoSobreTurno->setMaxLength(20);
    EstadoPaciente = cajaDeEstado(this);
    EstadoPaciente->setObjectName(QStringLiteral("EstadoPaciente"));
    EstadoSobreturno = cajaDeEstado(this);
    EstadoSobreturno->setObjectName(QStringLiteral("EstadoSobreturno"));
    // Not part of any layout: the label is just the place where the record number waits between
    // FormShow or the picker and AceptarClick.
    ControlPaciente = new QLabel(this);
    ControlPaciente->setObjectName(QStringLiteral("ControlPaciente"));
    ControlPaciente->hide();
    ControlSobreturno = new QLabel(this);
    ControlSobreturno->setObjectName(QStringLiteral("ControlSobreturno"));
    ControlSobreturno->hide();

    AnularTurno = new QPushButton(QStringLiteral("Anular turno"), this);
    AnularSobreTurno = new QPushButton(QStringLiteral("Anular sobreturno"), this);
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and one of these would take
    // the default over from "Aceptar" on getting the focus.
    for (QPushButton* b : {AnularTurno, AnularSobreTurno, Cancelar})
        b->setAutoDefault(false);
    Aceptar->setDefault(true);
    // Hidden until MostrarBotonesDeAnular asks for them, so an ordinary edit does not offer them.
    AnularTurno->hide();
    AnularSobreTurno->hide();

    auto* rejilla = new QGridLayout;
    // Fills one grid column from top to bottom: rows 0, 2 and 4 hold the labels, rows 1, 3 and 5
    // the controls they name.
    auto mitad = [&](int columna, const QString& titulo, QLineEdit* nombre, QToolButton* boton,
                     const QString& tituloTelefono, QLineEdit* telefono, QComboBox* estado) {
        auto etiqueta = [this](const QString& texto, QWidget* control) {
            auto* l = new QLabel(texto, this);
            l->setBuddy(control);
            return l;
        };
        auto* fila = new QHBoxLayout;
        // No gap, so that the picker button sits right against its box.
        fila->setSpacing(0);
        fila->addWidget(nombre, 1);
        fila->addWidget(boton);
        rejilla->addWidget(etiqueta(titulo, nombre), 0, columna);
        rejilla->addLayout(fila, 1, columna);
        rejilla->addWidget(etiqueta(tituloTelefono, telefono), 2, columna);
        rejilla->addWidget(telefono, 3, columna);
        rejilla->addWidget(etiqueta(QStringLiteral("Estado del turno"), estado), 4, columna);
        rejilla->addWidget(estado, 5, columna);
    };
    mitad(0, QStringLiteral("Paciente"), Paciente, PacienteBoton,
          QStringLiteral("Teléfono del paciente"), TelefonoPaciente, EstadoPaciente);
    mitad(1, QStringLiteral("Sobreturno"), SobreTurno, SobreTurnoBoton,
          QStringLiteral("Teléfono del sobreturno"), TelefonoSobreTurno, EstadoSobreturno);

    auto* botones = new QHBoxLayout;
    botones->addWidget(AnularTurno);
    botones->addWidget(AnularSobreTurno);
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(rejilla);
    columna->addStretch();
    columna->addLayout(botones);

    // Both halves read "Estado del turno": each told by whose it is.
    EstadoPaciente->setAccessibleName(QStringLiteral("Estado del turno del paciente"));
    EstadoSobreturno->setAccessibleName(QStringLiteral("Estado del turno del sobreturno"));

    // Tab goes down the appointment and then down the over-appointment. Without these calls it
    // would follow the order of creation, jumping from one name box to the other.
    setTabOrder(Paciente, TelefonoPaciente);
    setTabOrder(TelefonoPaciente, EstadoPaciente);
    setTabOrder(EstadoPaciente, SobreTurno);
    setTabOrder(SobreTurno, TelefonoSobreTurno);
    setTabOrder(TelefonoSobreTurno, EstadoSobreturno);

    connect(Aceptar, &QPushButton::clicked, this, &TCargarTurno::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(AnularTurno, &QPushButton::clicked, this, &TCargarTurno::AnularTurnoClick);
    connect(AnularSobreTurno, &QPushButton::clicked, this, &TCargarTurno::AnularSobreTurnoClick);
}

void TCargarTurno::showEvent(QShowEvent* evento)
{
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Loading the row again then would wipe out what the user has typed.
    TDialogo::showEvent(evento);
    if (!evento->spontaneous()) FormShow();
}

bool TCargarTurno::eventFilter(QObject* objeto, QEvent* evento)
{
    // F4 and Alt+Down open the picker, as the button beside the box does.
    if (evento->type() == QEvent::KeyPress && (objeto == Paciente || objeto == SobreTurno)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (Teclas::AbreLaLista(tecla)) {
            PacienteButtonClick(static_cast<QLineEdit*>(objeto));
            // The key stops here, so the line edit does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TCargarTurno::cargarEstados()
{
    // Read at every opening, so that an edit in the settings shows at once.
    QStringList estados;
    // When the list cannot be read the boxes keep the items they had, because the return comes
    // before they are cleared.
    if (!Protegido([&] {
            estados = CargarLista(carpetaDelSistema_ +
                                  QString::fromUtf8(ListasDeOpciones[ListaEstadoDeTurnos].archivo));
        }))
        return;
    for (QComboBox* c : {EstadoPaciente, EstadoSobreturno}) {
        c->clear();
        c->addItems(estados);
    }
}

void TCargarTurno::FormShow()
{
    // Has to come before the states are set below, since clearing and refilling a box also changes
    // the text in its edit line.
    cargarEstados();
    const TTabla& t = *modulo_.tTurnos;
    auto texto = [&t](const char* campo) {
        return t.Campo(QString::fromLatin1(campo)).ComoTexto();
    };
    // For a slot at 09:30 the title ends in " - 09:30 horas".
    setWindowTitle(QStringLiteral("Turno del día: ") +
                   Formatos::TextoDeFecha(t.Campo(Campos::Turnos::Fecha).ComoFecha()) +
                   QStringLiteral(" - ") + texto("fHora") + QStringLiteral(" horas"));
    Paciente->setText(texto("Paciente1"));
    TelefonoPaciente->setText(texto("TelefonoPaciente1"));
    ControlPaciente->setText(
        QString::number(t.Campo(Campos::Turnos::ControlPaciente1).ComoEntero()));
    // An editable box takes a text that is not among its items, so a stored state missing from the
    // list is still shown.
    EstadoPaciente->setCurrentText(texto("EstadoPaciente1"));
    SobreTurno->setText(texto("Paciente2"));
    TelefonoSobreTurno->setText(texto("TelefonoPaciente2"));
    ControlSobreturno->setText(
        QString::number(t.Campo(Campos::Turnos::ControlPaciente2).ComoEntero()));
    EstadoSobreturno->setCurrentText(texto("EstadoPaciente2"));
    // With the appointment already taken, the over-appointment is the likelier half to fill, so
    // the focus starts there.
    if (!Paciente->text().trimmed().isEmpty())
        SobreTurno->setFocus();
    else
        Paciente->setFocus();
}

void TCargarTurno::MostrarBotonesDeAnular(bool mostrar)
{
    AnularTurno->setVisible(mostrar);
    AnularSobreTurno->setVisible(mostrar);
}

// Fills one half of the slot from the patient picker, for the button and the keyboard shortcut
// alike. Leaving the picker without a choice changes nothing.
void TCargarTurno::PacienteButtonClick(QLineEdit* emisor)
{
    const std::optional<TPacienteElegido> elegido = selector_.Elegir();
    if (!elegido) return;
    // Stays empty if the lookup fails. The error is reported, the patient is still taken, and the
    // empty text replaces the telephone of whoever was in that half before.
    QString telefono;
    try {
        telefono = TelefonoPredeterminado(modulo_.Base(), elegido->control);
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
    }
    emisor->setText(elegido->nombre);
    const bool turno = emisor->property("Tag").toInt() == 1;
    (turno ? ControlPaciente : ControlSobreturno)->setText(QString::number(elegido->control));
    (turno ? TelefonoPaciente : TelefonoSobreTurno)->setText(telefono);
    QComboBox* estado = turno ? EstadoPaciente : EstadoSobreturno;
    // Proposes the first state of the list in place of the earlier one; with an empty list the
    // state stays as it was.
    if (estado->count() > 0) {
        estado->setCurrentIndex(0);
        estado->setEditText(estado->itemText(0));
    }
}

void TCargarTurno::AceptarClick()
{
    TTabla& t = *modulo_.tTurnos;
    // The eight assignments share one guard: a failure in one skips those after it and closes the
    // dialog as rejected, upon which EditarTurno cancels the row. Accepting means that the values
    // are in the row being edited, not yet that they are stored.
    const bool escrito = Protegido([&] {
        t.Campo(Campos::Turnos::Paciente1).AsignarTexto(Paciente->text());
        t.Campo(Campos::Turnos::TelefonoPaciente1).AsignarTexto(TelefonoPaciente->text());
        t.Campo(Campos::Turnos::ControlPaciente1).AsignarEntero(numeroDeControl(ControlPaciente));
        t.Campo(Campos::Turnos::EstadoPaciente1).AsignarTexto(EstadoPaciente->currentText());
        t.Campo(Campos::Turnos::Paciente2).AsignarTexto(SobreTurno->text());
        t.Campo(Campos::Turnos::TelefonoPaciente2).AsignarTexto(TelefonoSobreTurno->text());
        t.Campo(Campos::Turnos::ControlPaciente2).AsignarEntero(numeroDeControl(ControlSobreturno));
        t.Campo(Campos::Turnos::EstadoPaciente2).AsignarTexto(EstadoSobreturno->currentText());
    });
    // Not written (not a row in edit state): nothing can be stored.
    if (escrito)
        accept();
    else
        reject();
}

// Moves the over-appointment up into the appointment and then empties the second half. With "A"
// and "B" (record 12) in the slot, "B" and 12 end up in the first half and the second is left
// blank with record 0. Without an over-appointment both halves end up empty.
void TCargarTurno::AnularTurnoClick()
{
    Paciente->setText(SobreTurno->text());
    TelefonoPaciente->setText(TelefonoSobreTurno->text());
    ControlPaciente->setText(ControlSobreturno->text());
    EstadoPaciente->setCurrentText(EstadoSobreturno->currentText());
    // Must come after the copies above, because it clears the boxes they read from.
    AnularSobreTurnoClick();
}

void TCargarTurno::AnularSobreTurnoClick()
{
    SobreTurno->clear();
    TelefonoSobreTurno->clear();
    // Zero stands for no registered patient, the same value numeroDeControl gives for a text that
    // is not a number.
    ControlSobreturno->setText(QStringLiteral("0"));
    EstadoSobreturno->setCurrentText(QString());
}

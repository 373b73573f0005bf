/*
 * Fills, runs and reads back the dialog that edits one cash movement. Agregar and Editar both go
 * through mostrar, which loads the boxes, blocks in exec() and returns the movement rebuilt from
 * them, or nothing when the dialog is dismissed. The amount is shown without its sign; the two
 * radio buttons carry it, and also decide which list of details is offered. AceptarClick is the
 * gate: it calls accept() only after the date passes the check against the database. Nothing is
 * stored here.
 */
#include "CargarCaja.h"

#include "CajaDeFecha.h"
#include "CajaDeImporte.h"
#include "CajaDeOpciones.h"
#include "CajaDiaria.h"
#include "Campos.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeBaseDeDatos.h"
#include "Formatos.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"
#include "SeleccionarPaciente.h"
#include "Teclas.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

TCargarCaja::TCargarCaja(TModulo& modulo, TSeleccionarPaciente& selector,
                         const QString& carpetaDelSistema, QWidget* padre)
    : TDialogo(padre), modulo_(modulo), selector_(selector), carpetaDelSistema_(carpetaDelSistema)
{
    setObjectName(QStringLiteral("CargarCaja"));
    setWindowTitle(QStringLiteral("Carga de Movimientos de Caja"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Entrada = new QRadioButton(QStringLiteral("Entrada"), this);
    Entrada->setObjectName(QStringLiteral("Entrada"));
    Salida = new QRadioButton(QStringLiteral("Salida"), this);
    Salida->setObjectName(QStringLiteral("Salida"));
    // Checked before the toggled connections exist, so no list is loaded here: EntradaClick would
    // reach Detalle, which is not built yet.
    Entrada->setChecked(true);
    Teclas::TabALaOpcionMarcada({Entrada, Salida});

    Fecha = new TCajaDeFecha(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setCalendarPopup(true);
    Fecha->setDisplayFormat(Formatos::FormatoFechaCorta());
    Fecha->calendarWidget()->setWindowTitle(QStringLiteral("Seleccione una fecha"));
    Fecha->calendarWidget()->setAccessibleName(QStringLiteral("Seleccione una fecha"));

    Paciente = new QLineEdit(this);
    Paciente->setObjectName(QStringLiteral("Paciente"));
    Paciente->setMaxLength(50);
    // Lets eventFilter see the key presses of this box before the box handles them.
    Paciente->installEventFilter(this);
    PacienteBoton = new QToolButton(this);
    PacienteBoton->setObjectName(QStringLiteral("PacienteBoton"));
    PacienteBoton->setText(QStringLiteral("..."));
    // A click on the button leaves the focus where it was; keyboard users reach the picker through
    // the keys handled in eventFilter.
    PacienteBoton->setFocusPolicy(Qt::NoFocus);
    PacienteBoton->setToolTip(QStringLiteral("Presione aqui para \nmostrar la lista de pacientes"));

    Detalle = new TCajaDeOpciones(this);
    Detalle->setObjectName(QStringLiteral("Detalle"));
    Detalle->lineEdit()->setMaxLength(50);

    Importe = new TCajaDeImporte(this);
    Importe->setObjectName(QStringLiteral("Importe"));

    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    // Without auto default, Cancelar does not become the default button on receiving the focus, so
    // Aceptar keeps that role.
    Cancelar->setAutoDefault(false);
    Aceptar->setDefault(true);

    auto* tipo = new QHBoxLayout;
    tipo->addWidget(Entrada);
    tipo->addWidget(Salida);
    tipo->addStretch();

    auto* nombre = new QHBoxLayout;
    nombre->setSpacing(0);
    nombre->addWidget(Paciente, 1);
    nombre->addWidget(PacienteBoton);

    auto* campos = new QFormLayout;
    auto etiqueta = [this](const QString& texto, QWidget* control) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(control);
        return l;
    };
    campos->addRow(etiqueta(QStringLiteral("Fecha"), Fecha), Fecha);
    campos->addRow(etiqueta(QStringLiteral("Nombre"), Paciente), nombre);
    campos->addRow(etiqueta(QStringLiteral("Detalle"), Detalle), Detalle);
    campos->addRow(etiqueta(QStringLiteral("Importe"), Importe), Importe);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(tipo);
    columna->addLayout(campos);
    columna->addStretch();
    columna->addLayout(botones);
    setFixedSize(380, 230);

    // A change of kind toggles both buttons, one off and one on. Only the one switched on acts, so
    // the list is read once per change.
    connect(Entrada, &QRadioButton::toggled, this, [this](bool si) {
        if (si) EntradaClick();
    });
    connect(Salida, &QRadioButton::toggled, this, [this](bool si) {
        if (si) SalidaClick();
    });
    connect(PacienteBoton, &QToolButton::clicked, this, &TCargarCaja::PacienteButtonClick);
    connect(Aceptar, &QPushButton::clicked, this, &TCargarCaja::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The kind is passed apart because an amount of 0 has no sign to tell it: Editar would take it for
// an exit.
std::optional<CajaDiaria::TMovimiento> TCargarCaja::Agregar(const QDate& fecha)
{
    return mostrar({fecha, QString(), QString(), 0}, true);
}

// An importe of 250 opens as an entry, while -250 and 0 open as exits.
std::optional<CajaDiaria::TMovimiento>
TCargarCaja::Editar(const CajaDiaria::TMovimiento& movimiento)
{
    return mostrar(movimiento, movimiento.importe > 0);
}

// Every box is set on each call, since the widgets keep what the previous use left in them. The
// sign goes into the radio button and fabs drops it from the box: -250.50 shows as Salida with
// 250.50, and ImporteConSigno puts the minus back on the way out. Switching the kind therefore
// flips the sign of the result.
std::optional<CajaDiaria::TMovimiento>
TCargarCaja::mostrar(const CajaDiaria::TMovimiento& movimiento, bool entrada)
{
    ElegirTipo(entrada);
    Fecha->setDate(movimiento.fecha);
    Paciente->setText(movimiento.paciente);
    Detalle->setEditText(movimiento.detalle);
    Importe->EstablecerValor(std::fabs(movimiento.importe));
    Fecha->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return CajaDiaria::TMovimiento{Fecha->date(), Paciente->text(), Detalle->currentText(),
                                   ImporteConSigno()};
}

double TCargarCaja::ImporteConSigno() const
{
    return Salida->isChecked() ? -Importe->Valor() : Importe->Valor();
}

// `lista` indexes ListasDeOpciones with no range check, so pass only the list constants. The file
// is read into a local first: if that fails, the return leaves the previous items and text in
// place.
void TCargarCaja::cargarDetalles(int lista)
{
    // Read at every change of kind, so that an edit in the settings shows at once.
    QStringList items;
    if (!Protegido([&] {
            items = CargarLista(carpetaDelSistema_ +
                                QString::fromUtf8(ListasDeOpciones[lista].archivo));
        }))
        return;
    // Clearing and refilling an editable combo box changes its text, so what was typed is saved
    // here and put back after the new items are in.
    const QString texto = Detalle->currentText();
    Detalle->clear();
    Detalle->addItems(items);
    Detalle->setEditText(texto);
}

// The signals are blocked because checking a button that was off would load the list through its
// handler, and checking one already on would load nothing. The direct call after the block reads
// the list exactly once in both cases.
void TCargarCaja::ElegirTipo(bool entrada)
{
    {
        const QSignalBlocker a(Entrada), b(Salida);
        (entrada ? Entrada : Salida)->setChecked(true);
    }
    cargarDetalles(entrada ? ListaEntradasDeCaja : ListaSalidasDeCaja);
}

void TCargarCaja::EntradaClick()
{
    cargarDetalles(ListaEntradasDeCaja);
}

void TCargarCaja::SalidaClick()
{
    cargarDetalles(ListaSalidasDeCaja);
}

// Returning true consumes the key, so neither the box nor the dialog's default button gets it. The
// keypad modifier is masked out because the keypad's Enter carries it; Enter with Ctrl, Shift or
// Alt is not taken here and follows the normal path.
bool TCargarCaja::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Paciente && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (Teclas::AbreLaLista(tecla)) {
            PacienteButtonClick();
            return true;
        }
        // Enter ends the name, not the movement (the default button would
        // store it with the amount still to type).
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            !(tecla->modifiers() & ~Qt::KeypadModifier)) {
            Detalle->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TDialogo::eventFilter(objeto, evento);
}

// Leaving the picker without a choice keeps the name already typed. A chosen name longer than the
// box's 50 characters is cut by setText.
void TCargarCaja::PacienteButtonClick()
{
    if (const std::optional<TPacienteElegido> elegido = selector_.Elegir())
        Paciente->setText(elegido->nombre);
}

// Both failures return before accept(), so the dialog stays open with everything typed. A refused
// date also gets the focus back, as that is the box to correct; a database error leaves the focus
// alone.
void TCargarCaja::AceptarClick()
{
    try {
        CajaDiaria::ExigirPosteriorAlUltimoCierre(modulo_.Base(), Fecha->date());
    } catch (const CajaDiaria::ErrorDeCaja& e) {
        TOperador::Actual().Aviso(e.mensaje());
        Fecha->setFocus();
        return;
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
        return;
    }
    accept();
}

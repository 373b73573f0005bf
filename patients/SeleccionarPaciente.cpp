/*
 * Lets the user pick a patient by moving the cursor of the shared tPacientes table, whose current
 * row is the choice. Elegir marks that row, runs the dialog modally, reads the chosen patient from
 * wherever the cursor stands, and then returns to the mark. In between, showing the dialog sends
 * the cursor to the first row, and typing in the search box moves it through BuscarPaciente. Since
 * the table is shared, the mark has to be taken before the dialog opens and the result read before
 * the cursor goes back. Database errors are caught in each handler and shown to the operator.
 */
#include "SeleccionarPaciente.h"

#include "Campos.h"
#include "EnlaceDeGrilla.h"
#include "ErrorDeBaseDeDatos.h"
#include "ModeloDeDataSet.h"
#include "Modulo.h"
#include "Operador.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Every column of the picker is centred, titles included.
class TModeloCentrado : public TModeloDeDataSet
{
public:
    using TModeloDeDataSet::TModeloDeDataSet;

    // Answers the alignment role itself and leaves other roles to the base model. The flag goes
    // out as an int, a form that QVariant holds directly and views accept.
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        if (rol == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return TModeloDeDataSet::data(indice, rol);
    }
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override
    {
        // Only the horizontal titles are centred here; a vertical header keeps what the base model
        // gives it.
        if (orientacion == Qt::Horizontal && rol == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return TModeloDeDataSet::headerData(seccion, orientacion, rol);
    }
};

} // namespace

TSeleccionarPaciente::TSeleccionarPaciente(TModulo& modulo, QWidget* padre)
    : TDialogo(padre), modulo_(modulo)
{
    setObjectName(QStringLiteral("SeleccionarPaciente"));
    setWindowTitle(QStringLiteral("Seleccionar paciente"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(654, 404);

    GrillaDeBusqueda = new QTableView(this);
    GrillaDeBusqueda->setObjectName(QStringLiteral("GrillaDeBusqueda"));
    GrillaDeBusqueda->setAccessibleName(QStringLiteral("Pacientes"));
    // The model is built here but not attached to the grid: a grid without a model is how
    // showEvent recognises the first showing.
    modelo_ = new TModeloCentrado(modulo_.tPacientes,
                                  {QStringLiteral("Paciente"), QStringLiteral("FechaDeNacimiento"),
                                   QStringLiteral("nObraSocial"), QStringLiteral("NroAfiliado")},
                                  this);
    modelo_->EstablecerTitulos({QStringLiteral("Paciente"), QStringLiteral("Fecha de nacimiento"),
                                QStringLiteral("Obra social"), QStringLiteral("Nro. de afiliado")});
    modelo_->EstablecerMensajeDeEliminada(
        QStringLiteral("El registro del paciente ha sido eliminado por otro usuario"));

    auto* panelBusqueda = new QFrame(this);
    panelBusqueda->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* etiqueta =
        new QLabel(QStringLiteral("Buscar paciente (Apellido, nombre):"), panelBusqueda);
    PacienteBuscado = new QLineEdit(panelBusqueda);
    PacienteBuscado->setObjectName(QStringLiteral("PacienteBuscado"));
    PacienteBuscado->setMaxLength(25);
    etiqueta->setBuddy(PacienteBuscado);
    auto* filaBusqueda = new QHBoxLayout(panelBusqueda);
    filaBusqueda->addWidget(etiqueta);
    filaBusqueda->addWidget(PacienteBuscado, 1);

    auto* panelBotones = new QFrame(this);
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), panelBotones);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), panelBotones);
    // As the default button of a QDialog, Aceptar answers Enter, so a search can be typed and
    // accepted without leaving the keyboard.
    Aceptar->setDefault(true);
    Aceptar->setAutoDefault(true);
    Cancelar->setAutoDefault(false);
    auto* filaBotones = new QHBoxLayout(panelBotones);
    filaBotones->addStretch();
    filaBotones->addWidget(Aceptar);
    filaBotones->addWidget(Cancelar);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(GrillaDeBusqueda, 1);
    columna->addWidget(panelBusqueda);
    columna->addWidget(panelBotones);

    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(PacienteBuscado, &QLineEdit::textChanged, this,
            &TSeleccionarPaciente::PacienteBuscadoChange);
}

std::optional<TPacienteElegido> TSeleccionarPaciente::Elegir()
{
    TTabla& pacientes = *modulo_.tPacientes;
    std::optional<TPacienteElegido> elegido;
    TDataSet::Marca marca = pacientes.TomarMarca();
    try {
        // Both fields are read while the cursor is still on the chosen row. If either read throws,
        // elegido is never assigned and the caller gets no patient, the same as on cancel.
        if (exec() == QDialog::Accepted)
            elegido = TPacienteElegido{pacientes.Campo(Campos::Pacientes::Control).ComoEntero(),
                                       pacientes.Campo(Campos::Pacientes::Paciente).ComoTexto()};
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
    }
    // The return has its own try so that it also runs after an error above, and so that a failure
    // here still reaches LiberarMarca and keeps the choice already read.
    try {
        pacientes.IrAMarca(marca);
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
    }
    pacientes.LiberarMarca(marca);
    return elegido;
}

void TSeleccionarPaciente::showEvent(QShowEvent* evento)
{
    // The grid meets the patient table the first time the dialog shows: made
    // at start and hidden, it costs nothing until then.
    if (!GrillaDeBusqueda->model()) {
        EnlazarGrilla(GrillaDeBusqueda, modelo_);
        // The four widths follow the field order given to the model and add up to 630 of the
        // dialog's 654 pixels.
        const int anchos[] = {300, 110, 110, 110};
        for (int i = 0; i < 4; ++i)
            GrillaDeBusqueda->setColumnWidth(i, anchos[i]);
    }
    TDialogo::showEvent(evento);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Skipping it keeps the typed search and the current row; only a show made by the
    // program starts over.
    if (!evento->spontaneous()) FormShow();
}

void TSeleccionarPaciente::FormShow()
{
    // Clearing comes before Primero because removing leftover text emits textChanged and so runs a
    // search. In this order the first row is the final position whatever that search did.
    PacienteBuscado->clear();
    try {
        modulo_.tPacientes->Primero();
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
    }
    PacienteBuscado->setFocus();
}

void TSeleccionarPaciente::PacienteBuscadoChange(const QString& texto)
{
    // Runs on each change of the text, from inside a Qt signal, so the exception is handled here
    // instead of travelling through Qt's event code.
    try {
        BuscarPaciente(*modulo_.tPacientes, texto);
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
    }
}

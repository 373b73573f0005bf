#include "FormaPrincipal.h"

#include "ModeloDeDataSet.h"
#include "Modulo.h"
#include "Operador.h"
#include "Utilidades.h"

#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TFormaPrincipal::TFormaPrincipal(TModulo& modulo, QWidget* padre) : QMainWindow(padre), modulo_(modulo)
{
    setObjectName(QStringLiteral("FormaPrincipal"));
    const QString profesional = modulo_.tProfesional->Activo()
                                    ? modulo_.tProfesional->Campo(QStringLiteral("Profesional")).ComoTexto()
                                    : QString();
    setWindowTitle(QStringLiteral("Prelvo - %1").arg(profesional));
    resize(800, 600);

    auto* centro = new QWidget;
    auto* capa = new QVBoxLayout(centro);
    Titulo = new QLabel(QStringLiteral("Pacientes"));
    QFont grande = Titulo->font();
    grande.setPointSize(14);
    grande.setBold(true);
    Titulo->setFont(grande);
    SeleccionActiva = new QLabel(QStringLiteral("Hoy es") + FechaLarga(QDate::currentDate()));
    GrillaPacientes = new QTableView;
    modeloPacientes_ = new TModeloDeDataSet(modulo_.tPacientes, {QStringLiteral("Paciente"), QStringLiteral("nObraSocial")}, this);
    modeloPacientes_->EstablecerTitulos({QStringLiteral("Paciente"), QStringLiteral("Obra social")});
    GrillaPacientes->setModel(modeloPacientes_);
    GrillaPacientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrillaPacientes->setSelectionMode(QAbstractItemView::SingleSelection);
    GrillaPacientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrillaPacientes->horizontalHeader()->setStretchLastSection(true);
    GrillaPacientes->verticalHeader()->hide();
    connect(GrillaPacientes, &QTableView::clicked, this,
            [this](const QModelIndex& i) { modeloPacientes_->IrAFila(i.row()); });
    connect(modeloPacientes_, &TModeloDeDataSet::FilaActualCambiada, this, [this](int fila) {
        if (fila >= 0) GrillaPacientes->selectRow(fila);
    });
    capa->addWidget(Titulo);
    capa->addWidget(SeleccionActiva);
    capa->addWidget(GrillaPacientes);
    setCentralWidget(centro);
}

void TFormaPrincipal::closeEvent(QCloseEvent* evento)
{
    if (TOperador::Actual().Pregunta(QStringLiteral("¿Esta seguro que desea cerrar el sistema?")))
        evento->accept();
    else
        evento->ignore();
}

/*
 * Lets the operator pick stored cash closings and preview them as a report: one date, a range of
 * dates or a whole month. FormShow resets the dialog and loads the grid, the range and the months,
 * enabling Imprimir only if all of that worked and there is a closing. The grid, the selected date
 * box and the single date report share the current row of tCierreDeCaja, so moving in the grid
 * changes what is printed. ImprimirClick reads the marked option and calls one of the two reports.
 */
#include "ImprimirCaja.h"

#include "Accesibilidad.h"
#include "AnchoDeImporte.h"
#include "CajaDiaria.h"
#include "EnlaceDeGrilla.h"
#include "FechaDeCalendario.h"
#include "Formatos.h"
#include "ModeloDeCierres.h"
#include "Modulo.h"
#include "Protegido.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "Teclas.h"
#include "Utilidades.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TImprimirCaja::TImprimirCaja(TModulo& modulo, TReporteCaja& reporteCaja,
                             TReporteCajaMes& reporteCajaMes, QWidget* padre)
    : TDialogo(padre), modulo_(modulo), reporteCaja_(reporteCaja), reporteCajaMes_(reporteCajaMes)
{
    setObjectName(QStringLiteral("ImprimirCaja"));
    setWindowTitle(QStringLiteral("Impresión de Reportes de Caja"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* titulo = new QLabel(QStringLiteral("Cierres de Caja realizados"), this);
    GrillaCierresDeCaja = new QTableView(this);
    GrillaCierresDeCaja->setObjectName(QStringLiteral("GrillaCierresDeCaja"));
    GrillaCierresDeCaja->setAccessibleName(QStringLiteral("Cierres de Caja realizados"));
    GrillaCierresDeCaja->verticalHeader()->hide();
    titulo->setBuddy(GrillaCierresDeCaja);
    modelo_ = new TModeloDeCierres(modulo_.tCierreDeCaja, this);
    EnlazarGrilla(GrillaCierresDeCaja, modelo_);
    GrillaCierresDeCaja->setColumnWidth(0, TModeloDeCierres::AnchoDeColumna);
    // Balances hold the largest amount, either sign, whole.
    for (int i = 1; i < modelo_->columnCount(); ++i)
        AnchoDeImporte(GrillaCierresDeCaja, i, TModeloDeCierres::AnchoDeColumna,
                       Formatos::TextoDeImporte(-CajaDiaria::ImporteMaximo));

    rbPorFecha = new QRadioButton(QStringLiteral("Por fecha"), this);
    rbPorFecha->setObjectName(QStringLiteral("rbPorFecha"));
    rbEntreFechas = new QRadioButton(QStringLiteral("Entre fechas"), this);
    rbEntreFechas->setObjectName(QStringLiteral("rbEntreFechas"));
    rbPorMEs = new QRadioButton(QStringLiteral("Por mes"), this);
    rbPorMEs->setObjectName(QStringLiteral("rbPorMEs"));
    auto* opciones = new QButtonGroup(this);
    for (QRadioButton* rb : {rbPorFecha, rbEntreFechas, rbPorMEs})
        opciones->addButton(rb);
    Teclas::TabALaOpcionMarcada(opciones);

    auto panel = [this](const char* nombre) {
        auto* p = new QGroupBox(this);
        p->setObjectName(QString::fromLatin1(nombre));
        return p;
    };
    auto etiqueta = [this](const QString& texto, QWidget* control) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(control);
        return l;
    };

    pPorFecha = panel("pPorFecha");
    FechaSeleccionada = new QLineEdit(pPorFecha);
    FechaSeleccionada->setObjectName(QStringLiteral("FechaSeleccionada"));
    Accesibilidad::Cifra(FechaSeleccionada);
    auto* porFecha = new QHBoxLayout(pPorFecha);
    porFecha->addWidget(etiqueta(QStringLiteral("Fecha seleccionada"), FechaSeleccionada));
    porFecha->addWidget(FechaSeleccionada);

    pEntreFechas = panel("pEntreFechas");
    DesdeFecha = CrearFechaDeCalendario(pEntreFechas, QStringLiteral("DesdeFecha"),
                                        QStringLiteral("Seleccione una fecha"));
    HastaFecha = CrearFechaDeCalendario(pEntreFechas, QStringLiteral("HastaFecha"),
                                        QStringLiteral("Seleccione una fecha"));
    auto* entreFechas = new QGridLayout(pEntreFechas);
    entreFechas->addWidget(etiqueta(QStringLiteral("Desde fecha"), DesdeFecha), 0, 0);
    entreFechas->addWidget(DesdeFecha, 0, 1);
    entreFechas->addWidget(etiqueta(QStringLiteral("Hasta fecha"), HastaFecha), 1, 0);
    entreFechas->addWidget(HastaFecha, 1, 1);

    pPorMes = panel("pPorMes");
    lbMeses = new QListWidget(pPorMes);
    lbMeses->setObjectName(QStringLiteral("lbMeses"));
    lbMeses->setAccessibleName(QStringLiteral("Meses"));
    auto* porMes = new QVBoxLayout(pPorMes);
    porMes->setContentsMargins(4, 4, 4, 4);
    porMes->addWidget(lbMeses);

    Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    Imprimir->setObjectName(QStringLiteral("Imprimir"));
    Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    Cerrar->setObjectName(QStringLiteral("Cerrar"));
    // Cerrar must not take the default role from Imprimir when it gets the focus.
    for (QPushButton* b : {Imprimir, Cerrar})
        b->setAutoDefault(false);
    // Enter prints what is chosen, from the grid of closings on.
    Imprimir->setDefault(true);

    auto* opcionesYPaneles = new QGridLayout;
    opcionesYPaneles->addWidget(rbPorFecha, 0, 0);
    opcionesYPaneles->addWidget(pPorFecha, 0, 1);
    opcionesYPaneles->addWidget(rbEntreFechas, 1, 0);
    opcionesYPaneles->addWidget(pEntreFechas, 1, 1);
    opcionesYPaneles->addWidget(rbPorMEs, 2, 0, Qt::AlignTop);
    opcionesYPaneles->addWidget(pPorMes, 2, 1);
    auto* botones = new QVBoxLayout;
    botones->addWidget(Imprimir);
    botones->addWidget(Cerrar);
    botones->addStretch();
    auto* abajo = new QHBoxLayout;
    abajo->addLayout(opcionesYPaneles, 1);
    abajo->addLayout(botones);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(titulo);
    columna->addWidget(GrillaCierresDeCaja, 1);
    columna->addLayout(abajo);
    setFixedSize(560, 520);

    // clicked comes only from the user, not from setChecked, which is why FormShow calls
    // OpcionClick itself.
    for (QRadioButton* rb : {rbPorFecha, rbEntreFechas, rbPorMEs})
        connect(rb, &QRadioButton::clicked, this, &TImprimirCaja::OpcionClick);
    // The double click does not pass through the button, so ImprimirClick has to check for itself
    // that printing is enabled. It prints by the marked option, which need not be the row clicked.
    connect(GrillaCierresDeCaja, &QTableView::doubleClicked, this, &TImprimirCaja::ImprimirClick);
    connect(Imprimir, &QPushButton::clicked, this, &TImprimirCaja::ImprimirClick);
    connect(Cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps the date box in step with the grid, however the table's current row is moved.
    connect(modulo_.tCierreDeCaja, &TDataSet::FilaCambiada, this,
            &TImprimirCaja::mostrarFechaSeleccionada);
}

// `fecha` must be valid: an invalid date has month 0 and would index at -1. March 2024 takes entry
// 2 and ends in "del 2024"; the year is padded with zeros to four digits. No space is added before
// "del ".
QString TImprimirCaja::NombreDelMes(const QDate& fecha)
{
    return NombresDeMeses[fecha.month() - 1] + QStringLiteral("del ") +
           QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

// Shows that come from the window system, such as a restore after minimizing, are skipped so that
// the operator's choices are not reset.
void TImprimirCaja::showEvent(QShowEvent* evento)
{
    TDialogo::showEvent(evento);
    if (!evento->spontaneous()) FormShow();
}

// Everything is reset before the table is touched: no months, Imprimir disabled, "Por fecha"
// marked. Any early return below then leaves a dialog that prints nothing, rather than one with
// the choices of the previous showing.
void TImprimirCaja::FormShow()
{
    lbMeses->clear();
    iFechaMeses.clear();
    fFechaMeses.clear();
    Imprimir->setEnabled(false);
    rbPorFecha->setChecked(true);
    GrillaCierresDeCaja->setFocus();
    OpcionClick();
    TTabla& cierres = *modulo_.tCierreDeCaja;
    // Filled inside the protected block and used after it, so the month list is built only once
    // every read has succeeded.
    QVector<QDate> meses;
    bool hayCierres = false;
    if (!Protegido([&] {
            if (!cierres.Activo()) cierres.Abrir();
            // What other workstations closed shows too.
            cierres.Refrescar();
            if (cierres.Vacio()) {
                // With no closings the block ends here without an error. hayCierres stays false,
                // which makes the function return with Imprimir still disabled.
                mostrarFechaSeleccionada();
                return;
            }
            hayCierres = true;
            meses = CajaDiaria::MesesConCierres(modulo_.Base());
            // The range starts at the table's first row and ends at its last one. This moves the
            // shared current row and leaves it on the last, so that closing is the one offered
            // under "Por fecha".
            cierres.Primero();
            DesdeFecha->setDate(cierres.Campo(Campos::CierresDeCaja::Fecha).ComoFecha());
            cierres.Ultimo();
            HastaFecha->setDate(cierres.Campo(Campos::CierresDeCaja::Fecha).ComoFecha());
        }) ||
        !hayCierres)
        return;
    // Row n of lbMeses, iFechaMeses[n] and fFechaMeses[n] describe the same month. ImprimirClick
    // depends on this, so the three must be filled and cleared together.
    for (const QDate& mes : meses) {
        lbMeses->addItem(NombreDelMes(mes));
        iFechaMeses.append(mes);
        // Holds the start of the following month, not the last day: for a `mes` of 1 February 2024
        // it is 1 March, and ImprimirClick takes one day off to get 29 February, whatever the
        // month's length.
        fFechaMeses.append(mes.addMonths(1));
    }
    // Selects a month from the start, so "Por mes" can print without a click in the list.
    if (lbMeses->count() > 0) lbMeses->setCurrentRow(0);
    Imprimir->setEnabled(true);
    mostrarFechaSeleccionada();
}

// Works from the state of the buttons and not from which one was clicked, so it can be called at
// any time, as FormShow does.
void TImprimirCaja::OpcionClick()
{
    pPorFecha->setEnabled(rbPorFecha->isChecked());
    pEntreFechas->setEnabled(rbEntreFechas->isChecked());
    pPorMes->setEnabled(rbPorMEs->isChecked());
}

// The table may be closed or without a current row, and this also runs from a signal. Both are
// checked before the field is read, and the box is left empty in either case.
void TImprimirCaja::mostrarFechaSeleccionada()
{
    const TTabla& cierres = *modulo_.tCierreDeCaja;
    FechaSeleccionada->setText(
        cierres.Activo() && cierres.TieneFila()
            ? Formatos::TextoDeFecha(cierres.Campo(Campos::CierresDeCaja::Fecha).ComoFecha())
            : QString());
}

// Nothing is previewed when the option lacks its data: a current row for one date, a selected
// month for the monthly report.
void TImprimirCaja::ImprimirClick()
{
    if (!Imprimir->isEnabled()) return;
    TTabla& cierres = *modulo_.tCierreDeCaja;
    if (rbPorFecha->isChecked()) {
        if (!cierres.Activo() || !cierres.TieneFila()) return;
        reporteCaja_.Previsualizar(cierres.Campo(Campos::CierresDeCaja::Fecha).ComoFecha());
    } else if (rbEntreFechas->isChecked()) {
        const QDate desde = DesdeFecha->date(), hasta = HastaFecha->date();
        reporteCajaMes_.Previsualizar(desde, hasta, TReporteCajaMes::TituloEntreFechas(),
                                      TReporteCajaMes::SubtituloEntreFechas(desde, hasta));
    } else if (rbPorMEs->isChecked()) {
        const int mes = lbMeses->currentRow();
        // currentRow() is -1 when no month is selected.
        if (mes < 0 || mes >= iFechaMeses.size()) return;
        // The report receives the last day of the month as its end, and the text of the list row
        // as its subtitle.
        reporteCajaMes_.Previsualizar(iFechaMeses[mes], fFechaMeses[mes].addDays(-1),
                                      TReporteCajaMes::TituloMensual(), lbMeses->item(mes)->text());
    }
}

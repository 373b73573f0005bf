#include "EnlaceDeGrilla.h"

#include "ErrorDeBaseDeDatos.h"
#include "ModeloDeDataSet.h"
#include "Operador.h"
#include "Protegido.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Home and End move between rows: a grid of whole rows has no columns to go to.
class TInicioYFin : public QObject
{
public:
    TInicioYFin(QTableView* grilla) : QObject(grilla), grilla_(grilla) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != grilla_ || evento->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Home && tecla != Qt::Key_End) return false;
        const QAbstractItemModel* modelo = grilla_->model();
        if (modelo->rowCount() > 0) {
            const int fila = tecla == Qt::Key_Home ? 0 : modelo->rowCount() - 1;
            const int columna = std::max(grilla_->currentIndex().column(), 0);
            grilla_->setCurrentIndex(modelo->index(fila, columna));
        }
        return true;
    }

private:
    QTableView* grilla_;
};

// A click on a row moves the dataset first; the selection then follows the
// dataset. Left to itself the view selects the row under the pointer after
// the move, and the move may have renumbered the rows (the row left was
// saved and sorts elsewhere, a row gone was dropped): the highlight would
// sit on another patient than the card. The click goes on to the view only
// when the dataset's row is still the one under the pointer (so a double
// click still reaches it).
class TClicEnFila : public QObject
{
public:
    TClicEnFila(QTableView* grilla, TModeloDeDataSet* modelo, std::function<void(int)> ir,
                std::function<void(int)> mostrar)
        : QObject(grilla), grilla_(grilla), vista_(grilla->viewport()), modelo_(modelo),
          ir_(std::move(ir)), mostrar_(std::move(mostrar))
    {
    }

protected:
    // The type is looked at first: the viewport's last events come while
    // the grid around it is being destroyed, when it is no view any more.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::MouseButtonPress || objeto != vista_) return false;
        const auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() != Qt::LeftButton || raton->modifiers() != Qt::NoModifier) return false;
        const QPoint donde = raton->position().toPoint();
        const QModelIndex indice = grilla_->indexAt(donde);
        if (!indice.isValid() || indice.row() == modelo_->FilaActual()) return false;
        ir_(indice.row());
        const QModelIndex ahora = grilla_->indexAt(donde);
        if (ahora.isValid() && ahora.row() == modelo_->FilaActual()) return false;
        grilla_->setFocus(Qt::MouseFocusReason);
        mostrar_(modelo_->FilaActual());
        return true;
    }

private:
    QTableView* grilla_;
    QObject* vista_; // the grid's viewport, which the filter watches
    TModeloDeDataSet* modelo_;
    std::function<void(int)> ir_;
    std::function<void(int)> mostrar_;
};

// Moves the dataset to a grid row. A row another copy deleted since it was
// read (or moved out of what the grid shows) is dropped from the list,
// which reads its rows again keeping the current one, and the screen's
// message says so once; any other failure reaches the standard error box.
void irAFila(TModeloDeDataSet* modelo, int fila)
{
    try {
        modelo->IrAFila(fila);
    } catch (const ErrorDeBaseDeDatos& e) {
        if (e.tipo() != ErrorDeBaseDeDatos::Tipo::RegistroInexistente) {
            TOperador::Actual().Error(e.mensaje());
            return;
        }
        TDataSet* ds = modelo->DataSet();
        if (!ds->EnEdicion()) Protegido([ds] { ds->Refrescar(); });
        if (modelo->MensajeDeEliminada().isEmpty())
            TOperador::Actual().Error(e.mensaje());
        else
            TOperador::Actual().Aviso(modelo->MensajeDeEliminada());
    } catch (const ErrorDePrelvo& e) {
        TOperador::Actual().Error(e.mensaje());
    }
}

// Wakes the grid's model the first time the grid shows.
class TDespertador : public QObject
{
public:
    TDespertador(QTableView* grilla, TModeloDeDataSet* modelo)
        : QObject(grilla), grilla_(grilla), modelo_(modelo)
    {
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == grilla_ && evento->type() == QEvent::Show) {
            grilla_->removeEventFilter(this);
            modelo_->Despertar();
            deleteLater();
        }
        return false;
    }

private:
    QTableView* grilla_;
    QObject* vista_; // the grid's viewport, which the filter watches
    TModeloDeDataSet* modelo_;
};

// Lines that show on white, on the pale bands and on the day book's grey
// (the style draws them in a shade of the window colour, the same grey).
class TEstiloDeGrilla : public QProxyStyle
{
public:
    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* control,
                  QStyleHintReturn* retorno) const override
    {
        if (pista == SH_Table_GridLineColor) return int(qRgb(160, 160, 160));
        return QProxyStyle::styleHint(pista, opcion, control, retorno);
    }
};

bool dormirOcultas = false;

} // namespace

void DormirGrillasOcultas(bool dormir)
{
    dormirOcultas = dormir;
}

void EnlazarGrilla(QTableView* grilla, TModeloDeDataSet* modelo)
{
    if (dormirOcultas && !grilla->isVisible() && grilla->model() != modelo) {
        modelo->Dormir();
        grilla->installEventFilter(new TDespertador(grilla, modelo));
    }
    grilla->setModel(modelo);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows have no cells to step through: Tab and Shift+Tab leave the grid.
    grilla->setTabKeyNavigation(false);
    grilla->setShowGrid(true);
    grilla->verticalHeader()->hide();
    grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grilla->horizontalHeader()->setHighlightSections(false);
    QPalette paleta = grilla->palette();
    // The selected row keeps its colour when the grid loses the focus.
    for (auto rol : {QPalette::Highlight, QPalette::HighlightedText})
        paleta.setColor(QPalette::Inactive, rol, paleta.color(QPalette::Active, rol));
    grilla->setPalette(paleta);
    auto* estilo = new TEstiloDeGrilla;
    estilo->setParent(grilla);
    grilla->setStyle(estilo);
    grilla->installEventFilter(new TInicioYFin(grilla));

    // Selecting the row the dataset moved to must not move the dataset again;
    // and a row the grid itself made current (a click, a key) is already
    // selected and where the grid wants it: scrolling to it again would move
    // the row out from under the pointer.
    auto siguiendo = std::make_shared<bool>(false);
    auto pedida = std::make_shared<int>(-1);
    auto mostrar = [grilla, modelo, siguiendo](int fila) {
        *siguiendo = true;
        if (fila >= 0) {
            grilla->selectRow(fila);
            grilla->scrollTo(modelo->index(fila, 0));
        } else {
            grilla->clearSelection();
        }
        *siguiendo = false;
    };
    QObject::connect(modelo, &TModeloDeDataSet::FilaActualCambiada, grilla,
                     [mostrar, pedida](int fila) {
                         if (fila != *pedida) mostrar(fila);
                     });
    // When the rows are numbered again (their exact positions came), the
    // same rows stay where they were on the screen.
    auto arriba = std::make_shared<int>(-1);
    QObject::connect(modelo, &QAbstractItemModel::modelAboutToBeReset, grilla,
                     [grilla, arriba] { *arriba = grilla->rowAt(0); });
    QObject::connect(modelo, &TModeloDeDataSet::FilasRenumeradas, grilla,
                     [grilla, modelo, arriba](int desplazamiento) {
                         if (*arriba >= 0)
                             grilla->scrollTo(modelo->index(*arriba + desplazamiento, 0),
                                              QAbstractItemView::PositionAtTop);
                     });
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grilla,
                     [modelo, mostrar] { mostrar(modelo->FilaActual()); });
    // A click on the empty part below the rows (or a control-click on the
    // selected one) clears the selection and leaves the dataset where it
    // was: its row is selected again. A move selects its new row at once.
    QObject::connect(grilla->selectionModel(), &QItemSelectionModel::selectionChanged, grilla,
                     [grilla, modelo, siguiendo] {
                         const int fila = modelo->FilaActual();
                         if (*siguiendo || fila < 0 || grilla->selectionModel()->hasSelection())
                             return;
                         *siguiendo = true;
                         grilla->selectRow(fila);
                         *siguiendo = false;
                     });
    QObject::connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, grilla,
                     [modelo, mostrar, siguiendo, pedida](const QModelIndex& actual) {
                         if (*siguiendo || !actual.isValid()) return;
                         if (actual.row() == modelo->FilaActual()) return;
                         *pedida = actual.row();
                         irAFila(modelo, actual.row());
                         *pedida = -1;
                         // Moved elsewhere, or not at all: the grid shows
                         // where the dataset is.
                         if (modelo->FilaActual() != actual.row()) mostrar(modelo->FilaActual());
                     });
    grilla->viewport()->installEventFilter(new TClicEnFila(
        grilla, modelo,
        [modelo, pedida](int fila) {
            *pedida = fila;
            irAFila(modelo, fila);
            *pedida = -1;
        },
        mostrar));
    mostrar(modelo->FilaActual());
}

#include "EnlaceDeGrilla.h"

#include "ErrorDeBaseDeDatos.h"
#include "ModeloDeDataSet.h"
#include "Operador.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QTableView>
#include <memory>

void EnlazarGrilla(QTableView* grilla, TModeloDeDataSet* modelo)
{
    grilla->setModel(modelo);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setShowGrid(true);
    grilla->verticalHeader()->hide();
    grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grilla->horizontalHeader()->setHighlightSections(false);
    // The selected row keeps its colour when the grid loses the focus.
    QPalette paleta = grilla->palette();
    for (auto rol : {QPalette::Highlight, QPalette::HighlightedText})
        paleta.setColor(QPalette::Inactive, rol, paleta.color(QPalette::Active, rol));
    grilla->setPalette(paleta);

    // Selecting the row the dataset moved to must not move the dataset again.
    auto siguiendo = std::make_shared<bool>(false);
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
    QObject::connect(modelo, &TModeloDeDataSet::FilaActualCambiada, grilla, mostrar);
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
    QObject::connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, grilla,
                     [modelo, siguiendo](const QModelIndex& actual) {
                         if (*siguiendo || !actual.isValid()) return;
                         if (actual.row() == modelo->FilaActual()) return;
                         try {
                             modelo->IrAFila(actual.row());
                         } catch (const ErrorDeBaseDeDatos& e) {
                             TOperador::Actual().Error(e.mensaje());
                         }
                     });
    mostrar(modelo->FilaActual());
}

#pragma once

class QTableView;
class TModeloDeDataSet;

// Makes a read-only grid of whole rows over a dataset model: the selected
// row, in the same colour with or without the focus, is the dataset's
// current row both ways (a click or the arrow keys move
// the dataset; a move of the dataset moves the selection). An error of the
// move reaches the standard error box.
void EnlazarGrilla(QTableView* grilla, TModeloDeDataSet* modelo);

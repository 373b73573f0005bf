#pragma once

class QTableView;
class TModeloDeDataSet;

// Makes a read-only grid of whole rows over a dataset model: the selected
// row, in the same colour with or without the focus, is the dataset's
// current row both ways (a click or the arrow keys move the dataset; a move
// of the dataset moves the selection and scrolls to it). A click moves the
// dataset first and the selection then follows it, so a row saved on the way
// that sorts elsewhere never leaves the highlight on another row than the
// current one. A row another copy deleted meanwhile is dropped from the list
// with the model's MensajeDeEliminada, once. A row the user clicks stays
// where it is on screen, even one partly hidden at the bottom.
// Home and End go to the first and last row, as in every list of rows. Grid
// lines are drawn in a grey darker than any row colour. An error of the move
// reaches the standard error box.
void EnlazarGrilla(QTableView* grilla, TModeloDeDataSet* modelo);

// From now on, a grid linked while hidden shows and reads no rows until it
// first shows (its model sleeps until then). The program turns it on before
// it makes its windows, all hidden behind the first one, so a start does not
// count and read tables no one looks at; a grid used while hidden (a screen
// driven without showing it) needs it off, as it starts.
void DormirGrillasOcultas(bool dormir);

#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTime>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTableView;

// What a plain Qt program does for the day book and the patient picker, the
// yardstick of the screens' measures: a QTableView over a QSqlQueryModel on
// the practice's file, through Qt's own SQLite driver, with the store's
// SQLite settings. Nothing of ours stands between it and the engine but the
// order keys it seeks by (the index the practice has). It leaves out, by
// design: positions in the whole list (its rows are numbered from the page
// it read, and banded by that), the colour rules of the day book, the free-
// slot filter, row locks, the settings files, and the link of the grid to
// a dataset shared with other screens.
namespace Desnudo {

// The practice's file opened as the store opens it: write-ahead log, full
// synchronous commits, 16 MB of page cache, 10 s of waiting on another
// copy's write.
QSqlDatabase Abrir(const QString& archivo, const QString& conexion);

} // namespace Desnudo

// A date's slots in a grid of three columns (time, appointment,
// over-appointment) beside its note.
class TLibroDesnudo : public QWidget
{
public:
    explicit TLibroDesnudo(const QSqlDatabase& db, QWidget* padre = nullptr);

    QTableView* Grilla;
    QPlainTextEdit* Notas;

    // In one transaction, builds the date's 144 slots (every ten minutes)
    // and its note row when it has no slots; then shows its slots with the
    // first one at or after `hora` selected, and its note.
    void Mostrar(const QDate& fecha, const QTime& hora);

private:
    QSqlDatabase db_;
    QSqlQueryModel modelo_;
};

// The patient picker: four columns over every patient in surname and name
// order; each change of the search box seeks the first patient at or after
// "surname, name" and shows a page of 30 patients from it, the first selected.
class TBuscadorDesnudo : public QWidget
{
public:
    explicit TBuscadorDesnudo(const QSqlDatabase& db, QWidget* padre = nullptr);

    QTableView* Grilla;
    QLineEdit* Busqueda;

private:
    void buscar(const QString& texto);

    QSqlDatabase db_;
    QSqlQueryModel modelo_;
};

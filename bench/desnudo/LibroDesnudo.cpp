/*
 * Shows a day's slots with its note, and a page of patients, straight from Qt's SQL classes. Both
 * widgets turn what they look for into a text key, compare it with the table's key column, and
 * move the executed query into the QSqlQueryModel their grid already displays. Mostrar first makes
 * sure the day exists, in a transaction, and only then reads it. Failed statements surface as
 * std::runtime_error, which callers must be ready to catch.
 */
#include "LibroDesnudo.h"

#include "ClaveDeOrden.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// QSqlQuery reports failure by returning false; throwing instead lets Mostrar reach its rollback
// from any statement.
void ejecutar(QSqlQuery& q)
{
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

void ejecutar(const QSqlDatabase& db, const char* sql)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(sql)))
        throw std::runtime_error(q.lastError().text().toStdString());
}

// Built from the date alone, so one string serves as the note's whole Clave_Fecha and as the lower
// bound for the slots' Clave_Fecha_Hora.
QString claveDeFecha(const QDate& fecha)
{
    return ClaveDeOrden::Prefijo({TipoCampo::Fecha}, {fecha});
}

// A grid as a plain program sets one up: whole rows, read-only, banded.
void prepararGrilla(QTableView* g)
{
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setAlternatingRowColors(true);
    QPalette p = g->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(225, 230, 225));
    g->setPalette(p);
}

} // namespace

namespace Desnudo {

QSqlDatabase Abrir(const QString& archivo, const QString& conexion)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
    db.setDatabaseName(archivo);
    // Connection options are read when the database opens, so this has to come before open().
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    ejecutar(db, "PRAGMA journal_mode=WAL");
    // Unlike the journal mode, which stays with the file, this and the next two settings belong to
    // the connection and must be set again at each opening.
    ejecutar(db, "PRAGMA synchronous=FULL");
    ejecutar(db, "PRAGMA foreign_keys=OFF");
    // A negative size counts KiB instead of pages, so the cache doesn't depend on the file's page
    // size.
    ejecutar(db, "PRAGMA cache_size=-16000");
    return db;
}

} // namespace Desnudo

TLibroDesnudo::TLibroDesnudo(const QSqlDatabase& db, QWidget* padre) : QWidget(padre), db_(db)
{
    Grilla = new QTableView(this);
    Grilla->setObjectName(QStringLiteral("GrillaTurnos"));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPixelSize(12);
    Grilla->setFont(letra);
    prepararGrilla(Grilla);
    // The model is still empty here; Mostrar later replaces its query, and the grid follows
    // without being given a model again.
    Grilla->setModel(&modelo_);
    Notas = new QPlainTextEdit(this);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Grilla, 1);
    columna->addWidget(Notas);
}

void TLibroDesnudo::Mostrar(const QDate& fecha, const QTime& hora)
{
    // Slots and note are both sought in the half-open range from `desde` up to, but not including,
    // `hasta`. Comparing the bare key column lets an index answer.
    const QString desde = claveDeFecha(fecha);
    const QString hasta = ClaveDeOrden::Sucesor(desde);
    // Takes the write lock before looking. With a plain BEGIN, two connections could both find the
    // day empty and both go on to insert its slots.
    ejecutar(db_, "BEGIN IMMEDIATE");
    try {
        QSqlQuery hay(db_);
        hay.prepare(QStringLiteral("SELECT 1 FROM \"Turnos\" WHERE \"Clave_Fecha_Hora\" >= ? AND "
                                   "\"Clave_Fecha_Hora\" < ? LIMIT 1"));
        hay.addBindValue(desde);
        hay.addBindValue(hasta);
        ejecutar(hay);
        if (!hay.next()) {
            QSqlQuery alta(db_);
            alta.prepare(QStringLiteral(
                "INSERT INTO \"Turnos\" (\"Fecha\", \"Hora\", \"ControlPaciente1\", "
                "\"ControlPaciente2\", \"Clave_Fecha_Hora\") VALUES (?, ?, 0, 0, ?)"));
            // 144 steps of 600 seconds fill the day: s = 0 gives 00:00, s = 51 gives 30,600 s or
            // 08:30, and s = 143 gives 23:50.
            for (int s = 0; s < 144; ++s) {
                const QTime h = QTime(0, 0).addSecs(s * 600);
                // Each execution restarts the positional binding, so the three values added in
                // every round go to the first, second and third placeholders again.
                alta.addBindValue(fecha.toString(Qt::ISODate));
                alta.addBindValue(h.toString(QStringLiteral("HH:mm:ss.zzz")));
                alta.addBindValue(
                    ClaveDeOrden::Prefijo({TipoCampo::Fecha, TipoCampo::Hora}, {fecha, h}));
                ejecutar(alta);
            }
            // The note row is created only together with the slots; a day that already has slots
            // but no note doesn't get one.
            QSqlQuery nota(db_);
            nota.prepare(QStringLiteral(
                "INSERT INTO \"Notas\" (\"Fecha\", \"Notas\", \"Clave_Fecha\") VALUES (?, '', ?)"));
            nota.addBindValue(fecha.toString(Qt::ISODate));
            nota.addBindValue(desde);
            ejecutar(nota);
        }
        // The SELECT may still be standing on its row, and an unfinished read would hold its
        // snapshot open beyond the COMMIT.
        hay.finish();
        ejecutar(db_, "COMMIT");
    } catch (...) {
        // Undoes a partly built day, then passes the error on. The model and the note box haven't
        // been touched yet, so they keep what they showed before.
        ejecutar(db_, "ROLLBACK");
        throw;
    }

    // The hour is stored as "08:30:00.000"; its first five characters, "08:30", are both what the
    // grid shows and what the search for the current slot compares.
    QSqlQuery turnos(db_);
    turnos.prepare(
        QStringLiteral("SELECT substr(\"Hora\", 1, 5), \"Paciente1\", \"Paciente2\" "
                       "FROM \"Turnos\" WHERE \"Clave_Fecha_Hora\" >= ? AND "
                       "\"Clave_Fecha_Hora\" < ? ORDER BY \"Clave_Fecha_Hora\", \"IdFila\""));
    turnos.addBindValue(desde);
    turnos.addBindValue(hasta);
    ejecutar(turnos);
    // The model takes over a query that has already run. Its reset drops the old selection, so the
    // row is chosen afterwards.
    modelo_.setQuery(std::move(turnos));
    modelo_.setHeaderData(0, Qt::Horizontal, QStringLiteral("Hora"));
    modelo_.setHeaderData(1, Qt::Horizontal, QStringLiteral("Paciente"));
    modelo_.setHeaderData(2, Qt::Horizontal, QStringLiteral("Sobreturno"));
    const int anchos[] = {50, 181, 181};
    for (int c = 0; c < 3; ++c)
        Grilla->setColumnWidth(c, anchos[c]);
    const QString ahora = hora.toString(QStringLiteral("HH:mm"));
    // Starts from the last row, for an hour later than every slot: 23:55 selects 23:50. With no
    // rows it is -1 and nothing gets selected.
    int fila = modelo_.rowCount() - 1;
    // Zero-padded "HH:mm" texts sort as times do, so comparing strings is enough: for 08:34,
    // "08:30" is passed over and "08:40" is taken.
    for (int f = 0; f < modelo_.rowCount(); ++f)
        if (modelo_.index(f, 0).data().toString() >= ahora) {
            fila = f;
            break;
        }
    if (fila >= 0) {
        Grilla->selectRow(fila);
        Grilla->scrollTo(modelo_.index(fila, 0));
    }

    QSqlQuery nota(db_);
    nota.prepare(
        QStringLiteral("SELECT \"Notas\" FROM \"Notas\" WHERE \"Clave_Fecha\" >= ? AND "
                       "\"Clave_Fecha\" < ? ORDER BY \"Clave_Fecha\", \"IdFila\" LIMIT 1"));
    nota.addBindValue(desde);
    nota.addBindValue(hasta);
    ejecutar(nota);
    // A day without a note empties the box, so the previous day's text doesn't linger.
    Notas->setPlainText(nota.next() ? nota.value(0).toString() : QString());
}

TBuscadorDesnudo::TBuscadorDesnudo(const QSqlDatabase& db, QWidget* padre) : QWidget(padre), db_(db)
{
    setFixedSize(654, 404);
    Grilla = new QTableView(this);
    prepararGrilla(Grilla);
    Grilla->setModel(&modelo_);
    Busqueda = new QLineEdit(this);
    Busqueda->setMaxLength(25);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Grilla, 1);
    columna->addWidget(Busqueda);
    // The panel of buttons below the box, as tall as the picker's.
    columna->addSpacing(40);
    connect(Busqueda, &QLineEdit::textChanged, this, &TBuscadorDesnudo::buscar);
    // The untouched box emits no textChanged, so the first page is asked for by hand; empty text
    // starts the search from empty names.
    buscar(QString());
}

void TBuscadorDesnudo::buscar(const QString& texto)
{
    // Only the first comma divides: "Perez, Ana" gives "Perez" and "Ana", while "Perez" alone
    // leaves the name empty.
    const qsizetype coma = texto.indexOf(u',');
    const QString apellido = (coma < 0 ? texto : texto.left(coma)).trimmed();
    const QString nombre = coma < 0 ? QString() : texto.mid(coma + 1, 50).trimmed();
    QSqlQuery q(db_);
    // There is a lower bound but no upper one, so the page runs on past the patients that match
    // the text. The subquery gives NULL when no ObrasSociales row matches, where an inner join
    // would drop the patient.
    q.prepare(QStringLiteral(
        "SELECT trim(\"Apellido\") || ', ' || trim(\"Nombre\"), \"FechaDeNacimiento\", "
        "(SELECT o.\"ObraSocial\" FROM \"ObrasSociales\" o WHERE o.\"Control\" = "
        "p.\"ObraSocial\"), "
        "\"NroAfiliado\" FROM \"Pacientes\" p WHERE \"Clave_Apellido_Nombre\" >= ? "
        "ORDER BY \"Clave_Apellido_Nombre\", \"IdFila\" LIMIT 30"));
    q.addBindValue(ClaveDeOrden::Prefijo({TipoCampo::Texto, TipoCampo::Texto},
                                         {apellido.left(25), nombre.left(25)}));
    ejecutar(q);
    modelo_.setQuery(std::move(q));
    const int anchos[] = {300, 110, 110, 110};
    for (int c = 0; c < 4; ++c)
        Grilla->setColumnWidth(c, anchos[c]);
    // When the text sorts after the last patient the page is empty, and both calls then do
    // nothing.
    Grilla->selectRow(0);
    Grilla->scrollTo(modelo_.index(0, 0));
}

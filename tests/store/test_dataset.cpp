// The dataset contract of table and query objects, on a real practice: the
// orders a Spanish user expects, seeks, ranges and the free-slot filter, row
// count and position, the states and what leaving a row does, post, cancel,
// delete, refresh, bookmarks, disabled display and field access as text.
#include "Consulta.h"
#include "DataSource.h"
#include "ErrorDeBaseDeDatos.h"
#include "Operador.h"
#include "OperadorDePrueba.h"
#include "PracticaTemporal.h"
#include "Tabla.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Every row in the dataset's order, as "field|field".
QStringList recorrer(TDataSet& d, const QStringList& campos)
{
    // Moves the dataset: afterwards it stands at the end, on its last row, so callers that need a
    // position must set it again. An empty dataset gives an empty list.
    QStringList filas;
    for (d.Primero(); !d.FinDeDatos(); d.Siguiente()) {
        QStringList valores;
        for (const QString& c : campos)
            valores << d.Campo(c).ComoTexto();
        filas << valores.join(u'|');
    }
    return filas;
}

QString actual(TDataSet& d, const QStringList& campos)
{
    // Describes the current row in the same form as recorrer, without moving, so both can be
    // compared with the same expected texts.
    QStringList valores;
    for (const QString& c : campos)
        valores << d.Campo(c).ComoTexto();
    return valores.join(u'|');
}

const QStringList ApellidoYNombre{QStringLiteral("Apellido"), QStringLiteral("Nombre")};

// Patients whose surnames try the Spanish order, given in no order at all.
void sembrarPacientes(TBaseDeDatos& base)
{
    // Seventeen patients, two of them with a blank surname. Several surnames differ only in case
    // or accent, and others only in n against ñ.
    const QList<QPair<QString, QString>> pacientes{
        {"Ortiz", "Luis"},    {"Pérez", "Carlos"}, {"Nuzzo", "Ana"},    {"", ""},
        {"Peña", "Rosa"},     {"perez", "ana"},    {"Nunez", "Juan"},   {"Ñandú", "Eva"},
        {"PEREZ", "Beatriz"}, {"Penz", "Otto"},    {"Álvarez", "Inés"}, {"Nuñez", "Juan"},
        {"Pena", "Sol"},      {"Benítez", "Ana"},  {"alvarez", "Beto"}, {"Peoz", "Ugo"},
        {"", "Zoe"},
    };
    TTabla t(base, QStringLiteral("Pacientes.DB"));
    t.Abrir();
    int control = 0;
    // Control, surname and given name are the first three fields. Control follows this scrambled
    // list, so it cannot stand in for the expected order.
    for (const auto& [apellido, nombre] : pacientes)
        t.AgregarConValores({++control, apellido, nombre});
}

// The order sembrarPacientes must come out in. Peña follows Penz because ñ is a letter of its own
// after n, while perez, PEREZ and Pérez count as one surname and go by ana, Beatriz, Carlos. No
// text repeats, so indexOf plus one is a row's expected position.
const QStringList OrdenEspanol{
    "|",          "|Zoe",      "alvarez|Beto", "Álvarez|Inés",  "Benítez|Ana",  "Nunez|Juan",
    "Nuñez|Juan", "Nuzzo|Ana", "Ñandú|Eva",    "Ortiz|Luis",    "Pena|Sol",     "Penz|Otto",
    "Peña|Rosa",  "Peoz|Ugo",  "perez|ana",    "PEREZ|Beatriz", "Pérez|Carlos",
};

// A week of appointment slots, some booked, some with only the over-appointment.
struct Turno
{
    // Date and time together identify a slot; no two slots share both.
    QDate fecha;
    QTime hora;
    // The appointment itself. The free-slot filter looks at this one alone.
    QString paciente1;
    // The over-appointment, which leaves the slot free when paciente1 is blank.
    QString paciente2;
};

const QDate PrimerDia(2024, 3, 4);
constexpr int Dias = 5;
// Forty slots of a quarter of an hour run from 08:00 to 17:45.
constexpr int TurnosPorDia = 40;

// Gives the same 200 slots, in date and time order, at each call. sembrarTurnos stores them and
// cuentaYPosicion works out its expected rows from them, so a change here alters both sides
// together.
QList<Turno> turnosSembrados()
{
    QList<Turno> turnos;
    for (int d = 0; d < Dias; ++d)
        for (int i = 0; i < TurnosPorDia; ++i) {
            Turno t{PrimerDia.addDays(d), QTime(8, 0).addSecs(i * 15 * 60), {}, {}};
            // Numbers the slots from 0 to 199 across the days; the remainders below decide how
            // each is filled.
            const int n = d * TurnosPorDia + i;
            // Slots 0, 3 and 6 are booked, 1 and 8 have just an over-appointment, and 5 and 16
            // hold three blanks, which must count as free. The order of the tests matters: 15
            // leaves 1 when divided by 7 but is booked, being a multiple of 3. The others stay
            // empty.
            if (n % 3 == 0)
                t.paciente1 = QStringLiteral("Paciente %1").arg(n);
            else if (n % 7 == 1)
                t.paciente2 = QStringLiteral("Sobreturno %1").arg(n);
            else if (n % 11 == 5)
                t.paciente1 = QStringLiteral("   ");
            turnos << t;
        }
    return turnos;
}

void sembrarTurnos(TBaseDeDatos& base)
{
    const QList<Turno> turnos = turnosSembrados();
    TTabla t(base, QStringLiteral("Turnos.db"));
    t.Abrir();
    // All 200 rows go in as one transaction.
    TTransaccion transaccion(base);
    // Stored in a scrambled order: the table's order must not come from it.
    for (int k = 0; k < turnos.size(); ++k) {
        // 37 and 200 share no factor, so k * 37 modulo 200 visits each slot exactly once: 0, 37,
        // 74, and from k = 6 on it wraps, to 22.
        const Turno& x = turnos[(k * 37) % turnos.size()];
        // Values go to the fields by position and {} leaves one blank. A name of three blanks is
        // not isEmpty, so those slots get 1 as their third value, like the booked ones.
        t.AgregarConValores({x.fecha,
                             x.hora,
                             x.paciente1.isEmpty() ? 0 : 1,
                             x.paciente1,
                             {},
                             {},
                             x.paciente2.isEmpty() ? 0 : 2,
                             x.paciente2});
    }
    transaccion.Confirmar();
}

// Compares a slot with a list of leading order values (date, then time).
int compararPrefijo(const Turno& t, const QVariantList& valores)
{
    // A slot equals any list it agrees with as far as the list goes: with a date alone, all forty
    // slots of that day give 0, which makes a date as upper end take in the whole day. An empty
    // list equals every slot.
    if (!valores.isEmpty()) {
        const QDate f = valores[0].toDate();
        if (t.fecha != f) return t.fecha < f ? -1 : 1;
    }
    // Reached with equal dates only, so the time never outweighs the date.
    if (valores.size() > 1) {
        const QTime h = valores[1].toTime();
        if (t.hora != h) return t.hora < h ? -1 : 1;
    }
    return 0;
}

QString textoDeTurno(const Turno& t)
{
    // Must keep the same format as turnoActual, since the two texts are compared with each other.
    return QStringLiteral("%1 %2").arg(t.fecha.toString(Qt::ISODate),
                                       t.hora.toString(QStringLiteral("HH:mm")));
}

QString turnoActual(TDataSet& d)
{
    // The dataset's side of textoDeTurno: same date and time format, read from the current row.
    return QStringLiteral("%1 %2").arg(
        d.Campo("Fecha").ComoFecha().toString(Qt::ISODate),
        d.Campo("Hora").ComoHora().toString(QStringLiteral("HH:mm")));
}

void sembrarLaboratorios(TBaseDeDatos& base)
{
    // Five names in scrambled order, numbered 1 to 5 as they come, so the order by name and the
    // order by Control differ. No phone is given, which salirDeLaFila depends on.
    TTabla t(base, QStringLiteral("Laboratorios.db"));
    t.Abrir();
    int control = 0;
    for (const char* nombre : {"Lab D", "Lab A", "Lab E", "Lab C", "Lab B"})
        t.AgregarConValores({++control, QString::fromLatin1(nombre)});
}

// Every character Windows-1252 can hold, from the blank on.
QString caracteresWindows1252()
{
    // The characters whose Unicode value is not their Windows-1252 code. The loops cannot reach
    // them by counting, so they are listed.
    static const char16_t altos[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                     0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                     0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    QString s;
    // Stops before 0x7F, which is a control character.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        s += QChar(c);
    for (char16_t c : altos)
        s += QChar(c);
    // From 0xA0 on the Unicode value and the Windows-1252 code are the same. The counter is 16
    // bits wide, so it can pass 0xFF and end the loop.
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        s += QChar(c);
    return s;
}

// Travels through the test data as a plain int. An operation added here needs a row in
// salirDeLaFila_data and a case in salirDeLaFila; without the case the dataset stays in edit or
// insert state and the test fails.
enum Operacion
{
    OpPrimero,
    OpUltimo,
    OpSiguiente,
    OpAnterior,
    OpBuscarClave,
    OpBuscarCercano,
    OpRango,
    OpFiltro,
    OpRefrescar,
    OpIrAMarca,
    OpOrden,
    OpAgregar,
};

} // namespace

// Each test seeds a fresh practice, drives a TTabla or TConsulta on it and compares the result
// with a list written by hand or worked out in plain code. Where it matters what was really
// stored, a second database object on the same practice reads it back. operador_ is the one object
// shared between tests.
class PruebaDataSet : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;

private slots:
    // Global test data: each test function runs once for every engine row, combined with its own
    // rows where it has them.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    // QtTest calls this before each test function and each of its data rows, so operador_ starts
    // afresh every time.
    void init() { operador_.Reiniciar(); }

    // Case and accents never separate names, ñ comes after n and before o,
    // blanks come first, and equal surnames follow the given names.
    void ordenEspanol()
    {
        // The practice fills itself with the seeding function it is given. It is declared before
        // the table, so the table is destroyed first.
        TPracticaTemporal practica(sembrarPacientes);
        TTabla t(practica.Base(), "Pacientes.DB");
        t.Abrir();
        // Opening alone makes the first row in order current.
        QCOMPARE(actual(t, ApellidoYNombre), OrdenEspanol.first());
        QCOMPARE(recorrer(t, ApellidoYNombre), OrdenEspanol);
        // Backwards gives the same order reversed.
        QStringList alReves;
        // The first row is included because arriving there with Anterior does not yet report the
        // start; that takes one more Anterior. The loop therefore runs seventeen times and not
        // sixteen.
        for (t.Ultimo(); !t.InicioDeDatos(); t.Anterior())
            alReves.prepend(actual(t, ApellidoYNombre));
        QCOMPARE(alReves, OrdenEspanol);
    }

    void buscarClave_data()
    {
        // fila is the row that must be current afterwards. For a miss that is Ortiz|Luis, where
        // the test stands before it searches.
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<bool>("encontrado");
        QTest::addColumn<QString>("fila");
        // Given only the surname, the search compares only the surname and takes the first of the
        // three matching rows.
        QTest::newRow("minúsculas halla el primero del grupo")
            << QVariantList{"perez"} << true << "perez|ana";
        QTest::newRow("acento y mayúsculas en los dos campos")
            << QVariantList{"PÉREZ", "beatriz"} << true << "PEREZ|Beatriz";
        // Nunez and Nuñez are different surnames here, and each spelling must find its own row.
        QTest::newRow("ñ no es n") << QVariantList{"NUÑEZ"} << true << "Nuñez|Juan";
        QTest::newRow("n no es ñ") << QVariantList{"nunez"} << true << "Nunez|Juan";
        QTest::newRow("ñ inicial") << QVariantList{"ñandu"} << true << "Ñandú|Eva";
        // A blank is a value to look for, not a missing one: it finds the first of the two
        // patients without a surname.
        QTest::newRow("apellido en blanco") << QVariantList{""} << true << "|";
        QTest::newRow("blanco y nombre") << QVariantList{"", "zoe"} << true << "|Zoe";
        // "Pere" begins perez but equals no surname. An exact search must not behave like the
        // nearest one.
        QTest::newRow("el comienzo de un apellido no basta")
            << QVariantList{"Pere"} << false << "Ortiz|Luis";
        // Both parts have to match in the same row; the surname alone does exist.
        QTest::newRow("apellido sin ese nombre")
            << QVariantList{"Pérez", "Zoe"} << false << "Ortiz|Luis";
        QTest::newRow("más allá del último") << QVariantList{"Zapata"} << false << "Ortiz|Luis";
    }
    // A hit makes the row current; a miss leaves the current row where it was.
    void buscarClave()
    {
        QFETCH(QVariantList, valores);
        QFETCH(bool, encontrado);
        QFETCH(QString, fila);
        TPracticaTemporal practica(sembrarPacientes);
        TTabla t(practica.Base(), "Pacientes.DB");
        t.Abrir();
        // Starts from a row that none of the hits expects, so a search that did not move would be
        // noticed.
        QVERIFY(t.BuscarClave({"Ortiz", "Luis"}));
        QCOMPARE(t.BuscarClave(valores), encontrado);
        QCOMPARE(actual(t, ApellidoYNombre), fila);
        // Positions count from 1, hence the one added to the index.
        QCOMPARE(t.NumeroDeRegistro(), int(OrdenEspanol.indexOf(fila)) + 1);
        QCOMPARE(t.CantidadDeRegistros(), int(OrdenEspanol.size()));
    }

    void buscarCercano_data()
    {
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("fila");
        // "nuz" is past Nunez and Nuñez and, being shorter, just before Nuzzo.
        QTest::newRow("comienzo de un apellido") << QVariantList{"nuz"} << "Nuzzo|Ana";
        QTest::newRow("ñ sola") << QVariantList{"Ñ"} << "Ñandú|Eva";
        // "Penzz" comes after Penz; the next surname is Peña, since ñ follows all that begins with
        // plain n.
        QTest::newRow("entre n y ñ") << QVariantList{"Penzz"} << "Peña|Rosa";
        // "peño" is past Peña and still before Peoz.
        QTest::newRow("ñ antes de o") << QVariantList{"peño"} << "Peoz|Ugo";
        QTest::newRow("igual") << QVariantList{"Peña"} << "Peña|Rosa";
        // Within the surname the given name decides: ana is before "b", Beatriz is the first after
        // it.
        QTest::newRow("dos campos") << QVariantList{"Pérez", "b"} << "PEREZ|Beatriz";
        QTest::newRow("en blanco") << QVariantList{""} << "|";
        QTest::newRow("pasado el final es el último") << QVariantList{"Zapata"} << "Pérez|Carlos";
        // The surname exists but no given name reaches "zz", and no later surname follows, so the
        // last row is taken.
        QTest::newRow("pasado el final en el segundo campo")
            << QVariantList{"perez", "zz"} << "Pérez|Carlos";
    }
    // The first row at or after the values, comparing only the fields given;
    // the last row when there is none.
    void buscarCercano()
    {
        QFETCH(QVariantList, valores);
        QFETCH(QString, fila);
        TPracticaTemporal practica(sembrarPacientes);
        TTabla t(practica.Base(), "Pacientes.DB");
        t.Abrir();
        // Stands on the second row first, so that landing on the first one also takes a move.
        t.Siguiente();
        t.BuscarCercano(valores);
        QCOMPARE(actual(t, ApellidoYNombre), fila);
        QCOMPARE(t.NumeroDeRegistro(), int(OrdenEspanol.indexOf(fila)) + 1);
        QCOMPARE(t.CantidadDeRegistros(), int(OrdenEspanol.size()));
        // Moving on from there follows the order.
        t.Anterior();
        // For the first row this is -1, and value() then gives the fallback, the row itself: going
        // back from the first row stays there.
        const int anterior = int(OrdenEspanol.indexOf(fila)) - 1;
        QCOMPARE(actual(t, ApellidoYNombre), OrdenEspanol.value(anterior, fila));
    }

    void rangoDeTexto_data()
    {
        QTest::addColumn<QVariantList>("desde");
        QTest::addColumn<QVariantList>("hasta");
        QTest::addColumn<QStringList>("filas");
        // Both ends are included and compared without case, so ORTIZ takes in Ortiz. Ñandú falls
        // between Nuzzo and Ortiz.
        QTest::newRow("de n a o, con la ñ en su lugar")
            << QVariantList{"nunez"} << QVariantList{"ORTIZ"}
            << QStringList{"Nunez|Juan", "Nuñez|Juan", "Nuzzo|Ana", "Ñandú|Eva", "Ortiz|Luis"};
        // Lower and upper end are the same surname to the order, so the range is the whole group.
        QTest::newRow("un apellido escrito de tres maneras")
            << QVariantList{"Pérez"} << QVariantList{"perez"}
            << QStringList{"perez|ana", "PEREZ|Beatriz", "Pérez|Carlos"};
        // If the upper end were taken as a beginning, Pena and Penz would be in. As a value "Pen"
        // is before "Pena", so the range is empty.
        QTest::newRow("el hasta es un valor, no un comienzo")
            << QVariantList{"Pena"} << QVariantList{"Pen"} << QStringList{};
        // Blank ends are a real range, the rows with a blank surname, and not the absence of one.
        QTest::newRow("los blancos")
            << QVariantList{""} << QVariantList{""} << QStringList{"|", "|Zoe"};
        // perez|ana is left out by the second field, as "ana" comes before "B".
        QTest::newRow("dos campos") << QVariantList{"perez", "B"} << QVariantList{"Pérez", "Carlos"}
                                    << QStringList{"PEREZ|Beatriz", "Pérez|Carlos"};
    }
    void rangoDeTexto()
    {
        QFETCH(QVariantList, desde);
        QFETCH(QVariantList, hasta);
        QFETCH(QStringList, filas);
        TPracticaTemporal practica(sembrarPacientes);
        TTabla t(practica.Base(), "Pacientes.DB");
        t.Abrir();
        t.EstablecerRango(desde, hasta);
        QCOMPARE(recorrer(t, ApellidoYNombre), filas);
        QCOMPARE(t.CantidadDeRegistros(), int(filas.size()));
        // After the walk the dataset stands on the last row of the range. Cancelling must bring
        // all the rows back and go to the first one.
        t.CancelarRango();
        QCOMPARE(t.CantidadDeRegistros(), int(OrdenEspanol.size()));
        QCOMPARE(actual(t, ApellidoYNombre), OrdenEspanol.first());
    }

    void cuentaYPosicion_data()
    {
        QTest::addColumn<QVariantList>("desde");
        QTest::addColumn<QVariantList>("hasta");
        QTest::addColumn<bool>("filtrado");
        // The second and fourth days, so there are rows outside the range on both sides.
        const QDate d1 = PrimerDia.addDays(1), d3 = PrimerDia.addDays(3);
        // Two empty lists mean that no range is set at all.
        QTest::newRow("toda la tabla") << QVariantList{} << QVariantList{} << false;
        QTest::newRow("sólo turnos libres") << QVariantList{} << QVariantList{} << true;
        QTest::newRow("un día") << QVariantList{d1} << QVariantList{d1} << false;
        QTest::newRow("de un día a otro") << QVariantList{d1} << QVariantList{d3} << false;
        // The ends may have different lengths: from 10:00 on one day to the last slot of the
        // other.
        QTest::newRow("de una hora a un día")
            << QVariantList{d1, QTime(10, 0)} << QVariantList{d3} << false;
        QTest::newRow("de una hora a otra, libres")
            << QVariantList{d1, QTime(10, 0)} << QVariantList{d3, QTime(9, 15)} << true;
        QTest::newRow("un día, libres") << QVariantList{d3} << QVariantList{d3} << true;
        // Slots are at 10:00 and 10:15, so nothing lies between 10:05 and 10:10: an empty result
        // inside a populated day.
        QTest::newRow("entre dos turnos")
            << QVariantList{d1, QTime(10, 5)} << QVariantList{d1, QTime(10, 10)} << false;
        // An upper end before the lower one gives no rows, and no error.
        QTest::newRow("al revés") << QVariantList{d3} << QVariantList{d1} << false;
    }
    // Ranges include both ends, the filter lets through every slot whose
    // appointment is free (an over-appointment alone does not count), and
    // after any run of moves and seeks the count and the position are those
    // of a plain walk over the rows.
    void cuentaYPosicion()
    {
        QFETCH(QVariantList, desde);
        QFETCH(QVariantList, hasta);
        QFETCH(bool, filtrado);
        TPracticaTemporal practica(sembrarTurnos);
        // The expected rows come from the seeded list by the same two rules in plain code, and so
        // do not depend on how the engine counts or filters.
        QList<Turno> esperados;
        for (const Turno& x : turnosSembrados()) {
            if (filtrado && !x.paciente1.trimmed().isEmpty()) continue;
            // hasta is filled whenever desde is, so testing desde is enough.
            if (!desde.isEmpty() &&
                (compararPrefijo(x, desde) < 0 || compararPrefijo(x, hasta) > 0))
                continue;
            esperados << x;
        }
        QStringList textos;
        for (const Turno& x : esperados)
            textos << textoDeTurno(x);

        TTabla t(practica.Base(), "Turnos.db");
        // Names the field the filter looks at. It has no effect until EstablecerFiltrado turns it
        // on below.
        t.DefinirFiltroCampoEnBlanco("Paciente1");
        t.Abrir();
        if (!desde.isEmpty()) t.EstablecerRango(desde, hasta);
        t.EstablecerFiltrado(filtrado);
        const int n = int(esperados.size());
        QCOMPARE(t.CantidadDeRegistros(), n);
        QStringList recorrido;
        for (t.Primero(); !t.FinDeDatos(); t.Siguiente()) {
            recorrido << turnoActual(t);
            // Asked at each row while walking, so the position must keep up with single steps.
            QCOMPARE(t.NumeroDeRegistro(), int(recorrido.size()));
        }
        QCOMPARE(recorrido, textos);
        // An empty result has position 0. The random moves below need at least one row to choose
        // from, so the test ends here.
        if (n == 0) {
            QVERIFY(t.Vacio());
            QCOMPARE(t.NumeroDeRegistro(), 0);
            return;
        }

        // A fixed seed repeats the same moves in each run, so a failure at a given step can be
        // reproduced.
        QRandomGenerator azar(20240304);
        // The model of the dataset: the index, from 0, of the row that should be current.
        int pos = 0;
        t.Primero();
        // Taken before the loop so that going to a mark is valid even if it is the first move
        // drawn.
        TDataSet::Marca marca = t.TomarMarca();
        int posDeMarca = 0;
        for (int paso = 0; paso < 400; ++paso) {
            // Ten equally likely numbers, of which three mean next and two previous, so the walk
            // tends towards the end and meets it often.
            const int op = azar.bounded(10);
            bool finEsperado = false;
            switch (op) {
            case 0:
            case 1:
            case 2:
                t.Siguiente();
                // On the last row next does not change the row; it only reports the end.
                if (pos + 1 < n)
                    ++pos;
                else
                    finEsperado = true;
                break;
            case 3:
            case 4:
                t.Anterior();
                if (pos > 0) --pos;
                break;
            case 5:
                t.Primero();
                pos = 0;
                break;
            case 6:
                t.Ultimo();
                pos = n - 1;
                break;
            case 7: {
                pos = azar.bounded(n);
                // Date and time belong to one slot only, so the exact search has a single right
                // answer.
                QVERIFY(t.BuscarClave({esperados[pos].fecha, esperados[pos].hora}));
                break;
            }
            case 8: {
                // Slots are fifteen minutes apart, so one minute earlier is still after the
                // previous slot. For the 08:00 slot it is 07:59 of the same day, after all of the
                // day before.
                pos = azar.bounded(n);
                // A minute before the slot: the nearest one is the slot itself.
                t.BuscarCercano({esperados[pos].fecha, esperados[pos].hora.addSecs(-60)});
                break;
            }
            case 9:
                // Half the time the mark is taken anew, otherwise it is used, so marks of very
                // different ages get tried.
                if (azar.bounded(2) == 0) {
                    marca = t.TomarMarca();
                    posDeMarca = pos;
                } else {
                    t.IrAMarca(marca);
                    pos = posDeMarca;
                }
                break;
            }
            // The message names step and operation, which together with the fixed seed lead back
            // to the failing move.
            QVERIFY2(turnoActual(t) == textos[pos],
                     qPrintable(QStringLiteral("paso %1, operación %2: %3 en lugar de %4")
                                    .arg(paso)
                                    .arg(op)
                                    .arg(turnoActual(t), textos[pos])));
            if (finEsperado) QVERIFY(t.FinDeDatos());
            // Position and count are asked after about half the moves, so that moves are also
            // tried when nobody asked for the position in between.
            if (azar.bounded(2) == 0) {
                QCOMPARE(t.NumeroDeRegistro(), pos + 1);
                QCOMPARE(t.CantidadDeRegistros(), n);
            }
        }
        QCOMPARE(t.NumeroDeRegistro(), pos + 1);
        QCOMPARE(t.CantidadDeRegistros(), n);
    }

    // At end is true only when next was asked for past the last row, or when
    // there are no rows; asking again changes nothing.
    void primeroUltimoYFin()
    {
        // No seeding: the table starts without rows, where both the end and Vacio hold and every
        // move must leave it so.
        TPracticaTemporal practica;
        TTabla t(practica.Base(), "Laboratorios.db");
        t.Abrir();
        QVERIFY(t.FinDeDatos());
        QVERIFY(t.Vacio());
        QCOMPARE(t.CantidadDeRegistros(), 0);
        QCOMPARE(t.NumeroDeRegistro(), 0);
        // The four moves as member pointers, so that each is tried on the empty table.
        for (auto mover :
             {&TTabla::Primero, &TTabla::Ultimo, &TTabla::Siguiente, &TTabla::Anterior}) {
            (t.*mover)();
            QVERIFY(t.FinDeDatos());
            QVERIFY(t.Vacio());
        }
        t.AgregarConValores({1, "Lab A"});
        t.AgregarConValores({2, "Lab B"});
        t.AgregarConValores({3, "Lab C"});
        t.Primero();
        QVERIFY(!t.FinDeDatos());
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab A");
        // Two steps reach the last of three rows. Standing on it is not yet the end; the third
        // step is what reports it.
        t.Siguiente();
        t.Siguiente();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab C");
        QVERIFY(!t.FinDeDatos());
        t.Siguiente();
        QVERIFY(t.FinDeDatos());
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab C");
        QCOMPARE(t.NumeroDeRegistro(), 3);
        // At the end already: another next moves neither row nor position.
        t.Siguiente();
        QVERIFY(t.FinDeDatos());
        QCOMPARE(t.NumeroDeRegistro(), 3);
        // At the end the dataset still stands on Lab C, so going back gives Lab B and not Lab C
        // again.
        t.Anterior();
        QVERIFY(!t.FinDeDatos());
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab B");
        // Unlike a next too many, going to the last row does not report the end.
        t.Ultimo();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab C");
        QVERIFY(!t.FinDeDatos());
        t.Siguiente();
        QVERIFY(t.FinDeDatos());
        t.Primero();
        QVERIFY(!t.FinDeDatos());
        QVERIFY(t.InicioDeDatos());
        t.Anterior();
        QVERIFY(t.InicioDeDatos());
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab A");
    }

    // The state and the modified flag through a row's life; closing in edit
    // or insert state drops the changes.
    void estadoYModificado()
    {
        TPracticaTemporal practica(sembrarLaboratorios);
        TTabla t(practica.Base(), "Laboratorios.db");
        QCOMPARE(t.Estado(), EstadoDataSet::Cerrado);
        QVERIFY(!t.Activo());
        // A closed dataset refuses to move.
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, t.Siguiente());
        t.Abrir();
        QVERIFY(t.Activo());
        QCOMPARE(t.Estado(), EstadoDataSet::Consulta);
        QVERIFY(!t.Modificado());
        // In browse state a field cannot be written; Editar or Agregar has to come first.
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, t.Campo("Laboratorio").AsignarTexto("x"));

        t.Editar();
        QCOMPARE(t.Estado(), EstadoDataSet::Edicion);
        // Entering edit state is not a change; only assigning to a field sets the flag.
        QVERIFY(!t.Modificado());
        t.Campo("Laboratorio").AsignarTexto("Lab A2");
        QVERIFY(t.Modificado());
        t.Grabar();
        QCOMPARE(t.Estado(), EstadoDataSet::Consulta);
        QVERIFY(!t.Modificado());
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab A2");

        t.Agregar();
        QCOMPARE(t.Estado(), EstadoDataSet::Insercion);
        QVERIFY(!t.Modificado());
        // A row being inserted has no place in the order yet, so its position is 0.
        QCOMPARE(t.NumeroDeRegistro(), 0);
        t.Campo("Laboratorio").AsignarTexto("Lab Q");
        QVERIFY(t.Modificado());
        // Drops the new row and goes back to the one that was current before Agregar.
        t.Cancelar();
        QCOMPARE(t.Estado(), EstadoDataSet::Consulta);
        QVERIFY(!t.Modificado());
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab A2");

        t.Editar();
        t.Campo("Laboratorio").AsignarTexto("Lab perdido");
        // Closing is the exception among the ways of leaving a row: a move would have saved this
        // change.
        t.Cerrar();
        QCOMPARE(t.Estado(), EstadoDataSet::Cerrado);
        QVERIFY(!t.Modificado());
        t.Abrir();
        QCOMPARE(recorrer(t, {"Laboratorio"}),
                 QStringList({"Lab A2", "Lab B", "Lab C", "Lab D", "Lab E"}));
        t.Agregar(); // left unmodified: the next append drops it
        t.AgregarConValores({9, "Lab nuevo"});
        t.Agregar();
        t.Campo("Laboratorio").AsignarTexto("Lab perdido 2");
        t.Cerrar();
        t.Abrir();
        // Five laboratories and Lab nuevo. Neither the unmodified insert nor the one closed with a
        // value in it was stored.
        QCOMPARE(t.CantidadDeRegistros(), 6);
    }

    void salirDeLaFila_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<int>("modo");
        const QList<QPair<int, const char*>> operaciones{
            {OpPrimero, "primero"},
            {OpUltimo, "último"},
            {OpSiguiente, "siguiente"},
            {OpAnterior, "anterior"},
            {OpBuscarClave, "buscar clave"},
            {OpBuscarCercano, "buscar cercano"},
            {OpRango, "rango"},
            {OpFiltro, "filtro"},
            {OpRefrescar, "refrescar"},
            {OpIrAMarca, "ir a marca"},
            {OpOrden, "cambio de orden"},
            {OpAgregar, "agregar"},
        };
        // The order is tied to how salirDeLaFila reads modo: 0 and 1 are edits, 2 and 3 inserts,
        // and the even ones are modified.
        const char* modos[] = {"edición modificada", "edición sin cambios", "alta modificada",
                               "alta sin cambios"};
        // Twelve operations in four modes make 48 rows for each engine.
        for (const auto& [op, nombre] : operaciones)
            for (int modo = 0; modo < 4; ++modo)
                QTest::addRow("%s, %s", nombre, modos[modo]) << op << modo;
    }
    // An operation that makes another row current, changes the visible rows
    // or reads them again first saves a modified row and drops an unmodified
    // edit or insert; either way the row lock is given back.
    void salirDeLaFila()
    {
        QFETCH(int, operacion);
        QFETCH(int, modo);
        const bool alta = modo >= 2;
        const bool modificado = modo % 2 == 0;
        TPracticaTemporal practica(sembrarLaboratorios);
        TTabla t(practica.Base(), "Laboratorios.db");
        // The seeded laboratories have no phone, so turning this filter on hides none of them.
        // What is tried is how the row is left, not the filtering.
        t.DefinirFiltroCampoEnBlanco("Telefono");
        t.Abrir();
        // Marks Lab A, the row current after opening, so that going back to it leaves Lab C.
        const TDataSet::Marca marca = t.TomarMarca();
        QVERIFY(t.BuscarClave({"Lab C"}));
        if (alta) {
            t.Agregar();
            if (modificado) {
                // Lab Z goes past all the others and 99 past all the seeded numbers, so the new
                // row is easy to tell from them.
                t.Campo("Control").AsignarEntero(99);
                t.Campo("Laboratorio").AsignarTexto("Lab Z");
            }
        } else {
            t.Editar();
            if (modificado) t.Campo("Laboratorio").AsignarTexto("Lab C2");
        }
        QCOMPARE(t.Modificado(), modificado);

        switch (operacion) {
        case OpPrimero:
            t.Primero();
            break;
        case OpUltimo:
            t.Ultimo();
            break;
        case OpSiguiente:
            t.Siguiente();
            break;
        case OpAnterior:
            t.Anterior();
            break;
        case OpBuscarClave:
            QVERIFY(t.BuscarClave({"Lab A"}));
            break;
        case OpBuscarCercano:
            t.BuscarCercano({"Lab B"});
            break;
        // Lab Z lies outside this range. It must be saved all the same, as the row is left before
        // the range applies.
        case OpRango:
            t.EstablecerRango({"Lab A"}, {"Lab D"});
            break;
        case OpFiltro:
            t.EstablecerFiltrado(true);
            break;
        case OpRefrescar:
            t.Refrescar();
            break;
        case OpIrAMarca:
            t.IrAMarca(marca);
            break;
        case OpOrden:
            t.EstablecerOrden("Control");
            break;
        case OpAgregar:
            t.Agregar();
            // The one operation that ends in insert state, so that is checked here and then
            // cancelled to meet the common checks below.
            QCOMPARE(t.Estado(), EstadoDataSet::Insercion);
            QVERIFY(!t.Modificado());
            t.Cancelar();
            break;
        }
        QCOMPARE(t.Estado(), EstadoDataSet::Consulta);
        QVERIFY(!t.Modificado());

        // What the storage holds now, as another copy of the program sees it.
        auto otra = practica.AbrirBase();
        TTabla v(*otra, "Laboratorios.db");
        v.Abrir();
        // The saved insert is the one case with a sixth row; an edit changes a name but not the
        // count.
        QCOMPARE(v.CantidadDeRegistros(), alta && modificado ? 6 : 5);
        QCOMPARE(v.BuscarClave({"Lab Z"}), alta && modificado);
        QCOMPARE(v.BuscarClave({"Lab C2"}), !alta && modificado);
        // Lab C is missing only when it was renamed. A miss does not move v, so after these
        // searches it stands on the row t was on, whether that is now called Lab C or Lab C2.
        QCOMPARE(v.BuscarClave({"Lab C"}), alta || !modificado);
        v.Editar(); // the row left behind is not locked any more
        v.Cancelar();
    }

    // Deleting makes the next row current, the previous one at the end;
    // cancelling an edit brings the stored values back and cancelling an
    // insert the row that was current before it.
    void grabarCancelarEliminar()
    {
        TPracticaTemporal practica(sembrarLaboratorios);
        TTabla t(practica.Base(), "Laboratorios.db");
        t.Abrir();
        QVERIFY(t.BuscarClave({"Lab C"}));
        t.Eliminar();
        // Lab D moves up into the third place, so the position stays while the count drops.
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab D");
        QCOMPARE(t.NumeroDeRegistro(), 3);
        QCOMPARE(t.CantidadDeRegistros(), 4);
        t.Ultimo();
        // Lab E was the last row, so there is no next one and Lab D before it becomes current.
        t.Eliminar();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab D");
        QCOMPARE(t.NumeroDeRegistro(), 3);
        QCOMPARE(t.CantidadDeRegistros(), 3);
        t.Primero();
        t.Eliminar();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab B");
        QCOMPARE(t.NumeroDeRegistro(), 1);
        // Of the five only B and D are left; C, E and A were deleted in turn.
        QCOMPARE(recorrer(t, {"Laboratorio"}), QStringList({"Lab B", "Lab D"}));

        t.Primero();
        t.Editar();
        t.Campo("Laboratorio").AsignarTexto("Lab Cambiado");
        t.Campo("Telefono").AsignarEntero(5);
        t.Cancelar();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab B");
        // The phone was blank before the edit, so cancelling must bring back a null and not a
        // zero.
        QVERIFY(t.Campo("Telefono").EsNulo());
        t.Siguiente();
        // Begun from Lab D, the second row, which is where cancelling has to return.
        t.Agregar();
        t.Campo("Laboratorio").AsignarTexto("Lab Nuevo");
        t.Cancelar();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab D");
        QCOMPARE(t.NumeroDeRegistro(), 2);

        // A post puts the row at its place in the order.
        t.Editar();
        // Renamed from Lab D, the row has to move in front of Lab B. It stays current and its
        // position follows, from 2 to 1.
        t.Campo("Laboratorio").AsignarTexto("Lab A");
        t.Grabar();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab A");
        QCOMPARE(t.NumeroDeRegistro(), 1);
        t.Siguiente();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab B");

        // Lab B is the last row here, so deleting it makes Lab A current, and the second delete
        // empties the table.
        t.Eliminar();
        t.Eliminar();
        QVERIFY(t.Vacio());
        QVERIFY(t.FinDeDatos());
        QCOMPARE(t.CantidadDeRegistros(), 0);
        // With no current row there is nothing to delete, and that is an error rather than a
        // silent no.
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, t.Eliminar());
    }

    // Values go to the first fields in declared order; the row is saved at
    // once and becomes current; fields without a value stay blank.
    void agregarConValores()
    {
        TPracticaTemporal practica;
        TTabla t(practica.Base(), "MovimientosDeCaja.db");
        t.Abrir();
        const QDate hoy(2024, 5, 10);
        t.AgregarConValores({7, hoy, "Pérez, Juan", "Consulta", 1500.5});
        // Two values fewer than the row above: detail and amount are checked below to be null, not
        // an empty text or a zero.
        t.AgregarConValores({3, hoy, "Gómez, Ana"});
        QCOMPARE(t.Estado(), EstadoDataSet::Consulta);
        QVERIFY(!t.Modificado());
        QCOMPARE(t.Campo("Control").ComoEntero(), 3);
        QCOMPARE(t.Campo("Fecha").ComoFecha(), hoy);
        QCOMPARE(t.Campo("Paciente").ComoTexto(), "Gómez, Ana");
        QVERIFY(t.Campo("Detalle").EsNulo());
        QVERIFY(t.Campo("Importe").EsNulo());
        // Stored second but first in order: the position follows the table's order and not the
        // order of entry.
        QCOMPARE(t.NumeroDeRegistro(), 1);
        QCOMPARE(t.CantidadDeRegistros(), 2);
        t.Siguiente();
        QCOMPARE(t.Campo("Detalle").ComoTexto(), "Consulta");
        QCOMPARE(t.Campo("Importe").ComoFlotante(), 1500.5);

        // A second database object sees both rows, so they were saved and not merely kept by t.
        auto otra = practica.AbrirBase();
        TTabla v(*otra, "MovimientosDeCaja.db");
        v.Abrir();
        QCOMPARE(recorrer(v, {"Control", "Paciente", "Detalle"}),
                 QStringList({"3|Gómez, Ana|", "7|Pérez, Juan|Consulta"}));
    }

    // Refresh takes in what another copy saved and keeps the current row;
    // when that row is gone its neighbour takes its place.
    void refrescar()
    {
        TPracticaTemporal practica(sembrarLaboratorios);
        TTabla t(practica.Base(), "Laboratorios.db");
        t.Abrir();
        QVERIFY(t.BuscarClave({"Lab C"}));
        QCOMPARE(t.NumeroDeRegistro(), 3);
        QCOMPARE(t.CantidadDeRegistros(), 5);

        auto otra = practica.AbrirBase();
        {
            // The inner block destroys v, and its open table with it, before t refreshes.
            TTabla v(*otra, "Laboratorios.db");
            v.Abrir();
            // Lab AA and Lab BB both fall before Lab C, so they shift its position without
            // touching the row.
            v.AgregarConValores({10, "Lab AA"});
            v.AgregarConValores({11, "Lab BB"});
            QVERIFY(v.BuscarClave({"Lab C"}));
            v.Editar();
            v.Campo("Telefono").AsignarEntero(77);
            v.Grabar();
            QVERIFY(v.BuscarClave({"Lab E"}));
            v.Eliminar();
        }
        t.Refrescar();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab C");
        QCOMPARE(t.Campo("Telefono").ComoEntero(), 77);
        // The order is now A, AA, B, BB, C, D: five rows plus two added less Lab E, with Lab C
        // fifth.
        QCOMPARE(t.NumeroDeRegistro(), 5);
        QCOMPARE(t.CantidadDeRegistros(), 6);
        t.Ultimo();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab D");

        QVERIFY(t.BuscarClave({"Lab C"}));
        {
            TTabla v(*otra, "Laboratorios.db");
            v.Abrir();
            QVERIFY(v.BuscarClave({"Lab C"}));
            v.Eliminar();
        }
        // Lab C, t's current row, is gone. Lab D takes its place in fifth position, now the last.
        t.Refrescar();
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab D");
        QCOMPARE(t.CantidadDeRegistros(), 5);
        QCOMPARE(t.NumeroDeRegistro(), 5);
    }

    // A mark brings back its row wherever the dataset went, even after the
    // row moved in the order; a released mark goes nowhere.
    void marcas()
    {
        TPracticaTemporal practica(sembrarPacientes);
        TTabla t(practica.Base(), "Pacientes.DB");
        t.Abrir();
        QVERIFY(t.BuscarClave({"Ñandú"}));
        // Stands for the row itself, not for its position or its values, as the change of surname
        // below shows.
        TDataSet::Marca marca = t.TomarMarca();
        t.Ultimo();
        t.IrAMarca(marca);
        QCOMPARE(actual(t, ApellidoYNombre), "Ñandú|Eva");
        QCOMPARE(t.NumeroDeRegistro(), int(OrdenEspanol.indexOf("Ñandú|Eva")) + 1);
        t.Siguiente();
        QCOMPARE(actual(t, ApellidoYNombre), "Ortiz|Luis");

        t.IrAMarca(marca);
        t.Editar();
        t.Campo("Apellido").AsignarTexto("Aaron");
        t.Grabar();
        t.Ultimo();
        t.IrAMarca(marca);
        QCOMPARE(actual(t, ApellidoYNombre), "Aaron|Eva");
        // Aaron comes after the two blank surnames and before alvarez, so the row moved from ninth
        // to third place.
        QCOMPARE(t.NumeroDeRegistro(), 3);

        // From here on IrAMarca with this mark does nothing: the dataset stays on the last row,
        // and there is no error.
        t.LiberarMarca(marca);
        t.Ultimo();
        t.IrAMarca(marca);
        QCOMPARE(actual(t, ApellidoYNombre), "Pérez|Carlos");
    }

    // A mark taken on a row that the range or the filter then leaves out is
    // refused: the current row, the count and the position stay those of
    // the rows shown.
    void marcaFueraDeLoMostrado_data()
    {
        QTest::addColumn<bool>("porFiltro");
        QTest::newRow("fuera del rango") << false;
        QTest::newRow("fuera del filtro") << true;
    }
    void marcaFueraDeLoMostrado()
    {
        QFETCH(bool, porFiltro);
        TPracticaTemporal practica(sembrarTurnos);
        const QDate dia = PrimerDia.addDays(1);
        TTabla t(practica.Base(), "Turnos.db");
        t.DefinirFiltroCampoEnBlanco("Paciente1");
        t.Abrir();
        // The next day's first slot, or the day's first booked one.
        QVERIFY(t.BuscarClave(porFiltro ? QVariantList{dia, QTime(8, 0)}
                                        : QVariantList{dia.addDays(1), QTime(8, 0)}));
        if (porFiltro) {
            // The day's slots at 08:00 and 08:15 are free, so this stops at 08:30, the first
            // booked one. The seeding books every third slot, so the search ends well within the
            // day.
            while (t.Campo("Paciente1").ComoTexto().trimmed().isEmpty())
                t.Siguiente();
            QCOMPARE(t.Campo("Fecha").ComoFecha(), dia);
        }
        TDataSet::Marca marca = t.TomarMarca();

        // Both cases show one day. In the first the mark is on the following day; in the second it
        // is inside the day but on a booked slot that the filter hides.
        t.EstablecerRango({dia}, {dia});
        t.EstablecerFiltrado(porFiltro);
        t.Primero();
        // Goes to the second row shown, so a refused mark that still jumped to the first would be
        // noticed.
        t.Siguiente();
        // Row and count are noted before the attempt, to show that the refusal left them as they
        // were.
        const QString actual = turnoActual(t);
        const int cantidad = t.CantidadDeRegistros();
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, t.IrAMarca(marca));
        QCOMPARE(turnoActual(t), actual);
        QCOMPARE(t.CantidadDeRegistros(), cantidad);
        QCOMPARE(t.NumeroDeRegistro(), 2);
        QCOMPARE(t.Campo("Fecha").ComoFecha(), dia);
    }

    // A number the field cannot hold is refused when it is assigned, the
    // same on every engine, and nothing of it is written; the ends of the
    // range are stored as they are.
    void enterosFueraDeRango_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("cabe");
        // A field of 16 bits, which holds -32768 to 32767; the rows try both ends and the first
        // number beyond each.
        const QString cierres = "CierresDeCaja.db", entradas = "CantidadDeEntradas";
        QTest::newRow("corto 40000") << cierres << entradas << QVariant(40000) << false;
        QTest::newRow("corto 32768") << cierres << entradas << QVariant(32768) << false;
        QTest::newRow("corto -32769") << cierres << entradas << QVariant(-32769) << false;
        QTest::newRow("corto 32767") << cierres << entradas << QVariant(32767) << true;
        QTest::newRow("corto -32768") << cierres << entradas << QVariant(-32768) << true;
        // The limit holds however the number arrives, here as a text inside the variant.
        QTest::newRow("corto en texto") << cierres << entradas << QVariant("40000") << false;
        // Needs a 64-bit value to be written down at all, as it is one more than a 32-bit integer
        // holds.
        QTest::newRow("entero 2^31") << "Laboratorios.db"
                                     << "Control" << QVariant(qlonglong(2147483648LL)) << false;
        QTest::newRow("entero -2^31") << "Laboratorios.db"
                                      << "Control" << QVariant(qlonglong(-2147483648LL)) << true;
    }
    void enterosFueraDeRango()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(bool, cabe);
        TPracticaTemporal practica;
        {
            TTabla t(practica.Base(), tabla);
            t.Abrir();
            t.Agregar();
            if (cabe) {
                t.Campo(campo).AsignarValor(valor);
            } else {
                try {
                    t.Campo(campo).AsignarValor(valor);
                    QFAIL("se aceptó un número que el campo no puede guardar");
                } catch (const ErrorDeBaseDeDatos& e) {
                    // The message has to name the field, so that the user knows which number to
                    // correct.
                    QVERIFY2(e.mensaje().contains(campo), qPrintable(e.mensaje()));
                }
                // Still null: the number was refused whole, not cut down to something that fits.
                QVERIFY(t.Campo(campo).Valor().isNull());
            }
            // The row can be saved even when its one assignment was refused, so the table has one
            // row in either case.
            t.Grabar();
        }
        TTabla leida(practica.Base(), tabla);
        leida.Abrir();
        QCOMPARE(leida.CantidadDeRegistros(), 1);
        if (cabe)
            QCOMPARE(leida.Campo(campo).Valor().toLongLong(), valor.toLongLong());
        else
            QVERIFY(leida.Campo(campo).Valor().isNull());
    }

    // While display is disabled the bound controls hear nothing; enabling
    // tells them once, and only the outermost enable counts.
    void deshabilitarControles()
    {
        TPracticaTemporal practica(sembrarLaboratorios);
        TTabla t(practica.Base(), "Laboratorios.db");
        // Listens to t, as the controls of a form would through it.
        TDataSource fuente(&t, "dLaboratorios");
        t.Abrir();
        // Two levels are watched: what the dataset announces and what the data source passes on.
        QSignalSpy filas(&t, &TDataSet::FilaCambiada);
        QSignalSpy datos(&fuente, &TDataSource::DatosCambiados);
        t.Siguiente();
        QCOMPARE(filas.size(), 1);
        filas.clear();
        datos.clear();

        // Disabled twice, so it takes two enables before anything is announced.
        t.DeshabilitarControles();
        t.DeshabilitarControles();
        QVERIFY(t.ControlesDeshabilitados());
        t.Siguiente();
        t.Ultimo();
        QVERIFY(t.BuscarClave({"Lab B"}));
        t.Editar();
        t.Campo("Telefono").AsignarEntero(4);
        t.Grabar();
        t.AgregarConValores({20, "Lab F"});
        // Brings the count from two to one. Display is still disabled, so the moves, the edit and
        // the new row remain unannounced.
        t.HabilitarControles();
        QCOMPARE(filas.size(), 0);
        QCOMPARE(datos.size(), 0);
        t.HabilitarControles();
        QVERIFY(!t.ControlesDeshabilitados());
        // Everything done in between is told as a single change, and not once for each operation.
        QCOMPARE(filas.size(), 1);
        QCOMPARE(datos.size(), 1);
        // The announcement names no field, as it is about the row as a whole.
        QCOMPARE(datos.first().first().value<TCampo*>(), nullptr);
        QCOMPARE(t.Campo("Laboratorio").ComoTexto(), "Lab F");
        t.HabilitarControles(); // one too many changes nothing
        QCOMPARE(filas.size(), 1);
        // Shows that the extra enable left no debt behind: the next move is announced as usual.
        t.Primero();
        QCOMPARE(filas.size(), 2);
    }

    void textoDeCampo_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");
        // The field's value before the text is given; for the empty texts it shows that a value
        // already there is removed.
        QTest::addColumn<QVariant>("antes");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("textoLeido");
        QTest::newRow("fecha corta") << "Pacientes.DB"
                                     << "FechaDeNacimiento" << QVariant() << "05/03/2024"
                                     << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
        // Day and month come without zeros and 24 is read as 2024, while reading back gives the
        // full form.
        QTest::newRow("fecha sin ceros y año de dos cifras")
            << "Pacientes.DB"
            << "FechaDeNacimiento" << QVariant() << "5/3/24" << QVariant(QDate(2024, 3, 5))
            << "05/03/2024";
        QTest::newRow("fecha vacía")
            << "Pacientes.DB"
            << "FechaDeNacimiento" << QVariant(QDate(1980, 7, 21)) << "" << QVariant() << "";
        // An empty text is stored as null, so both fields of text and of numbers know one single
        // blank.
        QTest::newRow("texto vacío") << "Pacientes.DB"
                                     << "Apellido" << QVariant("Pérez") << "" << QVariant() << "";
        // A text too long is cut, not refused: 25 characters fit in the surname, which ends at
        // "Concepció".
        QTest::newRow("texto largo se corta")
            << "Pacientes.DB"
            << "Apellido" << QVariant() << "Fernández de la Concepción Ñúñez"
            << QVariant(QStringLiteral("Fernández de la Concepció")) << "Fernández de la Concepció";
        QTest::newRow("texto justo")
            << "Pacientes.DB"
            << "NroDeDocumento" << QVariant() << "123456789012345"
            << QVariant(QStringLiteral("123456789012345")) << "123456789012345";
        // Blanks around the number are ignored, and the minus sign is kept.
        QTest::newRow("entero negativo")
            << "Pacientes.DB"
            << "ObraSocial" << QVariant() << " -1 " << QVariant(-1) << "-1";
        QTest::newRow("entero vacío") << "Pacientes.DB"
                                      << "ObraSocial" << QVariant(3) << "" << QVariant() << "";
        // The dot separates thousands and the comma decimals. Written back, the thousands
        // separator is left out.
        QTest::newRow("importe con separadores")
            << "MovimientosDeCaja.db"
            << "Importe" << QVariant() << "1.234,5" << QVariant(1234.5) << "1234,5";
        QTest::newRow("importe negativo")
            << "MovimientosDeCaja.db"
            << "Importe" << QVariant() << "-50" << QVariant(-50.0) << "-50";
        // Typed without seconds, read back with them.
        QTest::newRow("hora") << "Turnos.db"
                              << "Hora" << QVariant() << "9:30" << QVariant(QTime(9, 30))
                              << "09:30:00";
        QTest::newRow("fecha y hora")
            << "HistoriasClinicas.DB"
            << "Fecha" << QVariant() << "05/03/2024 14:05:09"
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9))) << "05/03/2024 14:05:09";
        // Both characters of the line break must survive as they are.
        QTest::newRow("memo con saltos de línea")
            << "Notas.db"
            << "Notas" << QVariant() << "Llamar\r\na las 9"
            << QVariant(QStringLiteral("Llamar\r\na las 9")) << "Llamar\r\na las 9";
    }
    // A field's text is its value written out; giving a field a text converts
    // it back, and the value survives a post and another copy's reading.
    void textoDeCampo()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QVariant, antes);
        QFETCH(QString, texto);
        QFETCH(QVariant, valor);
        QFETCH(QString, textoLeido);
        TPracticaTemporal practica;
        TTabla t(practica.Base(), tabla);
        t.Abrir();
        t.Agregar();
        // Gives the field its earlier value directly, so that the text assigned next has something
        // to replace.
        t.Campo(campo).AsignarValor(antes);
        t.Campo(campo).AsignarTexto(texto);
        QCOMPARE(t.Campo(campo).Valor(), valor);
        QCOMPARE(t.Campo(campo).EsNulo(), valor.isNull());
        QCOMPARE(t.Campo(campo).ComoTexto(), textoLeido);
        t.Grabar();
        // Asked again after the post, as the value then belongs to the stored row and no longer to
        // the one being written.
        QCOMPARE(t.Campo(campo).ComoTexto(), textoLeido);

        auto otra = practica.AbrirBase();
        TTabla v(*otra, tabla);
        v.Abrir();
        // Compares value and text once more from another database object, which can only have them
        // from the storage.
        QCOMPARE(v.Campo(campo).Valor(), valor);
        QCOMPARE(v.Campo(campo).ComoTexto(), textoLeido);
    }

    void textoIlegible_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("antes");
        QTest::addColumn<QString>("texto");
        const QVariant fecha(QDate(1980, 7, 21));
        // The form is right but February has no day 31; it must not roll over into March.
        QTest::newRow("día que no existe") << "Pacientes.DB"
                                           << "FechaDeNacimiento" << fecha << "31/02/2024";
        // The day comes first, so 13 is the month. It is not read the other way round to make it
        // fit.
        QTest::newRow("mes trece") << "Pacientes.DB"
                                   << "FechaDeNacimiento" << fecha << "05/13/2024";
        QTest::newRow("palabras") << "Pacientes.DB"
                                  << "FechaDeAlta" << fecha << "ayer";
        // Without a year the date is not completed from today's.
        QTest::newRow("fecha a medias") << "Pacientes.DB"
                                        << "FechaDeAlta" << fecha << "05/03";
        QTest::newRow("entero con letras") << "Pacientes.DB"
                                           << "ObraSocial" << QVariant(4) << "12a";
        // All digits, but more than a 32-bit integer can hold.
        QTest::newRow("entero fuera de rango") << "Pacientes.DB"
                                               << "ObraSocial" << QVariant(4) << "99999999999";
        // The 12,5 at the beginning is readable, yet the text is refused as a whole rather than
        // taken up to the first letter.
        QTest::newRow("importe con letras") << "MovimientosDeCaja.db"
                                            << "Importe" << QVariant(2.5) << "12,5 pesos";
        QTest::newRow("hora imposible") << "Turnos.db"
                                        << "Hora" << QVariant(QTime(8, 0)) << "25:00";
        QTest::newRow("fecha y hora rota")
            << "HistoriasClinicas.DB"
            << "Fecha" << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4))) << "02/01/2024 3h";
    }
    // Unreadable text is refused with a database error and the field keeps its value.
    void textoIlegible()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QVariant, antes);
        QFETCH(QString, texto);
        TPracticaTemporal practica;
        TTabla t(practica.Base(), tabla);
        t.Abrir();
        t.Agregar();
        t.Campo(campo).AsignarValor(antes);
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, t.Campo(campo).AsignarTexto(texto));
        QCOMPARE(t.Campo(campo).Valor(), antes);
        // The refusal does not end the insert: the user can correct the text or, as here, save the
        // row with the old value.
        QCOMPARE(t.Estado(), EstadoDataSet::Insercion);
        t.Grabar();
        QCOMPARE(t.Campo(campo).Valor(), antes);
    }

    // Every character the practice's old data can hold is kept as it was, in
    // text and memo fields alike, and a name is found by its own spelling.
    void caracteresDeWindows1252()
    {
        TPracticaTemporal practica;
        const QString todos = caracteresWindows1252();
        QStringList trozos;
        // The surname takes 25 characters, so the 218 are spread over nine patients, the last one
        // with 18. Longer pieces would be cut.
        for (qsizetype i = 0; i < todos.size(); i += 25)
            trozos << todos.mid(i, 25);
        {
            TTabla t(practica.Base(), "Pacientes.DB");
            t.Abrir();
            int control = 0;
            for (const QString& trozo : trozos) {
                t.Agregar();
                t.Campo("Control").AsignarEntero(++control);
                t.Campo("Apellido").AsignarTexto(trozo);
                // The memo has room for all of them at once, so each patient carries the full set
                // there.
                t.Campo("Observaciones").AsignarTexto(todos);
                t.Grabar();
            }
        }
        auto otra = practica.AbrirBase();
        TTabla v(*otra, "Pacientes.DB");
        v.Abrir();
        QCOMPARE(v.CantidadDeRegistros(), int(trozos.size()));
        QStringList leidos;
        for (v.Primero(); !v.FinDeDatos(); v.Siguiente()) {
            leidos << v.Campo("Apellido").ComoTexto();
            QCOMPARE(v.Campo("Observaciones").ComoTexto(), todos);
        }
        QStringList esperados = trozos;
        // The table returns the rows in Spanish order, and the pieces are in the order of their
        // codes. Both lists are sorted the same way, so that only their content is compared.
        leidos.sort();
        esperados.sort();
        QCOMPARE(leidos, esperados);
        for (const QString& trozo : trozos) {
            // Each piece must lead to its own row, so no two of them may count as equal in the
            // Spanish order.
            QVERIFY2(v.BuscarClave({trozo}), qPrintable(trozo));
            QCOMPARE(v.Campo("Apellido").ComoTexto(), trozo);
        }
    }

    // An exclusive open keeps every other dataset out until it is closed,
    // and is refused while another dataset has the table open.
    void aperturaExclusiva()
    {
        TPracticaTemporal practica(sembrarLaboratorios);
        auto otra = practica.AbrirBase();
        TTabla exclusiva(practica.Base(), "Laboratorios.db");
        // Shares the database object with the exclusive table, while ajena belongs to another
        // copy; both must be kept out.
        TTabla misma(practica.Base(), "Laboratorios.db");
        TTabla ajena(*otra, "Laboratorios.db");
        exclusiva.AbrirExclusivo();
        QCOMPARE(exclusiva.CantidadDeRegistros(), 5);
        for (TTabla* t : {&misma, &ajena}) {
            try {
                t->Abrir();
                QFAIL("Se abrió una tabla abierta en forma exclusiva");
            } catch (const ErrorDeBaseDeDatos& e) {
                // The kind of error is checked, since a program can tell the user that the table
                // is in use only if it can recognise the case.
                QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::TablaOcupada);
            }
            // A refused open must leave the dataset closed and not half open.
            QVERIFY(!t->Activo());
        }
        exclusiva.Cerrar();
        ajena.Abrir();
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, exclusiva.AbrirExclusivo());
        QVERIFY(!exclusiva.Activo());
        misma.Abrir();
        // misma is still open, so the exclusive open is refused again, now because of a dataset on
        // its own database object.
        ajena.Cerrar();
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, exclusiva.AbrirExclusivo());
        misma.Cerrar();
        // Succeeds once both others are closed, which also shows that the refused attempts left
        // nothing holding the table.
        exclusiva.AbrirExclusivo();
        QVERIFY(exclusiva.Activo());
    }

    // A query with a named parameter: its rows, count and position, changes
    // written through it, and a delete leaving the next row current.
    void consultaConParametro()
    {
        TPracticaTemporal practica;
        // The table's definition serves twice below: for the query's field list and as the table
        // the query is about.
        const DefTabla& def = Definiciones::Tabla("Comunicar");
        {
            TTabla t(practica.Base(), "Comunicar.DB");
            t.Abrir();
            // The second value is the one the query selects by: three rows with 7 and one with 8.
            t.AgregarConValores({1, 7, "Teléfono", "4444-1111"});
            t.AgregarConValores({2, 8, "Teléfono", "4444-2222"});
            t.AgregarConValores({3, 7, "Celular", "15-3333"});
            t.AgregarConValores({4, 7, "E-mail", "a@b.com"});
        }
        TConsulta q(practica.Base(), "qComunicar",
                    "Select * from \"Comunicar\" where \"Control\" = :Control", def.campos, &def);
        q.EstablecerParametro("Control", 7);
        q.Abrir();
        QCOMPARE(q.CantidadDeRegistros(), 3);
        QStringList detalles = recorrer(q, {"Detalle"});
        // The query asks for no order, so the details are sorted before comparing.
        detalles.sort();
        QCOMPARE(detalles, QStringList({"15-3333", "4444-1111", "a@b.com"}));
        QVERIFY(q.FinDeDatos());
        q.Primero();
        q.Siguiente();
        QCOMPARE(q.NumeroDeRegistro(), 2);
        // The texts of the second and third rows are noted as they come, because the test cannot
        // assume which ones they are.
        const QString segundo = q.Campo("Detalle").ComoTexto();
        q.Siguiente();
        const QString tercero = q.Campo("Detalle").ComoTexto();
        q.Anterior();

        q.Editar();
        q.Campo("Otros").AsignarTexto("Trabajo");
        q.Grabar();
        QCOMPARE(q.Campo("Otros").ComoTexto(), "Trabajo");
        // After the post the same row is still current and in its place, with the value just
        // written.
        QCOMPARE(q.Campo("Detalle").ComoTexto(), segundo);
        QCOMPARE(q.NumeroDeRegistro(), 2);
        const int editado = q.Campo("ControlComunicar").ComoEntero();
        auto otra = practica.AbrirBase();
        TTabla v(*otra, "Comunicar.DB");
        v.Abrir();
        // BuscarClave compares with the fields of the current order, so the order has to be this
        // one before searching by its number.
        v.EstablecerOrden("ControlComunicar");
        QVERIFY(v.BuscarClave({editado}));
        QCOMPARE(v.Campo("Otros").ComoTexto(), "Trabajo");

        q.Eliminar();
        // The third row moves up to the second place, as with a table.
        QCOMPARE(q.Campo("Detalle").ComoTexto(), tercero);
        QCOMPARE(q.CantidadDeRegistros(), 2);
        QCOMPARE(q.NumeroDeRegistro(), 2);
        v.Refrescar();
        // Four rows less one: the delete made through the query reached the table itself.
        QCOMPARE(v.CantidadDeRegistros(), 3);
        QVERIFY(!v.BuscarClave({editado}));

        // The query is closed before its parameter changes and opened again to select with the new
        // value.
        q.Cerrar();
        q.EstablecerParametro("Control", 8);
        q.Abrir();
        QCOMPARE(recorrer(q, {"Detalle"}), QStringList{"4444-2222"});
    }

    // Refreshing a query runs its selection again: rows another copy added
    // or changed appear, and when the current row was removed another takes
    // its place.
    void consultaRefrescada()
    {
        TPracticaTemporal practica;
        const DefTabla& def = Definiciones::Tabla("Comunicar");
        {
            TTabla t(practica.Base(), "Comunicar.DB");
            t.Abrir();
            t.AgregarConValores({1, 7, "Teléfono", "4444-1111"});
            t.AgregarConValores({2, 7, "Celular", "15-3333"});
        }
        TConsulta q(practica.Base(), "qComunicar",
                    "Select * from \"Comunicar\" where \"Control\" = :Control", def.campos, &def);
        q.EstablecerParametro("Control", 7);
        q.Abrir();
        // Keeps the identity of the row, so that it can be recognised after the refresh even
        // though its values have changed.
        const qint64 primero = q.FilaActual().id;
        QCOMPARE(q.CantidadDeRegistros(), 2);

        auto otra = practica.AbrirBase();
        TTabla v(*otra, "Comunicar.DB");
        v.Abrir();
        v.AgregarConValores({3, 7, "Fax", "4444-9999"});
        v.EstablecerOrden("ControlComunicar");
        // Takes v to the very row q stands on, by its number, so that the change is made under q's
        // current row.
        QVERIFY(v.BuscarClave({q.Campo("ControlComunicar").ComoEntero()}));
        v.Editar();
        v.Campo("Otros").AsignarTexto("Casa");
        v.Grabar();

        q.Refrescar();
        // The same row is still current, now with the other copy's value in it.
        QCOMPARE(q.FilaActual().id, primero);
        QCOMPARE(q.Campo("Otros").ComoTexto(), "Casa");
        QCOMPARE(q.CantidadDeRegistros(), 3);
        QStringList detalles = recorrer(q, {"Detalle"});
        detalles.sort();
        QCOMPARE(detalles, QStringList({"15-3333", "4444-1111", "4444-9999"}));

        q.Primero();
        // v still stands on the row it edited, the one whose id is in primero, so this removes the
        // row from under the query.
        v.Eliminar();
        q.Refrescar();
        QVERIFY(!q.Vacio());
        QVERIFY(q.FilaActual().id != primero);
        QCOMPARE(q.CantidadDeRegistros(), 2);
        // Three rows less the removed one leave two, and the query has to stand on the first of
        // them.
        QCOMPARE(q.NumeroDeRegistro(), 1);
    }
};

QTEST_GUILESS_MAIN(PruebaDataSet)
#include "test_dataset.moc"

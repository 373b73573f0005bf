/*
 * Merges rows that share a key which must be unique, so that the caller can then create the unique
 * index. Unir reads the repeated rows into groups, locks them all and hands them to the rule of
 * their table: appointments are fitted into one row's two places, with the overflow written to the
 * day's note, and notes are joined into one text. In both, the row with the lowest id is kept and
 * rewritten and the others are deleted. The row locks count on a transaction opened by the caller,
 * as Preparar does.
 */
#include "UnaFilaPorClave.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "ClaveDeOrden.h"
#include "ErrorDeBaseDeDatos.h"

#include <QDate>
#include <QSet>
#include <QTime>

#include <algorithm>

namespace UnaFilaPorClave {

namespace {

// Rows sharing one key, the oldest (lowest row id) first.
struct Grupo
{
    // Runs parallel to filas: ids[i] is the row id of filas[i].
    QList<qint64> ids;
    QList<QVector<QVariant>> filas; // stored fields in declared order
};

// Every row whose key appears more than once, grouped by key.
QList<Grupo> leerRepetidas(TBaseDeDatos& base, const DefTabla& def, const QStringList& clave)
{
    const QList<const DefCampo*> campos = def.almacenados();
    QStringList columnas{TBaseDeDatos::Id(QStringLiteral("IdFila"))};
    for (const DefCampo* c : campos)
        columnas << TBaseDeDatos::Id(c->nombre);
    QStringList deLaClave;
    for (const QString& campo : clave)
        deLaClave << TBaseDeDatos::Id(campo);
    const QString tabla = TBaseDeDatos::Id(def.nombre);
    const QString lista = deLaClave.join(u", ");
    // Ordering by key puts the rows of a group together, and by row id within it puts the oldest
    // first; the grouping below and the choice of the kept row depend on both. A row with a null
    // in its key does not match the IN, so it is not taken as repeated.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE (%3) IN (SELECT %3 FROM %2 GROUP BY %3 HAVING "
                       "COUNT(*) > 1) ORDER BY %3, %4")
            .arg(columnas.join(u", "), tabla, lista, TBaseDeDatos::Id(QStringLiteral("IdFila")));
    QList<int> indices;
    for (const QString& campo : clave)
        indices << def.indiceCampo(campo);

    QList<Grupo> grupos;
    QVariantList claveAnterior;
    base.Leer(sql, {}, [&](const TLectorDeFilas& q) {
        QVector<QVariant> fila(campos.size());
        for (int i = 0; i < campos.size(); ++i)
            fila[i] = base.DeValorSql(campos[i]->tipo, q.Valor(i + 1));
        QVariantList claveDeFila;
        for (int i : indices)
            claveDeFila << fila[i];
        // A change of key from the row before starts a new group. Keys A, A, B, B, B give two
        // groups, of 2 and 3 rows.
        if (grupos.isEmpty() || claveDeFila != claveAnterior) grupos.append(Grupo{});
        claveAnterior = claveDeFila;
        grupos.last().ids << q.Valor(0).toLongLong();
        grupos.last().filas << fila;
    });
    return grupos;
}

// Every row of the groups locked for the merge, or none when another copy
// has one in edit. Inside the transaction the locks are held until it ends.
bool tomarTodas(TBaseDeDatos& base, const DefTabla& def, const QList<Grupo>& grupos)
{
    // Only its address matters: it identifies the owner of these locks, and the release has to
    // pass the same one.
    static const char duenio = 0;
    QList<qint64> tomadas;
    for (const Grupo& g : grupos) {
        for (qint64 id : g.ids) {
            // All or nothing: the first refusal gives back what was taken so far, so a merge that
            // is put off leaves no rows locked by it.
            if (!base.Bloqueos().TomarFila(def.numero, id, &duenio)) {
                for (qint64 t : std::as_const(tomadas))
                    base.Bloqueos().LiberarFila(def.numero, t, &duenio);
                return false;
            }
            tomadas << id;
        }
    }
    return true;
}

// Null and blanks both come out as an empty string, which is how the merge decides that a field
// holds nothing.
QString texto(const QVariant& v)
{
    return v.toString().trimmed();
}

QString cuantos(qsizetype n, const char* singular, const char* plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : plural));
}

// One booking of a slot: the appointment's or the over-appointment's four fields.
struct Reserva
{
    QVariant control, paciente, telefono, estado;
    bool vacia() const
    {
        // A null number reads as 0. One filled field is enough to make a booking, so a place with
        // only a phone or a state is carried over too.
        return control.toInt() == 0 && texto(paciente).isEmpty() && texto(telefono).isEmpty() &&
               texto(estado).isEmpty();
    }
    QString descripcion() const
    {
        // Patient X with number 12, phone 555 and state Y gives "X, ficha 12 (tel. 555, Y)"; parts
        // that are empty are left out along with their punctuation.
        QStringList detalles;
        if (!texto(telefono).isEmpty()) detalles << QStringLiteral("tel. ") + texto(telefono);
        if (!texto(estado).isEmpty()) detalles << texto(estado);
        QString s = texto(paciente).isEmpty() ? QStringLiteral("(sin nombre)") : texto(paciente);
        if (control.toInt() != 0) s += QStringLiteral(", ficha %1").arg(control.toInt());
        if (!detalles.isEmpty()) s += QStringLiteral(" (") + detalles.join(u", ") + u')';
        return s;
    }
};

// Appends a line to the date's note, making the note when the date has none.
void anotar(TBaseDeDatos& base, const QDate& fecha, const QString& linea)
{
    const DefTabla& notas = Definiciones::Tabla(Tablas::Notas);
    const int iFecha = notas.indiceCampo(Campos::Notas::Fecha);
    const int iNotas = notas.indiceCampo(Campos::Notas::Notas);
    qint64 id = 0;
    // The date may still have several notes if that table has not been merged yet. The lowest id
    // is taken, the same row unirNotas keeps.
    base.Leer(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                  .arg(TBaseDeDatos::Id(QStringLiteral("IdFila")), TBaseDeDatos::Id(notas.nombre),
                       TBaseDeDatos::Id(Campos::Notas::Fecha)),
              {base.AValorSql(TipoCampo::Fecha, fecha)}, [&](const TLectorDeFilas& q) {
                  if (id == 0) id = q.Valor(0).toLongLong();
              });
    QVector<QVariant> fila(notas.almacenados().size());
    // When the date has no note, or its row can no longer be read, the code goes on to insert a
    // new one.
    if (id != 0 && base.LeerFila(notas, id, fila)) {
        const QString antes = fila[iNotas].toString();
        fila[iNotas] = antes.isEmpty() ? linea : antes + u'\n' + linea;
        base.ActualizarFila(notas, id, fila);
        return;
    }
    fila[iFecha] = fecha;
    fila[iNotas] = linea;
    base.InsertarFila(notas, fila);
}

// Bookings are collected from the oldest row to the newest, first place before second, and the
// first two keep the slot. Two rows with one booking each become one row with both places filled;
// with three bookings in all, the third goes to the day's note.
Union unirTurnos(TBaseDeDatos& base, const DefTabla& def, const QList<Grupo>& grupos)
{
    using namespace Campos::Turnos;
    const int iFecha = def.indiceCampo(Fecha), iHora = def.indiceCampo(Hora);
    // One line per place, with the columns in the order of Reserva's members, since the same
    // positions are used to read and to write them.
    const int columnas[2][4] = {
        {def.indiceCampo(ControlPaciente1), def.indiceCampo(Paciente1),
         def.indiceCampo(TelefonoPaciente1), def.indiceCampo(EstadoPaciente1)},
        {def.indiceCampo(ControlPaciente2), def.indiceCampo(Paciente2),
         def.indiceCampo(TelefonoPaciente2), def.indiceCampo(EstadoPaciente2)}};
    QSet<QDate> fechas;
    int sinLugar = 0;
    for (const Grupo& g : grupos) {
        QList<Reserva> reservas;
        for (const QVector<QVariant>& fila : g.filas)
            for (const auto& c : columnas) {
                const Reserva r{fila[c[0]], fila[c[1]], fila[c[2]], fila[c[3]]};
                if (!r.vacia()) reservas << r;
            }
        // Fields outside the two places keep the oldest row's values.
        QVector<QVariant> unica = g.filas.first();
        for (int k = 0; k < 2; ++k) {
            // Both places are rewritten, even with fewer than two bookings, so a booking that
            // moved does not stay in its old place as well. If the oldest row had only its second
            // place filled, that booking moves to the first.
            const Reserva r = reservas.value(k, Reserva{0, {}, {}, {}});
            unica[columnas[k][0]] = r.control.isNull() ? QVariant(0) : r.control;
            unica[columnas[k][1]] = r.paciente;
            unica[columnas[k][2]] = r.telefono;
            unica[columnas[k][3]] = r.estado;
        }
        const QDate fecha = unica[iFecha].toDate();
        // A set, because several slots can fall on one date: two merged slots of the same day are
        // told as "2 horarios" of "1 fecha".
        fechas.insert(fecha);
        // Counts on from the two places: 5 bookings leave indexes 2, 3 and 4 for the note, and
        // sinLugar grows by 3.
        for (int k = 2; k < reservas.size(); ++k) {
            anotar(base, fecha,
                   QStringLiteral("Turno de las %1 que no cupo al unir turnos repetidos: %2")
                       .arg(unica[iHora].toTime().toString(QStringLiteral("HH:mm")),
                            reservas[k].descripcion()));
            ++sinLugar;
        }
        // The rows made later go first: the key is free for the one kept.
        for (int i = 1; i < g.ids.size(); ++i)
            base.EliminarFila(def, g.ids[i]);
        base.ActualizarFila(def, g.ids.first(), unica);
    }
    QString aviso = QStringLiteral("Había turnos repetidos en %1 de %2 (los armaron dos copias "
                                   "del programa a la vez). Se unieron en un turno por horario "
                                   "sin perder ninguno de los dados.")
                        .arg(cuantos(grupos.size(), "horario", "horarios"),
                             cuantos(fechas.size(), "fecha", "fechas"));
    if (sinLugar == 1)
        aviso += QStringLiteral(" Un turno que no cupo en su horario quedó escrito en las notas de "
                                "su día.");
    else if (sinLugar > 1)
        aviso += QStringLiteral(" %1 turnos que no cupieron en su horario quedaron escritos en las "
                                "notas de su día.")
                     .arg(sinLugar);
    // True tells Preparar that the keys are now single and the unique index can be created.
    return {true, aviso};
}

Union unirNotas(TBaseDeDatos& base, const DefTabla& def, const QList<Grupo>& grupos)
{
    const int iNotas = def.indiceCampo(Campos::Notas::Notas);
    for (const Grupo& g : grupos) {
        // A text whose every line is there already (the same note written
        // twice) is not repeated; nothing else is left out.
        QString unida;
        // The lines joined so far, compared exactly. A text with at least one new line is added
        // whole: "A/B", "B" and "B/C", with / for a line break, give "A/B/B/C", where only the
        // second text was skipped.
        QStringList lineas;
        for (const QVector<QVariant>& fila : g.filas) {
            const QString t = fila[iNotas].toString();
            const QStringList propias = t.split(u'\n');
            if (t.trimmed().isEmpty() ||
                std::all_of(propias.begin(), propias.end(),
                            [&](const QString& l) { return lineas.contains(l); }))
                continue;
            unida += unida.isEmpty() ? t : u'\n' + t;
            lineas += propias;
        }
        QVector<QVariant> unica = g.filas.first();
        // When the whole group is blank, the kept note is stored as null.
        unica[iNotas] = unida.isEmpty() ? QVariant() : QVariant(unida);
        for (int i = 1; i < g.ids.size(); ++i)
            base.EliminarFila(def, g.ids[i]);
        base.ActualizarFila(def, g.ids.first(), unica);
    }
    return {true, QStringLiteral("Había notas del día repetidas en %1. Se unieron en una nota "
                                 "por fecha, con todos sus textos.")
                      .arg(cuantos(grupos.size(), "fecha", "fechas"))};
}

} // namespace

// A false result leaves the rows as they are, and the caller then creates no index. As Preparar
// skips only the keys whose index exists, the same key is tried again the next time it runs.
Union Unir(TBaseDeDatos& base, const DefTabla& tabla, const QStringList& clave)
{
    const QList<Grupo> grupos = leerRepetidas(base, tabla, clave);
    if (grupos.isEmpty()) return {};
    const bool conRegla = tabla.nombre == Tablas::Turnos || tabla.nombre == Tablas::Notas;
    if (!conRegla)
        return {false, QStringLiteral("La tabla %1 tiene filas repetidas para %2 que el programa "
                                      "no sabe unir por sí solo; quedan como están. Consulte al "
                                      "soporte.")
                           .arg(tabla.nombre, clave.join(QStringLiteral(", ")))};
    // Taken before the first change, so that a row in edit elsewhere puts off the whole table and
    // not just its own group.
    if (!tomarTodas(base, tabla, grupos))
        return {false, QStringLiteral("La tabla %1 tiene filas repetidas, pero otra copia del "
                                      "programa tiene alguna en edición: se unirán la próxima vez "
                                      "que se abra el programa.")
                           .arg(tabla.nombre)};
    // The notes are the only other table conRegla lets through. A table given a rule of its own
    // has to be added both there and here.
    return tabla.nombre == Tablas::Turnos ? unirTurnos(base, tabla, grupos)
                                          : unirNotas(base, tabla, grupos);
}

} // namespace UnaFilaPorClave

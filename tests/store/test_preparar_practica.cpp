// Opening a practice, on both engines: a new one gets every table, the
// counter row and the professional's row; "one row per key" is the engine's
// rule; a practice that an earlier version left with two slots for one time
// or two notes for one date has them merged when it is opened, keeping every
// booking and every note text, and says so.
#include "ErrorDeBaseDeDatos.h"
#include "OperadorDePrueba.h"
#include "Practica.h"
#include "PracticaTemporal.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QtTest>

namespace {

const QDate Martes(2030, 1, 15);
const QDate Miercoles(2030, 1, 16);

// A slot row as stored: date, time and the two bookings (number, name,
// phone, state each).
QVector<QVariant> turno(const QTime& hora, const QVariantList& reserva1 = {},
                        const QVariantList& reserva2 = {})
{
    QVector<QVariant> fila{Martes, hora};
    for (const QVariantList& r : {reserva1, reserva2})
        for (int i = 0; i < 4; ++i)
            fila << (i == 0 ? r.value(0, 0) : r.value(i));
    return fila;
}

// The two bookings of the stored slot, as text.
QStringList reservas(TBaseDeDatos& base, const QTime& hora)
{
    QStringList r;
    base.Leer(QStringLiteral("SELECT \"ControlPaciente1\", \"Paciente1\", \"TelefonoPaciente1\", "
                             "\"EstadoPaciente1\", \"ControlPaciente2\", \"Paciente2\", "
                             "\"TelefonoPaciente2\", \"EstadoPaciente2\" FROM \"Turnos\" WHERE "
                             "\"Fecha\" = ? AND \"Hora\" = ?"),
              {base.AValorSql(TipoCampo::Fecha, Martes), base.AValorSql(TipoCampo::Hora, hora)},
              [&](const TLectorDeFilas& q) {
                  for (int i = 0; i < 8; ++i)
                      r << q.Valor(i).toString();
              });
    return r;
}

int contar(TBaseDeDatos& base, const QString& sql)
{
    return ProcesosValor(base, sql).toInt();
}

} // namespace

class PruebaPrepararPractica : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;

    // A practice as an earlier version could leave it: no unique rules, and
    // the rows two copies made at once.
    void dejarRepetidos(TBaseDeDatos& base)
    {
        base.EjecutarDirecto(QStringLiteral("DROP INDEX \"Turnos_Unico_Fecha_Hora\""));
        base.EjecutarDirecto(QStringLiteral("DROP INDEX \"Notas_Unico_Fecha\""));
        const DefTabla& turnos = Definiciones::Tabla(Tablas::Turnos);
        const DefTabla& notas = Definiciones::Tabla(Tablas::Notas);
        // 10:30 three times, with three bookings among them; 11:00 twice with
        // one over-appointment; 12:00 twice, free.
        base.InsertarFila(
            turnos, turno(QTime(10, 30), {5, QStringLiteral("Perez, Juan"), QStringLiteral("555"),
                                          QStringLiteral("Pendiente")}));
        base.InsertarFila(turnos, turno(QTime(11, 0)));
        base.InsertarFila(turnos, turno(QTime(12, 0)));
        base.InsertarFila(turnos,
                          turno(QTime(10, 30), {0, QStringLiteral("Lopez, Ana")},
                                {7, QStringLiteral("Gomez, Luis"), {}, QStringLiteral("Asistio")}));
        base.InsertarFila(turnos, turno(QTime(11, 0), {}, {9, QStringLiteral("Diaz, Eva")}));
        base.InsertarFila(turnos, turno(QTime(12, 0)));
        base.InsertarFila(turnos, turno(QTime(10, 30)));
        base.InsertarFila(turnos, turno(QTime(13, 0)));
        for (const auto& [fecha, texto] :
             QList<QPair<QDate, QString>>{{Martes, QStringLiteral("Llamar al laboratorio")},
                                          {Martes, QString()},
                                          {Martes, QStringLiteral("Llamar al laboratorio")},
                                          {Martes, QStringLiteral("Comprar guantes")},
                                          {Miercoles, QString()},
                                          {Miercoles, QString()}})
            base.InsertarFila(notas, {fecha, texto.isEmpty() ? QVariant() : QVariant(texto)});
    }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    void init() { operador_.Reiniciar(); }

    void practicaNueva()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        QVERIFY(!Practica::PracticaVacia(base));
        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Control\"")), 1);
        QCOMPARE(contar(base, QStringLiteral("SELECT \"Control\" + \"ControlComunicar\" + "
                                             "\"ControlDirecciones\" FROM \"Control\"")),
                 0);
        QCOMPARE(ProcesosValor(base, QStringLiteral("SELECT \"Profesional\" FROM \"Profesional\""))
                     .toString(),
                 QStringLiteral("Dra. Prueba"));
        for (const DefTabla& def : Definiciones::Tablas())
            for (const QStringList& clave : def.unicos)
                QVERIFY2(base.ExisteIndice(def.nombreDeUnico(clave)),
                         qPrintable(def.nombreDeUnico(clave)));
        // Opening it again changes nothing and says nothing.
        Practica::Preparar(base);
        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Profesional\"")), 1);
        QVERIFY(operador_.mostrados.isEmpty());
    }

    // A patient's addresses and communications are read by the patient's
    // number: each table has an index of it, made too when a practice made
    // before it is opened.
    void indicesDeBusqueda()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        const QStringList indices{QStringLiteral("Direcciones_Por_Control"),
                                  QStringLiteral("Comunicar_Por_Control")};
        for (const QString& indice : indices) {
            QVERIFY2(base.ExisteIndice(indice), qPrintable(indice));
            base.EjecutarDirecto(QStringLiteral("DROP INDEX \"%1\"").arg(indice));
        }
        Practica::Preparar(base);
        for (const QString& indice : indices)
            QVERIFY2(base.ExisteIndice(indice), qPrintable(indice));
        if (practica.Motor() == QLatin1String("sqlite"))
            for (const char* tabla : {"Direcciones", "Comunicar"}) {
                QString plan;
                base.Leer(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"%1\" WHERE "
                                         "\"Control\" = ?")
                              .arg(QLatin1String(tabla)),
                          {7}, [&](const TLectorDeFilas& q) { plan += q.Valor(3).toString(); });
                QVERIFY2(plan.contains(QStringLiteral("_Por_Control")), qPrintable(plan));
            }
    }

    // The engine itself refuses a second slot for a date and time, or a
    // second note for a date, whoever writes it.
    void unaFilaPorClaveLaCuidaElMotor()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        const DefTabla& turnos = Definiciones::Tabla(Tablas::Turnos);
        const DefTabla& notas = Definiciones::Tabla(Tablas::Notas);
        base.InsertarFila(turnos, turno(QTime(9, 0)));
        base.InsertarFila(notas, {Martes, QVariant()});
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, base.InsertarFila(turnos, turno(QTime(9, 0))));
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos,
                                 base.InsertarFila(notas, {Martes, QVariant()}));
        base.InsertarFila(turnos, turno(QTime(9, 30)));
        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")), 2);
        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Notas\"")), 1);
    }

    // Every booking is kept: the first two of a time in its one slot, in the
    // order the rows were made, any further one in the day's note; every
    // different note text is kept in one note. The operator is told.
    void repetidosSeUnenAlAbrir()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        dejarRepetidos(base);
        Practica::Preparar(base);

        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")), 4);
        QCOMPARE(reservas(base, QTime(10, 30)),
                 (QStringList{"5", "Perez, Juan", "555", "Pendiente", "0", "Lopez, Ana", "", ""}));
        QCOMPARE(reservas(base, QTime(11, 0)),
                 (QStringList{"9", "Diaz, Eva", "", "", "0", "", "", ""}));
        QCOMPARE(reservas(base, QTime(12, 0)), (QStringList{"0", "", "", "", "0", "", "", ""}));
        QCOMPARE(reservas(base, QTime(13, 0)), (QStringList{"0", "", "", "", "0", "", "", ""}));

        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Notas\"")), 2);
        const QString nota =
            ProcesosValor(base,
                          QStringLiteral("SELECT \"Notas\" FROM \"Notas\" WHERE \"Fecha\" = ?"),
                          {base.AValorSql(TipoCampo::Fecha, Martes)})
                .toString();
        const QStringList lineas = nota.split(u'\n');
        QCOMPARE(lineas.count(QStringLiteral("Llamar al laboratorio")), 1);
        QCOMPARE(lineas.count(QStringLiteral("Comprar guantes")), 1);
        QVERIFY2(lineas.contains(QStringLiteral("Turno de las 10:30 que no cupo al unir turnos "
                                                "repetidos: Gomez, Luis, ficha 7 (Asistio)")),
                 qPrintable(nota));
        QCOMPARE(lineas.size(), 3);

        QCOMPARE(operador_.mostrados.size(), 2);
        QVERIFY2(operador_.mostrados[0].startsWith(
                     QStringLiteral("Había turnos repetidos en 3 horarios de 1 fecha")) &&
                     operador_.mostrados[0].contains(QStringLiteral("Un turno que no cupo")),
                 qPrintable(operador_.mostrados[0]));
        QVERIFY2(operador_.mostrados[1].startsWith(
                     QStringLiteral("Había notas del día repetidas en 2 fechas")),
                 qPrintable(operador_.mostrados[1]));
        // From now on the engine keeps it so.
        QVERIFY(base.ExisteIndice(QStringLiteral("Turnos_Unico_Fecha_Hora")));
        QVERIFY(base.ExisteIndice(QStringLiteral("Notas_Unico_Fecha")));
        QVERIFY_THROWS_EXCEPTION(
            ErrorDeBaseDeDatos,
            base.InsertarFila(Definiciones::Tabla(Tablas::Turnos), turno(QTime(12, 0))));
        // Merged rows are whole rows again: the order key finds them.
        TTabla turnos(base, QStringLiteral("Turnos.db"));
        turnos.Abrir();
        QVERIFY(turnos.BuscarClave({Martes, QTime(10, 30)}));
        QCOMPARE(turnos.Campo(Campos::Turnos::Paciente2).ComoTexto(), QStringLiteral("Lopez, Ana"));
    }

    // A duplicate row another copy has in edit is not touched: the merge
    // waits for an opening when nobody holds one, and says so.
    void repetidoEnEdicionEsperaOtraApertura()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        dejarRepetidos(base);
        auto otra = practica.AbrirBase();
        TTabla ajena(*otra, QStringLiteral("Turnos.db"));
        ajena.Abrir();
        QVERIFY(ajena.BuscarClave({Martes, QTime(12, 0)}));
        ajena.Editar();

        Practica::Preparar(base);
        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")), 8);
        QVERIFY(!base.ExisteIndice(QStringLiteral("Turnos_Unico_Fecha_Hora")));
        QVERIFY(base.ExisteIndice(QStringLiteral("Notas_Unico_Fecha")));
        QVERIFY2(operador_.mostrados.value(0).contains(QStringLiteral("en edición")),
                 qPrintable(operador_.mostrados.join(u'|')));

        ajena.Cancelar();
        operador_.Reiniciar();
        Practica::Preparar(base);
        QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")), 4);
        QVERIFY(base.ExisteIndice(QStringLiteral("Turnos_Unico_Fecha_Hora")));
        QCOMPARE(operador_.mostrados.size(), 1);
    }
};

QTEST_GUILESS_MAIN(PruebaPrepararPractica)
#include "test_preparar_practica.moc"

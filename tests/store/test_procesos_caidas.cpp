// A copy of the program killed at any moment while it writes: the data stay
// sound, every post it was told had gone through is there, and a day of
// appointment slots is there whole or not at all.
#include "BaseDeDatos.h"
#include "ErrorDeBaseDeDatos.h"
#include "ProcesosAuxiliares.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

namespace {

struct Acuse
{
    QList<int> pacientes;
    QList<QPair<int, QString>> editados;
    QStringList dias;
    QStringList otros; // anything else, an error above all
};

// Everything a writer said before it died.
Acuse leerAcuses(TProcesoAuxiliar& escritor)
{
    Acuse a;
    for (QString linea = escritor.Leer(2000); !linea.isNull(); linea = escritor.Leer(2000)) {
        const QStringList p = linea.split(u' ');
        if (p[0] == u"PACIENTE")
            a.pacientes << p.value(1).toInt();
        else if (p[0] == u"EDITADO")
            a.editados << qMakePair(p.value(1).toInt(), p.value(2));
        else if (p[0] == u"DIA")
            a.dias << p.value(1);
        else
            a.otros << linea;
    }
    return a;
}

// Dates of Turnos whose slots are not all there.
QStringList diasIncompletos(TBaseDeDatos& base)
{
    QSqlQuery& q = base.Preparar(QStringLiteral(
        "SELECT \"Fecha\", COUNT(*) FROM \"Turnos\" GROUP BY \"Fecha\" HAVING COUNT(*) <> 144"));
    base.Ejecutar(q);
    QStringList r;
    while (q.next())
        r << q.value(0).toString() + QStringLiteral(": ") + q.value(1).toString();
    q.finish();
    return r;
}

// Whether a connection of its own that never waits takes the file's write
// lock: nobody holds it.
bool bloqueoDeEscrituraLibre(const QString& archivo)
{
    const QString nombre = QStringLiteral("sin_espera");
    bool libre = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            libre = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (libre) q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    return libre;
}

} // namespace

class PruebaProcesosCaidas : public QObject
{
    Q_OBJECT

private slots:
    void escritorMatadoAlAzar()
    {
        TPracticaDePrueba practica;
        QVERIFY(practica.Valida());
        QRandomGenerator azar(20240611);
        const int rondas = 30;
        int pacientesAcusados = 0, diasAcusados = 0;
        for (int ronda = 0; ronda < rondas; ++ronda) {
            const QString modo = ronda % 2 ? QStringLiteral("dias") : QStringLiteral("pacientes");
            TProcesoAuxiliar escritor(QStringLiteral("aux_escritor"),
                                      practica.Argumentos() << modo << QString::number(ronda));
            QCOMPARE(escritor.Leer(), QStringLiteral("LISTO"));
            QThread::msleep(azar.bounded(10, 160));
            escritor.Matar();
            const Acuse acuse = leerAcuses(escritor);
            QCOMPARE(acuse.otros, QStringList());
            pacientesAcusados += acuse.pacientes.size();
            diasAcusados += acuse.dias.size();

            auto base = practica.Abrir();
            QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
            for (int control : acuse.pacientes)
                QVERIFY2(
                    ProcesosValor(
                        *base,
                        QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\" WHERE \"Control\" = ?"),
                        {control})
                            .toInt() == 1,
                    qPrintable(
                        QStringLiteral("ronda %1: falta el paciente %2").arg(ronda).arg(control)));
            for (const auto& [control, nombre] : acuse.editados)
                QCOMPARE(
                    ProcesosValor(*base,
                                  QStringLiteral(
                                      "SELECT \"Nombre\" FROM \"Pacientes\" WHERE \"Control\" = ?"),
                                  {control})
                        .toString(),
                    nombre);
            for (const QString& dia : acuse.dias)
                QCOMPARE(ProcesosValor(
                             *base,
                             QStringLiteral("SELECT COUNT(*) FROM \"Turnos\" WHERE \"Fecha\" = ?"),
                             {dia})
                             .toInt(),
                         144);
            QCOMPARE(diasIncompletos(*base), QStringList());
            // Numbers are never given twice, and the counter is past every one given.
            QCOMPARE(
                ProcesosValor(
                    *base, QStringLiteral(
                               "SELECT COUNT(*) - COUNT(DISTINCT \"Control\") FROM \"Pacientes\""))
                    .toInt(),
                0);
            QVERIFY(ProcesosValor(*base, QStringLiteral("SELECT \"Control\" FROM \"Control\""))
                        .toInt() >=
                    ProcesosValor(
                        *base,
                        QStringLiteral("SELECT COALESCE(MAX(\"Control\"), 0) FROM \"Pacientes\""))
                        .toInt());
        }
        qInfo("%d rondas: %d pacientes y %d días acusados", rondas, pacientesAcusados,
              diasAcusados);
        // The kills must have landed while there was writing to interrupt.
        QVERIFY(pacientesAcusados > rondas);
        QVERIFY(diasAcusados > 0);

        // The data left behind still take new rows and numbers.
        auto base = practica.Abrir();
        TTabla tControl(*base, QStringLiteral("Control.DB"));
        TTabla tPacientes(*base, QStringLiteral("Pacientes.DB"));
        tPacientes.Abrir();
        const int control = SiguienteControl(tControl, 1);
        tPacientes.AgregarConValores({control, QStringLiteral("Final")});
        QCOMPARE(ProcesosValor(
                     *base, QStringLiteral(
                                "SELECT COUNT(*) - COUNT(DISTINCT \"Control\") FROM \"Pacientes\""))
                     .toInt(),
                 0);
    }

    void diaMatadoAMitadDeConstruirNoDejaNada()
    {
        TPracticaDePrueba practica;
        QVERIFY(practica.Valida());
        TProcesoAuxiliar escritor(QStringLiteral("aux_escritor"), practica.Argumentos()
                                                                      << QStringLiteral("mitad")
                                                                      << QStringLiteral("7"));
        QCOMPARE(escritor.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(escritor.Leer(), QStringLiteral("MITAD"));
        escritor.Matar();

        auto base = practica.Abrir();
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")).toInt(),
                 0);

        // The dead copy's write transaction is gone with it: the write lock is
        // there for the taking, with no wait at all, and writing goes on.
        QVERIFY2(bloqueoDeEscrituraLibre(practica.Archivo()), "la copia muerta retiene el archivo");
        TTabla tTurnos(*base, QStringLiteral("Turnos.db"));
        tTurnos.Abrir();
        {
            TTransaccion t(*base);
            for (int turno = 0; turno < 144; ++turno)
                tTurnos.AgregarConValores(
                    {QDate(2030, 1, 1).addDays(7 * 400), QTime(0, 0).addSecs(600 * turno)});
            t.Confirmar();
        }
        QCOMPARE(tTurnos.CantidadDeRegistros(), 144);
        QCOMPARE(diasIncompletos(*base), QStringList());
    }
};

QTEST_GUILESS_MAIN(PruebaProcesosCaidas)
#include "test_procesos_caidas.moc"

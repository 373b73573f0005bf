// Where the data live. A file that may not grow: the post that finds no
// room fails with a message of its own, the row stays as typed in its edit
// or insert state, nothing of it reaches the file, and once there is room
// again the same post goes through. A damaged file is refused untouched; a
// local folder is taken. (A disk that really fills up and a network folder
// are test_procesos_montajes.)
#include "BaseDeDatos.h"
#include "DiscoLleno.h"
#include "ErrorDeBaseDeDatos.h"
#include "Practica.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using DiscoLleno::Contar;
using DiscoLleno::GrabarSinLugar;
using DiscoLleno::TextoLargo;

class PruebaProcesosAlmacenamiento : public QObject
{
    Q_OBJECT

private slots:
    void limiteDelArchivo()
    {
        TPracticaDePrueba practica;
        QVERIFY(practica.Valida());
        auto base = practica.Abrir();
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        pacientes.AgregarConValores({1, QStringLiteral("Abarca"), QStringLiteral("Ana")});

        // The file may not grow past the pages it has now.
        const int paginas = ProcesosValor(*base, QStringLiteral("PRAGMA page_count")).toInt();
        base->EjecutarDirecto(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));

        pacientes.Agregar();
        pacientes.Campo(QStringLiteral("Control")).AsignarEntero(2);
        pacientes.Campo(QStringLiteral("Apellido")).AsignarTexto(QStringLiteral("Beltrán"));
        pacientes.Campo(QStringLiteral("Observaciones")).AsignarTexto(TextoLargo);
        GrabarSinLugar(pacientes, EstadoDataSet::Insercion);
        QCOMPARE(pacientes.Campo(QStringLiteral("Apellido")).ComoTexto(),
                 QStringLiteral("Beltrán"));
        QCOMPARE(pacientes.Campo(QStringLiteral("Observaciones")).ComoTexto(), TextoLargo);
        QCOMPARE(Contar(*base, QStringLiteral("Pacientes")), 1);

        // A day of slots that does not fit leaves no slot of it behind.
        TTabla turnos(*base, QStringLiteral("Turnos.db"));
        turnos.Abrir();
        try {
            TTransaccion t(*base);
            for (int turno = 0; turno < 144; ++turno)
                turnos.AgregarConValores(
                    {QDate(2030, 5, 2), QTime(0, 0).addSecs(600 * turno), 0, QString(50, u'p')});
            t.Confirmar();
            QFAIL("el día entró en un archivo que no podía crecer");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::DiscoLleno);
        }
        QVERIFY(!base->EnTransaccion());
        QCOMPARE(Contar(*base, QStringLiteral("Turnos")), 0);

        // A change that does not fit leaves the stored row as it was.
        TTabla otra(*base, QStringLiteral("Pacientes.DB"));
        otra.Abrir();
        otra.Primero();
        otra.Editar();
        otra.Campo(QStringLiteral("Contraindicaciones")).AsignarTexto(TextoLargo);
        GrabarSinLugar(otra, EstadoDataSet::Edicion);
        QCOMPARE(ProcesosValor(
                     *base,
                     QStringLiteral(
                         "SELECT LENGTH(COALESCE(\"Contraindicaciones\", '')) FROM \"Pacientes\""))
                     .toInt(),
                 0);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));

        // Room again: the same posts go through.
        base->EjecutarDirecto(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        pacientes.Grabar();
        QCOMPARE(pacientes.Estado(), EstadoDataSet::Consulta);
        otra.Grabar();
        QCOMPARE(Contar(*base, QStringLiteral("Pacientes")), 2);
        QCOMPARE(
            ProcesosValor(
                *base,
                QStringLiteral("SELECT \"Observaciones\" FROM \"Pacientes\" WHERE \"Control\" = 2"))
                .toString(),
            TextoLargo);
        QCOMPARE(ProcesosValor(
                     *base,
                     QStringLiteral(
                         "SELECT \"Contraindicaciones\" FROM \"Pacientes\" WHERE \"Control\" = 1"))
                     .toString(),
                 TextoLargo);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
    }

    void archivoDanadoSeRechazaSinTocarlo()
    {
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString archivo = carpeta.filePath(QStringLiteral("Prelvo.db"));
        QByteArray basura;
        for (int i = 0; i < 500; ++i)
            basura += "Esto no es una base de datos. ";
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(basura);
        }
        try {
            TBaseSqlite base(archivo, carpeta.path());
            base.CrearTablasFaltantes();
            QFAIL("se abrió un archivo que no es una base de datos");
        } catch (const ErrorDeBaseDeDatos& e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("dañado")), qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains(archivo), qPrintable(e.mensaje()));
        }
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), basura);
    }

    void carpetaLocalSeAcepta()
    {
        QTemporaryDir local;
        QVERIFY(local.isValid());
        QCOMPARE(TBaseSqlite::MotivoDeRechazo(local.path()), QString());
        QCOMPARE(TBaseSqlite::MotivoDeRechazo(QStringLiteral("/dev/shm")), QString());
    }
};

QTEST_GUILESS_MAIN(PruebaProcesosAlmacenamiento)
#include "test_procesos_almacenamiento.moc"

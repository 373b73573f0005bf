// Opening a data file with a change log left beside it (a copy killed while
// it wrote): the log is replayed only into the file it belongs to. Logs are
// left by a real second program killed while it builds days, or by a
// connection of the engine's own that closes without writing its log back.
#include "BaseSqlite.h"
#include "OperadorDePrueba.h"
#include "Practica.h"
#include "ProcesosAuxiliares.h"
#include "Tabla.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <chrono>
#include <fcntl.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// A copy that builds `dias` days, waits, and is killed before it closes the
// file: its log stays beside the file, holding exactly the days it told of.
void DejarRegistro(const TPracticaDePrueba& practica, int ronda, int dias)
{
    TProcesoAuxiliar escritor(QStringLiteral("aux_escritor"), practica.Argumentos()
                                                                  << QStringLiteral("dias")
                                                                  << QString::number(ronda)
                                                                  << QString::number(dias));
    QCOMPARE(escritor.Leer(), QStringLiteral("LISTO"));
    for (int k = 0; k < dias; ++k)
        QVERIFY2(escritor.Leer().startsWith(QStringLiteral("DIA ")),
                 qPrintable(escritor.Errores()));
    escritor.Matar();
    QVERIFY(QFileInfo(practica.Archivo() + QStringLiteral("-wal")).size() > 0);
}

qint64 Turnos(TBaseDeDatos& base)
{
    return ProcesosValor(base, QStringLiteral("SELECT COUNT(*) FROM \"Turnos\"")).toLongLong();
}

QStringList Apartados(const TPracticaDePrueba& practica)
{
    return QDir(QFileInfo(practica.Archivo()).absolutePath())
        .entryList({QStringLiteral("Prelvo.db-wal.apartado-*")}, QDir::Files);
}

// Cash movements numbered 1 to `hasta`, stored and written into the file.
void Movimientos(const TPracticaDePrueba& practica, int desde, int hasta)
{
    auto base = practica.Abrir();
    TTabla caja(*base, QStringLiteral("MovimientosDeCaja.db"));
    caja.Abrir();
    for (int i = desde; i <= hasta; ++i)
        caja.AgregarConValores({i, QDate(2026, 5, i), QStringLiteral("Pérez, Ana"),
                                QStringLiteral("Consulta"), 100.0 * i});
}

// `sql` run by a connection that leaves its log beside the file when it
// closes, as a copy killed before writing it back does.
void CambioSoloEnElRegistro(const QString& archivo, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE,
                             nullptr),
             SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QCOMPARE(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    QVERIFY(QFileInfo(archivo + QStringLiteral("-wal")).size() > 0);
}

} // namespace

class PruebaAperturaSqlite : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;

private slots:
    void init() { operador_.Reiniciar(); }

    // The log of a copy that died belongs to the file: every day it told of
    // is there after the next opening, and nothing is said.
    void registroPropioSeAplica()
    {
        TPracticaDePrueba practica;
        DejarRegistro(practica, 1, 3);
        auto base = practica.Abrir();
        Practica::Preparar(*base);
        QCOMPARE(Turnos(*base), 3 * 144);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
        QCOMPARE(operador_.mostrados, QStringList());
        QCOMPARE(Apartados(practica), QStringList());
    }

    // A text file named as the data file, with a log beside it: refused as
    // it stands, the text byte for byte, nothing replayed into it.
    void textoConRegistroAjeno()
    {
        TPracticaDePrueba practica;
        DejarRegistro(practica, 1, 2);
        QByteArray texto;
        while (texto.size() < 100000)
            texto += "Lista de precios del consultorio, no una base de datos.\n";
        texto.truncate(100000);
        QVERIFY(QFile::remove(practica.Archivo()));
        QFile archivo(practica.Archivo());
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        QCOMPARE(archivo.write(texto), texto.size());
        archivo.close();
        const QByteArray registro = Leer(practica.Archivo() + QStringLiteral("-wal"));

        try {
            practica.Abrir();
            QFAIL("se abrió un archivo de texto");
        } catch (const ErrorDeBaseDeDatos& e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("no es una base de datos de Prelvo")),
                     qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains(QStringLiteral("No se modificó")),
                     qPrintable(e.mensaje()));
        }
        QCOMPARE(Leer(practica.Archivo()), texto);
        QCOMPARE(Leer(practica.Archivo() + QStringLiteral("-wal")), registro);
    }

    // An older copy of the file put back by hand beside the log of a later
    // session: the log is set aside under a name of its own and the
    // operator told; the file opens as it was put back, sound.
    void archivoViejoConRegistroNuevo()
    {
        TPracticaDePrueba practica;
        const QString viejo = practica.Carpeta() + QStringLiteral("/viejo.db");
        QVERIFY(QFile::copy(practica.Archivo(), viejo));
        DejarRegistro(practica, 1, 3);
        {
            auto base = practica.Abrir(); // replays and closes: the file holds the three days
            QCOMPARE(Turnos(*base), 3 * 144);
        }
        QVERIFY(!QFile::exists(practica.Archivo() + QStringLiteral("-wal")));
        DejarRegistro(practica, 2, 2);
        QVERIFY(QFile::remove(practica.Archivo()));
        QVERIFY(QFile::copy(viejo, practica.Archivo()));

        auto base = practica.Abrir();
        Practica::Preparar(*base);
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
        QCOMPARE(Turnos(*base), 0);
        const QStringList apartados = Apartados(practica);
        QCOMPARE(apartados.size(), 1);
        QCOMPARE(operador_.mostrados.size(), 1);
        QVERIFY2(operador_.mostrados.first().contains(QStringLiteral("no le corresponde")) &&
                     operador_.mostrados.first().contains(apartados.first()),
                 qPrintable(operador_.mostrados.first()));
        base.reset();
        // What was put back is what there is: the log went into nothing.
        auto otra = practica.Abrir();
        QCOMPARE(Turnos(*otra), 0);
    }

    // The same, when the log changes only a field no index covers: the file
    // with the log passes the engine's quick check (every page sound), but
    // the log's page of rows holds a row the older file's indexes lack. The
    // full check finds it: the log is set aside, byte for byte, and the
    // file is opened as it was put back, byte for byte.
    void archivoViejoConRegistroDeUnCampoSinIndice()
    {
        TPracticaDePrueba practica;
        Movimientos(practica, 1, 2);
        const QString viejo = practica.Carpeta() + QStringLiteral("/viejo.db");
        QVERIFY(QFile::copy(practica.Archivo(), viejo));
        Movimientos(practica, 3, 3);
        CambioSoloEnElRegistro(
            practica.Archivo(),
            "UPDATE \"MovimientosDeCaja\" SET \"Detalle\" = 'Cambiado' WHERE \"Control\" = 3");
        if (QTest::currentTestFailed()) return;
        QVERIFY(QFile::remove(practica.Archivo()));
        QVERIFY(QFile::copy(viejo, practica.Archivo()));
        const QByteArray archivo = Leer(practica.Archivo());
        const QByteArray registro = Leer(practica.Archivo() + QStringLiteral("-wal"));

        auto base = practica.Abrir();
        const QStringList apartados = Apartados(practica);
        QCOMPARE(apartados.size(), 1);
        QCOMPARE(Leer(QFileInfo(practica.Archivo()).absolutePath() + u'/' + apartados.first()),
                 registro);
        QCOMPARE(Leer(practica.Archivo()), archivo);
        const QStringList avisos = base->TomarAvisosDeApertura();
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.first().contains(QStringLiteral("no le corresponde")) &&
                     avisos.first().contains(QStringLiteral("MovimientosDeCaja")),
                 qPrintable(avisos.first()));
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"MovimientosDeCaja\""))
                     .toInt(),
                 2);
    }
    // Copies take turns at checking and opening the file: while another
    // holds its turn (here a description of its own on the lock file, as a
    // second process has), the opening waits, and goes on once it ends.
    void aperturaEsperaSuTurno()
    {
        TPracticaDePrueba practica;
        const int fd = ::open(
            QFile::encodeName(TBaseSqlite::ArchivoDeBloqueos(practica.Archivo())).constData(),
            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        struct flock turno = {};
        turno.l_type = F_WRLCK;
        turno.l_whence = SEEK_SET;
        turno.l_start = 0;
        turno.l_len = 1;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &turno), 0);
        std::thread otra([fd] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            ::close(fd);
        });
        QElapsedTimer reloj;
        reloj.start();
        auto base = practica.Abrir();
        const qint64 espera = reloj.elapsed();
        otra.join();
        QVERIFY2(espera >= 350, qPrintable(QString::number(espera)));
        QCOMPARE(base->VerificarIntegridad(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(PruebaAperturaSqlite)
#include "test_apertura_sqlite.moc"

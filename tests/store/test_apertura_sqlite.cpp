// Opening a data file with a change log left beside it (a copy killed while
// it wrote): the log is replayed only into the file it belongs to. Logs are
// left by a real second program killed while it builds days.
#include "OperadorDePrueba.h"
#include "Practica.h"
#include "ProcesosAuxiliares.h"

#include <QDir>
#include <QFile>
#include <QtTest>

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
};

QTEST_GUILESS_MAIN(PruebaAperturaSqlite)
#include "test_apertura_sqlite.moc"

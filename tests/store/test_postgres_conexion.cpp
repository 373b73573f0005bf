// The connection to the server as an installation writes it: every form a
// PostgreSQL user may give (key=value, URI, service) reaches the practice's
// database, what the installation chose in it stands, the server always
// probes the workstation's connection, and a password is never accepted.
#include "ErrorDeBaseDeDatos.h"
#include "ProcesosAuxiliares.h"
#include "ServidorPostgres.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A key of the test server's key=value connection string.
QString parteDelServidor(const QString& clave)
{
    // The string is cut at each space, so a value of the test server may not hold one. Everything
    // after the first `=` is kept: `host=a=b` gives `a=b`.
    for (const QString& par : PruebasPostgres::Servidor().split(u' ', Qt::SkipEmptyParts))
        if (par.section(u'=', 0, 0) == clave) return par.section(u'=', 1);
    // A key that is not there gives an empty text, the same as a key with an empty value. The
    // callers put it into the service file or URI as it comes.
    return {};
}

// `pg_settings` gives a number in the setting's own unit, so the user timeout reads `20000` and
// not `20s`, as SHOW would write it. Over a Unix socket the TCP settings read 0, so the expected
// figures need a TCP connection.
QString ajuste(TBaseDeDatos& base, const QString& nombre)
{
    return ProcesosValor(base, QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"),
                         {nombre})
        .toString();
}

} // namespace

// One practice serves all the tests: setup creates it and writes the service file that names it,
// and each data row is another way to write the connection to it.
class PruebaPostgresConexion : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TBaseDePruebaPostgres> practica_;
    QTemporaryDir carpeta_;

    // A service file with the practice as service `prelvo_prueba`, its own
    // search path among its settings.
    void escribirServicio()
    {
        // The file needs the practice's generated name, so `practica_` must exist by now. A
        // QVERIFY that fails here leaves only this helper, not the setup that called it.
        QFile archivo(carpeta_.filePath(QStringLiteral("pg_service.conf")));
        QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(QStringLiteral("[prelvo_prueba]\nhost=%1\nport=%2\nuser=%3\ndbname=%4\n"
                                     "options=-c search_path=prelvo,public\n")
                          .arg(parteDelServidor(QStringLiteral("host")),
                               parteDelServidor(QStringLiteral("port")),
                               parteDelServidor(QStringLiteral("user")), practica_->Nombre())
                          .toUtf8());
        // Closed before any connection is tried, so that libpq does not read a file whose text is
        // still in the buffer.
        archivo.close();
        qputenv("PGSERVICEFILE", QFile::encodeName(archivo.fileName()));
    }

    // `extra` goes right after the database name, so it must bring its own `?`, as in
    // `?connect_timeout=5`.
    QString uri(const QString& extra = {}) const
    {
        return QStringLiteral("postgresql://%1@%2:%3/%4%5")
            .arg(parteDelServidor(QStringLiteral("user")), parteDelServidor(QStringLiteral("host")),
                 parteDelServidor(QStringLiteral("port")), practica_->Nombre(), extra);
    }

private slots:
    void initTestCase()
    {
        PRELVO_REQUIERE_POSTGRES();
        QVERIFY(carpeta_.isValid());
        practica_ = std::make_unique<TBaseDePruebaPostgres>();
        escribirServicio();
    }

    void cleanupTestCase() { practica_.reset(); }

    void formasDeConexion_data()
    {
        QTest::addColumn<QString>("conexion");
        QTest::addColumn<QString>("caminoDeBusqueda"); // empty: the server's own
        QTest::addColumn<QString>("inactividad");      // tcp_keepalives_idle on the server
        // The rows below read from `practica_`, which is null if setup did not get as far as
        // creating it; the columns are declared either way.
        if (!practica_) return;
        QTest::newRow("clave=valor") << practica_->Conexion() << ""
                                     << "10";
        QTest::newRow("URI") << uri() << ""
                             << "10";
        QTest::newRow("URI con parámetros")
            << uri(QStringLiteral("?connect_timeout=5&application_name=Recepcion")) << ""
            << "10";
        QTest::newRow("servicio") << QStringLiteral("service=prelvo_prueba") << "prelvo,public"
                                  << "10";
        // libpq alone would take a bare word as a database name. Here it must be read as a
        // service, which the check of the current database tells apart.
        QTest::newRow("nombre de servicio solo")
            << QStringLiteral("prelvo_prueba") << "prelvo,public"
            << "10";
        // The value has a space in it, so it goes in single quotes. Giving `options` must not push
        // out the keepalive settings: `10` is still expected.
        QTest::newRow("opciones propias")
            << practica_->Conexion(QStringLiteral("options='-c search_path=prelvo,public'"))
            << "prelvo,public"
            << "10";
        // Only the idle time is the connection's own, and it stands at 3. The interval and the
        // count still come out as 5 and 3.
        QTest::newRow("sondeos propios")
            << practica_->Conexion(QStringLiteral("options='-c tcp_keepalives_idle=3'")) << ""
            << "3";
    }
    void formasDeConexion()
    {
        QFETCH(QString, conexion);
        QFETCH(QString, caminoDeBusqueda);
        QFETCH(QString, inactividad);
        std::unique_ptr<TBasePostgres> base;
        try {
            base = std::make_unique<TBasePostgres>(conexion);
        } catch (const ErrorDeBaseDeDatos& e) {
            QFAIL(qPrintable(e.mensaje()));
        }
        // Asked of the server and not taken from the string, so a form that silently lands in
        // another database fails here.
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT current_database()")).toString(),
                 practica_->Nombre());
        QCOMPARE(
            ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Profesional\"")).toInt(),
            1);
        // The server's own search path depends on how it is configured, so it is not compared.
        if (!caminoDeBusqueda.isEmpty())
            QCOMPARE(ajuste(*base, QStringLiteral("search_path")), caminoDeBusqueda);
        // The server lets go of a workstation it cannot reach, whatever else
        // the connection says, unless it says so itself.
        QCOMPARE(ajuste(*base, QStringLiteral("tcp_keepalives_idle")), inactividad);
        // With an idle time of 10 s, a silent workstation is given up after about 10 + 3 × 5 = 25
        // s. Data sent and not acknowledged has its own limit, 20000 ms.
        QCOMPARE(ajuste(*base, QStringLiteral("tcp_keepalives_interval")), QStringLiteral("5"));
        QCOMPARE(ajuste(*base, QStringLiteral("tcp_keepalives_count")), QStringLiteral("3"));
        QCOMPARE(ajuste(*base, QStringLiteral("tcp_user_timeout")), QStringLiteral("20000"));
    }

    void conexionesRechazadas_data()
    {
        QTest::addColumn<QString>("conexion");
        QTest::addColumn<QString>("motivo");
        if (!practica_) return;
        QTest::newRow("contraseña")
            << practica_->Conexion(QStringLiteral("password=secreto")) << "contraseña";
        // Spaces around `=` and quotes are valid in a connection string, so looking for the plain
        // text `password=` would miss this one.
        QTest::newRow("contraseña entre comillas")
            << practica_->Conexion(QStringLiteral("password = 'se creto'")) << "contraseña";
        // The replacement finds its text only if the test server's user is `postgres`.
        QTest::newRow("contraseña en la URI")
            << uri().replace(QStringLiteral("://postgres@"), QStringLiteral("://postgres:secreto@"))
            << "contraseña";
        QTest::newRow("contraseña como parámetro de la URI")
            << uri(QStringLiteral("?password=secreto")) << "contraseña";
        QTest::newRow("contraseña del certificado")
            << practica_->Conexion(QStringLiteral("sslpassword=secreto")) << "contraseña";
        QTest::newRow("contraseña del certificado en la URI")
            << uri(QStringLiteral("?sslpassword=secreto")) << "contraseña";
        QTest::newRow("comilla sin cerrar")
            << practica_->Conexion(QStringLiteral("application_name='Recepcion"))
            << "no se entiende";
        QTest::newRow("clave desconocida")
            << practica_->Conexion(QStringLiteral("servidor=central")) << "no se entiende";
    }
    void conexionesRechazadas()
    {
        QFETCH(QString, conexion);
        QFETCH(QString, motivo);
        try {
            TBasePostgres base(conexion);
            // QFAIL records the failure and returns; it does not throw, so the handler below does
            // not see it.
            QFAIL("se aceptó la conexión");
        } catch (const ErrorDeBaseDeDatos& e) {
            // The reason is checked as well as the refusal: a server that is merely down also
            // throws, and must not pass for a password being rejected.
            QVERIFY2(e.mensaje().contains(motivo), qPrintable(e.mensaje()));
            // The password itself is never repeated back.
            QVERIFY2(!e.mensaje().contains(QStringLiteral("secreto")), qPrintable(e.mensaje()));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaPostgresConexion)
#include "test_postgres_conexion.moc"

// A workstation cut off the network while it holds a row: the server must
// notice on its own and let the row go, or every other copy would find it
// taken until the server restarts. The workstation runs in a network
// namespace of its own, joined to this machine by a veth pair on a private
// /30, and talks to a server of the test's own; the link is then set down.
#include "ErrorDeBaseDeDatos.h"
#include "ProcesosAuxiliares.h"
#include "ServidorPostgres.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <unistd.h>

namespace {

QString ipPrograma()
{
    return QStandardPaths::findExecutable(QStringLiteral("ip"));
}

// Runs `ip` with the arguments; the output when it fails, empty when it worked.
QString ip(const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ipPrograma(), argumentos);
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("ip %1: no terminó").arg(argumentos.join(u' '));
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    const QString salida = QString::fromUtf8(p.readAll()).trimmed();
    return QStringLiteral("ip %1: %2")
        .arg(argumentos.join(u' '), salida.isEmpty() ? QStringLiteral("falló") : salida);
}

QString salidaDeIp(const QStringList& argumentos)
{
    QProcess p;
    p.start(ipPrograma(), argumentos);
    p.waitForFinished(15000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A network namespace joined to this one by a veth pair, 10.213.N.1 on this
// side and 10.213.N.2 on the other, N chosen among the /30s nothing here
// uses. Everything is removed when the object goes.
class TParticion
{
public:
    TParticion()
        : espacio_(QStringLiteral("prelvo%1").arg(::getpid())),
          local_(QStringLiteral("pv%1r").arg(::getpid())),
          remoto_(QStringLiteral("pv%1n").arg(::getpid()))
    {
        const QString enUso =
            salidaDeIp({QStringLiteral("-o"), QStringLiteral("-4"), QStringLiteral("addr")}) +
            salidaDeIp({QStringLiteral("-4"), QStringLiteral("route")});
        for (int i = 0; i < 250 && red_.isEmpty(); ++i) {
            const QString red = QStringLiteral("10.213.%1.").arg((::getpid() + i) % 250 + 1);
            if (!enUso.contains(red)) red_ = red;
        }
        if (red_.isEmpty()) {
            error_ = QStringLiteral("No quedó una red 10.213.N.0/30 libre.");
            return;
        }
        const QStringList pasos[] = {
            {QStringLiteral("netns"), QStringLiteral("add"), espacio_},
            {QStringLiteral("link"), QStringLiteral("add"), local_, QStringLiteral("type"),
             QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), remoto_},
            {QStringLiteral("link"), QStringLiteral("set"), remoto_, QStringLiteral("netns"),
             espacio_},
            {QStringLiteral("addr"), QStringLiteral("add"),
             DireccionLocal() + QStringLiteral("/30"), QStringLiteral("dev"), local_},
            {QStringLiteral("link"), QStringLiteral("set"), local_, QStringLiteral("up")},
            EnElEspacio({QStringLiteral("ip"), QStringLiteral("addr"), QStringLiteral("add"),
                         DireccionRemota() + QStringLiteral("/30"), QStringLiteral("dev"),
                         remoto_}),
            EnElEspacio({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"),
                         remoto_, QStringLiteral("up")}),
            EnElEspacio({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"),
                         QStringLiteral("lo"), QStringLiteral("up")}),
        };
        for (const QStringList& paso : pasos) {
            error_ = ip(paso);
            if (!error_.isEmpty()) return;
        }
    }

    ~TParticion()
    {
        // Deleting the namespace deletes its end of the pair, and the pair with it.
        ip({QStringLiteral("netns"), QStringLiteral("del"), espacio_});
        ip({QStringLiteral("link"), QStringLiteral("del"), local_});
    }

    TParticion(const TParticion&) = delete;
    TParticion& operator=(const TParticion&) = delete;

    const QString& Error() const { return error_; }
    QString DireccionLocal() const { return red_ + u'1'; }
    QString DireccionRemota() const { return red_ + u'2'; }

    // `ip` arguments that run `orden` inside the namespace.
    QStringList EnElEspacio(const QStringList& orden) const
    {
        return QStringList{QStringLiteral("netns"), QStringLiteral("exec"), espacio_} + orden;
    }

    QString Cortar()
    {
        return ip({QStringLiteral("link"), QStringLiteral("set"), local_, QStringLiteral("down")});
    }

private:
    QString espacio_, local_, remoto_;
    QString red_;
    QString error_;
};

QString nombreGuardado(TBaseDeDatos& base)
{
    return ProcesosValor(base, QStringLiteral("SELECT \"Nombre\" FROM \"Pacientes\"")).toString();
}

bool editable(TTabla& t)
{
    try {
        t.Editar();
        return true;
    } catch (const ErrorDeBaseDeDatos& e) {
        if (e.tipo() != ErrorDeBaseDeDatos::Tipo::RegistroBloqueado) throw;
        return false;
    }
}

} // namespace

class PruebaPostgresParticion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PRELVO_REQUIERE_POSTGRES();
        if (::geteuid() != 0) QSKIP("Crear un espacio de red (ip netns) requiere ser root.");
        if (ipPrograma().isEmpty()) QSKIP("No está el programa ip (iproute2).");
        if (PruebasPostgres::Programas().isEmpty())
            QSKIP("Sin los programas del servidor (PRELVO_PG_BIN).");
        const QString prueba = QStringLiteral("prelvo%1p").arg(::getpid());
        if (const QString error = ip({QStringLiteral("netns"), QStringLiteral("add"), prueba});
            !error.isEmpty())
            QSKIP(qPrintable(QStringLiteral("ip netns no está disponible: ") + error));
        ip({QStringLiteral("netns"), QStringLiteral("del"), prueba});
    }

    void filaDeUnPuestoAisladoSeLiberaATiempo_data()
    {
        QTest::addColumn<QString>("opciones");
        QTest::addColumn<int>("limiteMs");
        // Probes 2 s after the last traffic, then every second, and at most 5 s
        // without an answer: the server lets go within about 5 to 8 s.
        QTest::newRow("sondeos cortos")
            << QStringLiteral("keepalives_idle=2 keepalives_interval=1 keepalives_count=3 "
                              "tcp_user_timeout=5000 options='-c tcp_keepalives_idle=2 "
                              "-c tcp_keepalives_interval=1 -c tcp_keepalives_count=3 "
                              "-c tcp_user_timeout=5000'")
            << 30000;
        // What every workstation gets unless its connection says otherwise:
        // 10 s, then every 5 s, at most 20 s without an answer.
        QTest::newRow("valores del programa") << QString() << 45000;
    }
    void filaDeUnPuestoAisladoSeLiberaATiempo()
    {
        QFETCH(QString, opciones);
        QFETCH(int, limiteMs);
        TParticion particion;
        QVERIFY2(particion.Error().isEmpty(), qPrintable(particion.Error()));
        TServidorPropio servidor(
            {particion.DireccionLocal()},
            {QStringLiteral("host all all %1/32 trust").arg(particion.DireccionRemota())});
        QVERIFY2(servidor.Error().isEmpty(), qPrintable(servidor.Error()));
        TBaseDePruebaPostgres practica(servidor.Conexion());
        auto base = practica.Abrir();
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        pacientes.AgregarConValores({1, QStringLiteral("Ibáñez"), QStringLiteral("Inés")});

        // The workstation reaches the server only across the link.
        const QString conexion = QStringLiteral("host=%1 port=%2 user=postgres dbname=%3 %4")
                                     .arg(particion.DireccionLocal())
                                     .arg(servidor.Puerto())
                                     .arg(practica.Nombre(), opciones)
                                     .trimmed();
        TProcesoAuxiliar puesto(ipPrograma(),
                                particion.EnElEspacio({RutaDeAuxiliar(QStringLiteral("aux_editor")),
                                                       QStringLiteral("--postgres"), conexion}));
        QVERIFY2(puesto.Leer() == u"LISTO", qPrintable(puesto.Errores()));
        QCOMPARE(puesto.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));
        QVERIFY(!editable(pacientes));

        const QString corte = particion.Cortar();
        QVERIFY2(corte.isEmpty(), qPrintable(corte));
        QElapsedTimer reloj;
        reloj.start();
        while (!editable(pacientes)) {
            QVERIFY2(reloj.elapsed() < limiteMs,
                     qPrintable(QStringLiteral("la fila del puesto aislado siguió tomada %1 ms")
                                    .arg(reloj.elapsed())));
            QThread::msleep(100);
        }
        const qint64 liberada = reloj.elapsed();
        qInfo("fila de un puesto aislado libre a los %lld ms del corte (límite %d ms)", liberada,
              limiteMs);
        pacientes.Campo(QStringLiteral("Nombre")).AsignarTexto(QStringLiteral("Inés María"));
        pacientes.Grabar();
        QCOMPARE(pacientes.Campo(QStringLiteral("Nombre")).ComoTexto(),
                 QStringLiteral("Inés María"));

        // Nor is the cut-off workstation left hanging: it is told the
        // connection is lost, and keeps what it was editing.
        reloj.restart();
        const QString respuesta =
            puesto.Pedir(QStringLiteral("grabar Pacientes.DB"), limiteMs + 15000);
        QVERIFY2(respuesta.startsWith(QStringLiteral("ERROR ConexionPerdida No hay conexión")),
                 qPrintable(respuesta));
        QVERIFY2(reloj.elapsed() < limiteMs,
                 qPrintable(QStringLiteral("el puesto aislado esperó %1 ms").arg(reloj.elapsed())));
        qInfo("el puesto aislado supo del corte %lld ms después de pedir grabar", reloj.elapsed());
        QCOMPARE(nombreGuardado(*base), QStringLiteral("Inés María"));
    }
};

QTEST_GUILESS_MAIN(PruebaPostgresParticion)
#include "test_postgres_particion.moc"

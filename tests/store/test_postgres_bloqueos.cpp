// Row locks on the server engine between real copies of the program: a held
// row is refused at once, a copy killed outright lets go of it, and one copy
// can hold only so many rows without harming the server or its own locks.
#include "BloqueosPostgres.h"
#include "ErrorDeBaseDeDatos.h"
#include "ProcesosAuxiliares.h"
#include "ServidorPostgres.h"
#include "Tabla.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <optional>
#include <vector>

namespace {

// How long the server waits on a lock before it gives up (lock_timeout).
constexpr int EsperaDeBloqueoMs = 10000;
// How long a dead copy's locks may take to go: generous, so that only locks
// that stay reach it, however slowly the server notices the copy is gone.
constexpr int LiberacionMs = 20000;

std::optional<ErrorDeBaseDeDatos> intentarEditar(TTabla& t)
{
    try {
        t.Editar();
        return std::nullopt;
    } catch (const ErrorDeBaseDeDatos& e) {
        return e;
    }
}

// Patients numbered 1..cantidad, surnames in the same order as the numbers.
void agregarPacientes(TBaseDeDatos& base, int cantidad)
{
    TTabla t(base, QStringLiteral("Pacientes.DB"));
    t.Abrir();
    TTransaccion transaccion(base);
    for (int i = 1; i <= cantidad; ++i)
        t.AgregarConValores(
            {i, QStringLiteral("Paciente %1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("Ñoño")});
    transaccion.Confirmar();
}

// Advisory locks the server grants the session of `base`, seen from another session.
int bloqueosDelServidor(TBaseDeDatos& base, TBaseDeDatos& otra, const QString& modo)
{
    const QVariant pid = ProcesosValor(base, QStringLiteral("SELECT pg_backend_pid()"));
    return ProcesosValor(otra,
                         QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                                        "AND granted AND pid = ? AND mode = ?"),
                         {pid, modo})
        .toInt();
}

} // namespace

class PruebaPostgresBloqueos : public QObject
{
    Q_OBJECT

private slots:
    void init() { PRELVO_REQUIERE_POSTGRES(); }

    void filaTomadaSeRechazaAlInstanteYSeLiberaAlMatarAlDuenio()
    {
        TBaseDePruebaPostgres practica;
        auto base = practica.Abrir();
        agregarPacientes(*base, 2);
        const QStringList argumentos{QStringLiteral("--postgres"), practica.Conexion()};

        TProcesoAuxiliar duenio(QStringLiteral("aux_editor"), argumentos);
        TProcesoAuxiliar otro(QStringLiteral("aux_editor"), argumentos);
        QCOMPARE(duenio.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(duenio.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));

        // Refused without waiting, in the other process and in this one.
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("BLOQUEADO"));
        const double rechazoEntreProcesos = reloj.nsecsElapsed() / 1e6;
        TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        reloj.restart();
        const auto error = intentarEditar(pacientes);
        const double rechazo = reloj.nsecsElapsed() / 1e6;
        QVERIFY2(error.has_value(), "se editó una fila que otro proceso tiene tomada");
        QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        QCOMPARE(pacientes.Estado(), EstadoDataSet::Consulta);
        // Had the refusal waited on the row, the server would have given up
        // only after its lock wait; the bound, half of that, is met by any
        // answer that did not wait, however loaded the machine.
        QVERIFY2(rechazoEntreProcesos < EsperaDeBloqueoMs / 2 && rechazo < EsperaDeBloqueoMs / 2,
                 qPrintable(QStringLiteral("el rechazo tardó %1 ms (%2 ms pedido a otro proceso)")
                                .arg(rechazo)
                                .arg(rechazoEntreProcesos)));
        // Only that row is held.
        QCOMPARE(otro.Pedir(QStringLiteral("editar Pacientes.DB 2")), QStringLiteral("EDITANDO"));
        QCOMPARE(otro.Pedir(QStringLiteral("cancelar Pacientes.DB")), QStringLiteral("CANCELADO"));

        duenio.Matar();
        reloj.restart();
        QString respuesta;
        for (;;) {
            respuesta = otro.Pedir(QStringLiteral("editar Pacientes.DB 1"));
            if (respuesta != u"BLOQUEADO" || reloj.elapsed() >= LiberacionMs) break;
            QThread::msleep(5);
        }
        const double liberacion = reloj.nsecsElapsed() / 1e6;
        QVERIFY2(respuesta == u"EDITANDO",
                 qPrintable(QStringLiteral("después de matar al dueño: %1 a los %2 ms")
                                .arg(respuesta)
                                .arg(liberacion)));
        qInfo("rechazo de una fila tomada: %.2f ms en este proceso, %.2f ms pedido a otro proceso; "
              "fila libre %.2f ms después de matar al dueño con SIGKILL",
              rechazo, rechazoEntreProcesos, liberacion);

        QCOMPARE(otro.Pedir(QStringLiteral("asignar Pacientes.DB Nombre José María")),
                 QStringLiteral("ASIGNADO"));
        QCOMPARE(otro.Pedir(QStringLiteral("grabar Pacientes.DB")), QStringLiteral("GRABADO"));
        QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT \"Nombre\" FROM \"Pacientes\" "
                                                     "WHERE \"Control\" = 1"))
                     .toString(),
                 QStringLiteral("José María"));
    }

    void copiaMuertaConUnaTablaExclusivaLaSuelta()
    {
        TBaseDePruebaPostgres practica;
        auto base = practica.Abrir();
        TProcesoAuxiliar otro(QStringLiteral("aux_editor"),
                              {QStringLiteral("--postgres"), practica.Conexion()});
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otro.Pedir(QStringLiteral("exclusivo Control.DB")), QStringLiteral("EXCLUSIVA"));
        TTabla control(*base, QStringLiteral("Control.DB"));
        try {
            control.AbrirExclusivo();
            QFAIL("apertura exclusiva concedida con la tabla tomada por otro proceso");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::TablaOcupada);
        }
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, control.Abrir());
        otro.Matar();
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            try {
                control.AbrirExclusivo();
                break;
            } catch (const ErrorDeBaseDeDatos&) {
                QVERIFY2(reloj.elapsed() < LiberacionMs,
                         "la tabla siguió tomada por una copia muerta");
                QThread::msleep(5);
            }
        }
        QVERIFY(control.Activo());
    }

    void masFilasQueElTopeFallaConMensajeYSinDanio()
    {
        const int tope = TBloqueosPostgres::MaximoDeFilas;
        TBaseDePruebaPostgres practica;
        auto base = practica.Abrir();
        auto otraCopia = practica.Abrir();
        agregarPacientes(*base, tope + 1);

        // One dataset per row, as windows that each keep a row in edit.
        std::vector<std::unique_ptr<TTabla>> editores;
        auto editorDe = [&](int control) {
            auto t = std::make_unique<TTabla>(*base, QStringLiteral("Pacientes.DB"));
            t->EstablecerOrden(QStringLiteral("Control"));
            t->Abrir();
            if (!t->BuscarClave({control})) qFatal("no está el paciente %d", control);
            return t;
        };
        for (int i = 1; i <= tope; ++i) {
            editores.push_back(editorDe(i));
            editores.back()->Editar();
        }
        QCOMPARE(bloqueosDelServidor(*base, *otraCopia, QStringLiteral("ExclusiveLock")), tope);

        auto demas = editorDe(tope + 1);
        const auto error = intentarEditar(*demas);
        QVERIFY2(error.has_value(), "se tomó una fila más allá del tope");
        QVERIFY2(error->mensaje().contains(QStringLiteral("demasiados registros en edición")),
                 qPrintable(error->mensaje()));
        QCOMPARE(demas->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(bloqueosDelServidor(*base, *otraCopia, QStringLiteral("ExclusiveLock")), tope);

        // What was held is still held against other copies, and still usable here.
        TTabla ajena(*otraCopia, QStringLiteral("Pacientes.DB"));
        ajena.EstablecerOrden(QStringLiteral("Control"));
        ajena.Abrir();
        for (int control : {1, tope}) {
            QVERIFY(ajena.BuscarClave({control}));
            const auto ajeno = intentarEditar(ajena);
            QVERIFY(ajeno.has_value());
            QCOMPARE(ajeno->tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        }
        editores.front()->Campo(QStringLiteral("Apellido")).AsignarTexto(QStringLiteral("Núñez"));
        editores.front()->Grabar();
        QCOMPARE(editores.front()->Campo(QStringLiteral("Apellido")).ComoTexto(),
                 QStringLiteral("Núñez"));

        // The posted row is free again, and its place may be taken.
        QVERIFY(ajena.BuscarClave({1}));
        QVERIFY(!intentarEditar(ajena));
        ajena.Cancelar();
        QVERIFY(!intentarEditar(*demas));
        demas->Cancelar();

        // The server goes on taking connections and locks.
        auto nueva = practica.Abrir();
        QCOMPARE(
            ProcesosValor(*nueva, QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\"")).toInt(),
            tope + 1);
        TTabla deLaNueva(*nueva, QStringLiteral("Pacientes.DB"));
        deLaNueva.EstablecerOrden(QStringLiteral("Control"));
        deLaNueva.Abrir();
        QVERIFY(deLaNueva.BuscarClave({tope + 1}));
        QVERIFY(!intentarEditar(deLaNueva));
        deLaNueva.Cancelar();

        // Every lock goes with the datasets.
        editores.clear();
        demas.reset();
        QCOMPARE(bloqueosDelServidor(*base, *otraCopia, QStringLiteral("ExclusiveLock")), 0);
    }
};

QTEST_GUILESS_MAIN(PruebaPostgresBloqueos)
#include "test_postgres_bloqueos.moc"

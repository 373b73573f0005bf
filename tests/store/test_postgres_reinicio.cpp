// The server restarted, or stopped for a while, under a copy of the program
// that has a row in edit: the copy is told the connection was lost, keeps
// what the user typed, and the next operation once the server is back
// connects again and goes through; unless another copy took the row
// meanwhile. The tests run their own server, since they stop it.
#include "ErrorDeBaseDeDatos.h"
#include "Intentar.h"
#include "ProcesosAuxiliares.h"
#include "ServidorPostgres.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QtTest>
#include <optional>
#include <set>
#include <vector>

namespace {

QString nombreGuardado(TBaseDeDatos& base, int control)
{
    return ProcesosValor(
               base, QStringLiteral("SELECT \"Nombre\" FROM \"Pacientes\" WHERE \"Control\" = ?"),
               {control})
        .toString();
}

} // namespace

class PruebaPostgresReinicio : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TServidorPropio> servidor_;
    std::unique_ptr<TBaseDePruebaPostgres> practica_;
    std::unique_ptr<TBaseDeDatos> base_;
    std::unique_ptr<TTabla> pacientes_;

    // The first patient in edit, with the user's typing not yet posted.
    void editarConCambios()
    {
        pacientes_->Primero();
        pacientes_->Editar();
        pacientes_->Campo(QStringLiteral("Nombre")).AsignarTexto(QStringLiteral("María José"));
        pacientes_->Campo(QStringLiteral("Observaciones"))
            .AsignarTexto(QStringLiteral("Escrito antes del corte"));
    }

    // The post fails telling the connection was lost, and nothing typed is lost.
    void grabarFallaPorConexionPerdida()
    {
        const auto error = intentar([&] { pacientes_->Grabar(); });
        QVERIFY2(error.has_value(), "se grabó sin servidor");
        QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::ConexionPerdida);
        QVERIFY2(error->mensaje().startsWith(
                     QStringLiteral("No hay conexión con el servidor de la base de datos")) &&
                     error->mensaje().contains(QStringLiteral("no se grabó todavía")),
                 qPrintable(error->mensaje()));
        QCOMPARE(pacientes_->Estado(), EstadoDataSet::Edicion);
        QVERIFY(pacientes_->Modificado());
        QCOMPARE(pacientes_->Campo(QStringLiteral("Nombre")).ComoTexto(),
                 QStringLiteral("María José"));
        QCOMPARE(pacientes_->Campo(QStringLiteral("Observaciones")).ComoTexto(),
                 QStringLiteral("Escrito antes del corte"));
    }

private slots:
    void initTestCase()
    {
        PRELVO_REQUIERE_POSTGRES();
        if (PruebasPostgres::Programas().isEmpty())
            QSKIP("Sin los programas del servidor (PRELVO_PG_BIN): no se puede reiniciar uno.");
        servidor_ = std::make_unique<TServidorPropio>();
        QVERIFY2(servidor_->Error().isEmpty(), qPrintable(servidor_->Error()));
    }

    void init()
    {
        // A lost session's statements are dropped without a word.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("statement")));
        practica_ = std::make_unique<TBaseDePruebaPostgres>(servidor_->Conexion());
        base_ = practica_->Abrir();
        pacientes_ = std::make_unique<TTabla>(*base_, QStringLiteral("Pacientes.DB"));
        pacientes_->Abrir();
        pacientes_->AgregarConValores({1, QStringLiteral("Abarca"), QStringLiteral("Ana")});
        pacientes_->AgregarConValores({2, QStringLiteral("Zapata"), QStringLiteral("Zoe")});
    }

    void cleanup()
    {
        pacientes_.reset();
        base_.reset();
        // A failed test may leave the server stopped.
        if (servidor_) servidor_->Iniciar();
        practica_.reset();
    }

    void grabarDespuesDeReiniciarElServidor()
    {
        editarConCambios();
        QVERIFY2(servidor_->Reiniciar(), qPrintable(servidor_->Error()));
        grabarFallaPorConexionPerdida();
        if (QTest::currentTestFailed()) return;

        // Told once: the next post connects again and goes through.
        pacientes_->Grabar();
        QCOMPARE(pacientes_->Estado(), EstadoDataSet::Consulta);
        auto otra = practica_->Abrir();
        QCOMPARE(nombreGuardado(*otra, 1), QStringLiteral("María José"));

        // Everything else works on the new connection: moves, locks, numbers.
        pacientes_->Ultimo();
        pacientes_->Editar();
        TTabla ajena(*otra, QStringLiteral("Pacientes.DB"));
        ajena.Abrir();
        ajena.Ultimo();
        const auto ocupada = intentar([&] { ajena.Editar(); });
        QVERIFY(ocupada.has_value());
        QCOMPARE(ocupada->tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        pacientes_->Cancelar();
        TTabla control(*base_, QStringLiteral("Control.DB"));
        QCOMPARE(SiguienteControl(control, 1), 1);
    }

    void grabarMientrasElServidorSigueDetenido()
    {
        editarConCambios();
        QVERIFY2(servidor_->Detener(), qPrintable(servidor_->Error()));
        grabarFallaPorConexionPerdida();
        if (QTest::currentTestFailed()) return;
        // Still down: every try says so, and the row stays in edit.
        grabarFallaPorConexionPerdida();
        if (QTest::currentTestFailed()) return;
        QVERIFY2(servidor_->Iniciar(), qPrintable(servidor_->Error()));
        pacientes_->Grabar();
        QCOMPARE(pacientes_->Estado(), EstadoDataSet::Consulta);
        QCOMPARE(nombreGuardado(*practica_->Abrir(), 1), QStringLiteral("María José"));
    }

    void filaTomadaPorOtraCopiaDuranteElCorte()
    {
        editarConCambios();
        QVERIFY2(servidor_->Reiniciar(), qPrintable(servidor_->Error()));
        // The server let go of this copy's lock with its session: another
        // copy takes the row and changes it.
        TProcesoAuxiliar otra(QStringLiteral("aux_editor"),
                              {QStringLiteral("--postgres"), practica_->Conexion()});
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otra.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));
        QCOMPARE(otra.Pedir(QStringLiteral("asignar Pacientes.DB Nombre Anita")),
                 QStringLiteral("ASIGNADO"));
        QCOMPARE(otra.Pedir(QStringLiteral("grabar Pacientes.DB")), QStringLiteral("GRABADO"));
        QCOMPARE(otra.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));

        grabarFallaPorConexionPerdida();
        if (QTest::currentTestFailed()) return;
        // Connected again, this copy no longer holds the row: its post is
        // refused as a held row is, and the other copy's change stands.
        const auto error = intentar([&] { pacientes_->Grabar(); });
        QVERIFY2(error.has_value(), "se grabó sobre una fila que otra copia tiene tomada");
        QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        QCOMPARE(pacientes_->Estado(), EstadoDataSet::Edicion);
        QCOMPARE(pacientes_->Campo(QStringLiteral("Nombre")).ComoTexto(),
                 QStringLiteral("María José"));
        QCOMPARE(nombreGuardado(*base_, 1), QStringLiteral("Anita"));
        pacientes_->Cancelar();
        QCOMPARE(pacientes_->Campo(QStringLiteral("Nombre")).ComoTexto(), QStringLiteral("Anita"));
    }

    void eliminarFilaTomadaPorOtraCopiaDuranteElCorte()
    {
        editarConCambios();
        QVERIFY2(servidor_->Reiniciar(), qPrintable(servidor_->Error()));
        TProcesoAuxiliar otra(QStringLiteral("aux_editor"),
                              {QStringLiteral("--postgres"), practica_->Conexion()});
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otra.Pedir(QStringLiteral("editar Pacientes.DB 1")), QStringLiteral("EDITANDO"));
        grabarFallaPorConexionPerdida();
        if (QTest::currentTestFailed()) return;
        // The row is another copy's now: deleting it is refused as editing it is.
        const auto error = intentar([&] { pacientes_->Eliminar(); });
        QVERIFY2(error.has_value(), "se eliminó una fila que otra copia tiene tomada");
        QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        QCOMPARE(
            ProcesosValor(*base_, QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\"")).toInt(), 2);
    }

    void filaCambiadaPorOtraCopiaDuranteElCorte()
    {
        editarConCambios();
        QVERIFY2(servidor_->Reiniciar(), qPrintable(servidor_->Error()));
        // Another copy changes the row and lets it go before this one is back.
        {
            TProcesoAuxiliar otra(QStringLiteral("aux_editor"),
                                  {QStringLiteral("--postgres"), practica_->Conexion()});
            QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
            QCOMPARE(otra.Pedir(QStringLiteral("editar Pacientes.DB 1")),
                     QStringLiteral("EDITANDO"));
            QCOMPARE(otra.Pedir(QStringLiteral("asignar Pacientes.DB Nombre Anita")),
                     QStringLiteral("ASIGNADO"));
            QCOMPARE(otra.Pedir(QStringLiteral("grabar Pacientes.DB")), QStringLiteral("GRABADO"));
        }
        grabarFallaPorConexionPerdida();
        if (QTest::currentTestFailed()) return;
        // The row is free now, but it is not the row this copy began to
        // edit: writing over it would lose the other copy's change unseen.
        const auto error = intentar([&] { pacientes_->Grabar(); });
        QVERIFY2(error.has_value(), "se grabó encima del cambio de otra copia");
        QCOMPARE(nombreGuardado(*base_, 1), QStringLiteral("Anita"));
        QCOMPARE(pacientes_->Estado(), EstadoDataSet::Edicion);
        QCOMPARE(pacientes_->Campo(QStringLiteral("Nombre")).ComoTexto(),
                 QStringLiteral("María José"));
    }

    // A copy whose session went while it held the counter table in a write
    // transaction, and whose server is back by the time the transaction is
    // undone, leaves the table free: letting go of it must not take it again
    // on the new session, or no other copy could draw a number.
    void contadoresLibresDespuesDeUnaTransaccionCortada()
    {
        {
            TTransaccion transaccion(*base_);
            TTabla control(*base_, QStringLiteral("Control.DB"));
            control.AbrirExclusivo();
            control.Primero();
            control.Cerrar(); // held to the end of the transaction
            QVERIFY2(servidor_->Reiniciar(), qPrintable(servidor_->Error()));
            const auto error = intentar([&] { ProcesosValor(*base_, QStringLiteral("SELECT 1")); });
            QVERIFY2(error.has_value(), "la sesión sobrevivió al reinicio");
            QCOMPARE(error->tipo(), ErrorDeBaseDeDatos::Tipo::ConexionPerdida);
        }
        TProcesoAuxiliar otra(QStringLiteral("aux_editor"),
                              {QStringLiteral("--postgres"), practica_->Conexion()});
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otra.Pedir(QStringLiteral("exclusivo Control.DB")), QStringLiteral("EXCLUSIVA"));
        QCOMPARE(otra.Pedir(QStringLiteral("cerrar Control.DB")), QStringLiteral("CERRADA"));
        QVERIFY(otra.Pedir(QStringLiteral("numero 1")).startsWith(u"NUMERO "));
        // And this copy, connected again, draws the next one.
        TTabla control(*base_, QStringLiteral("Control.DB"));
        QVERIFY(SiguienteControl(control, 1) > 0);
    }

    // Four copies drawing numbers while the server restarts under them, three
    // times: a copy whose session went in the middle of a number is told so
    // and draws again, and no number is ever handed out twice (a number handed
    // out whose counter was not committed would be drawn again by the next).
    void numerosDuranteReiniciosDelServidor()
    {
        const int procesos = 4, cantidad = 400;
        std::vector<std::unique_ptr<TProcesoAuxiliar>> copias;
        for (int i = 0; i < procesos; ++i) {
            copias.push_back(std::make_unique<TProcesoAuxiliar>(
                QStringLiteral("aux_numerador"),
                QStringList{QStringLiteral("--postgres"), practica_->Conexion(),
                            QString::number(cantidad), QStringLiteral("1"),
                            QStringLiteral("persistente")}));
            QCOMPARE(copias.back()->Leer(), QStringLiteral("LISTO"));
        }
        for (auto& c : copias)
            c->Escribir(QStringLiteral("ya"));
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(i == 0 ? 300 : 600);
            QVERIFY2(servidor_->Reiniciar(), qPrintable(servidor_->Error()));
        }
        std::vector<int> numeros;
        int perdidas = 0;
        // Well inside the test's own time limit, so that copies that stop
        // getting anywhere are reported with what they said.
        const QDeadlineTimer limite(180000);
        for (auto& c : copias) {
            const auto leer = [&] { return c->Leer(int(qMax<qint64>(1, limite.remainingTime()))); };
            for (QString linea = leer(); !linea.startsWith(u"FIN"); linea = leer()) {
                QVERIFY2(
                    !linea.isNull() && !linea.startsWith(u"ERROR"),
                    qPrintable(QStringLiteral("%1 (%2 números, %3 intentos perdidos) %4")
                                   .arg(linea.isNull() ? QStringLiteral("sin respuesta") : linea)
                                   .arg(numeros.size())
                                   .arg(perdidas)
                                   .arg(c->Errores())));
                if (linea == u"PERDIDA")
                    ++perdidas;
                else
                    numeros.push_back(linea.toInt());
            }
        }
        const std::set<int> distintos(numeros.begin(), numeros.end());
        qInfo("%d copias x %d números con 3 reinicios: %d distintos, %d intentos perdidos",
              procesos, cantidad, int(distintos.size()), perdidas);
        QVERIFY2(perdidas > 0, "los reinicios no alcanzaron a ninguna copia");
        QCOMPARE(int(distintos.size()), procesos * cantidad);
        // The counter never stands below a number handed out.
        auto otra = practica_->Abrir();
        QVERIFY(
            ProcesosValor(*otra, QStringLiteral("SELECT \"Control\" FROM \"Control\"")).toInt() >=
            *distintos.rbegin());
    }

    void tablaAbiertaSigueAbiertaDespuesDeReconectar()
    {
        // An open table keeps other copies from opening it exclusively, also
        // once this copy connected again.
        QVERIFY2(servidor_->Reiniciar(), qPrintable(servidor_->Error()));
        intentar([&] { pacientes_->Primero(); }); // may be the one told of the lost connection
        pacientes_->Primero();
        TProcesoAuxiliar otra(QStringLiteral("aux_editor"),
                              {QStringLiteral("--postgres"), practica_->Conexion()});
        QCOMPARE(otra.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(otra.Pedir(QStringLiteral("exclusivo Pacientes.DB")), QStringLiteral("OCUPADA"));
        pacientes_->Cerrar();
        QCOMPARE(otra.Pedir(QStringLiteral("exclusivo Pacientes.DB")), QStringLiteral("EXCLUSIVA"));
    }
};

QTEST_GUILESS_MAIN(PruebaPostgresReinicio)
#include "test_postgres_reinicio.moc"

// Record numbering on the counter table: each kind advances its own counter,
// the bound restarts numbering after "Game Over", kind 1000 restarts with
// the year, unknown kinds change nothing, and a counter table that cannot
// serve gives a clear error at once instead of a hang.
#include "BaseDeDatos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Operador.h"
#include "Practica.h"
#include "ProcesosAuxiliares.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Fields of the counter row, read together as a snapshot so that a test can see a change in a
// counter it did not draw from.
const QStringList Contadores{"Control",       "ControlComunicar", "ControlDirecciones",
                             "ControlBonos",  "ControlCierres",   "ControlComparables",
                             "SolicitudAnio", "SolicitudNro"};

// A connection of its own to the practice's file, as another program would
// have: the counters are read and set behind the store's back.
class TConexionCruda
{
public:
    explicit TConexionCruda(const QString& archivo)
    {
        {
            // The handle lives just inside this inner block; the connection stays registered under
            // its name, and the methods below fetch it from there.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
            db.setDatabaseName(archivo);
            // With this timeout SQLite waits up to 5 s for a lock held by the store before a
            // statement here fails.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            db.open();
        }
    }
    // Qt wants no handle or query in use when a connection is removed. The methods keep theirs as
    // locals, so none is left by now.
    ~TConexionCruda() { QSqlDatabase::removeDatabase(nombre_); }

    bool Ejecutar(const QString& sql, const QVariantList& parametros = {})
    {
        // Values are bound by position. Table and field names can't be bound, so callers write
        // them into the text.
        QSqlQuery q(QSqlDatabase::database(nombre_));
        q.prepare(sql);
        for (int i = 0; i < parametros.size(); ++i)
            q.bindValue(i, parametros[i]);
        return q.exec();
    }
    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(nombre_));
        // A failed query and one without rows both give an invalid QVariant, which turns into 0 in
        // LeerContadores.
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    QMap<QString, qint64> LeerContadores()
    {
        QMap<QString, qint64> m;
        for (const QString& c : Contadores)
            m[c] = Valor(QStringLiteral("SELECT \"%1\" FROM \"Control\"").arg(c)).toLongLong();
        return m;
    }
    void Poner(const QString& campo, qint64 valor)
    {
        // There is no WHERE because the table is meant to hold a single row. A failure here is
        // recorded but returns from Poner alone, and the calling test goes on.
        QVERIFY(Ejecutar(QStringLiteral("UPDATE \"Control\" SET \"%1\" = ?").arg(campo), {valor}));
    }

private:
    QString nombre_ = QStringLiteral("cruda");
};

} // namespace

// The tests draw through `tControl_` and check through `cruda_`, so what they compare is what
// reached the file, not what the store remembers. init() builds a new practice for each data row,
// so counters never carry over.
class PruebaSiguienteControl : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters: the table is built on `*base_`, and the base on the
    // practice's file, so destruction in reverse order takes the dependent ones first.
    std::unique_ptr<TPracticaDePrueba> practica_;
    std::unique_ptr<TBaseSqlite> base_;
    std::unique_ptr<TTabla> tControl_;
    std::unique_ptr<TConexionCruda> cruda_;
    TOperadorAutomatico operador_;

private slots:
    void init()
    {
        practica_ = std::make_unique<TPracticaDePrueba>();
        QVERIFY(practica_->Valida());
        base_ = practica_->Abrir();
        tControl_ = std::make_unique<TTabla>(*base_, QStringLiteral("Control.DB"));
        cruda_ = std::make_unique<TConexionCruda>(practica_->Archivo());
        // The operator outlives the single test, so messages from the one before are cleared.
        operador_.mostrados.clear();
        TOperador::Instalar(&operador_);
    }
    void cleanup()
    {
        // The operator is uninstalled first, then the objects go from the dependent to what they
        // depend on: table before base, base before practice.
        TOperador::Instalar(nullptr);
        cruda_.reset();
        tControl_.reset();
        base_.reset();
        practica_.reset();
    }

    void cadaTipoAvanzaSoloSuContador_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("1 pacientes, directorios y caja") << 1 << "Control";
        QTest::newRow("2 comunicaciones") << 2 << "ControlComunicar";
        QTest::newRow("3 direcciones") << 3 << "ControlDirecciones";
        QTest::newRow("4") << 4 << "ControlBonos";
        QTest::newRow("5") << 5 << "ControlCierres";
        QTest::newRow("500") << 500 << "ControlComparables";
    }
    void cadaTipoAvanzaSoloSuContador()
    {
        QFETCH(int, tipo);
        QFETCH(QString, campo);
        // Gives the eight counters different values, 11, 21, 31 up to 81, so that a draw from the
        // wrong one can't pass by luck. Kind 3 starts at 31 and must give 32, then 33.
        for (int i = 0; i < Contadores.size(); ++i)
            cruda_->Poner(Contadores[i], 10 * (i + 1) + 1);
        QMap<QString, qint64> esperado = cruda_->LeerContadores();

        const int primero = int(esperado[campo]) + 1;
        QCOMPARE(SiguienteControl(*tControl_, tipo), primero);
        QCOMPARE(SiguienteControl(*tControl_, tipo), primero + 1);
        // Just the drawn field is moved in the expected snapshot; comparing the whole map then
        // proves the other seven stayed put.
        esperado[campo] = primero + 1;
        QCOMPARE(cruda_->LeerContadores(), esperado);
        QVERIFY(!tControl_->Activo());
        QVERIFY(operador_.mostrados.isEmpty());
    }

    void tiposDesconocidosNoCambianNada_data()
    {
        QTest::addColumn<int>("tipo");
        // Includes the numbers next to the known kinds: 0 and 6 around 1 to 5, 999 and 1001 around
        // 1000.
        for (int tipo : {0, 6, 7, -1, 999, 1001})
            QTest::newRow(qPrintable(QString::number(tipo))) << tipo;
    }
    void tiposDesconocidosNoCambianNada()
    {
        QFETCH(int, tipo);
        cruda_->Poner(QStringLiteral("Control"), 41);
        const auto antes = cruda_->LeerContadores();
        // An unknown kind is answered with -1 and not with an exception, so callers have to look
        // at the result.
        QCOMPARE(SiguienteControl(*tControl_, tipo), -1);
        QCOMPARE(cruda_->LeerContadores(), antes);
        QVERIFY(!tControl_->Activo());
    }

    void cotaReiniciaEnUnoConGameOver()
    {
        // One below the bound: the next draw gives 2147483639, still a valid number and without a
        // message. The draw after that is the one that restarts.
        cruda_->Poner(QStringLiteral("Control"), 2147483638);
        cruda_->Poner(QStringLiteral("ControlComunicar"), 7);
        QCOMPARE(SiguienteControl(*tControl_, 1), 2147483639);
        QCOMPARE(cruda_->LeerContadores()[QStringLiteral("Control")], 2147483639);
        QVERIFY(operador_.mostrados.isEmpty());

        QCOMPARE(SiguienteControl(*tControl_, 1), 1);
        QCOMPARE(operador_.mostrados, QStringList{QStringLiteral("Game Over")});
        QCOMPARE(cruda_->LeerContadores()[QStringLiteral("Control")], 1);
        // Restarting one counter must leave the others where they were.
        QCOMPARE(cruda_->LeerContadores()[QStringLiteral("ControlComunicar")], 7);
        QVERIFY(!tControl_->Activo());

        // Numbering goes on normally from 1, and the message is not shown again.
        QCOMPARE(SiguienteControl(*tControl_, 1), 2);
        QCOMPARE(operador_.mostrados.size(), 1);

        // The other kinds share the bound.
        cruda_->Poner(QStringLiteral("ControlDirecciones"), 2147483639);
        // Set right at the bound, so this first draw already restarts, and the list of messages
        // grows to two.
        QCOMPARE(SiguienteControl(*tControl_, 3), 1);
        QCOMPARE(operador_.mostrados.size(), 2);
    }

    void gameOverSeMuestraConLaTablaLiberada()
    {
        // Another copy must not wait on this copy's message box.
        struct TOperadorQueMira : TOperadorAutomatico
        {
            TTabla* tabla = nullptr;
            TBaseSqlite* otraBase = nullptr;
            // Stays false if the message never appears, so the test can't pass without the check
            // having run.
            bool libre = false;
            void AvisoDeAplicacion(const QString& texto) override
            {
                // The base class records the text, which the test compares afterwards.
                TOperadorAutomatico::AvisoDeAplicacion(texto);
                // Runs in the middle of SiguienteControl, at the moment the message is up. Taking
                // the table exclusively from a second connection is the real proof, since it
                // throws if the first one still holds it.
                libre = !tabla->Activo() && !otraBase->EnTransaccion();
                TTabla otra(*otraBase, QStringLiteral("Control.DB"));
                try {
                    otra.AbrirExclusivo();
                } catch (const ErrorDeBaseDeDatos&) {
                    libre = false;
                }
            }
        } mirador;
        // A second connection in this process plays the other copy.
        auto otraBase = practica_->Abrir();
        mirador.tabla = tControl_.get();
        mirador.otraBase = otraBase.get();
        TOperador::Instalar(&mirador);
        cruda_->Poner(QStringLiteral("Control"), 2147483639);
        QCOMPARE(SiguienteControl(*tControl_, 1), 1);
        QCOMPARE(mirador.mostrados, QStringList{QStringLiteral("Game Over")});
        QVERIFY(mirador.libre);
    }

    void tipo1000SigueElAnio()
    {
        cruda_->Poner(QStringLiteral("SolicitudAnio"), 2024);
        cruda_->Poner(QStringLiteral("SolicitudNro"), 14);
        // The number is year x 1000000 + count: 2024 with the count at 14 gives 2024000015. The
        // last day of 2024 still counts on to 16, and the first of 2025 starts again at 1.
        QCOMPARE(SiguienteControl(*tControl_, 1000, QDate(2024, 6, 1)), 2024000015);
        QCOMPARE(SiguienteControl(*tControl_, 1000, QDate(2024, 12, 31)), 2024000016);
        QCOMPARE(SiguienteControl(*tControl_, 1000, QDate(2025, 1, 1)), 2025000001);
        QCOMPARE(SiguienteControl(*tControl_, 1000, QDate(2025, 1, 1)), 2025000002);
        auto c = cruda_->LeerContadores();
        QCOMPARE(c[QStringLiteral("SolicitudAnio")], 2025);
        QCOMPARE(c[QStringLiteral("SolicitudNro")], 2);
        // Kind 1's counter is still at the 0 of a new practice, so kind 1000 keeps to its own two
        // fields.
        QCOMPARE(c[QStringLiteral("Control")], 0);
        // A date of an earlier year starts that year again too.
        QCOMPARE(SiguienteControl(*tControl_, 1000, QDate(2023, 3, 3)), 2023000001);
        QVERIFY(!tControl_->Activo());
    }

    void contadoresYTablasDeUnMismoTipoComparten()
    {
        // Kind 1 is one sequence whoever draws it.
        QCOMPARE(SiguienteControl(*tControl_, 1), 1);
        // The sequence lives in the file's counter row, not in the TTabla object, so a second
        // object goes on at 2. Kind 2 in between starts at 1 and doesn't disturb kind 1, which
        // gives 3.
        TTabla otraTabla(*base_, QStringLiteral("Control.DB"));
        QCOMPARE(SiguienteControl(otraTabla, 1), 2);
        QCOMPARE(SiguienteControl(*tControl_, 2), 1);
        QCOMPARE(SiguienteControl(*tControl_, 1), 3);
    }

    void tablaAbiertaPorElLlamadorSeCierra()
    {
        // A caller may hand over an open table but gets it back closed, and has to open it again
        // before reading from it.
        tControl_->Abrir();
        QCOMPARE(SiguienteControl(*tControl_, 1), 1);
        QVERIFY(!tControl_->Activo());
    }

    void tablaDeContadoresAusente()
    {
        // Dropped through the raw connection, so the store finds out just when it tries to draw.
        QVERIFY(cruda_->Ejecutar(QStringLiteral("DROP TABLE \"Control\"")));
        try {
            SiguienteControl(*tControl_, 1);
            QFAIL("se obtuvo un número sin tabla de contadores");
        } catch (const ErrorDeBaseDeDatos& e) {
            // Only a busy table is tried again (for seconds): a missing one
            // fails at the first try.
            QVERIFY(e.tipo() != ErrorDeBaseDeDatos::Tipo::TablaOcupada);
            QVERIFY2(e.mensaje().contains(QStringLiteral("Control")), qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().startsWith(QStringLiteral("Falta la tabla Control")),
                     qPrintable(e.mensaje()));
        }
        // The error path must tidy up like the normal one, leaving no open table and no
        // transaction.
        QVERIFY(!tControl_->Activo());
        QVERIFY(!base_->EnTransaccion());
    }

    void tablaDeContadoresPerdidaSeRehaceDespuesDeLoNumerado()
    {
        // Rows numbered before the counter table was lost.
        auto agregar = [this](const QString& tabla, const QVariantList& valores) {
            // Opens a table of its own for each row; the values fill the fields in order, with the
            // record's number first.
            TTabla t(*base_, tabla);
            t.Abrir();
            t.AgregarConValores(valores);
        };
        agregar(QStringLiteral("Pacientes.DB"), {17, QStringLiteral("Abarca")});
        // A lower number added after a higher one, so taking the last row in place of the highest
        // would give a wrong start.
        agregar(QStringLiteral("Pacientes.DB"), {5, QStringLiteral("Zapata")});
        agregar(QStringLiteral("MovimientosDeCaja.db"), {30, QDate(2024, 1, 2)});
        agregar(QStringLiteral("Tarjetas.DB"), {22, QStringLiteral("Visa")});
        // Pictures draw their numbers from the same counter.
        agregar(QStringLiteral("Imagenes.db"), {40, 17});
        agregar(QStringLiteral("Comunicar.DB"), {9, 17});
        agregar(QStringLiteral("Direcciones.db"), {4, 17});
        QVERIFY(cruda_->Ejecutar(QStringLiteral("DROP TABLE \"Control\"")));

        // The table goes before its base is replaced, because it was built on the old one.
        tControl_.reset();
        base_ = practica_->Abrir();
        Practica::Preparar(*base_);
        tControl_ = std::make_unique<TTabla>(*base_, QStringLiteral("Control.DB"));
        // Kind 1 goes on after the highest number among its tables: of 17, 5, 30, 22 and 40 that
        // is 40, so 41. Kind 2 goes from 9 to 10 and kind 3 from 4 to 5, while kind 4 has no rows
        // here and starts at 1.
        QCOMPARE(SiguienteControl(*tControl_, 1), 41);
        QCOMPARE(SiguienteControl(*tControl_, 2), 10);
        QCOMPARE(SiguienteControl(*tControl_, 3), 5);
        QCOMPARE(SiguienteControl(*tControl_, 4), 1);

        // Emptied rather than dropped, the same.
        QVERIFY(cruda_->Ejecutar(QStringLiteral("DELETE FROM \"Control\"")));
        Practica::Preparar(*base_);
        // 41 again and not 42: the 41 drawn before was never stored in a row, and the start is
        // worked out from the rows.
        QCOMPARE(SiguienteControl(*tControl_, 1), 41);
    }

    void tablaDeContadoresSinLosCamposDeOtrosTipos()
    {
        // Kinds 4, 5, 500 and 1000 are nobody's in this program: a counter
        // table without their fields still numbers kinds 1 to 3.
        QVERIFY(cruda_->Ejecutar(QStringLiteral("DROP TABLE \"Control\"")));
        // Built by hand with three counters and no field for the other kinds; the row added next
        // holds 41, 7 and 3.
        QVERIFY(
            cruda_->Ejecutar(QStringLiteral("CREATE TABLE \"Control\" (\"IdFila\" INTEGER PRIMARY "
                                            "KEY AUTOINCREMENT, \"Control\" INTEGER, "
                                            "\"ControlComunicar\" INTEGER, \"ControlDirecciones\" "
                                            "INTEGER, \"Clave_\" TEXT NOT NULL DEFAULT '')")));
        QVERIFY(cruda_->Ejecutar(
            QStringLiteral("INSERT INTO \"Control\" (\"Control\", \"ControlComunicar\", "
                           "\"ControlDirecciones\") VALUES (41, 7, 3)")));

        tControl_.reset();
        base_ = practica_->Abrir();
        Practica::Preparar(*base_);
        tControl_ = std::make_unique<TTabla>(*base_, QStringLiteral("Control.DB"));
        // Preparar must keep the values it finds, so the draws give 42, 8 and 4. Kinds 5 and 1000
        // had no field to go on from and start at 1.
        QCOMPARE(SiguienteControl(*tControl_, 1), 42);
        QCOMPARE(SiguienteControl(*tControl_, 2), 8);
        QCOMPARE(SiguienteControl(*tControl_, 3), 4);
        QCOMPARE(SiguienteControl(*tControl_, 5), 1);
        QCOMPARE(SiguienteControl(*tControl_, 1000, QDate(2024, 2, 2)), 2024000001);
        // The draws for the other kinds must not have moved kind 1's counter.
        QCOMPARE(cruda_->LeerContadores()[QStringLiteral("Control")], 42);
    }

    void tablaDeContadoresVacia()
    {
        // The table is still there but has lost its row. That is another error than a missing
        // table, and its message has to say "vacía".
        QVERIFY(cruda_->Ejecutar(QStringLiteral("DELETE FROM \"Control\"")));
        try {
            SiguienteControl(*tControl_, 2);
            QFAIL("se obtuvo un número sin fila de contadores");
        } catch (const ErrorDeBaseDeDatos& e) {
            // Said at once, not tried again as a busy table is.
            QVERIFY(e.tipo() != ErrorDeBaseDeDatos::Tipo::TablaOcupada);
            QVERIFY2(e.mensaje().contains(QStringLiteral("vacía")), qPrintable(e.mensaje()));
        }
        QVERIFY(!tControl_->Activo());
        QVERIFY(!base_->EnTransaccion());
    }
};

QTEST_GUILESS_MAIN(PruebaSiguienteControl)
#include "test_siguientecontrol.moc"

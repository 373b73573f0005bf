// The two server users a practice has: the owner of its tables, who makes
// and changes them (the move, the restore, the import), and a workstation's
// user who may only read and write rows. The workstation's user opens a
// practice the owner made, reads, writes and numbers rows, and can neither
// drop nor empty a table; what the practice lacks it is told by name. The
// users are made on the test server with the SQL the README gives.
#include "BasePostgres.h"
#include "Campos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Intentar.h"
#include "Practica.h"
#include "PracticaTemporal.h"
#include "ServidorPostgres.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

class PruebaPostgresRoles : public QObject
{
    Q_OBJECT

private:
    // Made here, never taken from outside: safe to put into SQL text.
    const QString sufijo_ = QString::number(QCoreApplication::applicationPid());
    const QString dueno_ = QStringLiteral("prelvo_dueno_") + sufijo_;
    const QString datos_ = QStringLiteral("prelvo_datos_") + sufijo_;
    const QString base_ = QStringLiteral("prelvo_roles_") + sufijo_;

    QString como(const QString& usuario) const
    {
        return PruebasPostgres::Servidor() +
               QStringLiteral(" user=%1 dbname=%2").arg(usuario, base_);
    }

    void servidor(const QString& sql)
    {
        TBasePostgres(PruebasPostgres::Servidor()).EjecutarDirecto(sql);
    }

    void borrarTodo()
    {
        PracticaTemporal::BorrarBase(base_, PruebasPostgres::Servidor());
        for (const QString& rol : {datos_, dueno_}) {
            try {
                servidor(QStringLiteral("DROP ROLE IF EXISTS %1").arg(rol));
            } catch (const ErrorDeBaseDeDatos& e) {
                qWarning("No se pudo borrar el usuario %s: %s", qPrintable(rol), e.what());
            }
        }
    }

private slots:
    void initTestCase()
    {
        PRELVO_REQUIERE_POSTGRES();
        borrarTodo();
        // The owner: a user of its own that owns the practice's database.
        servidor(QStringLiteral("CREATE ROLE %1 LOGIN").arg(dueno_));
        servidor(QStringLiteral("CREATE ROLE %1 LOGIN").arg(datos_));
        servidor(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(base_, dueno_));
        // What the README has the owner run, once, in the practice's database.
        TBasePostgres dueno(como(dueno_));
        for (const QString& sql : {
                 QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(base_),
                 QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(base_, datos_),
                 QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
                 QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(datos_),
                 QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, "
                                "UPDATE, DELETE ON TABLES TO %1")
                     .arg(datos_),
                 QStringLiteral(
                     "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE ON SEQUENCES TO %1")
                     .arg(datos_),
             })
            dueno.EjecutarDirecto(sql);
        Practica::CrearPracticaVacia(dueno, QStringLiteral("Dra. Dueña"), QStringLiteral("MP 1"));
    }

    void cleanupTestCase()
    {
        if (PruebasPostgres::MotivoParaOmitir().isEmpty()) borrarTodo();
    }

    // The workstation's user opens the practice as the program does (the
    // catalogue read, nothing made), reads, adds, changes and numbers rows.
    void abreYTrabajaConLasFilas()
    {
        TBasePostgres base(como(datos_));
        Practica::Preparar(base);
        TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
        pacientes.Abrir();
        TTabla control(base, QStringLiteral("Control.DB"));
        const int numero = SiguienteControl(control, TipoDeNumero::Control);
        pacientes.AgregarConValores({numero, QStringLiteral("Rolón"), QStringLiteral("Ana")});
        pacientes.Editar();
        pacientes.Campo(Campos::Pacientes::Nombre).AsignarTexto(QStringLiteral("Ana María"));
        pacientes.Grabar();
        TBasePostgres dueno(como(dueno_));
        TTabla leida(dueno, QStringLiteral("Pacientes.DB"));
        leida.Abrir();
        QVERIFY(leida.BuscarClave({QStringLiteral("Rolón"), QStringLiteral("Ana María")}));
        QCOMPARE(leida.Campo(Campos::Pacientes::Control).ComoEntero(), numero);
        pacientes.Eliminar();
        QVERIFY(pacientes.Vacio());
    }

    // Neither dropping, emptying nor changing a table is the workstation's.
    void noPuedeBorrarNiVaciarTablas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("DROP") << "DROP TABLE \"Turnos\"";
        QTest::newRow("TRUNCATE") << "TRUNCATE \"Pacientes\"";
        QTest::newRow("ALTER") << "ALTER TABLE \"Pacientes\" ADD COLUMN \"Otro\" TEXT";
        QTest::newRow("CREATE TABLE") << "CREATE TABLE \"Otra\" (x INTEGER)";
        QTest::newRow("DROP INDEX") << "DROP INDEX \"Turnos_Unico_Fecha_Hora\"";
    }
    void noPuedeBorrarNiVaciarTablas()
    {
        QFETCH(QString, sql);
        TBasePostgres base(como(datos_));
        const auto error = intentar([&] { base.EjecutarDirecto(sql); });
        QVERIFY2(error.has_value(), "el usuario de los puestos cambió las tablas");
        QVERIFY2(error->mensaje().contains(QStringLiteral("no tiene permiso")),
                 qPrintable(error->mensaje()));
        TBasePostgres dueno(como(dueno_));
        QVERIFY(dueno.ExisteTabla(QStringLiteral("Turnos")));
        QVERIFY(dueno.ExisteIndice(QStringLiteral("Turnos_Unico_Fecha_Hora")));
    }

    // An index the practice lacks: the workstation cannot make it and says
    // which; once the owner opens the practice it is made, and the
    // workstation opens it again.
    void faltaUnIndice_data()
    {
        QTest::addColumn<QString>("indice");
        QTest::newRow("de búsqueda") << "Comunicar_Por_Control";
        QTest::newRow("una fila por clave") << "Turnos_Unico_Fecha_Hora";
    }
    void faltaUnIndice()
    {
        QFETCH(QString, indice);
        {
            TBasePostgres dueno(como(dueno_));
            QVERIFY(dueno.ExisteIndice(indice));
            dueno.EjecutarDirecto(QStringLiteral("DROP INDEX %1").arg(TBaseDeDatos::Id(indice)));
        }
        {
            TBasePostgres base(como(datos_));
            const auto error = intentar([&] { Practica::Preparar(base); });
            QVERIFY2(error.has_value(), "se abrió sin el índice");
            QVERIFY2(error->mensaje().contains(QStringLiteral("le falta el índice ") + indice) &&
                         error->mensaje().contains(QStringLiteral("no tiene permiso")) &&
                         error->mensaje().contains(QStringLiteral("dueño de las tablas")),
                     qPrintable(error->mensaje()));
        }
        {
            TBasePostgres dueno(como(dueno_));
            Practica::Preparar(dueno);
            QVERIFY(dueno.ExisteIndice(indice));
        }
        TBasePostgres base(como(datos_));
        Practica::Preparar(base);
    }
};

QTEST_GUILESS_MAIN(PruebaPostgresRoles)
#include "test_postgres_roles.moc"

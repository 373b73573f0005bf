/*
 * Makes sure a server database holds the generated practice and copies it only when needed.
 * Preparar takes the name out of the connection string, creates the database if missing, compares
 * it with the source and, on a mismatch, drops it, creates it again and moves the data. Creating
 * and dropping go through a separate connection to "postgres", because a session cannot drop the
 * database it is connected to.
 */
#include "PracticaPostgres.h"

#include "BasePostgres.h"
#include "Definiciones.h"
#include "PostgresCrudo.h"
#include "Practica.h"

#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>
#include <stdexcept>

namespace {

QString nombreDeLaBase(const QString& conexion)
{
    char* error = nullptr;
    PQconninfoOption* opciones = PQconninfoParse(conexion.toUtf8().constData(), &error);
    if (!opciones) {
        const QString texto = QString::fromUtf8(error ? error : "?");
        PQfreemem(error);
        throw std::runtime_error(qPrintable(QStringLiteral("conexión ilegible: ") + texto));
    }
    QString nombre;
    // The array ends at an entry whose keyword is null. Only what the string itself says is seen
    // here, so a database name set in the environment does not count.
    for (PQconninfoOption* o = opciones; o->keyword; ++o)
        if (qstrcmp(o->keyword, "dbname") == 0 && o->val) nombre = QString::fromUtf8(o->val);
    PQconninfoFree(opciones);
    // The named database may be dropped later, so it has to be stated outright and cannot be
    // "postgres", which the maintenance connection uses.
    if (nombre.isEmpty() || nombre == QLatin1String("postgres"))
        throw std::runtime_error("PRELVO_BENCH_PG tiene que nombrar una base propia (dbname=...), "
                                 "que se llena con la práctica de prueba");
    return nombre;
}

// Through the maintenance database: the practice's database made, and
// dropped first when `empezarDeNuevo`.
void prepararBase(const QString& conexion, const QString& nombre, bool empezarDeNuevo)
{
    // In a key=value string the later dbname wins, so the host and user stay and only the database
    // changes.
    TPostgresCrudo mantenimiento(conexion + QStringLiteral(" dbname=postgres"));
    PGconn* c = mantenimiento.Conexion();
    const QByteArray utf8 = nombre.toUtf8();
    // An identifier cannot be sent as a parameter, so it is quoted into the SQL. In the lookup
    // below the name is an ordinary value and goes as $1.
    char* id = PQescapeIdentifier(c, utf8.constData(), size_t(utf8.size()));
    const QByteArray identificador(id);
    PQfreemem(id);
    if (empezarDeNuevo)
        mantenimiento.Ejecutar(
            ("DROP DATABASE IF EXISTS " + identificador + " WITH (FORCE)").constData());
    const char* valores[] = {utf8.constData()};
    PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                               valores, nullptr, nullptr, 0);
    const bool existe = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
    PQclear(r);
    if (!existe) mantenimiento.Ejecutar(("CREATE DATABASE " + identificador).constData());
}

// Whether every table is there with the file's row count and highest row id.
bool yaCopiada(const QString& conexion, TMotorCrudo& origen)
{
    TPostgresCrudo servidor(conexion);
    for (const DefTabla& def : Definiciones::Tablas()) {
        const QByteArray tabla = TBaseDeDatos::Id(def.nombre).toUtf8();
        const QByteArray existe = "SELECT COUNT(*) FROM pg_tables WHERE schemaname = "
                                  "current_schema() AND tablename = '" +
                                  def.nombre.toUtf8() + "'";
        // Tested first because counting the rows of a missing table would throw instead of
        // returning false.
        if (servidor.Entero(existe.constData()) != 1) return false;
        // COALESCE makes an empty table give 0 for its highest id. Row contents are not compared.
        for (const QByteArray& sql :
             {"SELECT COUNT(*) FROM " + tabla, "SELECT COALESCE(MAX(\"IdFila\"), 0) FROM " + tabla})
            if (servidor.Entero(sql.constData()) != origen.Entero(sql.constData())) return false;
    }
    return true;
}

} // namespace

QString PracticaPostgres::Preparar(const QString& conexion, TBaseDeDatos& origen,
                                   TMotorCrudo& origenCrudo)
{
    const QString nombre = nombreDeLaBase(conexion);
    // Nothing is dropped yet; the database only has to exist so that yaCopiada can connect to it.
    prepararBase(conexion, nombre, false);
    if (yaCopiada(conexion, origenCrudo))
        return QStringLiteral("Práctica de prueba tomada de la base %1 del servidor (ya copiada).")
            .arg(nombre);
    std::printf("Copiando la práctica de prueba a la base %s del servidor...\n",
                qPrintable(nombre));
    // Shows the notice before the long copy begins, even when the output is buffered.
    std::fflush(stdout);
    prepararBase(conexion, nombre, true);
    QElapsedTimer reloj;
    reloj.start();
    {
        // The inner block closes the destination before the clock is read, so the reported time
        // includes that.
        TBasePostgres destino(conexion);
        for (const QString& linea : Practica::Mover(origen, destino))
            std::printf("  %s\n", qPrintable(linea));
    }
    return QStringLiteral("La práctica de prueba se copió a la base %1 del servidor en esta "
                          "corrida, en %2 s.")
        .arg(nombre)
        .arg(double(reloj.elapsed()) / 1000.0, 0, 'f', 1);
}

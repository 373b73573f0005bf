/*
 * Holds the one context the measurements share, registers them by engine and prepares the keys and
 * samples they use. Registration wraps each measure so that Base() and Crudo() point at the right
 * engine while it runs. The context must have its connections before RegistrarPar and Muestrear
 * are called, since both look at them.
 */
#include "Contexto.h"

#include "ClaveDeOrden.h"
#include "Definiciones.h"
#include "NombresDePrueba.h"

TContexto& Contexto()
{
    static TContexto contexto;
    return contexto;
}

namespace {

void registrar(const std::string& nombre, TMedida medida, bool enPostgres)
{
    // The measure and its engine are captured by value because the benchmark runs long after
    // registrar has returned.
    benchmark::RegisterBenchmark(nombre.c_str(), [medida, enPostgres](benchmark::State& estado) {
        // Set when the measure runs, not when it is registered: by then other registrations would
        // have overwritten it.
        Contexto().enPostgres = enPostgres;
        medida(estado);
        Contexto().enPostgres = false;
    });
}

} // namespace

void RegistrarPar(const std::string& operacion, TMedida nuestra, TMedida delMotor)
{
    registrar(operacion + "/Prelvo", nuestra, false);
    registrar(operacion + "/SQLite", delMotor, false);
    if (!Contexto().basePg) return;
    registrar(operacion + "/PrelvoPG", nuestra, true);
    registrar(operacion + "/PostgreSQL", delMotor, true);
}

void RegistrarEnSqlite(const std::string& nombre, TMedida medida)
{
    registrar(nombre, std::move(medida), false);
}

QString ColumnaClaveDe(const QString& tabla)
{
    return Definiciones::Tabla(tabla).ordenes.first().columnaClave();
}

QString ColumnasDe(const QString& tabla)
{
    const DefTabla& def = Definiciones::Tabla(tabla);
    QString s = QStringLiteral("t.\"IdFila\", t.\"%1\"").arg(ColumnaClaveDe(tabla));
    for (const DefCampo* c : def.almacenados())
        s += QStringLiteral(", t.\"%1\"").arg(c->nombre);
    return s;
}

QByteArray ClaveDe(const QString& tabla, const QVariantList& valores)
{
    const DefTabla& def = Definiciones::Tabla(tabla);
    QList<TipoCampo> tipos;
    QVariantList cortados;
    for (int i = 0; i < valores.size(); ++i) {
        // Values are matched by position to the fields of the first order, so there may be fewer
        // of them than fields but not more.
        const DefCampo& campo = def.campos[def.indiceCampo(def.ordenes.first().campos[i])];
        tipos << campo.tipo;
        // Texts are cut to the field's size, so that a longer search text gives the key of what
        // the field can hold.
        cortados << (campo.tipo == TipoCampo::Texto
                         ? QVariant(valores[i].toString().left(campo.tamano))
                         : valores[i]);
    }
    return ClaveDeOrden::Prefijo(tipos, cortados).toUtf8();
}

QByteArray SucesorDe(const QByteArray& clave)
{
    return ClaveDeOrden::Sucesor(QString::fromUtf8(clave)).toUtf8();
}

void TContexto::Muestrear()
{
    const QString pacientes = QStringLiteral("Pacientes");
    TSentenciaCruda todos(*crudo, QStringLiteral("SELECT \"%1\", \"IdFila\" FROM \"Pacientes\" "
                                                 "ORDER BY \"%1\", \"IdFila\"")
                                      .arg(ColumnaClaveDe(pacientes)));
    while (todos.Paso())
        pacientesEnOrden.push_back(
            {QString::fromUtf8(todos.ColumnaTexto(0)), todos.ColumnaEntera(1)});
    const int n = int(pacientesEnOrden.size());
    // The draws below need well over 200 patients, as they subtract 200 from the count.
    if (n < 1000) throw std::runtime_error("la práctica generada tiene muy pocos pacientes");
    medio = pacientesEnOrden[size_t(n / 2)];

    // A fixed seed repeats the same samples from run to run.
    NombresDePrueba::TAzar azar(99);
    for (int i = 0; i < 1024; ++i) {
        nombresBuscados.emplace_back(
            NombresDePrueba::ComoSeTipea(NombresDePrueba::Apellido(azar), azar),
            NombresDePrueba::ComoSeTipea(NombresDePrueba::Nombre(azar), azar));
        // The highest index drawn is n - 201, which leaves 200 rows after it; the next line starts
        // at 200 for the same margin before it.
        lugaresParaAvanzar.push_back(pacientesEnOrden[size_t(azar.Entero(n - 200))]);
        lugaresParaRetroceder.push_back(pacientesEnOrden[size_t(200 + azar.Entero(n - 200))]);
    }
    for (int i = 0; i < 256; ++i) {
        QDate f;
        // Some Sundays have slots but no movements, so a date is drawn again until it has both.
        do {
            f = GeneradorDePractica::PrimerDia().addDays(azar.Entero(
                int(GeneradorDePractica::PrimerDia().daysTo(GeneradorDePractica::UltimoDia())) +
                1));
        } while (!GeneradorDePractica::TieneTurnos(f) || !GeneradorDePractica::TieneMovimientos(f));
        fechasConTurnos.push_back(f);
        fechasConMovimientos.push_back(f);
    }
}

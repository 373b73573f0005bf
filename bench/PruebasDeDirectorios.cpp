// A directory of 10,000 laboratories as its screen searches it: the first
// entry whose name is the text typed or sorts after it (the last entry past
// every name), beside the engine's own seek on the same index. The
// directory is a practice of its own, made for the run.

#include "Contexto.h"
#include "Directorios.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills a temporary SQLite database with random laboratory names and times the nearest-entry
// search on it, through Directorios::BuscarEntrada and through two prepared statements. Both
// measures share the database and the list of searched texts held by directorio(), which builds
// them on the first call, before the timed loop of whichever measure runs first.
constexpr int Entradas = 10000;
const QString Laboratorios = QStringLiteral("Laboratorios");

// Joins two to five syllables, raises the first letter and adds a number from 0 to 999: "be", "ca"
// and 17 give "Beca 17". Names may repeat.
QString nombreAlAzar(QRandomGenerator& azar)
{
    static const char* const silabas[] = {"al", "be",  "ca",  "den", "tal", "sur", "nor", "pro",
                                          "te", "sis", "lab", "mar", "ri",  "on",  "ve",  "za"};
    QString nombre;
    const int cuantas = 2 + int(azar.bounded(4));
    for (int i = 0; i < cuantas; ++i)
        nombre += QLatin1String(silabas[azar.bounded(int(std::size(silabas)))]);
    nombre[0] = nombre[0].toUpper();
    return nombre + QStringLiteral(" %1").arg(azar.bounded(1000));
}

struct TDirectorioGrande
{
    // Declared first so that it is destroyed last: the folder is removed after both connections to
    // the file inside it are gone.
    QTemporaryDir carpeta;
    std::unique_ptr<TBaseSqlite> base;
    std::unique_ptr<TSqliteCrudo> crudo;
    // As typed: the first letters of a name, a whole name, text past every name.
    std::vector<QString> buscados;

    TDirectorioGrande()
    {
        const QString archivo = carpeta.filePath(QStringLiteral("Prelvo.db"));
        base = std::make_unique<TBaseSqlite>(archivo, carpeta.path());
        base->CrearTablasFaltantes();
        const DefTabla& def = Definiciones::Tabla(Laboratorios);
        // The fixed seed gives the same names and searches on every run, so results can be
        // compared.
        QRandomGenerator azar(20261216);
        std::vector<QString> nombres;
        {
            // One transaction for all the rows spares a commit per insert. It is confirmed before
            // the raw connection is opened below.
            TTransaccion transaccion(*base);
            for (int i = 0; i < Entradas; ++i) {
                nombres.push_back(nombreAlAzar(azar));
                base->InsertarFila(def, {i + 1, nombres.back(), 0, 0});
            }
            transaccion.Confirmar();
        }
        for (int i = 0; i < 512; ++i) {
            const QString& n = nombres[azar.bounded(int(nombres.size()))];
            // The remainder sets the length: 0 takes 1 letter, 1 takes 3, 6 takes 13, and a
            // shorter name is taken whole. Remainder 7 searches "Zzz", past every name, since the
            // one syllable with z is "za".
            buscados.push_back(i % 8 == 7 ? QStringLiteral("Zzz") : n.left(1 + i % 8 * 2));
        }
        crudo = std::make_unique<TSqliteCrudo>(archivo);
    }
};

TDirectorioGrande& directorio()
{
    static TDirectorioGrande d;
    return d;
}

void buscarPrelvo(benchmark::State& estado)
{
    TDirectorioGrande& d = directorio();
    TTabla t(*d.base, QStringLiteral("Laboratorios.db"));
    t.Abrir();
    TCampo& nombre = t.Campo(Campos::Laboratorios::Laboratorio);
    size_t i = 0;
    for (auto _ : estado) {
        Directorios::BuscarEntrada(t, d.buscados[i++ % d.buscados.size()]);
        benchmark::DoNotOptimize(nombre.Valor());
    }
}

void buscarSqlite(benchmark::State& estado)
{
    TDirectorioGrande& d = directorio();
    const QString seleccion =
        QStringLiteral("SELECT %1 FROM \"Laboratorios\" t ").arg(ColumnasDe(Laboratorios));
    const QString clave = QStringLiteral("t.\"%1\"").arg(ColumnaClaveDe(Laboratorios));
    TSentenciaCruda q(*d.crudo, seleccion + QStringLiteral("WHERE %1 >= ? ORDER BY %1, "
                                                           "t.\"IdFila\" LIMIT 1")
                                                .arg(clave));
    // Descending order with LIMIT 1 gives the last entry, the answer when no key reaches the
    // searched text.
    TSentenciaCruda ultimo(
        *d.crudo,
        seleccion + QStringLiteral("ORDER BY %1 DESC, t.\"IdFila\" DESC LIMIT 1").arg(clave));
    std::uint64_t suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        q.Texto(1, ClaveDe(Laboratorios, {d.buscados[i++ % d.buscados.size()]}));
        suma += BuscarCercanoCrudo(q, ultimo);
    }
    benchmark::DoNotOptimize(suma);
}

} // namespace

void RegistrarPruebasDeDirectorios()
{
    RegistrarEnSqlite("BuscarEnDirectorio/Prelvo", buscarPrelvo);
    RegistrarEnSqlite("BuscarEnDirectorio/SQLite", buscarSqlite);
}

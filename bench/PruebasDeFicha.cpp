// The patient records screen beside a plain Qt program on the same file
// (desnudo/): a key typed in its search box, the list and the card painted
// with the patient found; and beside the engine's own queries, the
// appointment history of the patient with the most bookings and a row down
// the patient list with its three detail lists following.
#include "BorrarPaciente.h"
#include "CargarComunicacion.h"
#include "CargarDireccion.h"
#include "Contexto.h"
#include "Definiciones.h"
#include "Intercalado.h"
#include "LibroDesnudo.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelDatosPacientes.h"
#include "Pantallas.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTableView>
#include <memory>
#include <stdexcept>

namespace {

// The records screen over a connection of its own to the practice.
struct TFicha
{
    // Declared first so that it outlives the objects below. Its list of errors is what
    // registrarTecla looks at to learn that something failed.
    TOperadorAutomatico operador;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TCargarDireccion> direccion;
    std::unique_ptr<TCargarComunicacion> comunicacion;
    std::unique_ptr<TBorrarPaciente> borrar;
    std::unique_ptr<TPanelDatosPacientes> panel;

    TFicha()
    {
        const TContexto& c = Contexto();
        // The closing separator is needed, because names are appended straight to this path.
        const QString carpeta =
            QFileInfo(c.practica.carpetaDeControl).absoluteFilePath() + QStringLiteral("/Ficha/");
        QDir().mkpath(carpeta + QStringLiteral("Windows"));
        CrearListasFaltantes(carpeta);
        // Put in place before the module and the dialogs are built, so that it is already there
        // for whatever they report while being made.
        TOperador::Instalar(&operador);
        modulo = std::make_unique<TModulo>(
            std::make_unique<TBaseSqlite>(c.practica.archivo, c.practica.carpetaDeControl), carpeta,
            carpeta + QStringLiteral("Windows"));
        direccion = std::make_unique<TCargarDireccion>(carpeta);
        comunicacion = std::make_unique<TCargarComunicacion>(carpeta);
        borrar = std::make_unique<TBorrarPaciente>();
        // The panel receives references to the four objects made before it, so it must be built
        // last and destroyed first.
        panel = std::make_unique<TPanelDatosPacientes>(*modulo, *direccion, *comunicacion, *borrar,
                                                       carpeta);
        // The same size as the plain Qt window in TBuscadorAjeno, so both sides paint an equal
        // area.
        panel->resize(680, 446);
    }
    // Takes things down in the reverse of their making: first the panel, which refers to the rest,
    // and the module after the dialogs. The operator is withdrawn at the end, while the object it
    // points to still exists.
    ~TFicha()
    {
        panel.reset();
        borrar.reset();
        comunicacion.reset();
        direccion.reset();
        modulo.reset();
        TOperador::Instalar(nullptr);
    }
};

// Used by calling Ficha() and let go in TerminarPruebasDeFicha. Widgets have to be destroyed while
// the QApplication exists, which static destruction would not ensure.
TAlPrimerUso<TFicha> Ficha;

// The plain Qt side of the key measure: a search window over a named connection of its own to the
// same practice file.
struct TBuscadorAjeno
{
    QSqlDatabase db;
    std::unique_ptr<TBuscadorDesnudo> buscador;
    TBuscadorAjeno()
    {
        db = Desnudo::Abrir(Contexto().practica.archivo, QStringLiteral("DesnudoFicha"));
        buscador = std::make_unique<TBuscadorDesnudo>(db);
        buscador->resize(680, 446);
    }
    // Qt wants no handle left on a connection when it is removed by name. So the window goes
    // first, then the member is replaced by an empty handle, and removeDatabase comes last.
    ~TBuscadorAjeno()
    {
        buscador.reset();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("DesnudoFicha"));
    }
};

TAlPrimerUso<TBuscadorAjeno> Ajeno;

// The lambdas call Ficha() and Ajeno() when they are run, so registering the measure builds
// neither screen.
void registrarTecla()
{
    TLadoIntercalado nuestro = LadoQueTeclea(
        []() -> QWidget& { return *Ficha().panel; },
        []() -> QLineEdit& { return *Ficha().panel->PacienteBuscado; }, {},
        [] {
            // Errors gathered by the operator become an exception, so a failed search stops the
            // measure and does not pass as a fast one.
            if (!Ficha().operador.errores.isEmpty())
                throw std::runtime_error(Ficha().operador.errores.first().toStdString());
        });
    TLadoIntercalado ajeno =
        LadoQueTeclea([]() -> QWidget& { return *Ajeno().buscador; },
                      []() -> QLineEdit& { return *Ajeno().buscador->Busqueda; });
    RegistrarParIntercalado(
        "TeclaEnFichaDePacientes", "Qt", int(TeclasDeBusqueda().size()), std::move(nuestro),
        std::move(ajeno),
        "una tecla en la caja de búsqueda de la ficha de pacientes (100.000): la búsqueda del "
        "más cercano, la lista pintada con él elegido y la ficha (apellido, nombre, fecha de "
        "nacimiento, edad, alta, y los detalles que siguen al paciente) al día. Qt hace la "
        "misma búsqueda y pinta una grilla de 30 filas desde el hallado; deja afuera la ficha, "
        "la posición en la lista entera y el enlace con la tabla compartida");
}

// A data module of its own on the practice, with no screen bound.
struct TModuloSolo
{
    TOperadorAutomatico operador;
    std::unique_ptr<TModulo> modulo;
    // The name becomes a folder under the control folder, so modules made with different names
    // keep their working files apart.
    explicit TModuloSolo(const QString& nombre)
    {
        const TContexto& c = Contexto();
        const QString carpeta =
            QFileInfo(c.practica.carpetaDeControl).absoluteFilePath() + u'/' + nombre + u'/';
        QDir().mkpath(carpeta + QStringLiteral("Windows"));
        TOperador::Instalar(&operador);
        modulo = std::make_unique<TModulo>(
            std::make_unique<TBaseSqlite>(c.practica.archivo, c.practica.carpetaDeControl), carpeta,
            carpeta + QStringLiteral("Windows"));
    }
    // The module goes while the operator is still installed, and the pointer is cleared before the
    // operator itself is destroyed.
    ~TModuloSolo()
    {
        modulo.reset();
        TOperador::Instalar(nullptr);
    }
};

// The patient with the most bookings, as appointment or over-appointment.
int pacienteConMasTurnos()
{
    // Being static, the query runs once and both sides get the same patient. UNION ALL keeps one
    // row per booking, so 3 in the first column and 2 in the second count as 5; a plain UNION
    // would merge them. Without bookings the result is 0.
    static const int control = [] {
        TSentenciaCruda q(
            Contexto().Crudo(),
            QStringLiteral("SELECT c, COUNT(*) AS n FROM (SELECT \"ControlPaciente1\" AS c FROM "
                           "\"Turnos\" UNION ALL SELECT \"ControlPaciente2\" FROM \"Turnos\") "
                           "WHERE c > 0 GROUP BY c ORDER BY n DESC LIMIT 1"));
        return q.Paso() ? int(q.ColumnaEntera(0)) : 0;
    }();
    return control;
}

void historialPrelvo(benchmark::State& estado)
{
    // No screen bound: the query's own cost.
    TModuloSolo solo(QStringLiteral("Historial"));
    TModulo& m = *solo.modulo;
    const int control = pacienteConMasTurnos();
    TTabla& p = *m.tPacientes;
    // The patient is known by Control, but BuscarCercano below is given surname and first name, so
    // these are looked up first.
    TSentenciaCruda nombre(Contexto().Crudo(),
                           QStringLiteral("SELECT \"Apellido\", \"Nombre\" FROM \"Pacientes\" "
                                          "WHERE \"Control\" = ?"));
    nombre.Entero(1, control);
    if (nombre.Paso())
        p.BuscarCercano(
            {QString::fromUtf8(nombre.ColumnaTexto(0)), QString::fromUtf8(nombre.ColumnaTexto(1))});
    // The search by name may land on a namesake, so the walk goes on until Control matches, or to
    // the end of the data if it never does.
    while (!p.FinDeDatos() && p.Campo(Campos::Pacientes::Control).ComoEntero() != control)
        p.Siguiente();
    qint64 filas = 0;
    for (auto _ : estado) {
        // No patient is passed to the query here: it depends on tPacientes standing on the right
        // row, which is why the table is placed before the loop.
        m.qTurnos->Abrir();
        for (m.qTurnos->Primero(); !m.qTurnos->FinDeDatos(); m.qTurnos->Siguiente()) {
            // Estado is a calculated field, so reading it makes every row bear the cost of working
            // it out.
            benchmark::DoNotOptimize(m.qTurnos->Campo(Campos::Turnos::Estado).Valor());
            ++filas;
        }
        m.qTurnos->Cerrar();
    }
    // Rows per iteration: 5,000 rows over 10 iterations give 500. The engine side reports the same
    // counter, so a difference between them would show that the two did not read the same history.
    estado.counters["filas"] = double(filas) / double(estado.iterations());
}

void historialSqlite(benchmark::State& estado)
{
    // Both parameters take the same patient. A booking that names the patient in both columns
    // comes out once here, though pacienteConMasTurnos counts it twice.
    TSentenciaCruda q(Contexto().Crudo(),
                      QStringLiteral("SELECT * FROM \"Turnos\" WHERE \"ControlPaciente1\" = ? OR "
                                     "\"ControlPaciente2\" = ? ORDER BY \"Fecha\", \"Hora\""));
    const int control = pacienteConMasTurnos();
    {
        // By the indexes, whatever the size of the table.
        TSentenciaCruda plan(Contexto().Crudo(),
                             QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"Turnos\" WHERE "
                                            "\"ControlPaciente1\" = ? OR \"ControlPaciente2\" "
                                            "= ? ORDER BY \"Fecha\", \"Hora\""));
        QByteArray texto;
        // Column 3 of EXPLAIN QUERY PLAN holds the readable step. The text explained must be kept
        // equal to the measured statement above, or the check would be about another query.
        while (plan.Paso())
            texto += plan.ColumnaTexto(3) + '\n';
        // SCAN on the table means that it is read whole, with or without quotes around its name in
        // the plan. SkipWithError before the loop marks the measure as failed and leaves the loop
        // without iterations.
        if (texto.contains("SCAN Turnos") || texto.contains("SCAN \"Turnos\""))
            estado.SkipWithError(("la consulta recorre Turnos entera:\n" + texto).constData());
    }
    std::uint64_t suma = 0;
    qint64 filas = 0;
    for (auto _ : estado) {
        q.Entero(1, control);
        q.Entero(2, control);
        while (q.Paso()) {
            suma += q.Tocar();
            ++filas;
        }
        q.Reiniciar();
    }
    benchmark::DoNotOptimize(suma);
    estado.counters["filas"] = double(filas) / double(estado.iterations());
}

// Rows walked per iteration. Both sides also multiply by it for the items processed, so the rates
// read as rows per second: 30 iterations are 3,000 items.
constexpr int FilasBajadas = 100;

// The rows a detail grid shows at once.
constexpr int FilasVisibles = 20;

// Reads a detail list as its grid does: a page of rows from the first, each
// shown column as the grid's text.
int leerLista(TTabla& t, std::initializer_list<QLatin1StringView> columnas)
{
    const QVector<Fila> filas = t.LeerFilas(nullptr, TSentido::Adelante, FilasVisibles);
    for (const Fila& f : filas)
        for (const QLatin1StringView c : columnas) {
            const TCampo& campo = t.Campo(c);
            // The text is made from the value in the row that was read, so the table need not move
            // through the page.
            benchmark::DoNotOptimize(campo.TextoDe(f.valores.value(campo.Indice())));
        }
    // The rows really read, not the size of the page: a patient with 3 addresses adds 3, and one
    // with 50 adds 20.
    return int(filas.size());
}

// A run of rows down the patient list from places drawn at random, the
// addresses, communications and clinical history following each patient.
void bajarConDetallesPrelvo(benchmark::State& estado)
{
    TModuloSolo solo(QStringLiteral("Bajar"));
    TModulo& m = *solo.modulo;
    TTabla& p = *m.tPacientes;
    TCampo& apellido = p.Campo(Campos::Pacientes::Apellido);
    const auto& lugares = Contexto().lugaresParaAvanzar;
    qint64 detalles = 0;
    size_t i = 0;
    for (auto _ : estado) {
        // The jump to the starting place is left out of the timing; the steps down from it are
        // what is measured.
        estado.PauseTiming();
        const TContexto::TLugar& l = lugares[i++ % lugares.size()];
        p.IrAMarca({l.id, l.clave, true});
        estado.ResumeTiming();
        for (int k = 0; k < FilasBajadas; ++k) {
            // Moving the patient table is the one step taken here. The three detail tables are
            // read next without being given a range, since they follow the current patient.
            p.Siguiente();
            benchmark::DoNotOptimize(apellido.Valor());
            detalles += leerLista(*m.tDirecciones,
                                  {Campos::Direcciones::Tipo, Campos::Direcciones::Direccion});
            detalles +=
                leerLista(*m.tComunicar, {Campos::Comunicar::Tipo, Campos::Comunicar::Detalle});
            detalles += leerLista(*m.tHC, {Campos::HistoriasClinicas::FechaHora});
            // The memo box shows the current entry's text.
            benchmark::DoNotOptimize(m.tHC->Campo(Campos::HistoriasClinicas::Texto).Valor());
        }
    }
    // Errors do not interrupt the walk. They gather in the operator and the first of them marks
    // the measure as failed at the end.
    if (!solo.operador.errores.isEmpty())
        estado.SkipWithError(solo.operador.errores.first().toStdString().c_str());
    estado.SetItemsProcessed(std::int64_t(estado.iterations()) * FilasBajadas);
    estado.counters["detalles"] =
        double(detalles) / double(std::int64_t(estado.iterations()) * FilasBajadas);
}

void bajarConDetallesSqlite(benchmark::State& estado)
{
    const QString pacientes = QStringLiteral("Pacientes");
    // Comparing key and row id as a pair gives the next row even among equal keys: after ('k', 7)
    // comes ('k', 9), before ('m', 2). With the key alone, rows sharing it would be skipped or
    // repeated. The inner SELECT brings the name that the patient's ObraSocial code stands for.
    TSentenciaCruda siguiente(
        Contexto().Crudo(),
        QStringLiteral("SELECT %1, (SELECT o.\"ObraSocial\" FROM \"ObrasSociales\" o WHERE "
                       "o.\"Control\" = t.\"ObraSocial\") FROM \"Pacientes\" t WHERE (t.\"%2\", "
                       "t.\"IdFila\") > (?, ?) ORDER BY t.\"%2\", t.\"IdFila\" LIMIT 1")
            .arg(ColumnasDe(pacientes), ColumnaClaveDe(pacientes)));
    // Each detail by the key range of its patient, in its first order.
    const auto detalle = [](const QString& tabla) {
        return TSentenciaCruda(
            Contexto().Crudo(),
            QStringLiteral("SELECT %1 FROM \"%2\" t WHERE t.\"%3\" >= ? AND t.\"%3\" < ? "
                           "ORDER BY t.\"%3\", t.\"IdFila\"")
                .arg(ColumnasDe(tabla), tabla, ColumnaClaveDe(tabla)));
    };
    const QStringList tablas{QStringLiteral("Direcciones"), QStringLiteral("Comunicar"),
                             QStringLiteral("HistoriasClinicas")};
    // Prepared once, in the order of tablas, because the loop below uses one index for both lists.
    std::vector<TSentenciaCruda> detalles;
    for (const QString& t : tablas)
        detalles.push_back(detalle(t));
    // Column of the patient's Control in the patient query.
    const int columnaControl =
        2 + int(Definiciones::Tabla(pacientes).almacenados().indexOf(
                &Definiciones::Tabla(pacientes).campos[Definiciones::Tabla(pacientes).indiceCampo(
                    QString(Campos::Pacientes::Control))]));
    const auto& lugares = Contexto().lugaresParaAvanzar;
    std::uint64_t suma = 0;
    qint64 filas = 0;
    size_t i = 0;
    for (auto _ : estado) {
        const TContexto::TLugar& l = lugares[i++ % lugares.size()];
        // Key and id are the cursor of the walk: they start at the drawn place and take the values
        // of each row found. The first row read is therefore the one after that place, as on the
        // store side.
        QByteArray clave = l.clave.toUtf8();
        qint64 id = l.id;
        for (int k = 0; k < FilasBajadas; ++k) {
            siguiente.Texto(1, clave);
            siguiente.Entero(2, id);
            // No row means that the end of the patient list was reached, so this run stops there.
            if (!siguiente.Paso()) break;
            suma += siguiente.Tocar();
            // Id, key and Control are taken before the reset, because a row's columns can be read
            // only while the statement stands on it.
            id = siguiente.ColumnaEntera(0);
            clave = siguiente.ColumnaTexto(1);
            // The column is 2, for the row id and the key, plus the place of Control among the
            // stored fields, so a change in the table's definition moves it too.
            const int control = int(siguiente.ColumnaEntera(columnaControl));
            siguiente.Reiniciar();
            for (int d = 0; d < tablas.size(); ++d) {
                TSentenciaCruda& q = detalles[size_t(d)];
                // The key made from Control alone is the start of the keys of this patient's rows.
                // The range up to its successor takes them all and stops before the next patient.
                const QByteArray desde = ClaveDe(tablas[d], {control});
                q.Texto(1, desde);
                q.Texto(2, SucesorDe(desde));
                while (q.Paso()) {
                    suma += q.Tocar();
                    ++filas;
                }
                // Each detail statement is bound again for the next patient, so it is reset once
                // its rows run out.
                q.Reiniciar();
            }
        }
    }
    benchmark::DoNotOptimize(suma);
    estado.SetItemsProcessed(std::int64_t(estado.iterations()) * FilasBajadas);
    estado.counters["detalles"] =
        double(filas) / double(std::int64_t(estado.iterations()) * FilasBajadas);
}

} // namespace

// To be called when the measures are over and while the application object still exists, since
// both screens are widgets.
void TerminarPruebasDeFicha()
{
    Ficha.Soltar();
    Ajeno.Soltar();
}

// The two sides of a measure share the name before the slash, and DescribirPar is given that same
// name.
void RegistrarPruebasDeFicha()
{
    registrarTecla();
    RegistrarEnSqlite("HistorialDeDiezAnios/Prelvo", historialPrelvo);
    RegistrarEnSqlite("HistorialDeDiezAnios/SQLite", historialSqlite);
    DescribirPar("HistorialDeDiezAnios",
                 "los turnos y sobreturnos del paciente con más turnos (uno por semana durante "
                 "diez años), en orden de fecha y hora: la consulta abierta, sus filas "
                 "recorridas con Turno y Estado calculados, y cerrada; SQLite corre la misma "
                 "sentencia por los índices de ControlPaciente1 y ControlPaciente2 (sin "
                 "recorrer Turnos: se verifica su plan) y deja afuera los campos calculados");
    RegistrarEnSqlite("BajarConDetalles/Prelvo", bajarConDetallesPrelvo);
    RegistrarEnSqlite("BajarConDetalles/SQLite", bajarConDetallesSqlite);
    DescribirPar("BajarConDetalles",
                 "una fila hacia abajo en la lista de pacientes (100 seguidas desde lugares al "
                 "azar) y, para cada paciente, sus domicilios, comunicaciones e historia clínica "
                 "siguiéndolo: cada tabla en su primera fila y la página que muestra su grilla "
                 "(hasta 20 filas) con sus columnas como texto; SQLite lee las mismas filas por "
                 "los mismos índices y deja afuera los campos calculados, el texto de cada "
                 "columna, el enlace de maestro y detalle y la posición de cada tabla");
}

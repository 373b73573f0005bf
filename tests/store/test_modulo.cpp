// The data module over a real practice: start and shut-down, the links that
// make the patient's details follow the patient, calculated and lookup
// fields, new-row defaults and numbering, the unsaved-patient question, the
// patient's appointments query, the caption bar and the row locks between
// datasets.
#include "BaseSqlite.h"
#include "ErrorDeBaseDeDatos.h"
#include "Operador.h"
#include "OperadorDePrueba.h"
#include "Practica.h"
#include "PracticaTemporal.h"
#include "SiguienteControl.h"
#include "TelefonoPredeterminado.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <sys/stat.h>

namespace {

// Compared word for word with the questions recorded by the test operator in preguntaAntesDeSalir,
// so a change to the module's wording has to be made here too.
const QString PreguntaDelPaciente =
    QStringLiteral("La ficha del paciente ha sido modificada, ¿desea guardar los cambios?");

// Walks the dataset itself rather than a copy, so the cursor is left at the end of the data. Each
// row becomes one string with its fields joined by a bar, such as "Particular|Belgrano", which
// lets a test compare contents and order in one step. The last row can still be read afterwards,
// as detallesAlHabilitarControles does with Control.
QStringList recorrer(TDataSet& d, const QStringList& campos)
{
    QStringList filas;
    for (d.Primero(); !d.FinDeDatos(); d.Siguiente()) {
        QStringList valores;
        for (const QString& c : campos)
            valores << d.Campo(c).ComoTexto();
        filas << valores.join(u'|');
    }
    return filas;
}

// A patient added as the patient card does; answers its record number.
int agregarPaciente(TModulo& m, const QString& apellido, const QString& nombre, int obraSocial = -1)
{
    // Going into insert state is what draws the record number and fills the defaults; the
    // assignments after it overwrite some of them. An obraSocial of -1 stands for no insurer.
    m.tPacientes->Agregar();
    m.tPacientes->Campo("Apellido").AsignarTexto(apellido);
    m.tPacientes->Campo("Nombre").AsignarTexto(nombre);
    m.tPacientes->Campo("ObraSocial").AsignarEntero(obraSocial);
    m.tPacientes->Grabar();
    // The posted row stays current, so its number can be read straight from the table.
    return m.tPacientes->Campo("Control").ComoEntero();
}

// A directory entry added as the directory screens do.
int agregarDirectorio(TTabla& t, const QString& campoNombre, const QString& nombre)
{
    t.Agregar();
    t.Campo(campoNombre).AsignarTexto(nombre);
    t.Grabar();
    return t.Campo("Control").ComoEntero();
}

// Scans by record number instead of seeking, because the patients' table is ordered by name and a
// key seek there takes a surname. Moving through the patients also moves the linked details and
// the open queries.
void irAPaciente(TModulo& m, int control)
{
    m.tPacientes->Primero();
    while (!m.tPacientes->FinDeDatos() && m.tPacientes->Campo("Control").ComoEntero() != control)
        m.tPacientes->Siguiente();
    // The loop ends either on the wanted row or at the end of the data; this check tells the two
    // apart.
    QVERIFY(m.tPacientes->Campo("Control").ComoEntero() == control);
}

// A detail row added while the patient is current, the link left to the table.
void agregarDetalle(TTabla& t, const QString& campo, const QVariant& valor,
                    const QString& otroCampo = {}, const QVariant& otroValor = {})
{
    // The link field is filled from the current patient at this moment, so the caller must stand
    // on the right patient first.
    t.Agregar();
    t.Campo(campo).AsignarValor(valor);
    // An empty second field name means that the caller sets one field only.
    if (!otroCampo.isEmpty()) t.Campo(otroCampo).AsignarValor(otroValor);
    t.Grabar();
}

// Lets data rows name a table as text, since the module and its tables do not exist yet when the
// data functions run. In creacion the same pairs are checked against the object names.
TTabla* tablaDelModulo(TModulo& m, const QString& nombre)
{
    const QList<QPair<const char*, TTabla*>> tablas{
        {"tTurnos", m.tTurnos},
        {"tNotas", m.tNotas},
        {"tPacientes", m.tPacientes},
        {"tControl", m.tControl},
        {"tObrasSociales", m.tObrasSociales},
        {"tDirecciones", m.tDirecciones},
        {"tProfesional", m.tProfesional},
        {"tComunicar", m.tComunicar},
        {"tHC", m.tHC},
        {"tCaja", m.tCaja},
        {"tCierreDeCaja", m.tCierreDeCaja},
        {"tImagenes", m.tImagenes},
        {"tLaboratorios", m.tLaboratorios},
        {"tProveedores", m.tProveedores},
        {"tTarjetas", m.tTarjetas},
    };
    for (const auto& [n, t] : tablas)
        if (nombre == QLatin1String(n)) return t;
    // qFatal ends the process, so a misspelled table name in a data row stops the run at once
    // instead of handing a null pointer to the test.
    qFatal("Tabla desconocida: %s", qPrintable(nombre));
    return nullptr;
}

// Gives the C library's numbers a decimal comma, as on a Spanish desktop:
// an installed locale, or one made in `carpeta` (once: it stays for the next
// test) with the numeric rules of es_AR alone, all the test needs; the whole
// locale would take the compiler a minute.
bool ponerComaDecimal(const QTemporaryDir& carpeta)
{
    // setlocale answers null for a locale that is not installed and otherwise puts it into effect,
    // so a successful test is also the switch. The German one serves as well, because only the
    // decimal comma matters here.
    for (const char* nombre : {"es_AR.UTF-8", "es_AR.utf8", "es_ES.UTF-8", "de_DE.UTF-8"})
        if (setlocale(LC_NUMERIC, nombre)) return true;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    // Answering false makes the caller skip its test rather than fail it on a machine that cannot
    // produce such a locale.
    if (localedef.isEmpty() || !carpeta.isValid()) return false;
    const QString regional = carpeta.filePath(QStringLiteral("es_AR.UTF-8"));
    // The folder is kept between runs of the test, so a locale compiled earlier is found here and
    // not compiled again.
    if (!QFileInfo::exists(regional + QStringLiteral("/LC_NUMERIC"))) {
        QFile fuente(carpeta.filePath(QStringLiteral("numeros")));
        if (!fuente.open(QIODevice::WriteOnly)) return false;
        // Locale source in the form localedef reads: U+002C is the comma, U+002E the full stop,
        // and the grouping is by threes.
        fuente.write("LC_NUMERIC\n"
                     "decimal_point \"<U002C>\"\n"
                     "thousands_sep \"<U002E>\"\n"
                     "grouping 3;3\n"
                     "END LC_NUMERIC\n");
        fuente.close();
        // -c: the other categories are missing on purpose, and said so.
        QProcess compilador;
        compilador.setStandardOutputFile(QProcess::nullDevice());
        compilador.setStandardErrorFile(QProcess::nullDevice());
        compilador.start(localedef, {QStringLiteral("-c"), QStringLiteral("-i"), fuente.fileName(),
                                     QStringLiteral("-f"), QStringLiteral("UTF-8"), regional});
        // Waits at most two minutes. The exit code is not looked at; whether the locale can be
        // used is decided by the setlocale call at the end.
        compilador.waitForFinished(120000);
    }
    // The C library looks under LOCPATH for a folder with the locale's name, so the variable holds
    // the parent folder and must be set before setlocale is called. The caller removes it again
    // when its test ends.
    qputenv("LOCPATH", QFile::encodeName(carpeta.path()));
    return setlocale(LC_NUMERIC, "es_AR.UTF-8") != nullptr;
}

// The tables that start-up opens; tControl is left out because it stays closed outside the moment
// a number is drawn. The callers use the list as a set, so its order has no meaning.
QList<TTabla*> tablasAbiertas(TModulo& m)
{
    return {m.tTurnos,       m.tNotas,        m.tPacientes,   m.tObrasSociales, m.tDirecciones,
            m.tProfesional,  m.tComunicar,    m.tHC,          m.tImagenes,      m.tCaja,
            m.tCierreDeCaja, m.tLaboratorios, m.tProveedores, m.tTarjetas};
}

// A fixed day, so that expected texts such as "05/03/2024" and "05 de marzo del 2024" can be
// written out as constants.
const QDate Dia(2024, 3, 5);

} // namespace

// Each test builds its own temporary practice and module, so no stored data passes from one to the
// next. What they share is the test operator, which records the errors and questions the module
// raises and hands back the queued answers.
class PruebaModulo : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;

private slots:
    // Qt Test runs the whole set of tests once for each row of this global data, here one per
    // database engine. A test that makes sense on one engine alone asks MotorActual and skips
    // itself.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }
    // Runs before each test and each of its data rows, so that the counts of errors and questions
    // compared below belong to that run alone.
    void init() { operador_.Reiniciar(); }

    // Creation opens the fourteen tables, leaves the counter table and the
    // queries closed, and creates the private folder.
    void creacion()
    {
        TPracticaTemporal practica;
        const QString privada = practica.CarpetaWindows() + QStringLiteral("/Temp/Kovrel");
        // Checked before the module exists; otherwise the check after it would not prove that the
        // module made the folder.
        QVERIFY(!QFileInfo::exists(privada));
        auto m = practica.CrearModulo();
        QVERIFY(operador_.errores.isEmpty());
        QVERIFY(QFileInfo(privada).isDir());
        // Both sides go through absolutePath so that a trailing slash or another spelling of the
        // same folder does not count as a difference.
        QCOMPARE(QDir(m->CarpetaPrivada()).absolutePath(), QDir(privada).absolutePath());
        QVERIFY(m->CarpetaDelPrograma().endsWith(u'/'));
        for (TTabla* t : tablasAbiertas(*m))
            QVERIFY2(t->Activo(), qPrintable(t->objectName()));
        // The counter table is opened just to draw a number and closed again, which
        // pacienteDespuesDeUnMovimientoDeCaja checks as well.
        QVERIFY(!m->tControl->Activo());
        QVERIFY(!m->qTurnos->Activo());
        QVERIFY(!m->qDirecciones->Activo());
        QVERIFY(!m->qComunicar->Activo());
        QCOMPARE(m->tProfesional->Campo("Profesional").ComoTexto(), "Dra. Prueba");
        QCOMPARE(m->tProfesional->Campo("Matricula").ComoTexto(), "MP 1234");
        // Every object answers to its own name.
        for (const char* nombre :
             {"tTurnos", "tNotas", "tPacientes", "tControl", "tObrasSociales", "tDirecciones",
              "tProfesional", "tComunicar", "tHC", "tCaja", "tCierreDeCaja", "tImagenes",
              "tLaboratorios", "tProveedores", "tTarjetas"})
            QCOMPARE(m->findChild<TTabla*>(QString::fromLatin1(nombre)),
                     tablaDelModulo(*m, nombre));
        // findChild matches the type and the object name among the module's descendants, so this
        // also requires the objects to be owned by the module.
        QCOMPARE(m->findChild<TConsulta*>("qTurnos"), m->qTurnos);
        QCOMPARE(m->findChild<TDataSource*>("dPacientes"), m->dPacientes);
        QCOMPARE(m->findChild<TDataSource*>("dqDirecciones"), m->dqDirecciones);
    }

    // Made with umask 000, the data folder and file, the row-lock file and
    // the private folder are still this user's alone: no other local user
    // can read the practice or hold its rows.
    void permisosConUmaskAbierta()
    {
        if (PracticaTemporal::MotorActual() != QLatin1String("sqlite"))
            QSKIP("en el servidor el programa no crea archivos");
        QTemporaryDir carpeta;
        // A mask of zero takes away no permission bits, so the narrow modes expected below can
        // only come from the program asking for them itself.
        const mode_t anterior = ::umask(0);
        {
            // The database is built by hand here, and not by TPracticaTemporal, so that the
            // program folder, the data folder and the files are all created while the open mask is
            // in force.
            auto base = std::make_unique<TBaseSqlite>(carpeta.filePath("Programa/Datos/Prelvo.db"));
            Practica::CrearPracticaVacia(*base, "Dra. Prueba", "MP 1");
            // The module takes over the database, so both are closed at the end of this block and
            // the permissions are read from what remains on disk.
            TModulo m(std::move(base), carpeta.filePath("Programa/"), carpeta.filePath("Windows"));
            QVERIFY(operador_.errores.isEmpty());
        }
        ::umask(anterior);
        // Answers the permission bits, or -1 when the path does not exist, a value that no
        // expected mode can equal. The mask 07777 drops the file type: a plain file with mode
        // 0100600 gives 0600. The set-id and sticky bits are kept, so an unexpected one would
        // show.
        auto permisos = [&](const char* ruta) {
            struct stat info;
            return ::stat(QFile::encodeName(carpeta.filePath(ruta)).constData(), &info) == 0
                       ? int(info.st_mode & 07777)
                       : -1;
        };
        QCOMPARE(permisos("Programa"), 0700);
        QCOMPARE(permisos("Programa/Datos"), 0700);
        QCOMPARE(permisos("Programa/Datos/Prelvo.db"), 0600);
        // Read after the module is gone, so the row-lock file is expected to stay on disk when the
        // program closes.
        QCOMPARE(permisos("Programa/Datos/Prelvo.db-bloqueos"), 0600);
        QCOMPARE(permisos("Windows/Temp/Kovrel"), 0700);
    }

    // A private folder already there is used as it is.
    void carpetaPrivadaExistente()
    {
        TPracticaTemporal practica;
        const QString privada = practica.CarpetaWindows() + QStringLiteral("/Temp/Kovrel");
        // A subfolder and a file with known contents are put there beforehand, so that emptying or
        // remaking the folder would be noticed.
        QVERIFY(QDir().mkpath(privada + QStringLiteral("/Sub")));
        QFile archivo(privada + QStringLiteral("/Prelvo.tmp"));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write("contenido previo");
        archivo.close();
        {
            // The block ends the module before the folder is looked at again, so the check covers
            // shut-down as well as start-up.
            auto m = practica.CrearModulo();
            QVERIFY(operador_.errores.isEmpty());
            QVERIFY(m->tPacientes->Activo());
        }
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), QByteArray("contenido previo"));
        QVERIFY(QFileInfo(privada + QStringLiteral("/Sub")).isDir());
    }

    // A private folder that cannot be made is reported, every table stays
    // closed and the program goes on; operations on a closed table fail.
    void carpetaPrivadaImposible()
    {
        TPracticaTemporal practica;
        // A plain file called Temp stands where a folder is needed, so Temp/Kovrel cannot be
        // created below it.
        QFile estorbo(practica.CarpetaWindows() + QStringLiteral("/Temp"));
        QVERIFY(estorbo.open(QIODevice::WriteOnly));
        estorbo.close();
        auto m = practica.CrearModulo();
        // One report for the whole start-up, not one for each table left closed. The constructor
        // returns normally, so the module can still be used and destroyed.
        QCOMPARE(operador_.errores.size(), 1);
        for (TTabla* t : tablasAbiertas(*m))
            QVERIFY2(!t->Activo(), qPrintable(t->objectName()));
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, m->tPacientes->Primero());
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, m->tPacientes->Agregar());
        m.reset();
        // Destroying a module whose tables never opened must add no second report.
        QCOMPARE(operador_.errores.size(), 1);
    }

    // A table that cannot be opened is reported; the ones opened before it
    // stay open and the ones after it stay closed.
    void tablaQueNoAbre()
    {
        TPracticaTemporal practica;
        auto otra = practica.AbrirBase();
        TTabla ocupada(*otra, "Pacientes.DB");
        // Exclusive use from another connection makes the module fail on its patients' table. That
        // table comes third in the opening order, after tTurnos and tNotas, which is why just
        // those two are expected open.
        ocupada.AbrirExclusivo();
        auto m = practica.CrearModulo();
        QCOMPARE(operador_.errores.size(), 1);
        QVERIFY(m->tTurnos->Activo());
        QVERIFY(m->tNotas->Activo());
        for (TTabla* t : tablasAbiertas(*m))
            if (t != m->tTurnos && t != m->tNotas)
                QVERIFY2(!t->Activo(), qPrintable(t->objectName()));
        m.reset();
        // Shut-down has to cope with a mixture of open and closed tables without reporting
        // anything more.
        QCOMPARE(operador_.errores.size(), 1);
    }

    // The column alta chooses between a new row and an edit of the stored one; guardado says
    // whether the changed text is expected in the practice after shut-down. The first eight rows
    // are edits that are saved, the next two are new rows that are not, and the last five are
    // edits in tables whose changes are dropped.
    void destruccion_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("alta");
        QTest::addColumn<bool>("guardado");
        QTest::newRow("paciente en edición") << "tPacientes"
                                             << "Apellido" << false << true;
        QTest::newRow("nota en edición") << "tNotas"
                                         << "Notas" << false << true;
        QTest::newRow("historia clínica en edición") << "tHC"
                                                     << "Texto" << false << true;
        QTest::newRow("imagen en edición") << "tImagenes"
                                           << "Archivo" << false << true;
        QTest::newRow("obra social en edición") << "tObrasSociales"
                                                << "ObraSocial" << false << true;
        QTest::newRow("laboratorio en edición") << "tLaboratorios"
                                                << "Laboratorio" << false << true;
        QTest::newRow("proveedor en edición") << "tProveedores"
                                              << "Proveedor" << false << true;
        QTest::newRow("tarjeta en edición") << "tTarjetas"
                                            << "Tarjeta" << false << true;
        QTest::newRow("paciente nuevo") << "tPacientes"
                                        << "Apellido" << true << false;
        QTest::newRow("nota nueva") << "tNotas"
                                    << "Notas" << true << false;
        QTest::newRow("turno en edición") << "tTurnos"
                                          << "Paciente1" << false << false;
        QTest::newRow("dirección en edición") << "tDirecciones"
                                              << "Calle" << false << false;
        QTest::newRow("comunicación en edición") << "tComunicar"
                                                 << "Detalle" << false << false;
        QTest::newRow("movimiento de caja en edición") << "tCaja"
                                                       << "Paciente" << false << false;
        QTest::newRow("datos del profesional en edición") << "tProfesional"
                                                          << "Calle" << false << false;
    }
    // Shutting down posts the tables it saves when they are in edit state,
    // never a new row, and drops the pending changes of the others.
    void destruccion()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(bool, alta);
        QFETCH(bool, guardado);
        TPracticaTemporal practica;
        QString archivo;
        {
            // The module lives in this block alone; leaving it runs the shut-down under test, with
            // one table still in edit or insert state.
            auto m = practica.CrearModulo();
            // Each table under test except tProfesional gets a stored row with the text "Original"
            // in the field to be changed. One preparation then serves all the data rows, and the
            // patient must come first because the detail rows carry its number.
            const int paciente = agregarPaciente(*m, "Original", "Ana");
            m->tNotas->AgregarConValores({Dia, "Original"});
            m->tHC->AgregarConValores({paciente, QDateTime(Dia, QTime(9, 0)), "Original"});
            m->tImagenes->AgregarConValores({900, paciente, Dia, "Original"});
            agregarDirectorio(*m->tObrasSociales, "ObraSocial", "Original");
            agregarDirectorio(*m->tLaboratorios, "Laboratorio", "Original");
            agregarDirectorio(*m->tProveedores, "Proveedor", "Original");
            agregarDirectorio(*m->tTarjetas, "Tarjeta", "Original");
            m->tTurnos->AgregarConValores({Dia, QTime(9, 0), 0, "Original"});
            m->tDirecciones->AgregarConValores({1, paciente, "Particular", "Original"});
            m->tComunicar->AgregarConValores({1, paciente, "Teléfono", "Original"});
            m->tCaja->AgregarConValores({901, Dia, "Original"});
            TTabla* t = tablaDelModulo(*m, tabla);
            // The file name is copied out now because the table it belongs to is gone when the
            // stored rows are checked.
            archivo = t->Definicion().archivo;
            if (alta) {
                t->Agregar();
                // The stored note is dated 5 March, so the new one takes 6 March and the two do
                // not share a date.
                if (t == m->tNotas) t->Campo("Fecha").AsignarFecha(Dia.addDays(1));
            } else {
                QVERIFY(t->TieneFila());
                t->Editar();
            }
            t->Campo(campo).AsignarTexto("Cambiado");
            // Makes sure that a change is really pending; without one, the data rows that expect
            // nothing saved would prove nothing.
            QVERIFY(t->Modificado());
        }
        QVERIFY(operador_.errores.isEmpty());

        // A separate connection reads what was stored, with nothing left over from the module's
        // own row buffers.
        auto otra = practica.AbrirBase();
        TTabla v(*otra, archivo);
        v.Abrir();
        const QStringList valores = recorrer(v, {campo});
        QCOMPARE(valores.contains("Cambiado"), guardado);
        // The old text survives when a new row was being added or when the edit was dropped. For
        // the patient being edited, alta is false and guardado is true, so "Original" must be
        // gone; for the new patient alta is true, so it must remain. tProfesional is left out
        // because its row comes with the practice and never held "Original".
        if (tabla != "tProfesional") QCOMPARE(valores.contains("Original"), alta || !guardado);
    }

    // A save that fails at shut-down is reported, and every table is closed all the same.
    void destruccionConGrabacionFallida()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        agregarPaciente(*m, "Pérez", "Juan");
        m->tPacientes->Editar();
        m->tPacientes->Campo("Apellido").AsignarTexto("Gómez");
        // The row disappears under the edit, as after a damaged copy removed it.
        auto otra = practica.AbrirBase();
        // Deletes by row id directly on the second connection's database, below the datasets, so
        // the edit pending in the module does not prevent it. The later post then finds no row to
        // update.
        QVERIFY(otra->EliminarFila(m->tPacientes->Definicion(), m->tPacientes->FilaActual().id));
        // Called by hand so that the tables can be examined while the module still exists. The
        // destruction that follows must then cope with tables already closed.
        m->DataModuleDestroy();
        QCOMPARE(operador_.errores.size(), 1);
        for (TTabla* t : tablasAbiertas(*m))
            QVERIFY2(!t->Activo(), qPrintable(t->objectName()));
        m.reset();
    }

    // The values are given in the table's field order, and fields beyond the last one given keep
    // their defaults. The columns campos and esperados run in parallel, one expected text for each
    // field name.
    void camposCalculados_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("esperados");
        const int P = 1000; // the patient the detail rows belong to
        QTest::newRow("hora del turno") << "tTurnos" << QVariantList{Dia, QTime(9, 30)}
                                        << QStringList{"fHora"} << QStringList{"09:30"};
        // The seconds are cut off, not rounded: 14:05:59 shows as 14:05 and not as 14:06.
        QTest::newRow("hora del turno sin segundos")
            << "tTurnos" << QVariantList{Dia, QTime(14, 5, 59)} << QStringList{"fHora"}
            << QStringList{"14:05"};
        QTest::newRow("paciente") << "tPacientes" << QVariantList{1, "Pérez", "Juan"}
                                  << QStringList{"Paciente"} << QStringList{"Pérez, Juan"};
        // Each name is trimmed at both ends before the two are joined, while the blank inside
        // "Juan Carlos" stays.
        QTest::newRow("paciente con blancos alrededor")
            << "tPacientes" << QVariantList{1, "  Pérez ", " Juan Carlos  "}
            << QStringList{"Paciente"} << QStringList{"Pérez, Juan Carlos"};
        // Only the record number is given. The separator is written even between two empty names,
        // which leaves a comma and a blank.
        QTest::newRow("paciente sin nombres")
            << "tPacientes" << QVariantList{1} << QStringList{"Paciente"} << QStringList{", "};
        // The province and the country are stored but take no part in the line.
        QTest::newRow("dirección completa")
            << "tDirecciones"
            << QVariantList{1,   P,      "Particular",  "Rivadavia", "120",      "4",
                            "C", "5000", "Villa Norte", "Córdoba",   "Argentina"}
            << QStringList{"Direccion"}
            << QStringList{"Rivadavia nro. 120 Piso 4º Dpto. C, 5000, Villa Norte"};
        // Each part brings its own lead-in, so with no street the line begins with the blank that
        // belongs to " nro. ".
        QTest::newRow("dirección sin calle")
            << "tDirecciones"
            << QVariantList{1,   P,      "Particular",  "",        "120",      "4",
                            "C", "5000", "Villa Norte", "Córdoba", "Argentina"}
            << QStringList{"Direccion"}
            << QStringList{" nro. 120 Piso 4º Dpto. C, 5000, Villa Norte"};
        // The same rule for the town: its lead-in is a comma and a blank, which stay even when
        // nothing comes before them.
        QTest::newRow("dirección con sólo la localidad")
            << "tDirecciones" << QVariantList{1, P, "Particular", "", "", "", "", "", "Villa Norte"}
            << QStringList{"Direccion"} << QStringList{", Villa Norte"};
        QTest::newRow("dirección con sólo provincia y país")
            << "tDirecciones"
            << QVariantList{1, P, "Particular", "", "", "", "", "", "", "Córdoba", "Argentina"}
            << QStringList{"Direccion"} << QStringList{""};
        // A floor made of blanks counts as empty, so " Piso " is left out. The other parts are
        // trimmed before they are joined.
        QTest::newRow("dirección con blancos")
            << "tDirecciones"
            << QVariantList{1, P, "Particular", " San Martín ", " 45 ", "   ", "", "", " Centro "}
            << QStringList{"Direccion"} << QStringList{"San Martín nro. 45, Centro"};
        // Lengths chosen to pass the limit of a hundred characters. The parts and their lead-ins
        // add up to 30+6+10+6+10+8+10+2+10+2+30 = 124, so the cut at 100 falls inside the town and
        // leaves six of its thirty letters.
        const QString calle(30, u'C'), nro(10, u'1'), piso(10, u'2'), dpto(10, u'D'), cp(10, u'5'),
            localidad(30, u'L');
        QTest::newRow("dirección de más de cien caracteres")
            << "tDirecciones"
            << QVariantList{1, P, "Particular", calle, nro, piso, dpto, cp, localidad}
            << QStringList{"Direccion"}
            << QStringList{(calle + " nro. " + nro + " Piso " + piso + "º Dpto. " + dpto + ", " +
                            cp + ", " + localidad)
                               .left(100)};
        QTest::newRow("fecha y hora de la historia clínica")
            << "tHC" << QVariantList{P, QDateTime(Dia, QTime(9, 30))} << QStringList{"FechaHora"}
            << QStringList{"05 de marzo del 2024, 09:30"};
        // The fifth value is the amount. One signed amount feeds two fields: here it appears under
        // Entradas and Salidas stays empty.
        QTest::newRow("entrada") << "tCaja" << QVariantList{1, Dia, "", "", 1234.5}
                                 << QStringList{"Entradas", "Salidas"}
                                 << QStringList{"1.234,50", ""};
        // Zero counts as money coming in, so it is written out as "0,00" instead of leaving both
        // columns blank.
        QTest::newRow("importe cero")
            << "tCaja" << QVariantList{1, Dia, "", "", 0.0} << QStringList{"Entradas", "Salidas"}
            << QStringList{"0,00", ""};
        // The column already says that the money went out, so the amount is written without its
        // sign.
        QTest::newRow("salida") << "tCaja" << QVariantList{1, Dia, "", "", -50.0}
                                << QStringList{"Entradas", "Salidas"} << QStringList{"", "50,00"};
        // The third decimal is rounded away: 1234567.891 becomes 1.234.567,89.
        QTest::newRow("al centavo")
            << "tCaja" << QVariantList{1, Dia, "", "", 1234567.891}
            << QStringList{"Entradas", "Salidas"} << QStringList{"1.234.567,89", ""};
        // The whole part of this amount is zero, so the choice of column has to come from the sign
        // of the full value.
        QTest::newRow("salida de centavos")
            << "tCaja" << QVariantList{1, Dia, "", "", -0.5} << QStringList{"Entradas", "Salidas"}
            << QStringList{"", "0,50"};
    }
    // Calculated fields come from the row's stored fields, when the row is
    // made, when it is read again and in the rows a grid reads.
    void camposCalculados()
    {
        QFETCH(QString, tabla);
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, esperados);
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        // Owner of the address, clinical history and other detail rows that carry 1000. Being
        // current, it also keeps those rows visible through the link to the patient.
        m->tPacientes->AgregarConValores({1000, "Titular"});
        TTabla* t = tablaDelModulo(*m, tabla);
        t->AgregarConValores(valores);
        for (int i = 0; i < campos.size(); ++i)
            QCOMPARE(t->Campo(campos[i]).ComoTexto(), esperados[i]);
        // First the values are checked as they stand after the post; after this call they come
        // from the row read again.
        t->Refrescar();
        for (int i = 0; i < campos.size(); ++i)
            QCOMPARE(t->Campo(campos[i]).ComoTexto(), esperados[i]);
        const Fila actual = t->FilaActual();
        bool visto = false;
        // Reads up to ten rows from the start, as stored values without a cursor position. The
        // text is then made by the field from the value at its own index, the way a grid would
        // show it.
        for (const Fila& f : t->LeerFilas(nullptr, TSentido::Adelante, 10)) {
            // Other rows may be present, such as the patient 1000 when the table is tPacientes
            // itself, so the row is recognised by its id.
            if (f.id != actual.id) continue;
            visto = true;
            for (int i = 0; i < campos.size(); ++i)
                QCOMPARE(t->Campo(campos[i]).TextoDe(f.valores[t->Campo(campos[i]).Indice()]),
                         esperados[i]);
        }
        // Without this the comparison inside the loop could be skipped altogether and the test
        // would still pass.
        QVERIFY(visto);
        if (t == m->tDirecciones) {
            // The query of the directory screens gives the same line.
            m->qDirecciones->EstablecerParametro("Control", 1000);
            m->qDirecciones->Abrir();
            // The parameter limits the query to the addresses of patient 1000, and this practice
            // has just the one.
            QCOMPARE(m->qDirecciones->CantidadDeRegistros(), 1);
            QCOMPARE(m->qDirecciones->Campo("Direccion").ComoTexto(), esperados.first());
        }
    }

    // Amounts are written in full to the cent, whatever their size.
    void importesConTodasSusCifras()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        // Nine whole digits: a conversion that kept fewer significant digits would round the
        // amount or write it with an exponent.
        m->tCaja->AgregarConValores({1, Dia, "", "", 123456789.0});
        QCOMPARE(m->tCaja->Campo("Entradas").ComoTexto(), "123.456.789,00");
        QCOMPARE(m->tCaja->Campo("Salidas").ComoTexto(), "");
        // One cent below a round figure, so any loss of precision would show as 100.000.000,00.
        m->tCaja->AgregarConValores({2, Dia, "", "", 99999999.99});
        QCOMPARE(m->tCaja->Campo("Entradas").ComoTexto(), "99.999.999,99");
        m->tCaja->AgregarConValores({3, Dia, "", "", -1000000000.0});
        QCOMPARE(m->tCaja->Campo("Salidas").ComoTexto(), "1.000.000.000,00");
        m->tCaja->AgregarConValores({4, Dia, "", "", 12345678.9});
        QCOMPARE(m->tCaja->Campo("Entradas").ComoTexto(), "12.345.678,90");
    }

    // Amounts are written the same whatever numeric settings the C library
    // has; a Spanish desktop gives it a decimal comma.
    void importeConComaDecimalDelSistema()
    {
        // Puts the numeric locale and the environment back whichever way the test ends, because a
        // skip or a failed check returns from the function early and the setting is shared by the
        // whole process.
        struct Restaurar
        {
            // The name is copied into a QByteArray because the string setlocale returns may be
            // overwritten by its next call.
            QByteArray anterior = setlocale(LC_NUMERIC, nullptr);
            ~Restaurar()
            {
                setlocale(LC_NUMERIC, anterior.constData());
                qunsetenv("LOCPATH");
            }
        } restaurar;
        // Static, so the folder outlives this run and the locale compiled for the first engine
        // serves the following ones.
        static const QTemporaryDir regional;
        if (!ponerComaDecimal(regional))
            QSKIP("No hay ninguna configuración regional con coma decimal ni forma de generarla");
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        // With a decimal comma in force, code that builds the text from the C library's output and
        // expects a point would misplace the cents or the thousands separator.
        m->tCaja->AgregarConValores({1, Dia, "", "", 1234.5});
        QCOMPARE(m->tCaja->Campo("Entradas").ComoTexto(), "1.234,50");
        m->tCaja->AgregarConValores({2, Dia, "", "", -0.75});
        QCOMPARE(m->tCaja->Campo("Salidas").ComoTexto(), "0,75");
    }

    // The insurer's name shows beside the patient; none for -1 or an unknown insurer.
    void nombreDeLaObraSocial()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int obra = agregarDirectorio(*m->tObrasSociales, "ObraSocial", "Obra Social del Sur");
        agregarPaciente(*m, "Aguirre", "Ana", obra);
        QCOMPARE(m->tPacientes->Campo("nObraSocial").ComoTexto(), "Obra Social del Sur");
        agregarPaciente(*m, "Benítez", "Bruno", -1);
        QVERIFY(m->tPacientes->Campo("nObraSocial").EsNulo());
        QCOMPARE(m->tPacientes->Campo("nObraSocial").ComoTexto(), "");
        // No insurer has this number, since the few rows added here took the numbers next to obra.
        // The reference is accepted and the name simply stays empty.
        agregarPaciente(*m, "Castro", "Carla", obra + 50);
        QCOMPARE(m->tPacientes->Campo("nObraSocial").ComoTexto(), "");

        m->tPacientes->Editar();
        // The name follows the field while the patient is still being edited, before anything is
        // posted, and goes away again with -1.
        m->tPacientes->Campo("ObraSocial").AsignarEntero(obra);
        QCOMPARE(m->tPacientes->Campo("nObraSocial").ComoTexto(), "Obra Social del Sur");
        m->tPacientes->Campo("ObraSocial").AsignarEntero(-1);
        QCOMPARE(m->tPacientes->Campo("nObraSocial").ComoTexto(), "");
        m->tPacientes->Cancelar();

        m->tObrasSociales->Editar();
        m->tObrasSociales->Campo("ObraSocial").AsignarTexto("Obra Social Norte");
        m->tObrasSociales->Grabar();
        // Moving to the first patient, who has this insurer, looks the name up again; the
        // patient's own row was not changed by the renaming.
        m->tPacientes->Primero();
        QCOMPARE(m->tPacientes->Campo("nObraSocial").ComoTexto(), "Obra Social Norte");
    }

    // A new patient starts with today's dates, no insurer and no defaults
    // chosen, under the next record number, and is not yet modified.
    void pacienteNuevo()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        TTabla& t = *m->tPacientes;
        t.Agregar();
        QCOMPARE(t.Estado(), EstadoDataSet::Insercion);
        // The defaults and the record number are set without counting as a change, so a new row
        // that the operator never touched is not taken for unsaved work.
        QVERIFY(!t.Modificado());
        // An empty practice gives out 1 first, which makes the numbers in this test predictable.
        QCOMPARE(t.Campo("Control").ComoEntero(), 1);
        for (const char* c : {"Apellido", "Nombre", "TipoDeDocumento", "NroDeDocumento",
                              "NroAfiliado", "Observaciones", "Contraindicaciones"})
            QVERIFY2(t.Campo(c).ComoTexto().isEmpty(), c);
        QCOMPARE(t.Campo("FechaDeNacimiento").ComoFecha(), QDate::currentDate());
        QCOMPARE(t.Campo("FechaDeAlta").ComoFecha(), QDate::currentDate());
        QCOMPARE(t.Campo("ObraSocial").ComoEntero(), -1);
        // The raw value is compared, so that the field has to hold a real zero and not a null.
        QCOMPARE(t.Campo("Direccion").Valor(), QVariant(0));
        QCOMPARE(t.Campo("Telefono").Valor(), QVariant(0));
        QCOMPARE(t.Campo("Paciente").ComoTexto(), ", ");
        QVERIFY(t.Campo("nObraSocial").EsNulo());
        // A dropped new row leaves its number unused.
        t.Cancelar();
        t.Agregar();
        // The number is drawn when the row is begun, not when it is posted. Number 1 went with the
        // cancelled row, so this one gets 2, although it is the only patient stored in the end.
        QCOMPARE(t.Campo("Control").ComoEntero(), 2);
        t.Grabar();
        QCOMPARE(t.CantidadDeRegistros(), 1);
        QCOMPARE(t.Campo("ObraSocial").ComoEntero(), -1);
    }

    // The column textos lists the text fields that must start empty in each kind of entry.
    void directorioNuevo_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("obra social") << "tObrasSociales" << QStringList{"ObraSocial", "CUIT"};
        QTest::newRow("laboratorio") << "tLaboratorios" << QStringList{"Laboratorio"};
        QTest::newRow("proveedor") << "tProveedores" << QStringList{"Proveedor"};
        QTest::newRow("tarjeta") << "tTarjetas" << QStringList{"Tarjeta", "NroDeComercio"};
    }
    // Directory entries draw from the patients' sequence and start without defaults.
    void directorioNuevo()
    {
        QFETCH(QString, tabla);
        QFETCH(QStringList, textos);
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int paciente = agregarPaciente(*m, "Pérez", "Juan");
        TTabla& t = *tablaDelModulo(*m, tabla);
        t.Agregar();
        QVERIFY(!t.Modificado());
        // One sequence serves them all: the patient has 1, the directory entry gets 2, and the
        // patient added at the end gets 3.
        QCOMPARE(t.Campo("Control").ComoEntero(), paciente + 1);
        for (const QString& c : textos)
            QVERIFY2(t.Campo(c).ComoTexto().isEmpty(), qPrintable(c));
        QCOMPARE(t.Campo("Direccion").Valor(), QVariant(0));
        QCOMPARE(t.Campo("Telefono").Valor(), QVariant(0));
        t.Grabar();
        QCOMPARE(agregarPaciente(*m, "Gómez", "Ana"), paciente + 2);
    }

    // Append-with-values keeps the defaults of the fields it is not given.
    void agregarConValoresConservaLosValoresPorDefecto()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        m->tPacientes->AgregarConValores({500, "Gómez", "Ana"});
        QCOMPARE(m->tPacientes->Estado(), EstadoDataSet::Consulta);
        // A record number given by the caller replaces the one the defaults would supply.
        QCOMPARE(m->tPacientes->Campo("Control").ComoEntero(), 500);
        QCOMPARE(m->tPacientes->Campo("Paciente").ComoTexto(), "Gómez, Ana");
        QCOMPARE(m->tPacientes->Campo("ObraSocial").ComoEntero(), -1);
        QCOMPARE(m->tPacientes->Campo("FechaDeAlta").ComoFecha(), QDate::currentDate());
        QCOMPARE(m->tPacientes->Campo("Direccion").Valor(), QVariant(0));
    }

    // Cash movements number themselves from the same sequence: the patient
    // added next gets the number after the movement's.
    void pacienteDespuesDeUnMovimientoDeCaja()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        agregarPaciente(*m, "Pérez", "Juan");
        // Draws the number without adding any row to the patients. With the first patient at 1,
        // the movement gets 2 and the next patient 3.
        const int movimiento = SiguienteControl(*m->tControl, 1);
        m->tCaja->AgregarConValores({movimiento, Dia, "Pérez, Juan", "Consulta", 3000.0});
        QCOMPARE(m->tCaja->Campo("Control").ComoEntero(), movimiento);
        QCOMPARE(agregarPaciente(*m, "Gómez", "Ana"), movimiento + 1);
        QVERIFY(!m->tControl->Activo());
    }

    // The column respuesta is the answer queued for the operator, true for OK. The others are
    // expectations: preguntado, whether the question appears; guardado, whether the new surname is
    // stored; queda, whether the row still exists afterwards.
    void preguntaAntesDeSalir_data()
    {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<bool>("modificar");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<bool>("preguntado");
        QTest::addColumn<bool>("guardado");
        QTest::addColumn<bool>("queda");
        QTest::newRow("siguiente, aceptar") << "siguiente" << true << true << true << true << true;
        QTest::newRow("siguiente, cancelar")
            << "siguiente" << true << false << true << false << true;
        QTest::newRow("buscar, aceptar") << "buscar" << true << true << true << true << true;
        QTest::newRow("buscar, cancelar") << "buscar" << true << false << true << false << true;
        QTest::newRow("marca, cancelar") << "marca" << true << false << true << false << true;
        QTest::newRow("agregar, aceptar") << "agregar" << true << true << true << true << true;
        QTest::newRow("agregar, cancelar") << "agregar" << true << false << true << false << true;
        // The surname is posted first and the row then deleted, so nothing of it is left to be
        // found; hence guardado is false in spite of the OK.
        QTest::newRow("eliminar, aceptar") << "eliminar" << true << true << true << false << false;
        QTest::newRow("eliminar, cancelar")
            << "eliminar" << true << false << true << false << false;
        QTest::newRow("siguiente sin cambios")
            << "siguiente" << false << false << false << false << true;
        QTest::newRow("eliminar sin cambios")
            << "eliminar" << false << false << false << false << false;
        // The queued answer is a refusal, so a surname that is stored all the same shows that the
        // question was never put.
        QTest::newRow("refrescar guarda sin preguntar")
            << "refrescar" << true << false << false << true << true;
    }
    // Leaving a changed patient asks whether to keep the changes: OK posts,
    // Cancel drops them, and the move or the delete goes on. An unchanged
    // patient is left without a question.
    void preguntaAntesDeSalir()
    {
        QFETCH(QString, operacion);
        QFETCH(bool, modificar);
        QFETCH(bool, respuesta);
        QFETCH(bool, preguntado);
        QFETCH(bool, guardado);
        QFETCH(bool, queda);
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        // Added out of name order on purpose: the numbers run Aguirre 1, Castro 2, Benítez 3,
        // while by name Benítez stands in the middle. Moving on by number and moving on by name
        // would therefore end on different rows.
        agregarPaciente(*m, "Aguirre", "Ana");
        agregarPaciente(*m, "Castro", "Carla");
        const int control = agregarPaciente(*m, "Benítez", "Bruno");
        m->tPacientes->Primero();
        const TDataSet::Marca marca = m->tPacientes->TomarMarca();
        QVERIFY(m->tPacientes->BuscarClave({"Benítez"}));
        m->tPacientes->Editar();
        // Bustos still sorts between Aguirre and Castro, so the next patient is Castro whether the
        // change is kept or dropped.
        if (modificar) m->tPacientes->Campo("Apellido").AsignarTexto("Bustos");
        // Queued even where no question is expected; it then stays unused and is cleared before
        // the next run.
        operador_.respuestas.push_back(respuesta);

        if (operacion == "siguiente") {
            m->tPacientes->Siguiente();
            QCOMPARE(m->tPacientes->Campo("Apellido").ComoTexto(), "Castro");
        } else if (operacion == "buscar") {
            QVERIFY(m->tPacientes->BuscarClave({"Aguirre"}));
        } else if (operacion == "marca") {
            m->tPacientes->IrAMarca(marca);
            QCOMPARE(m->tPacientes->Campo("Apellido").ComoTexto(), "Aguirre");
        } else if (operacion == "agregar") {
            m->tPacientes->Agregar();
            QCOMPARE(m->tPacientes->Estado(), EstadoDataSet::Insercion);
            // The question was about the patient being left; the new, empty row is dropped so that
            // the common check of the state below holds here too.
            m->tPacientes->Cancelar();
        } else if (operacion == "eliminar") {
            m->tPacientes->Eliminar();
            // After a delete the row that followed becomes current.
            QCOMPARE(m->tPacientes->Campo("Apellido").ComoTexto(), "Castro");
        } else if (operacion == "refrescar") {
            m->tPacientes->Refrescar();
        }
        QCOMPARE(operador_.preguntas,
                 preguntado ? QStringList{PreguntaDelPaciente} : QStringList{});
        QCOMPARE(m->tPacientes->Estado(), EstadoDataSet::Consulta);

        auto otra = practica.AbrirBase();
        TTabla v(*otra, "Pacientes.DB");
        v.Abrir();
        // The surname may have changed, so the row is looked for by its number, and for that the
        // order has to start with Control.
        v.EstablecerOrden("Control");
        QCOMPARE(v.BuscarClave({control}), queda);
        if (queda) QCOMPARE(v.Campo("Apellido").ComoTexto(), guardado ? "Bustos" : "Benítez");
        QCOMPARE(v.CantidadDeRegistros(), queda ? 3 : 2);
    }

    // The patient's appointments: every slot where the patient holds the
    // appointment or the over-appointment, once, in date and time order,
    // following the current patient.
    void turnosDelPaciente()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int a = agregarPaciente(*m, "Aguirre", "Ana");
        const int b = agregarPaciente(*m, "Benítez", "Bruno");
        const QDate ayer = Dia.addDays(-1), manana = Dia.addDays(1);
        // After date and time come two groups of four values: the patient's number, the name, a
        // text left empty here, and the state. The first group is the appointment and the second
        // the over-appointment. The rows are added out of time order, so the query has to sort
        // them.
        m->tTurnos->AgregarConValores({Dia, QTime(10, 0), a, "Aguirre, Ana", "", "Confirmado"});
        m->tTurnos->AgregarConValores({Dia, QTime(9, 0), b, "Benítez, Bruno", "", "Pendiente", a,
                                       "Aguirre, Ana", "", "A confirmar"});
        // The same patient holds both places in this slot. It must appear once, as the appointment
        // with its state "Atendido", and not a second time as "Ausente".
        m->tTurnos->AgregarConValores({manana, QTime(8, 0), a, "Aguirre, Ana", "", "Atendido", a,
                                       "Aguirre, Ana", "", "Ausente"});
        m->tTurnos->AgregarConValores({ayer, QTime(11, 0), b, "Benítez, Bruno", "", "Atendido"});
        // A slot held by nobody, with 0 in both places; it must not turn up for either patient.
        m->tTurnos->AgregarConValores({ayer, QTime(12, 0), 0, "", "", "", 0, "", "", ""});

        irAPaciente(*m, a);
        m->qTurnos->Abrir();
        const QStringList campos{"Fecha", "Hora", "Turno", "Estado"};
        QCOMPARE(
            recorrer(*m->qTurnos, campos),
            QStringList({"05/03/2024|09:00|Sobreturno|A confirmar",
                         "05/03/2024|10:00|Turno|Confirmado", "06/03/2024|08:00|Turno|Atendido"}));
        QCOMPARE(m->qTurnos->CantidadDeRegistros(), 3);

        // The query stays open; moving to another patient is enough to run it again with the new
        // number.
        m->tPacientes->Siguiente();
        QCOMPARE(m->tPacientes->Campo("Control").ComoEntero(), b);
        QCOMPARE(recorrer(*m->qTurnos, campos), QStringList({"04/03/2024|11:00|Turno|Atendido",
                                                             "05/03/2024|09:00|Turno|Pendiente"}));
        QCOMPARE(m->qTurnos->CantidadDeRegistros(), 2);

        // While a patient is being added no earlier appointments may show. Dropping the new row
        // brings back the previous patient and the two rows.
        m->tPacientes->Agregar();
        QCOMPARE(m->qTurnos->CantidadDeRegistros(), 0);
        QVERIFY(m->qTurnos->Vacio());
        m->tPacientes->Cancelar();
        QCOMPARE(m->qTurnos->CantidadDeRegistros(), 2);

        m->qTurnos->Primero();
        // This query is for reading only. The refusal leaves it in browse state, unlike
        // qDirecciones, which can be edited.
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, m->qTurnos->Editar());
        QCOMPARE(m->qTurnos->Estado(), EstadoDataSet::Consulta);
    }

    // The caption bar follows the current patient and its changes, only
    // while the navigation header "Pacientes" is open.
    void barraDeTitulo()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        m->EstablecerCabeceraActiva("Turnos");
        agregarPaciente(*m, "Aguirre", "Ana");
        agregarPaciente(*m, "Benítez", "Bruno");
        // Attached after the two patients were added, so the count covers just the move, the edit
        // and the post that follow.
        QSignalSpy barra(m.get(), &TModulo::SeleccionActivaCambiada);
        m->tPacientes->Primero();
        m->tPacientes->Editar();
        m->tPacientes->Campo("Nombre").AsignarTexto("Ana María");
        m->tPacientes->Grabar();
        QCOMPARE(barra.size(), 0);

        m->EstablecerCabeceraActiva("Pacientes");
        m->tPacientes->Siguiente();
        QVERIFY(!barra.isEmpty());
        // The text begins with a blank before the name. The last signal is examined because one
        // move may send several.
        QCOMPARE(barra.last().first().toString(), " Benítez, Bruno");
        barra.clear();
        m->tPacientes->Editar();
        // The caption changes as soon as the field does, before the patient is posted.
        m->tPacientes->Campo("Apellido").AsignarTexto("Zamora");
        QVERIFY(!barra.isEmpty());
        QCOMPARE(barra.last().first().toString(), " Zamora, Bruno");
        m->tPacientes->Grabar();
        m->tPacientes->Primero();
        QCOMPARE(barra.last().first().toString(), " Aguirre, Ana María");

        m->EstablecerCabeceraActiva("Caja");
        // Cleared after the switch of header, so that a signal sent by the switch itself is not
        // counted against the move.
        barra.clear();
        m->tPacientes->Siguiente();
        QCOMPARE(barra.size(), 0);
    }

    void bloqueoDeFila_data()
    {
        QTest::addColumn<bool>("otraCopia");
        QTest::newRow("otro conjunto de datos de la misma copia") << false;
        QTest::newRow("otra copia del programa") << true;
    }
    // A row being edited cannot be put into edit state, nor deleted, by
    // another dataset; once posted it can.
    void bloqueoDeFila()
    {
        QFETCH(bool, otraCopia);
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        agregarPaciente(*m, "Aguirre", "Ana");
        // Stays null when both datasets share the module's own connection. It is declared before
        // the table that uses it, so it is destroyed after it.
        std::unique_ptr<TBaseDeDatos> base = otraCopia ? practica.AbrirBase() : nullptr;
        TTabla otra(otraCopia ? *base : m->Base(), "Pacientes.DB");
        otra.Abrir();
        QVERIFY(otra.BuscarClave({"Aguirre"}));

        // The row is locked from this moment, and not just while it is being written.
        m->tPacientes->Editar();
        // Caught by hand because the kind of error matters as well: a locked row has to be told
        // apart from other database errors.
        try {
            otra.Editar();
            QFAIL("La fila en edición se dejó editar por otro conjunto de datos");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        }
        // A refused edit must leave the dataset browsing, or its next move would try to post a row
        // it never obtained.
        QCOMPARE(otra.Estado(), EstadoDataSet::Consulta);
        try {
            otra.Eliminar();
            QFAIL("La fila en edición se dejó eliminar por otro conjunto de datos");
        } catch (const ErrorDeBaseDeDatos& e) {
            QCOMPARE(e.tipo(), ErrorDeBaseDeDatos::Tipo::RegistroBloqueado);
        }
        QCOMPARE(otra.CantidadDeRegistros(), 1);
        m->tPacientes->Campo("Nombre").AsignarTexto("Ana María");
        m->tPacientes->Grabar();

        // Posting released the lock. The dataset had read this row before the change, so finding
        // "Ana María" shows that the row is read again on entering edit state.
        otra.Editar();
        QCOMPARE(otra.Campo("Nombre").ComoTexto(), "Ana María");
        QVERIFY_THROWS_EXCEPTION(ErrorDeBaseDeDatos, m->tPacientes->Editar());
        QCOMPARE(m->tPacientes->Estado(), EstadoDataSet::Consulta);
        // Cancelling releases the lock just as posting does; the module can edit the row again
        // right after it.
        otra.Cancelar();
        m->tPacientes->Editar();
        m->tPacientes->Cancelar();
    }

    // Addresses, communications, clinical history and images show only the
    // current patient's rows, in their order, and follow the patient; the
    // rows of a laboratory never show under a patient.
    void detallesSiguenAlPaciente()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        // Drawn from the patients' sequence before any patient exists, so the laboratory's number
        // is lower than theirs; the seeks at the end of the test use this.
        const int laboratorio = agregarDirectorio(*m->tLaboratorios, "Laboratorio", "Lab Dental");
        {
            // The laboratory's rows, written as the directory screens do.
            TTabla direcciones(m->Base(), "Direcciones.db");
            // Separate tables with no master, because the module's own would be limited to the
            // current patient and could not reach a laboratory's rows.
            TTabla comunicar(m->Base(), "Comunicar.DB");
            direcciones.Abrir();
            comunicar.Abrir();
            direcciones.AgregarConValores({90, laboratorio, "Comercial", "Calle del Lab"});
            comunicar.AgregarConValores({90, laboratorio, "Teléfono", "4000-0000"});
        }
        const int a = agregarPaciente(*m, "Aguirre", "Ana");
        // The details are added in the reverse of the order expected below, so the lists prove the
        // sorting: by type for addresses and communications, by date for history and images.
        agregarDetalle(*m->tDirecciones, "Tipo", "Trabajo", "Calle", "Mitre");
        agregarDetalle(*m->tDirecciones, "Tipo", "Particular", "Calle", "Belgrano");
        agregarDetalle(*m->tComunicar, "Tipo", "Teléfono", "Detalle", "4444-1111");
        agregarDetalle(*m->tComunicar, "Tipo", "Celular", "Detalle", "15-2222");
        agregarDetalle(*m->tHC, "Fecha", QDateTime(Dia, QTime(10, 0)), "Texto", "Control");
        agregarDetalle(*m->tHC, "Fecha", QDateTime(Dia.addDays(-7), QTime(9, 0)), "Texto",
                       "Primera consulta");
        agregarDetalle(*m->tImagenes, "Fecha", Dia, "Archivo", "radiografia2.jpg");
        agregarDetalle(*m->tImagenes, "Fecha", Dia.addDays(-7), "Archivo", "radiografia1.jpg");
        const int b = agregarPaciente(*m, "Benítez", "Bruno");
        agregarDetalle(*m->tDirecciones, "Tipo", "Particular", "Calle", "Sarmiento");
        agregarDetalle(*m->tHC, "Fecha", QDateTime(Dia, QTime(11, 0)), "Texto", "Extracción");

        irAPaciente(*m, a);
        QCOMPARE(recorrer(*m->tDirecciones, {"Tipo", "Calle"}),
                 QStringList({"Particular|Belgrano", "Trabajo|Mitre"}));
        QCOMPARE(recorrer(*m->tComunicar, {"Tipo"}), QStringList({"Celular", "Teléfono"}));
        QCOMPARE(recorrer(*m->tHC, {"Texto"}), QStringList({"Primera consulta", "Control"}));
        QCOMPARE(recorrer(*m->tImagenes, {"Archivo"}),
                 QStringList({"radiografia1.jpg", "radiografia2.jpg"}));
        QCOMPARE(m->tDirecciones->CantidadDeRegistros(), 2);
        QCOMPARE(m->tImagenes->CantidadDeRegistros(), 2);

        m->tPacientes->Siguiente();
        QCOMPARE(m->tPacientes->Campo("Control").ComoEntero(), b);
        QCOMPARE(recorrer(*m->tDirecciones, {"Calle"}), QStringList{"Sarmiento"});
        QCOMPARE(m->tComunicar->CantidadDeRegistros(), 0);
        QVERIFY(m->tComunicar->Vacio());
        QCOMPARE(recorrer(*m->tHC, {"Texto"}), QStringList{"Extracción"});
        QCOMPARE(m->tImagenes->CantidadDeRegistros(), 0);

        // Without a patient no detail shows anything of the laboratory either.
        m->tPacientes->Agregar();
        // An added patient already has a number of its own, but no rows can belong to it yet.
        for (TTabla* t : {m->tDirecciones, m->tComunicar, m->tHC, m->tImagenes}) {
            QCOMPARE(t->CantidadDeRegistros(), 0);
            QVERIFY(t->Vacio());
        }
        m->tPacientes->Cancelar();
        // Seeks stay within the patient's rows.
        irAPaciente(*m, a);
        // The laboratory does have an address in this file, but it lies outside the linked rows
        // and must not be found.
        QVERIFY(!m->tDirecciones->BuscarClave({laboratorio}));
        // The laboratory's number is lower than any of this patient's keys, so the nearest row
        // within the link is the first one, "Particular".
        m->tDirecciones->BuscarCercano({laboratorio});
        QCOMPARE(m->tDirecciones->Campo("Calle").ComoTexto(), "Belgrano");
        // Past the patient's last type, so the seek stops on the last row, "Trabajo", and does not
        // go on to the next patient's.
        m->tDirecciones->BuscarCercano({a, "zzz"});
        QCOMPARE(m->tDirecciones->Campo("Calle").ComoTexto(), "Mitre");
        // The stored type is "Particular": key searches take no account of upper and lower case.
        QVERIFY(m->tDirecciones->BuscarClave({a, "particular"}));
        QCOMPARE(m->tDirecciones->Campo("Calle").ComoTexto(), "Belgrano");
        for (m->tPacientes->Primero(); !m->tPacientes->FinDeDatos(); m->tPacientes->Siguiente())
            for (TTabla* t : {m->tDirecciones, m->tComunicar})
                for (t->Primero(); !t->FinDeDatos(); t->Siguiente())
                    QVERIFY(t->Campo("Control").ComoEntero() != laboratorio);
    }

    // A patient's default phone is the communication its Telefono names, only
    // while that row is the patient's own and still stored; a laboratory's or
    // another patient's row never is.
    void telefonoPredeterminado()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int laboratorio = agregarDirectorio(*m->tLaboratorios, "Laboratorio", "Lab Dental");
        const int ana = agregarPaciente(*m, "Aguirre", "Ana");
        const int bruno = agregarPaciente(*m, "Benítez", "Bruno");
        {
            TTabla comunicar(m->Base(), "Comunicar.DB");
            comunicar.Abrir();
            comunicar.AgregarConValores({501, ana, "Teléfono", "4444-1111"});
            comunicar.AgregarConValores({502, ana, "Celular", "15-2222"});
            comunicar.AgregarConValores({503, bruno, "Email", "bruno@correo.com"});
            comunicar.AgregarConValores({504, laboratorio, "Teléfono", "4000-0000"});
        }
        // In order: no default chosen, Ana's two rows, one of Bruno's, the laboratory's, and a
        // number with no row behind it. Just the two rows of her own give a text.
        const QList<QPair<int, QString>> casos{{0, ""},   {502, "15-2222"}, {501, "4444-1111"},
                                               {503, ""}, {504, ""},        {999, ""}};
        for (const auto& [numero, esperado] : casos) {
            irAPaciente(*m, ana);
            m->tPacientes->Editar();
            m->tPacientes->Campo("Telefono").AsignarEntero(numero);
            m->tPacientes->Grabar();
            // Whatever patient the datasets stand on.
            irAPaciente(*m, bruno);
            QCOMPARE(TelefonoPredeterminado(m->Base(), ana), esperado);
        }
        // Bruno has a communication, but his Telefono was never set, so no default is picked for
        // him. The number after it belongs to no patient at all.
        QCOMPARE(TelefonoPredeterminado(m->Base(), bruno), QString());
        QCOMPARE(TelefonoPredeterminado(m->Base(), 987654), QString());

        // The default row deleted: no phone, though the patient still names it.
        irAPaciente(*m, ana);
        m->tPacientes->Editar();
        m->tPacientes->Campo("Telefono").AsignarEntero(502);
        m->tPacientes->Grabar();
        // The seek runs inside the link, so Ana has to be the current patient for her row to be
        // found and deleted.
        QVERIFY(m->tComunicar->BuscarClave({ana, "Celular"}));
        m->tComunicar->Eliminar();
        QCOMPARE(TelefonoPredeterminado(m->Base(), ana), QString());
    }

    // Details catch up with the patient when the patient table's display is enabled again.
    void detallesAlHabilitarControles()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        agregarPaciente(*m, "Aguirre", "Ana");
        agregarDetalle(*m->tHC, "Fecha", QDateTime(Dia, QTime(9, 0)), "Texto", "De Ana");
        const int b = agregarPaciente(*m, "Benítez", "Bruno");
        agregarDetalle(*m->tHC, "Fecha", QDateTime(Dia, QTime(9, 0)), "Texto", "De Bruno");
        m->tPacientes->Primero();
        QCOMPARE(recorrer(*m->tHC, {"Texto"}), QStringList{"De Ana"});
        // The query is opened too, so that it is among the followers while the display is
        // disabled.
        m->qTurnos->Abrir();
        m->tPacientes->DeshabilitarControles();
        m->tPacientes->Siguiente();
        QCOMPARE(m->tPacientes->Campo("Control").ComoEntero(), b);
        m->tPacientes->HabilitarControles();
        QCOMPARE(recorrer(*m->tHC, {"Texto"}), QStringList{"De Bruno"});
        // The link has moved to Bruno as well, not just the rows on show.
        QCOMPARE(m->tHC->Campo("Control").ComoEntero(), b);
    }

    // A detail row left in edit or insert state when the patient changes is
    // saved if modified and dropped if not, and keeps its own patient.
    void detalleAlCambiarDePaciente()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int a = agregarPaciente(*m, "Aguirre", "Ana");
        agregarDetalle(*m->tDirecciones, "Tipo", "Particular", "Calle", "Mitre");
        const int b = agregarPaciente(*m, "Benítez", "Bruno");
        irAPaciente(*m, a);
        // Three pending rows for one move: a changed edit, a new row with text, and a new row with
        // nothing entered. The first two must be stored and the third dropped.
        m->tDirecciones->Editar();
        m->tDirecciones->Campo("Calle").AsignarTexto("Belgrano");
        m->tHC->Agregar();
        m->tHC->Campo("Texto").AsignarTexto("Dolor de muelas");
        m->tImagenes->Agregar();
        m->tPacientes->Siguiente();
        QCOMPARE(m->tPacientes->Campo("Control").ComoEntero(), b);
        for (TTabla* t : {m->tDirecciones, m->tHC, m->tImagenes}) {
            QCOMPARE(t->Estado(), EstadoDataSet::Consulta);
            QCOMPARE(t->CantidadDeRegistros(), 0);
        }
        // The operator is asked about patients alone; pending details are settled without a
        // question.
        QVERIFY(operador_.preguntas.isEmpty());
        m->tPacientes->Primero();
        QCOMPARE(recorrer(*m->tDirecciones, {"Calle"}), QStringList{"Belgrano"});
        QCOMPARE(recorrer(*m->tHC, {"Texto"}), QStringList{"Dolor de muelas"});
        QCOMPARE(m->tImagenes->CantidadDeRegistros(), 0);
    }

    // The column enlace is the field that ties the row to its patient. In the images it is
    // ControlPaciente, because Control there is the image's own number.
    void detalleNuevoLlevaElPaciente_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<QString>("campo");
        QTest::newRow("dirección") << "tDirecciones"
                                   << "Control"
                                   << "Calle";
        QTest::newRow("comunicación") << "tComunicar"
                                      << "Control"
                                      << "Detalle";
        QTest::newRow("historia clínica") << "tHC"
                                          << "Control"
                                          << "Texto";
        QTest::newRow("imagen") << "tImagenes"
                                << "ControlPaciente"
                                << "Archivo";
    }
    // A new detail row carries the current patient's record number in its
    // link field, without the caller setting it and without counting as a change.
    void detalleNuevoLlevaElPaciente()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, enlace);
        QFETCH(QString, campo);
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int a = agregarPaciente(*m, "Aguirre", "Ana");
        const int b = agregarPaciente(*m, "Benítez", "Bruno");
        agregarPaciente(*m, "Castro", "Carla");
        // Stands on the middle one of three patients, so a number taken by mistake from the first
        // or the last would not match.
        irAPaciente(*m, b);
        TTabla& t = *tablaDelModulo(*m, tabla);
        t.Agregar();
        QCOMPARE(t.Campo(enlace).ComoEntero(), b);
        QVERIFY(!t.Modificado());
        t.Campo(campo).AsignarTexto("Nuevo");
        t.Grabar();
        QCOMPARE(t.Campo(enlace).ComoEntero(), b);
        QCOMPARE(t.CantidadDeRegistros(), 1);
        // Where the link is the first field, as in the clinical history, a single value would be
        // written into the link itself, so this step applies to the other tables.
        if (t.Campo(0).Nombre() != enlace) {
            // Append-with-values given fewer values than the link's place.
            t.AgregarConValores({77});
            QCOMPARE(t.Campo(enlace).ComoEntero(), b);
            QCOMPARE(t.CantidadDeRegistros(), 2);
        }
        irAPaciente(*m, a);
        QCOMPARE(t.CantidadDeRegistros(), 0);

        auto otra = practica.AbrirBase();
        TTabla v(*otra, t.Definicion().archivo);
        v.Abrir();
        // Two rows where the second append was made, one in the clinical history. They are counted
        // through an unlinked table, so a row stored under another patient would show.
        QCOMPARE(v.CantidadDeRegistros(), t.Campo(0).Nombre() != enlace ? 2 : 1);
        for (v.Primero(); !v.FinDeDatos(); v.Siguiente())
            QCOMPARE(v.Campo(enlace).ComoEntero(), b);
    }

    // The directory screens detach the addresses from the patient, reach a
    // row by its record number, change it and attach them again; an order
    // change keeps the current row.
    void ordenPorNumeroYReenganche()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int laboratorio = agregarDirectorio(*m->tLaboratorios, "Laboratorio", "Lab Dental");
        agregarPaciente(*m, "Aguirre", "Ana");
        // The numbers are chosen so that each order gives a different sequence across the file.
        // Ana has 30 and 10, Bruno 20 and the laboratory 40, while within Ana's rows "Particular"
        // comes before "Trabajo".
        agregarDetalle(*m->tDirecciones, "ControlDirecciones", 30, "Tipo", "Trabajo");
        agregarDetalle(*m->tDirecciones, "ControlDirecciones", 10, "Tipo", "Particular");
        agregarPaciente(*m, "Benítez", "Bruno");
        agregarDetalle(*m->tDirecciones, "ControlDirecciones", 20, "Tipo", "Particular");
        {
            TTabla direcciones(m->Base(), "Direcciones.db");
            direcciones.Abrir();
            direcciones.AgregarConValores({40, laboratorio, "Comercial", "Calle del Lab"});
        }

        m->tPacientes->Primero();
        m->tDirecciones->Ultimo();
        QCOMPARE(m->tDirecciones->Campo("ControlDirecciones").ComoEntero(), 30);
        m->tDirecciones->EstablecerOrden("ControlDirecciones");
        QCOMPARE(m->tDirecciones->Orden(), QStringList{"ControlDirecciones"});
        QCOMPARE(m->tDirecciones->Campo("ControlDirecciones").ComoEntero(), 30);
        // The position is counted among the patient's own two rows: 10 and then 30.
        QCOMPARE(m->tDirecciones->NumeroDeRegistro(), 2);
        QCOMPARE(m->tDirecciones->CantidadDeRegistros(), 2);
        m->tDirecciones->EstablecerOrden("Control;Tipo");
        QCOMPARE(m->tDirecciones->Campo("ControlDirecciones").ComoEntero(), 30);
        QCOMPARE(m->tDirecciones->NumeroDeRegistro(), 2);

        // Without its master the table shows the whole file: two rows of Ana's, one of Bruno's and
        // one of the laboratory's.
        m->tDirecciones->QuitarMaestro();
        QCOMPARE(m->tDirecciones->CantidadDeRegistros(), 4);
        m->tDirecciones->EstablecerOrden("ControlDirecciones");
        QCOMPARE(recorrer(*m->tDirecciones, {"ControlDirecciones"}),
                 QStringList({"10", "20", "30", "40"}));
        QVERIFY(m->tDirecciones->BuscarClave({40}));
        m->tDirecciones->Editar();
        m->tDirecciones->Campo("Calle").AsignarTexto("Nueva calle");
        m->tDirecciones->Grabar();
        m->tDirecciones->EstablecerOrden("Control;Tipo");
        // Attaching the master limits the table at once to the patient who is current; no
        // reopening or move is needed.
        m->tDirecciones->EstablecerMaestro(m->dPacientes, "Control");

        QCOMPARE(m->tPacientes->Campo("Apellido").ComoTexto(), "Aguirre");
        QCOMPARE(recorrer(*m->tDirecciones, {"ControlDirecciones"}), QStringList({"10", "30"}));
        m->tPacientes->Siguiente();
        QCOMPARE(recorrer(*m->tDirecciones, {"ControlDirecciones"}), QStringList{"20"});
        // Just the number and the type are set here, so the owner checked next comes from the link
        // attached again.
        agregarDetalle(*m->tDirecciones, "ControlDirecciones", 50, "Tipo", "Trabajo");
        QCOMPARE(m->tDirecciones->Campo("Control").ComoEntero(),
                 m->tPacientes->Campo("Control").ComoEntero());

        TTabla v(m->Base(), "Direcciones.db");
        // The order is set while the table is closed and must still hold once it is open, or the
        // seek by number would use the wrong key.
        v.EstablecerOrden("ControlDirecciones");
        v.Abrir();
        QVERIFY(v.BuscarClave({40}));
        QCOMPARE(v.Campo("Calle").ComoTexto(), "Nueva calle");
        // The row was changed while detached from the patients, so it has to keep the laboratory
        // as its owner.
        QCOMPARE(v.Campo("Control").ComoEntero(), laboratorio);
    }

    // The directory screens' queries take their owner from the data source
    // they are given, and switch owners when given another one.
    void consultaDeDirecciones()
    {
        TPracticaTemporal practica;
        auto m = practica.CrearModulo();
        const int lab = agregarDirectorio(*m->tLaboratorios, "Laboratorio", "Lab Dental");
        const int obra = agregarDirectorio(*m->tObrasSociales, "ObraSocial", "Obra Social del Sur");
        agregarDirectorio(*m->tObrasSociales, "ObraSocial", "Obra Social del Valle");
        m->tObrasSociales->Primero();
        // Confirms that the insurer with the address is the current one; the query below takes its
        // owner from whatever row the source stands on.
        QCOMPARE(m->tObrasSociales->Campo("Control").ComoEntero(), obra);
        {
            TTabla direcciones(m->Base(), "Direcciones.db");
            direcciones.Abrir();
            direcciones.AgregarConValores({1, lab, "Comercial", "Mitre", "10"});
            direcciones.AgregarConValores({2, lab, "Depósito", "Belgrano", "20"});
            direcciones.AgregarConValores({3, obra, "Sede", "Sarmiento", "30"});
        }
        m->qDirecciones->EstablecerFuenteDeParametros(m->dLaboratorios);
        m->qDirecciones->Abrir();
        QCOMPARE(m->qDirecciones->CantidadDeRegistros(), 2);
        // Moved to the second row on purpose, so that the change of owner can be seen to return
        // the query to its first row.
        m->qDirecciones->Siguiente();
        QCOMPARE(m->qDirecciones->NumeroDeRegistro(), 2);

        // The query is open and runs again at once with the insurer's number; it need not be
        // closed first.
        m->qDirecciones->EstablecerFuenteDeParametros(m->dObrasSociales);
        QCOMPARE(m->qDirecciones->CantidadDeRegistros(), 1);
        QCOMPARE(m->qDirecciones->NumeroDeRegistro(), 1);
        QCOMPARE(m->qDirecciones->Campo("Direccion").ComoTexto(), "Sarmiento nro. 30");
        // A move in the owner's table runs the query again. The second insurer has no address, so
        // it comes back empty.
        m->tObrasSociales->Siguiente();
        QCOMPARE(m->qDirecciones->CantidadDeRegistros(), 0);
        QVERIFY(m->qDirecciones->Vacio());

        // Changes made through the query show in the rows a grid reads.
        m->qDirecciones->EstablecerFuenteDeParametros(m->dLaboratorios);
        m->qDirecciones->Primero();
        // Read before the edit, so the expected line can be built whichever of the two addresses
        // comes first.
        const QString nro = m->qDirecciones->Campo("Nro").ComoTexto();
        m->qDirecciones->Editar();
        m->qDirecciones->Campo("Calle").AsignarTexto("Rivadavia");
        m->qDirecciones->Grabar();
        // Kept because the row added next becomes the current one, and the edited row has to be
        // recognised later among those read for the grid.
        const qint64 editada = m->qDirecciones->FilaActual().id;
        m->qDirecciones->Agregar();
        m->qDirecciones->Campo("ControlDirecciones").AsignarEntero(4);
        // The owner is written by hand; here the row is added through the query and not through a
        // table linked to its master.
        m->qDirecciones->Campo("Control").AsignarEntero(lab);
        m->qDirecciones->Campo("Calle").AsignarTexto("Moreno");
        m->qDirecciones->Grabar();
        QCOMPARE(m->qDirecciones->CantidadDeRegistros(), 3);
        QCOMPARE(m->qDirecciones->Campo("Direccion").ComoTexto(), "Moreno");
        QStringList lineas;
        // Calculated fields have a place among a row's values like stored ones, so the line can be
        // read by index from rows that are not current.
        const int direccion = m->qDirecciones->Campo("Direccion").Indice();
        for (const Fila& f : m->qDirecciones->LeerFilas(nullptr, TSentido::Adelante, 10)) {
            lineas << f.valores[direccion].toString();
            if (f.id == editada) QCOMPARE(f.valores[direccion].toString(), "Rivadavia nro. " + nro);
        }
        // The two rows from before and the new one: the edited row must not appear a second time
        // in its old form.
        QCOMPARE(lineas.size(), 3);
        QVERIFY(lineas.contains("Moreno"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(PruebaModulo)
#include "test_modulo.moc"

// The import command, run as the real program on an old installation made
// here (tables written with pxlib, memo files from the format's layout), into
// a practice of each engine: every table and field, empty fields, money and
// memos, repeated keys merged, counters raised, files and pictures copied,
// the report; and what must import nothing (a practice with data, a damaged
// table, a missing memo file), with the old files never written.
#include "BaseDeDatos.h"
#include "PracticaTemporal.h"
#include "TablaDePrueba.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>
extern "C" {
#include <paradox.h>
}

namespace {

void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    EscribirArchivo(ruta, bytes);
}

// Numbered lines of plain ASCII, cut to exactly largo bytes. The same size always gives the same
// text, so a check can rebuild what was stored, and a lost or swapped piece would change it.
QByteArray Memo(int largo)
{
    QByteArray memo;
    for (int i = 0; memo.size() < largo; ++i)
        memo += "Control " + QByteArray::number(i) + " sin novedad.\r\n";
    return memo.left(largo);
}

// An old installation: mixed-case table names in Datos, the old engine's
// lock files, settings, a pick list and a picture.
void InstalacionAnterior(const QString& carpeta)
{
    const QString datos = carpeta + QStringLiteral("/Datos");
    QDir().mkpath(datos);

    // Code page 850, where \x82 is é and \xa4 is ñ. The other tables use 1252, so each table's own
    // page has to be honoured for the names to come out right.
    TablaDePrueba profesional({{"Profesional", pxfAlpha, 50},
                               {"Calle", pxfAlpha, 30},
                               {"Matricula", pxfAlpha, 10},
                               {"Email", pxfAlpha, 50}},
                              850);
    // The literal is split because the letter a after it would be read as one more hex digit of
    // \xa4.
    profesional.Agregar({QByteArray("Dr. Jos\x82 Pe\xa4"
                                    "a"),
                         QByteArray("Av. Mayo"), QByteArray("MN 777"), QVariant()});
    profesional.Escribir(datos, QStringLiteral("PROFESIONAL.DB"));

    TablaDePrueba pacientes({{"Control", pxfLong},
                             {"Apellido", pxfAlpha, 40},
                             {"Nombre", pxfAlpha, 25},
                             {"FechaDeNacimiento", pxfDate},
                             {"ObraSocial", pxfLong},
                             {"Observaciones", pxfMemoBLOb, 30},
                             {"Direccion", pxfLong},
                             {"Telefono", pxfLong}},
                            1252);
    // This row covers a leap day, a negative number and a memo of 6000 bytes, which is over the
    // 2048 limit and so gets two chunks of its own in the memo file.
    pacientes.Agregar({10, QByteArray("Mu\xf1oz"), QByteArray("\xc1ngela"), QDate(1980, 2, 29), -1,
                       Memo(6000), 0, 0, QByteArray("Angie")});
    pacientes.Agregar({25, QByteArray("Sin Datos"), QVariant(), QVariant(), QVariant(), QVariant(),
                       QVariant(), QVariant(), QVariant()});
    // Longer than the practice's 25 characters: refused and listed.
    pacientes.Agregar({26, QByteArray("Apellido De Veintiseis Let"), QVariant(), QVariant(),
                       QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // The memo file's name differs from the table's in case, so it must be found without regard to
    // case. noImportaNada removes it by this exact name.
    pacientes.Escribir(datos, QStringLiteral("pacientes.db"), QStringLiteral("PACIENTES.mb"));

    TablaDePrueba turnos({{"Fecha", pxfDate},
                          {"Hora", pxfTime},
                          {"ControlPaciente1", pxfLong},
                          {"Paciente1", pxfAlpha, 50},
                          {"ControlPaciente2", pxfLong},
                          {"Paciente2", pxfAlpha, 50}});
    const QDate dia(2015, 6, 1);
    // Both rows at 9:00 name one patient and leave the second place at 0, so they can be joined
    // into one row.
    turnos.Agregar({dia, QTime(9, 0), 10, QByteArray("Mu\xf1oz"), 0, QVariant()});
    turnos.Agregar({dia, QTime(9, 0), 25, QByteArray("Sin Datos"), 0, QVariant()}); // same slot
    turnos.Agregar({dia, QTime(9, 30), 0, QVariant(), 0, QVariant()});
    turnos.Escribir(datos, QStringLiteral("Turnos.DB"));

    TablaDePrueba caja({{"Control", pxfLong},
                        {"Fecha", pxfDate},
                        {"Paciente", pxfAlpha, 50},
                        {"Detalle", pxfAlpha, 50},
                        {"Importe", pxfNumber}});
    caja.Agregar({30, dia, QByteArray("Mu\xf1oz"), QByteArray("Consulta"), 1500.25});
    caja.Agregar({31, dia, QVariant(), QByteArray("Insumos"), -320.1});
    caja.Escribir(datos, QStringLiteral("MovimientosDeCaja.db"));

    TablaDePrueba cierres({{"Fecha", pxfDate},
                           {"SaldoInicial", pxfCurrency},
                           {"SaldoFinal", pxfCurrency},
                           {"Entradas", pxfCurrency},
                           {"CantidadDeEntradas", pxfShort},
                           {"Salidas", pxfCurrency},
                           {"CantidadDeSalidas", pxfShort}});
    // The figures agree with the two movements: -10.5 + 1500.25 - 320.1 = 1169.65, which opens the
    // next day, and 100 more gives 1269.65.
    cierres.Agregar({dia, -10.5, 1169.65, 1500.25, 1, 320.1, 1});
    cierres.Agregar({dia.addDays(1), 1169.65, 1269.65, 100.0, 1, 0.0, 0}); // no movements
    cierres.Escribir(datos, QStringLiteral("cierresdecaja.DB"));

    TablaDePrueba historias(
        {{"Control", pxfLong}, {"Fecha", pxfTimestamp}, {"Texto", pxfMemoBLOb, 40}});
    // Of the 40 declared bytes 30 hold text: these 100 bytes go to a shared chunk of the memo
    // file, while the 20 of the next row stay in the table. With the 6000-byte memo above, the
    // three ways of storing one are covered.
    historias.Agregar({10, QDateTime(dia, QTime(9, 10, 5)), Memo(100)});
    historias.Agregar({10, QDateTime(dia.addDays(7), QTime(10, 0)), Memo(20)});
    historias.Escribir(datos, QStringLiteral("HistoriasClinicas.DB"));

    TablaDePrueba imagenes({{"Control", pxfLong},
                            {"ControlPaciente", pxfLong},
                            {"Fecha", pxfDate},
                            {"Archivo", pxfAlpha, 250},
                            {"Tipo", pxfShort},
                            {"Descripcion", pxfMemoBLOb, 20}});
    // The path is the old machine's; only its last part matches the file written below, and in
    // another case.
    imagenes.Agregar({40, 10, dia, QByteArray("C:\\Prelvo\\Imagenes\\foto 1.jpg"), 0, QVariant()});
    imagenes.Agregar({41, 10, dia, QByteArray("C:\\Otra\\perdida.jpg"), 0, QVariant()});
    imagenes.Escribir(datos, QStringLiteral("Imagenes.db"));

    // Counters behind the numbers in use: they must be raised.
    TablaDePrueba control(
        {{"Control", pxfLong}, {"ControlComunicar", pxfLong}, {"ControlDirecciones", pxfLong}});
    // 12 is below 41, the highest Control given above, so it has to rise; 0 and 7 have nothing
    // above them and stay.
    control.Agregar({12, 0, 7});
    control.Escribir(datos, QStringLiteral("Control.DB"));

    Escribir(datos + QStringLiteral("/PDOXUSRS.NET"), QByteArray(64, '\x01'));
    Escribir(datos + QStringLiteral("/PARADOX.LCK"), QByteArray(32, '\x02'));
    Escribir(datos + QStringLiteral("/EntradasDeCaja.Txt"), "Consulta\r\nArreglo\r\n");
    Escribir(carpeta + QStringLiteral("/Sistema.Ini"), "[Turnos]\r\nDuracion=3\r\n");
    Escribir(carpeta + QStringLiteral("/Imagenes/FOTO 1.JPG"), QByteArray("una foto"));
}

// Every file of the folder with its contents' hash.
QMap<QString, QByteArray> Huellas(const QString& carpeta)
{
    QMap<QString, QByteArray> huellas;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // Keyed by full path, so comparing two maps shows added and removed files as well as
        // changed ones.
        huellas[ruta] = QCryptographicHash::hash(LeerArchivo(ruta), QCryptographicHash::Sha256);
    }
    return huellas;
}

// What one run left. codigo stays -1 unless the program ended normally, so a test for > 0 tells a
// reported error from a crash.
struct Corrida
{
    int codigo = -1;
    QString salida;
    QString errores;
};

// Runs the program at the path built in as PRELVO_IMPORTAR. Failing to start, or taking over two
// minutes, returns the default Corrida with -1 and empty output; a process still running is killed
// when proceso is destroyed.
Corrida Importar(const QStringList& argumentos)
{
    QProcess proceso;
    proceso.start(QStringLiteral(PRELVO_IMPORTAR), argumentos);
    if (!proceso.waitForFinished(120000)) return {};
    return {proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1,
            QString::fromUtf8(proceso.readAllStandardOutput()),
            QString::fromUtf8(proceso.readAllStandardError())};
}

// The test's practice named in its program folder, as an installation has it.
void Mapear(const TPracticaTemporal& practica)
{
    // Either the option --postgres followed by the connection text, or the path of the SQLite
    // file.
    const QStringList a = practica.ArgumentosDeCopia();
    const QByteArray ini = a[0] == QLatin1String("--postgres")
                               ? "[Prelvo]\nMotor=PostgreSQL\nConexion=" + a[1].toUtf8() + "\n"
                               : "[Prelvo]\nMotor=SQLite\nArchivo=" + a[0].toUtf8() + "\n";
    Escribir(practica.CarpetaDelPrograma() + QStringLiteral("BasesDeDatos.Ini"), ini);
}

// Copies the first columnas values of each row, in the query's order, out of the reader. columnas
// must not exceed the columns selected.
QList<QVariantList> Filas(TBaseDeDatos& base, const QString& sql, int columnas)
{
    QList<QVariantList> filas;
    base.Leer(sql, {}, [&](const TLectorDeFilas& q) {
        QVariantList fila;
        for (int i = 0; i < columnas; ++i)
            fila << q.Valor(i);
        filas << fila;
    });
    return filas;
}

qint64 Contar(TBaseDeDatos& base, const QString& tabla)
{
    // Table names cannot be bound as parameters, so the name goes into the text. The quotes keep
    // its capitals, which PostgreSQL would otherwise fold to lower case. COUNT(*) gives exactly
    // one row, so [0][0] exists.
    return Filas(base, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabla), 1)[0][0]
        .toLongLong();
}

} // namespace

// Qt Test calls the private slots. Each test builds its own old installation and target in
// temporary folders, so these pass no state between cases, then runs the program as a separate
// process and checks the practice, the files and the output.
class PruebaImportar : public QObject
{
    Q_OBJECT

private slots:
    // Global data: the tests below run once for each row added here, and noImportaNada once for
    // each pairing with its own rows.
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // The whole practice into the empty practice of the first start: every
    // row and field, the report, the files; the old files unchanged.
    void importaUnaPracticaEntera()
    {
        QTemporaryDir anterior;
        InstalacionAnterior(anterior.path());
        const auto antes = Huellas(anterior.path());
        TPracticaTemporal practica;
        // The program is given just the folder, so the file naming the database has to be there
        // before it runs.
        Mapear(practica);

        const Corrida r = Importar({anterior.path(), practica.CarpetaDelPrograma()});
        QVERIFY2(r.codigo == 0, qPrintable(r.errores + r.salida));
        QCOMPARE(Huellas(anterior.path()), antes);

        auto base = practica.AbrirBase();
        TBaseDeDatos& b = *base;
        const auto profesional =
            Filas(b,
                  QStringLiteral("SELECT \"Profesional\", \"Matricula\", \"Email\" FROM "
                                 "\"Profesional\""),
                  3);
        QCOMPARE(profesional.size(), 1);
        // Read as 1252, \x82 and \xa4 would come out as other characters.
        QCOMPARE(profesional[0][0].toString(), QStringLiteral("Dr. José Peña"));
        QCOMPARE(profesional[0][1].toString(), QStringLiteral("MN 777"));
        QVERIFY(profesional[0][2].isNull());

        const auto pacientes = Filas(b,
                                     QStringLiteral("SELECT \"Control\", \"Apellido\", \"Nombre\", "
                                                    "\"FechaDeNacimiento\", \"ObraSocial\", "
                                                    "\"Observaciones\" FROM \"Pacientes\" ORDER BY "
                                                    "\"Control\""),
                                     6);
        QCOMPARE(pacientes.size(), 2);
        QCOMPARE(pacientes[0][1].toString(), QStringLiteral("Muñoz"));
        QCOMPARE(pacientes[0][2].toString(), QStringLiteral("Ángela"));
        QCOMPARE(pacientes[0][3].toString(), QStringLiteral("1980-02-29"));
        QCOMPARE(pacientes[0][4].toInt(), -1);
        QCOMPARE(pacientes[0][5].toString(), QString::fromLatin1(Memo(6000)));
        // Columns 2 to 5 of patient 25 must be NULL, not 0 or an empty text.
        for (int i = 2; i < 6; ++i)
            QVERIFY2(pacientes[1][i].isNull(), qPrintable(QString::number(i)));

        const auto caja = Filas(
            b, QStringLiteral("SELECT \"Importe\" FROM \"MovimientosDeCaja\" ORDER BY \"Control\""),
            1);
        QCOMPARE(caja.size(), 2);
        // QCOMPARE on doubles allows a tiny relative difference, so slight rounding in an engine's
        // number type does not matter.
        QCOMPARE(caja[0][0].toDouble(), 1500.25);
        QCOMPARE(caja[1][0].toDouble(), -320.1);
        const auto cierre = Filas(b,
                                  QStringLiteral("SELECT \"SaldoInicial\", \"SaldoFinal\" FROM "
                                                 "\"CierresDeCaja\" ORDER BY \"Fecha\""),
                                  2);
        QCOMPARE(cierre.size(), 2);
        QCOMPARE(cierre[0][0].toDouble(), -10.5);
        QCOMPARE(cierre[0][1].toDouble(), 1169.65);

        // Two slots on one date and time: one row, both bookings kept.
        const auto turnos = Filas(b,
                                  QStringLiteral("SELECT \"ControlPaciente1\", "
                                                 "\"ControlPaciente2\" FROM \"Turnos\" ORDER BY "
                                                 "\"Hora\""),
                                  2);
        QCOMPARE(turnos.size(), 2);
        QCOMPARE(turnos[0][0].toInt(), 10);
        // Patient 25 moved from the first place of its own row to the free second place of the
        // 9:00 row.
        QCOMPARE(turnos[0][1].toInt(), 25);

        // Both entries belong to patient 10 and differ in date, so Control alone must not merge
        // them.
        QCOMPARE(Contar(b, QStringLiteral("HistoriasClinicas")), 2);

        // The counters: at least the highest number imported.
        const auto contadores = Filas(b,
                                      QStringLiteral("SELECT \"Control\", \"ControlComunicar\", "
                                                     "\"ControlDirecciones\" FROM \"Control\""),
                                      3);
        QCOMPARE(contadores.size(), 1);
        QCOMPARE(contadores[0][0].toInt(), 41);
        QCOMPARE(contadores[0][1].toInt(), 0);
        QCOMPARE(contadores[0][2].toInt(), 7);

        // The picture found by its name is copied and named; the other
        // keeps its path and is listed.
        const auto imagenes = Filas(
            b, QStringLiteral("SELECT \"Archivo\" FROM \"Imagenes\" ORDER BY \"Control\""), 1);
        QCOMPARE(imagenes[0][0].toString(), QStringLiteral("FOTO 1.JPG"));
        QCOMPARE(LeerArchivo(practica.CarpetaDelPrograma() + QStringLiteral("Imagenes/FOTO 1.JPG")),
                 QByteArray("una foto"));
        QCOMPARE(imagenes[1][0].toString(), QStringLiteral("C:\\Otra\\perdida.jpg"));

        const QString programa = practica.CarpetaDelPrograma();
        QCOMPARE(LeerArchivo(programa + QStringLiteral("Sistema.Ini")),
                 QByteArray("[Turnos]\r\nDuracion=3\r\n"));
        QCOMPARE(LeerArchivo(programa + QStringLiteral("Datos/EntradasDeCaja.Txt")),
                 QByteArray("Consulta\r\nArreglo\r\n"));
        // The report's name has a part that varies, hence the pattern; one run must leave exactly
        // one.
        const QStringList informes = QDir(programa + QStringLiteral("Datos"))
                                         .entryList({QStringLiteral("Importacion *.txt")});
        QCOMPARE(informes.size(), 1);
        const QString informe =
            QString::fromUtf8(LeerArchivo(programa + QStringLiteral("Datos/") + informes[0]));
        // The counts add up: 2 imported + 1 merged + 0 refused = 3 read.
        QVERIFY2(informe.contains(QStringLiteral("Turnos.db: 3 leídas, 2 importadas, 1 unidas, 0 "
                                                 "rechazadas")),
                 qPrintable(informe));
        QVERIFY2(informe.contains(QStringLiteral("C:\\Otra\\perdida.jpg")), qPrintable(informe));
        // InstalacionAnterior makes no such table, and the run still ended with 0: an absent table
        // is reported, not an error.
        QVERIFY2(informe.contains(QStringLiteral("Notas.db: la tabla no está")),
                 qPrintable(informe));
    }

    // What must import nothing: each case leaves the practice as it was
    // and says why.
    void noImportaNada_data()
    {
        // caso picks the change made to the installation or the practice; mensaje is a piece of
        // the error text expected. A caso without a branch of its own falls into the last one,
        // which removes Datos.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("práctica con datos")
            << QStringLiteral("datos") << QStringLiteral("ya tiene datos");
        QTest::newRow("tabla dañada") << QStringLiteral("danada") << QStringLiteral("dañada");
        QTest::newRow("faltan los memos")
            << QStringLiteral("memos") << QStringLiteral("Falta el archivo de memos");
        QTest::newRow("sin tablas") << QStringLiteral("vacia") << QStringLiteral("no hay tablas");
    }
    void noImportaNada()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        QTemporaryDir anterior;
        InstalacionAnterior(anterior.path());
        const QString datos = anterior.path() + QStringLiteral("/Datos/");
        TPracticaTemporal practica;
        Mapear(practica);
        if (caso == QLatin1String("datos")) {
            // One row is enough to make the practice count as used. Notas is not among the old
            // tables, so the row must still be alone at the end.
            const DefTabla& def = Definiciones::Tabla(QStringLiteral("Notas"));
            QVector<QVariant> fila(def.almacenados().size());
            fila[0] = QDate(2020, 1, 1);
            practica.Base().InsertarFila(def, fila);
        } else if (caso == QLatin1String("danada")) {
            // The last table read: everything before it was already written.
            QByteArray imagenes = LeerArchivo(datos + QStringLiteral("Imagenes.db"));
            imagenes.truncate(imagenes.size() - 100);
            EscribirArchivo(datos + QStringLiteral("Imagenes.db"), imagenes);
        } else if (caso == QLatin1String("memos")) {
            // The table itself stays, with a pointer to a memo that is no longer there.
            QVERIFY(QFile::remove(datos + QStringLiteral("PACIENTES.mb")));
        } else {
            QVERIFY(QDir(datos).removeRecursively());
        }

        const Corrida r = Importar({anterior.path(), practica.CarpetaDelPrograma()});
        // More than 0, not just other than 0: -1 would mean a crash or a timeout.
        QVERIFY(r.codigo > 0);
        QVERIFY2(r.errores.contains(mensaje), qPrintable(r.errores));
        auto base = practica.AbrirBase();
        // In the damaged case earlier tables had been written by then, so zero here shows they
        // were undone.
        QCOMPARE(Contar(*base, QStringLiteral("Pacientes")), 0);
        QCOMPARE(Contar(*base, QStringLiteral("Turnos")), 0);
        QCOMPARE(Contar(*base, QStringLiteral("Notas")), caso == QLatin1String("datos") ? 1 : 0);
    }

    // A new program folder is made as the first start makes one, its
    // professional from the old tables; --help and a wrong call.
    void carpetaNuevaYUso()
    {
        if (PracticaTemporal::MotorActual() != QLatin1String("sqlite"))
            QSKIP("A new folder always holds an embedded practice.");
        QTemporaryDir anterior, destino;
        InstalacionAnterior(anterior.path() + QStringLiteral("/Vieja"));
        const QString programa = destino.filePath(QStringLiteral("Nueva"));
        // Here the folder of the tables itself is given, where the other tests give the one above
        // it.
        const Corrida r = Importar({anterior.path() + QStringLiteral("/Vieja/Datos"), programa});
        QVERIFY2(r.codigo == 0, qPrintable(r.errores + r.salida));
        // Mapear was not called, so the practice must be found by what the program left in the
        // folder.
        auto base = Practica::AbrirBase(programa + u'/');
        QCOMPARE(Contar(*base, QStringLiteral("Pacientes")), 2);
        QVERIFY(!Practica::PracticaVacia(*base));

        // Help goes to standard output and counts as success, while a call without arguments
        // fails.
        const Corrida ayuda = Importar({QStringLiteral("--help")});
        QCOMPARE(ayuda.codigo, 0);
        QVERIFY(ayuda.salida.contains(QStringLiteral("Uso: PrelvoImportar")));
        QVERIFY(Importar({}).codigo > 0);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included after the class
// because Q_OBJECT is used in a .cpp.
QTEST_GUILESS_MAIN(PruebaImportar)
#include "test_importar.moc"

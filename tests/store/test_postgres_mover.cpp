// Moving a practice from its SQLite file to a PostgreSQL database with the
// real move command: every table arrives whole, the file is left as it was,
// the installation points at the server, and the program reads the same
// patients in the same order and goes on numbering after the moved counter.
#include "ArchivoIni.h"
#include "BaseSqlite.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"
#include "Practica.h"
#include "ProcesosAuxiliares.h"
#include "ServidorPostgres.h"
#include "Tabla.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// The numbers the tests expect come from these two: 300 patients, 20 directory entries and 200
// cash movements make 520 the last number used, and `sembrar` must leave the counter there.
const int Pacientes = 300;
const int Movimientos = 200;
// Kind 1 numbers: patients, then the four directories (5 each), then cash.
const int UltimoControl = Pacientes + 20 + Movimientos;

// Surnames the order must get right: accents and case do not separate
// names, ñ comes after n, blanks first.
const QStringList Apellidos{
    QStringLiteral("Zúñiga"),     QStringLiteral("Peña"),         QStringLiteral("Pena"),
    QStringLiteral("Oliva"),      QStringLiteral("Ñandú"),        QStringLiteral("Núñez"),
    QStringLiteral("Nunez"),      QStringLiteral("de la Fuente"), QStringLiteral("Ávila"),
    QStringLiteral("Álvarez"),    QStringLiteral("Alvarez"),      QStringLiteral("Ibáñez"),
    QStringLiteral("Muñoz"),      QStringLiteral("Gómez"),        QStringLiteral("D'Angelo"),
    QStringLiteral("Echeverría"),
};
const QStringList Nombres{QStringLiteral("José"),  QStringLiteral("María Inés"),
                          QStringLiteral("Ángel"), QStringLiteral("Zoe"),
                          QStringLiteral("ana"),   QStringLiteral("Úrsula"),
                          QStringLiteral("Iñaki")};

// A practice of some size with every kind of row, as the program stores them.
void sembrar(TBaseDeDatos& base)
{
    // Rows and counters are confirmed together at the end, once the counters match the last
    // numbers handed out.
    TTransaccion transaccion(base);
    auto tabla = [&](const char* nombre) {
        auto t = std::make_unique<TTabla>(base, QString::fromLatin1(nombre));
        t->Abrir();
        return t;
    };
    auto pacientes = tabla("Pacientes.DB");
    auto direcciones = tabla("Direcciones.db");
    auto comunicar = tabla("Comunicar.DB");
    auto hc = tabla("HistoriasClinicas.DB");
    auto imagenes = tabla("Imagenes.db");
    // Both are raised just before each use, so they always hold the last number given. After 300
    // patients they stand at 450 addresses and 600 contacts, which is what the counters receive.
    int direccion = 0, comunicacion = 0;
    for (int i = 1; i <= Pacientes; ++i) {
        // The surname changes with each patient and the first name every 16, so pairs repeat after
        // 16 × 7 = 112: patients 1 and 113 are both Peña, José. The order therefore has equal
        // names to settle too.
        const QString apellido = Apellidos[i % Apellidos.size()];
        const QString nombre = Nombres[(i / Apellidos.size()) % Nombres.size()];
        // Taken before the loop moves the counter on, because the patient's row points at its
        // first address. Patient 1 gets addresses 1 and 2 and keeps 1; patient 2 gets only 3.
        const int primeraDireccion = direccion + 1;
        for (int d = 0; d < 1 + i % 2; ++d)
            direcciones->AgregarConValores(
                {++direccion, i, d ? QStringLiteral("Laboral") : QStringLiteral("Particular"),
                 QStringLiteral("Avda. Sáenz Peña"), QString::number(100 + i), QString(),
                 d ? QStringLiteral("4º") : QString(), QStringLiteral("5000"),
                 QStringLiteral("Córdoba"), QStringLiteral("Córdoba"),
                 QStringLiteral("Argentina")});
        // The same for contacts, from one to three each: patient 1 has 1 and 2, patient 2 has 3 to
        // 5, patient 3 has only 6.
        const int primeraComunicacion = comunicacion + 1;
        for (int c = 0; c < 1 + i % 3; ++c)
            comunicar->AgregarConValores({++comunicacion, i,
                                          c ? QStringLiteral("Correo") : QStringLiteral("Teléfono"),
                                          c ? QStringLiteral("paciente%1@ejemplo.com.ar").arg(i)
                                            : QStringLiteral("(0351) 15-%1").arg(400000 + i),
                                          QString()});
        // Every fifth patient without a birth date or observations: blanks travel too.
        const QVariant nacimiento =
            i % 5 ? QVariant(QDate(1940, 1, 1).addDays(i * 97)) : QVariant();
        // 301 to 305 are the numbers the five rows of ObrasSociales.db take further down; every
        // fourth patient has -1 instead. The observations carry a line break, double quotes, a
        // semicolon and a character outside ASCII, which a careless copy would damage.
        pacientes->AgregarConValores(
            {i, apellido, nombre, nacimiento, QDate(2019, 3, 1).addDays(i), QStringLiteral("DNI"),
             QString::number(20000000 + i * 7919), i % 4 ? 301 + i % 5 : -1,
             QStringLiteral("%1/0%2").arg(i * 13).arg(i % 10),
             i % 5 ? QStringLiteral("Alérgico a la penicilina.\n\"Control\" cada 6 meses; ½ dosis")
                   : QVariant(),
             i % 7 ? QString() : QStringLiteral("Hipertensión"), primeraDireccion,
             primeraComunicacion});
        // The time goes down to the millisecond, so that an engine that rounds it shows up as a
        // difference: patient 61 has 16:01:01.061.
        if (i % 2)
            hc->AgregarConValores(
                {i,
                 QDateTime(QDate(2023, 5, 1).addDays(i),
                           QTime(9 + i % 9, i % 60, i % 60, i % 1000)),
                 QStringLiteral("Extracción de pieza %1.\nSe indicó ibuprofeno.").arg(i % 32)});
        if (i % 10 == 0)
            imagenes->AgregarConValores({i, i, QDate(2023, 8, 1).addDays(i),
                                         QStringLiteral("Imágenes/radiografía %1.jpg").arg(i),
                                         i % 3, QStringLiteral("Panorámica")});
    }
    // ObrasSociales.db must stay first: its rows take 301 to 305, the numbers already written in
    // the patients.
    const char* directorios[] = {"ObrasSociales.db", "Laboratorios.db", "Proveedores.db",
                                 "Tarjetas.DB"};
    // Directories go on with the patients' numbering and leave this at 320.
    int control = Pacientes;
    for (const char* nombre : directorios) {
        auto t = tabla(nombre);
        for (int i = 0; i < 5; ++i) {
            const QString texto =
                QStringLiteral("%1 Ñandubay %2").arg(QLatin1String(nombre).left(4)).arg(i);
            // Values are matched to fields by position, and these two tables take one text more
            // than the others.
            if (QLatin1String(nombre) == QLatin1String("ObrasSociales.db") ||
                QLatin1String(nombre) == QLatin1String("Tarjetas.DB"))
                t->AgregarConValores({++control, texto, QStringLiteral("30-%1-9").arg(i), 0, 0});
            else
                t->AgregarConValores({++control, texto, 0, 0});
        }
    }
    auto turnos = tabla("Turnos.db");
    auto notas = tabla("Notas.db");
    for (int dia = 0; dia < 5; ++dia) {
        const QDate fecha = QDate(2024, 6, 3).addDays(dia);
        for (int s = 0; s < 40; ++s) {
            // 5 days of 40 slots give patients 1 to 200, so the remainder does not wrap with the
            // present figures; it keeps the number valid if there were fewer patients.
            const int p = (dia * 40 + s) % Pacientes + 1;
            // One slot in three is taken. The second booking falls on every ninth slot, which is
            // always one of the taken ones.
            const bool dado = s % 3 == 0;
            turnos->AgregarConValores({fecha, QTime(8, 0).addSecs(s * 15 * 60), dado ? p : 0,
                                       dado ? QStringLiteral("Paciente nº %1").arg(p) : QString(),
                                       dado ? QStringLiteral("4-%1").arg(p) : QString(),
                                       dado ? QStringLiteral("Confirmó") : QString(),
                                       s % 9 == 0 ? p + 1 : 0,
                                       s % 9 == 0 ? QStringLiteral("Sobreturno ñ") : QString()});
        }
        notas->AgregarConValores({fecha, QStringLiteral("Llamar al laboratorio; día %1").arg(dia)});
    }
    auto caja = tabla("MovimientosDeCaja.db");
    // `control` stays at 320 here and the rows take 321 to 520. Odd rows are income and even ones
    // expenses with a negative amount: row 2 is -79.25.
    for (int i = 1; i <= Movimientos; ++i)
        caja->AgregarConValores(
            {control + i, QDate(2024, 1, 2).addDays(i / 8), QStringLiteral("Paciente %1").arg(i),
             i % 2 ? QStringLiteral("Consulta") : QStringLiteral("Compra de guantes"),
             i % 2 ? 1234.5 + i * 0.01 : -(77.25 + i)});
    auto cierres = tabla("CierresDeCaja.db");
    // Each closing starts from the balance the one before left: the first goes from 1000 to
    // 6000.1, and the second from there to 6000.1 + 10000.2 - 333.33 = 15666.97.
    double saldo = 1000;
    for (int i = 0; i < 20; ++i) {
        const double entradas = 5000.1 * (i + 1), salidas = 333.33 * i;
        cierres->AgregarConValores({QDate(2024, 1, 2).addDays(i), saldo, saldo + entradas - salidas,
                                    entradas, 4 + i % 3, salidas, i % 4});
        saldo += entradas - salidas;
    }
    QSqlQuery& contadores = base.Preparar(QStringLiteral(
        "UPDATE \"Control\" SET \"Control\" = ?, \"ControlComunicar\" = ?, "
        "\"ControlDirecciones\" = ?, \"SolicitudAnio\" = 2024, \"SolicitudNro\" = 15"));
    // `control` was not raised for the cash rows, so they are added here: 320 + 200 = 520. A lower
    // figure would make the next patient repeat a number in use.
    contadores.bindValue(0, control + Movimientos);
    contadores.bindValue(1, comunicacion);
    contadores.bindValue(2, direccion);
    base.Ejecutar(contadores);
    contadores.finish();
    transaccion.Confirmar();
}

// Name and digest of every file of a folder.
QMap<QString, QByteArray> huellas(const QString& carpeta)
{
    QMap<QString, QByteArray> r;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files)) {
        QFile archivo(f.filePath());
        // A file that cannot be read is left out, so if it could be read before, the two maps
        // differ. A file that appears or goes away, such as a journal left by SQLite, shows in the
        // same way.
        if (!archivo.open(QIODevice::ReadOnly)) continue;
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&archivo);
        r.insert(f.fileName(), h.result().toHex());
    }
    return r;
}

// What one run of the move command left behind. A code of -1 means that it did not end by itself,
// which differs from the 0 of success and the 1 of a refusal.
struct Resultado
{
    int codigo = -1;
    QString salida;
    QString errores;
    qint64 ms = 0;
};

Resultado mover(const QString& carpeta, const QString& conexion)
{
    QProcess p;
    QElapsedTimer reloj;
    reloj.start();
    p.start(QStringLiteral(PRELVO_MOVER), {carpeta, conexion});
    Resultado r;
    // Five minutes at most, so a move that hangs fails the test instead of stopping the whole run.
    // The second wait lets the killed process finish before its output is read.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    r.ms = reloj.elapsed();
    // A process that crashed or was killed has no meaningful exit code, so it is not read.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.salida = QString::fromUtf8(p.readAllStandardOutput());
    r.errores = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every row of a table, field by field, the same in both stores; the first
// difference otherwise.
QString diferencia(TBaseDeDatos& a, TBaseDeDatos& b, const DefTabla& def, int& filas)
{
    // The row id goes first and is what the query sorts by. Being a number, it gives both engines
    // the same order, whatever their rules for text.
    QStringList columnas{TBaseDeDatos::Id(QStringLiteral("IdFila"))};
    const QList<const DefCampo*> campos = def.almacenados();
    for (const DefCampo* c : campos)
        columnas << TBaseDeDatos::Id(c->nombre);
    // The order keys are stored columns, so they are compared as well: a wrong key would leave
    // every field right and the patients out of order.
    for (const DefOrden& o : TBaseDeDatos::OrdenesDe(def))
        columnas << TBaseDeDatos::Id(o.columnaClave());
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                            .arg(columnas.join(u", "), TBaseDeDatos::Id(def.nombre));
    QSqlQuery& qa = a.Preparar(sql);
    QSqlQuery& qb = b.Preparar(sql);
    a.Ejecutar(qa);
    b.Ejecutar(qb);
    QString hallada;
    filas = 0;
    for (;;) {
        // Both sides advance before either is looked at, so the two stay on the same row. If one
        // ends first, the counts differ.
        const bool hayA = qa.next(), hayB = qb.next();
        if (!hayA && !hayB) break;
        if (hayA != hayB) {
            hallada = QStringLiteral("%1: distinta cantidad de filas").arg(def.nombre);
            break;
        }
        ++filas;
        for (int i = 0; i < columnas.size() && hallada.isEmpty(); ++i) {
            QVariant va = qa.value(i), vb = qb.value(i);
            // Column 0 is the row id, the next ones are the fields, and whatever is left are order
            // keys. Drivers may give the same number in different types, so ids are compared as
            // integers.
            if (i == 0) {
                va = va.toLongLong(), vb = vb.toLongLong();
            } else if (i <= campos.size()) {
                // Each engine's raw value goes through its own conversion to the field's type;
                // otherwise a date kept as text on one side would not equal a date on the other.
                va = a.DeValorSql(campos[i - 1]->tipo, va);
                vb = b.DeValorSql(campos[i - 1]->tipo, vb);
            } else {
                va = va.toString(), vb = vb.toString();
            }
            // An empty text equals a null one when compared as strings, so being null is compared
            // apart: a blank must not arrive as an empty value.
            if (va != vb || va.isNull() != vb.isNull())
                hallada = QStringLiteral("%1, fila %2, columna %3: '%4' y '%5'")
                              .arg(def.nombre, qa.value(0).toString(), columnas[i], va.toString(),
                                   vb.toString());
        }
        if (!hallada.isEmpty()) break;
    }
    // A difference leaves the loop with a break and not a return, so both queries are always
    // released here.
    qa.finish();
    qb.finish();
    return hallada;
}

// The patients as the data module shows them, in the table's order.
QStringList pacientesEnOrden(TModulo& modulo)
{
    // The number goes with the name because names repeat: two equal patients in swapped places
    // would not be noticed by name alone.
    QStringList r;
    TTabla& t = *modulo.tPacientes;
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        r << QStringLiteral("%1|%2").arg(t.Campo(QStringLiteral("Paciente")).ComoTexto(),
                                         t.Campo(QStringLiteral("Control")).ComoTexto());
    return r;
}

} // namespace

// Each test builds its own folders and its own destination database, and runs the move command as
// a separate process, the way it is used on an installation.
class PruebaPostgresMover : public QObject
{
    Q_OBJECT

private slots:
    void init() { PRELVO_REQUIERE_POSTGRES(); }

    void practicaMovidaEntera()
    {
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // `Programa` is the practice that is moved, `Copia` keeps the same data in SQLite to
        // compare with, and `Windows` is the third folder the data module asks for.
        const QString programa = raiz.filePath(QStringLiteral("Programa"));
        const QString copia = raiz.filePath(QStringLiteral("Copia"));
        const QString windows = raiz.filePath(QStringLiteral("Windows"));
        for (const QString& c : {programa, copia, windows})
            QVERIFY(QDir().mkpath(c + QStringLiteral("/Datos")));
        const QString archivo = programa + QStringLiteral("/Datos/Prelvo.db");
        {
            // The block closes the database before the file is copied and moved: the copy must
            // hold everything written, and a practice in use is refused.
            TBaseSqlite base(archivo);
            Practica::CrearPracticaVacia(base, QStringLiteral("Dra. Núñez"),
                                         QStringLiteral("MP 1"));
            sembrar(base);
        }
        QVERIFY(QFile::copy(archivo, copia + QStringLiteral("/Datos/Prelvo.db")));
        const auto antes = huellas(programa + QStringLiteral("/Datos"));

        // The second argument leaves the database without a practice: a move into one that already
        // has data is refused.
        TBaseDePruebaPostgres destino(PruebasPostgres::Servidor(), false);
        const Resultado r = mover(programa, destino.Conexion());
        QVERIFY2(r.codigo == 0, qPrintable(r.salida + r.errores));
        qInfo("práctica de %d pacientes movida en %lld ms", Pacientes, r.ms);
        for (const DefTabla& def : Definiciones::Tablas())
            QVERIFY2(r.salida.contains(def.nombre + QStringLiteral(": ")), qPrintable(r.salida));

        // The file was only read.
        QCOMPARE(huellas(programa + QStringLiteral("/Datos")), antes);

        // Table by table, every row and field, and the order keys with them.
        {
            // The copy made before the move is the reference, so the comparison does not rest on
            // the file the command has handled.
            TBaseSqlite origen(copia + QStringLiteral("/Datos/Prelvo.db"));
            auto movida = destino.Abrir();
            int pacientes = 0;
            for (const DefTabla& def : Definiciones::Tablas()) {
                int filas = 0;
                const QString dif = diferencia(origen, *movida, def, filas);
                QVERIFY2(dif.isEmpty(), qPrintable(dif));
                if (def.nombre == QLatin1String("Pacientes")) pacientes = filas;
            }
            // Two empty tables are also equal, so the number of patients is checked apart.
            QCOMPARE(pacientes, Pacientes);
        }

        // The installation now points at the server.
        const MapeoDeBase mapeo = Practica::LeerMapeo(programa + u'/');
        QCOMPARE(mapeo.motor, QStringLiteral("PostgreSQL"));
        QCOMPARE(mapeo.conexion, destino.Conexion());

        // Refused and harmless: a password in the connection, and a
        // destination that already holds a practice.
        const Resultado conClave =
            mover(copia, destino.Conexion(QStringLiteral("password=secreto")));
        // Exactly 1, so that a command that crashed does not count as a refusal.
        QCOMPARE(conClave.codigo, 1);
        QVERIFY2(conClave.errores.contains(QStringLiteral("contraseña")),
                 qPrintable(conClave.errores));
        // The same folder with a valid connection: now it is the data left by the first move that
        // stops it.
        const Resultado otraVez = mover(copia, destino.Conexion());
        QCOMPARE(otraVez.codigo, 1);
        QVERIFY2(otraVez.errores.contains(QStringLiteral("ya tiene datos")),
                 qPrintable(otraVez.errores));
        // A refused move leaves no mapping file, and a folder without one is read as SQLite.
        QVERIFY(!QFile::exists(copia + u'/' + QString::fromLatin1(Practica::ArchivoDeMapeo)));
        QCOMPARE(Practica::LeerMapeo(copia + u'/').motor, QStringLiteral("SQLite"));

        // The program reads the same patients in the same order on both.
        QStringList enSqlite, enServidor;
        {
            // The same call opens both practices, and the mapping in each folder decides the
            // engine. The block closes this module before the second is opened.
            TModulo modulo(Practica::AbrirBase(copia + u'/'), copia + u'/', windows);
            enSqlite = pacientesEnOrden(modulo);
        }
        TModulo modulo(Practica::AbrirBase(programa + u'/'), programa + u'/', windows);
        // Without this check, two modules on SQLite would give equal lists and the comparison
        // would prove nothing.
        QCOMPARE(modulo.Base().Descripcion(), QStringLiteral("PostgreSQL"));
        enServidor = pacientesEnOrden(modulo);
        QCOMPARE(enServidor.size(), Pacientes);
        QCOMPARE(enServidor, enSqlite);
        // Being equal on both engines does not make the order right, so it is also set against a
        // fixed list. The 16 surnames give 15 groups, because Álvarez and Alvarez are one.
        const QStringList grupos{QStringLiteral("ALVAREZ"),    QStringLiteral("AVILA"),
                                 QStringLiteral("D'ANGELO"),   QStringLiteral("DE LA FUENTE"),
                                 QStringLiteral("ECHEVERRIA"), QStringLiteral("GOMEZ"),
                                 QStringLiteral("IBAÑEZ"),     QStringLiteral("MUÑOZ"),
                                 QStringLiteral("NUNEZ"),      QStringLiteral("NUÑEZ"),
                                 QStringLiteral("ÑANDU"),      QStringLiteral("OLIVA"),
                                 QStringLiteral("PENA"),       QStringLiteral("PEÑA"),
                                 QStringLiteral("ZUÑIGA")};
        QStringList vistos;
        for (const QString& p : enServidor) {
            // The surname is what comes before the comma, so `Álvarez, José|9` gives `ALVAREZ`.
            // Accents on vowels are taken off but Ñ is kept, as it is a letter of its own.
            QString grupo = p.section(u',', 0, 0).toUpper();
            grupo.replace(u'Á', u'A')
                .replace(u'É', u'E')
                .replace(u'Í', u'I')
                .replace(u'Ó', u'O')
                .replace(u'Ú', u'U');
            // A group is added only when it changes, so a surname split into two stretches appears
            // twice and the lists differ.
            if (vistos.isEmpty() || vistos.last() != grupo) vistos << grupo;
        }
        QCOMPARE(vistos, grupos);

        // A new patient takes the number after the moved counter.
        modulo.tPacientes->Agregar();
        // The number is there before the record is posted: 520 was the last one moved, so this is
        // 521.
        QCOMPARE(modulo.tPacientes->Campo(QStringLiteral("Control")).ComoEntero(),
                 UltimoControl + 1);
        modulo.tPacientes->Campo(QStringLiteral("Apellido")).AsignarTexto(QStringLiteral("Úbeda"));
        modulo.tPacientes->Grabar();
        // The counter itself is read back from the server: it must have advanced there too, or the
        // next workstation would hand out 521 again.
        QCOMPARE(ProcesosValor(modulo.Base(), QStringLiteral("SELECT \"Control\" FROM \"Control\""))
                     .toInt(),
                 UltimoControl + 1);
        QCOMPARE(ProcesosValor(modulo.Base(), QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\""))
                     .toInt(),
                 Pacientes + 1);
    }

    void practicaAbiertaEnUnPuestoNoSeMueve()
    {
        // A workstation still working on the file would go on writing there
        // after the move: the move waits until every copy is closed.
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        const QString programa = raiz.filePath(QStringLiteral("Programa"));
        const QString archivo = programa + QStringLiteral("/Datos/Prelvo.db");
        QVERIFY(QDir().mkpath(programa + QStringLiteral("/Datos")));
        {
            TBaseSqlite base(archivo);
            Practica::CrearPracticaVacia(base, QStringLiteral("Dra. Núñez"),
                                         QStringLiteral("MP 1"));
            sembrar(base);
        }
        TBaseDePruebaPostgres destino(PruebasPostgres::Servidor(), false);
        // A separate process stands for the workstation. Waiting for its `LISTO` and then for
        // `ABIERTA` ensures that the table is open before the move starts.
        TProcesoAuxiliar puesto(QStringLiteral("aux_editor"), {archivo, programa});
        QCOMPARE(puesto.Leer(), QStringLiteral("LISTO"));
        QCOMPARE(puesto.Pedir(QStringLiteral("abrir Turnos.db")), QStringLiteral("ABIERTA"));

        const Resultado r = mover(programa, destino.Conexion());
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.errores.contains(QStringLiteral("abierta")), qPrintable(r.errores));
        QCOMPARE(Practica::LeerMapeo(programa + u'/').motor, QStringLiteral("SQLite"));
        // Refused before anything was created: not even the table the workstation has open exists
        // at the destination.
        QCOMPARE(ProcesosValor(*destino.Abrir(),
                               QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                              "WHERE table_name = 'Turnos'"))
                     .toInt(),
                 0);

        // The workstation closes the table but goes on running, so it is the open table that holds
        // the move back and not the process.
        QCOMPARE(puesto.Pedir(QStringLiteral("cerrar Turnos.db")), QStringLiteral("CERRADA"));
        const Resultado despues = mover(programa, destino.Conexion());
        QVERIFY2(despues.codigo == 0, qPrintable(despues.errores));
        // And the file is kept from the workstation while the move lasts no more.
        QCOMPARE(puesto.Pedir(QStringLiteral("abrir Turnos.db")), QStringLiteral("ABIERTA"));
    }

    void carpetaDelProgramaDeSoloLecturaNoSeMueve()
    {
        // The installation could not be pointed at the server afterwards:
        // nothing is moved, so that the move can be made again once the
        // folder is writable.
        if (::geteuid() != 0) QSKIP("Montar una carpeta de solo lectura requiere ser root.");
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // The data file lies outside the program folder, because the mount made below would hide
        // anything already in it.
        const QString archivo = raiz.filePath(QStringLiteral("Datos/Prelvo.db"));
        const QString programa = raiz.filePath(QStringLiteral("Programa"));
        QVERIFY(QDir().mkpath(raiz.filePath(QStringLiteral("Datos"))));
        QVERIFY(QDir().mkpath(programa));
        {
            TBaseSqlite base(archivo);
            Practica::CrearPracticaVacia(base, QStringLiteral("Dra. Núñez"),
                                         QStringLiteral("MP 1"));
        }
        // True only if `mount` ran and ended with 0; when the command cannot be run, the result is
        // negative.
        auto montar = [](const QStringList& argumentos) {
            return QProcess::execute(QStringLiteral("mount"), argumentos) == 0;
        };
        // Root can write whatever the folder's permissions say, so only a read-only mount refuses
        // it. The folder needs a file system of its own to be remounted that way.
        if (!montar({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=1m"), QStringLiteral("tmpfs"), programa}))
            QSKIP("No se pudo montar una carpeta temporal.");
        // Set as soon as the mount succeeds, so a check that fails and returns still unmounts.
        // Declared after `raiz`, it runs before the temporary folder is deleted; `-l` detaches the
        // mount even if it is busy.
        const auto desmontar = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), programa});
        });
        // Written while the folder still accepts it; the remount has to come after.
        TArchivoIni ini(programa + u'/' + QString::fromLatin1(Practica::ArchivoDeMapeo));
        ini.EscribirTexto(QStringLiteral("Prelvo"), QStringLiteral("Archivo"), archivo);
        QVERIFY(montar({QStringLiteral("-o"), QStringLiteral("remount,ro"), programa}));

        TBaseDePruebaPostgres destino(PruebasPostgres::Servidor(), false);
        const Resultado r = mover(programa, destino.Conexion());
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.errores.contains(QStringLiteral("No se puede escribir en la carpeta")),
                 qPrintable(r.errores));
        QCOMPARE(Practica::LeerMapeo(programa + u'/').motor, QStringLiteral("SQLite"));
        // Every table of the schema counts here, so a move that created only some of them before
        // failing would be seen.
        QCOMPARE(ProcesosValor(*destino.Abrir(),
                               QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                              "WHERE table_schema = 'public'"))
                     .toInt(),
                 0);
    }

    void dosMudanzasALaVezALaMismaBase()
    {
        // Two practices moved at once into one empty database: one gets it
        // and the other is refused; never a mixture, never two successes.
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        QStringList carpetas;
        for (int i = 0; i < 2; ++i) {
            const QString carpeta = raiz.filePath(QStringLiteral("Programa%1").arg(i));
            QVERIFY(QDir().mkpath(carpeta + QStringLiteral("/Datos")));
            TBaseSqlite base(carpeta + QStringLiteral("/Datos/Prelvo.db"));
            // The professional carries the folder's number, which later tells whose practice
            // reached the server.
            Practica::CrearPracticaVacia(base, QStringLiteral("Dra. %1").arg(i),
                                         QStringLiteral("MP 1"));
            sembrar(base);
            carpetas << carpeta;
        }
        TBaseDePruebaPostgres destino(PruebasPostgres::Servidor(), false);
        // Which process gets there first changes from run to run, so the race is repeated.
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            if (vuelta > 0) {
                // Empty again for the next round.
                auto base = destino.Abrir();
                // Every table is dropped, or both moves of the next round would be refused for
                // finding data.
                for (const DefTabla& def : Definiciones::Tablas())
                    base->EjecutarDirecto(
                        QStringLiteral("DROP TABLE %1").arg(TBaseDeDatos::Id(def.nombre)));
            }
            std::vector<std::unique_ptr<QProcess>> procesos;
            for (const QString& carpeta : carpetas) {
                // The winner of the round before was left pointing at the server. Without its
                // mapping it is a SQLite practice again; for the other folder there is nothing to
                // remove.
                QFile::remove(carpeta + u'/' + QString::fromLatin1(Practica::ArchivoDeMapeo));
                procesos.push_back(std::make_unique<QProcess>());
                // Both are started before either is waited for, otherwise they would run one after
                // the other and not compete.
                procesos.back()->start(QStringLiteral(PRELVO_MOVER), {carpeta, destino.Conexion()});
            }
            QStringList bien, errores;
            for (size_t i = 0; i < procesos.size(); ++i) {
                QVERIFY(procesos[i]->waitForFinished(300000));
                if (procesos[i]->exitCode() == 0)
                    bien << carpetas[int(i)];
                else
                    errores << QString::fromUtf8(procesos[i]->readAllStandardError());
            }
            // The other is told why, in words of its own.
            for (const QString& e : errores)
                QVERIFY2(e.contains(QStringLiteral("otra mudanza")) ||
                             e.contains(QStringLiteral("ya tiene datos")),
                         qPrintable(e));
            QVERIFY2(bien.size() == 1, qPrintable(QStringLiteral("%1 mudanzas terminaron bien: %2")
                                                      .arg(bien.size())
                                                      .arg(errores.join(u' '))));
            auto base = destino.Abrir();
            // The last character of the winning folder is its number: if `Programa1` ended well,
            // the server must hold `Dra. 1`.
            QCOMPARE(ProcesosValor(*base, QStringLiteral("SELECT \"Profesional\" FROM "
                                                         "\"Profesional\""))
                         .toString(),
                     QStringLiteral("Dra. %1").arg(bien.first().right(1)));
            // Both practices have 300 patients, so any other count means that rows of the two were
            // mixed or that some are missing.
            QCOMPARE(
                ProcesosValor(*base, QStringLiteral("SELECT COUNT(*) FROM \"Pacientes\"")).toInt(),
                Pacientes);
        }
    }
};

QTEST_GUILESS_MAIN(PruebaPostgresMover)
#include "test_postgres_mover.moc"

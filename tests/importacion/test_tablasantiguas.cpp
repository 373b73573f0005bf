// The reader of the old tables, on tables made here: pxlib writes the tables,
// the memo files are written from the format's layout. Every kind of field,
// empty fields of every kind, the three code pages, memos of every length,
// names without regard to case, and damaged, cut or incomplete files, which
// must give a clear error and never a crash or a read past the end.
#include "ErrorDeTablaAntigua.h"
#include "TablaAntigua.h"
#include "TablaDePrueba.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
// pxlib's header does not declare its functions as C for a C++ reader.
extern "C" {
#include <paradox.h>
}

using Tipo = ErrorDeTablaAntigua::Tipo;

namespace {

// Reads every row of the table, throwing what the reader throws.
QList<TFilaAntigua> LeerTodo(const QString& ruta)
{
    TTablaAntigua tabla(ruta);
    QList<TFilaAntigua> filas;
    TFilaAntigua fila;
    while (tabla.Siguiente(fila))
        filas.append(fila);
    return filas;
}

// The error the reader gives for the table, or nothing.
std::optional<ErrorDeTablaAntigua> ErrorAlLeer(const QString& ruta)
{
    try {
        LeerTodo(ruta);
    } catch (const ErrorDeTablaAntigua& error) {
        return error;
    }
    return std::nullopt;
}

QByteArray Memo(int largo, char relleno = 'm')
{
    QByteArray memo;
    for (int i = 0; memo.size() < largo; ++i)
        memo += QByteArray::number(i) + relleno + "\r\n";
    return memo.left(largo);
}

// A table with a memo of each length, for the damaged-memo cases: row 1 in
// the row only, row 2 in a shared chunk, row 3 in a chunk of its own.
void TablaConMemos(const QString& carpeta)
{
    TablaDePrueba tabla({{"Control", pxfLong}, {"Texto", pxfMemoBLOb, 30}});
    tabla.Agregar({1, Memo(10)});
    tabla.Agregar({2, Memo(300)});
    tabla.Agregar({3, Memo(6000)});
    tabla.Escribir(carpeta, QStringLiteral("Notas.db"));
}

} // namespace

class PruebaTablasAntiguas : public QObject
{
    Q_OBJECT

private slots:
    void cadaTipo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("largo");
        QTest::addColumn<QVariant>("escrito");
        QTest::addColumn<QVariant>("leido");

        const QDate fecha(2019, 11, 30);
        const QTime hora(17, 45, 12);
        QTest::newRow("texto") << pxfAlpha << 20 << QVariant(QByteArray("Gómez"))
                               << QVariant("G\u00f3mez");
        QTest::newRow("entero") << pxfLong << 0 << QVariant(123456) << QVariant(123456);
        QTest::newRow("entero negativo") << pxfLong << 0 << QVariant(-1) << QVariant(-1);
        QTest::newRow("entero cero") << pxfLong << 0 << QVariant(0) << QVariant(0);
        QTest::newRow("corto") << pxfShort << 0 << QVariant(-300) << QVariant(-300);
        QTest::newRow("autoincremento") << pxfAutoInc << 0 << QVariant(77) << QVariant(77);
        QTest::newRow("dinero") << pxfCurrency << 0 << QVariant(1234.56)
                                << QVariant::fromValue<qint64>(123456);
        QTest::newRow("dinero negativo")
            << pxfCurrency << 0 << QVariant(-0.07) << QVariant::fromValue<qint64>(-7);
        QTest::newRow("dinero grande") << pxfCurrency << 0 << QVariant(-98765432.19)
                                       << QVariant::fromValue<qint64>(-9876543219);
        QTest::newRow("dinero cero")
            << pxfCurrency << 0 << QVariant(0.0) << QVariant::fromValue<qint64>(0);
        QTest::newRow("dinero con fracción de centavo")
            << pxfCurrency << 0 << QVariant(0.125) << QVariant(0.125);
        QTest::newRow("real") << pxfNumber << 0 << QVariant(-2.5e-3) << QVariant(-2.5e-3);
        QTest::newRow("fecha") << pxfDate << 0 << QVariant(fecha) << QVariant(fecha);
        QTest::newRow("fecha antigua")
            << pxfDate << 0 << QVariant(QDate(1900, 1, 1)) << QVariant(QDate(1900, 1, 1));
        QTest::newRow("hora") << pxfTime << 0 << QVariant(hora) << QVariant(hora);
        QTest::newRow("medianoche")
            << pxfTime << 0 << QVariant(QTime(0, 0)) << QVariant(QTime(0, 0));
        QTest::newRow("fecha y hora") << pxfTimestamp << 0 << QVariant(QDateTime(fecha, hora))
                                      << QVariant(QDateTime(fecha, hora));
        QTest::newRow("lógico verdadero") << pxfLogical << 0 << QVariant(true) << QVariant(true);
        QTest::newRow("lógico falso") << pxfLogical << 0 << QVariant(false) << QVariant(false);
        QTest::newRow("bcd") << pxfBCD << 2 << QVariant("1234.50") << QVariant("1234.50");
        QTest::newRow("bcd negativo") << pxfBCD << 2 << QVariant("-0.05") << QVariant("-0.05");
        QTest::newRow("bytes") << pxfBytes << 4 << QVariant(QByteArray("\x01\x00\xff\x7f", 4))
                               << QVariant(QByteArray("\x01\x00\xff\x7f", 4));
        QTest::newRow("memo corto") << pxfMemoBLOb << 20 << QVariant(QByteArray("dos\r\nlíneas"))
                                    << QVariant("dos\r\nl\u00edneas");
        QTest::newRow("memo con formato") << pxfFmtMemoBLOb << 20 << QVariant(Memo(200))
                                          << QVariant(QString::fromLatin1(Memo(200)));
        QTest::newRow("binario") << pxfBLOb << 20 << QVariant(QByteArray(5000, '\x9c'))
                                 << QVariant(QByteArray(5000, '\x9c'));
    }

    // Each kind read back as written, and an empty field of the same kind
    // read as a null of the kind's type (never 0, -2147483648 or year 0).
    void cadaTipo()
    {
        QFETCH(int, tipo);
        QFETCH(int, largo);
        QFETCH(QVariant, escrito);
        QFETCH(QVariant, leido);
        QTemporaryDir carpeta;
        // Text bytes in the page the table declares.
        if (tipo == pxfAlpha || tipo == pxfMemoBLOb)
            escrito = QVariant(QString::fromUtf8(escrito.toByteArray()).toLatin1());

        TablaDePrueba tabla({{"Clave", pxfLong}, {"Campo", tipo, largo}});
        tabla.Agregar({1, escrito});
        tabla.Agregar({2, QVariant()});
        tabla.Escribir(carpeta.path(), QStringLiteral("Tabla.db"));

        const auto filas = LeerTodo(carpeta.filePath(QStringLiteral("Tabla.db")));
        QCOMPARE(filas.size(), 2);
        const QVariant valor = filas[0].Valor(1);
        QCOMPARE(valor.metaType(), leido.metaType());
        QCOMPARE(valor, leido);
        const QVariant vacio = filas[1].Valor(QStringLiteral("Campo"));
        QVERIFY(vacio.isValid());
        QVERIFY(vacio.isNull());
        // An amount that is not a whole number of cents is the one value
        // whose type differs from the empty field's.
        if (QTest::currentDataTag() != QByteArray("dinero con fracción de centavo"))
            QCOMPARE(vacio.metaType(), leido.metaType());
    }

    void paginasDeCodigos_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QByteArray>("bytes");
        // "Ñoño Güemes, Ángel á" in each page.
        QTest::newRow("437") << 437
                             << QByteArray("\xa5o\xa4o G\x81"
                                           "emes, \x41ngel \xa0");
        QTest::newRow("850") << 850
                             << QByteArray("\xa5o\xa4o G\x81"
                                           "emes, \xb5ngel \xa0");
        QTest::newRow("1252") << 1252
                              << QByteArray("\xd1o\xf1o G\xfc"
                                            "emes, \xc1ngel \xe1");
    }

    // Text, memos and field names decoded with the page the header names.
    void paginasDeCodigos()
    {
        QFETCH(int, pagina);
        QFETCH(QByteArray, bytes);
        QTemporaryDir carpeta;
        // 437 has no capital A with an accent: its text keeps a plain A.
        const QString esperado = pagina == 437 ? QStringLiteral("Ñoño Güemes, Angel á")
                                               : QStringLiteral("Ñoño Güemes, Ángel á");
        const QByteArray enie = pagina == 1252 ? "A\xf1o" : "A\xa4o";
        TablaDePrueba tabla({{"Nombre", pxfAlpha, 30}, {enie, pxfLong}, {"Notas", pxfMemoBLOb, 15}},
                            pagina);
        tabla.Agregar({bytes, 2024, bytes + bytes + bytes});
        tabla.Escribir(carpeta.path(), QStringLiteral("Pacientes.DB"));

        TTablaAntigua leida(carpeta.filePath(QStringLiteral("Pacientes.DB")));
        QCOMPARE(leida.PaginaDeCodigos(), pagina);
        QCOMPARE(leida.Campos()[1].nombre, QStringLiteral("Año"));
        TFilaAntigua fila;
        QVERIFY(leida.Siguiente(fila));
        QCOMPARE(fila.Valor(QStringLiteral("Nombre")).toString(), esperado);
        QCOMPARE(fila.Valor(QStringLiteral("AÑO")).toInt(), 2024);
        QCOMPARE(fila.Valor(QStringLiteral("Notas")).toString(), esperado + esperado + esperado);
        QVERIFY(!leida.Siguiente(fila));
    }

    void memos_data()
    {
        QTest::addColumn<int>("largo");
        QTest::newRow("vacío") << 0;
        QTest::newRow("en la fila") << 5;
        QTest::newRow("llena la parte de la fila") << 20;
        QTest::newRow("un byte más que la fila") << 21;
        QTest::newRow("en un bloque compartido") << 1500;
        QTest::newRow("en un bloque propio") << 3000;
        QTest::newRow("más de 4 KiB") << 4097 * 3;
    }

    // Memos of every length, several to a table so that the shared chunks
    // hold more than one, each read back whole.
    void memos()
    {
        QFETCH(int, largo);
        QTemporaryDir carpeta;
        TablaDePrueba tabla({{"Control", pxfLong}, {"Texto", pxfMemoBLOb, 30}});
        for (int i = 0; i < 70; ++i)
            tabla.Agregar({i, Memo(largo + i % 3, char('a' + i % 26))});
        tabla.Escribir(carpeta.path(), QStringLiteral("HistoriasClinicas.DB"));

        const auto filas = LeerTodo(carpeta.filePath(QStringLiteral("HistoriasClinicas.DB")));
        QCOMPARE(filas.size(), 70);
        for (int i = 0; i < 70; ++i) {
            const QByteArray esperado = Memo(largo + i % 3, char('a' + i % 26));
            const QVariant valor = filas[i].Valor(QStringLiteral("texto"));
            QCOMPARE(valor.isNull(), esperado.isEmpty());
            QCOMPARE(valor.toString(), QString::fromLatin1(esperado));
        }
    }

    // Many rows over many blocks, read one at a time in their order.
    void muchasFilas()
    {
        QTemporaryDir carpeta;
        TablaDePrueba tabla({{"Control", pxfLong}, {"Nombre", pxfAlpha, 50}});
        for (int i = 1; i <= 2000; ++i)
            tabla.Agregar({i, QByteArray("Paciente ") + QByteArray::number(i)});
        tabla.Escribir(carpeta.path(), QStringLiteral("Pacientes.DB"));

        TTablaAntigua leida(carpeta.filePath(QStringLiteral("Pacientes.DB")));
        QCOMPARE(leida.FilasDeclaradas(), 2000);
        TFilaAntigua fila;
        int cantidad = 0;
        while (leida.Siguiente(fila)) {
            ++cantidad;
            QCOMPARE(fila.Numero(), cantidad);
            QCOMPARE(fila.Valor(0).toInt(), cantidad);
        }
        QCOMPARE(cantidad, 2000);
        QCOMPARE(fila.Valor(1).toString(), QStringLiteral("Paciente 2000"));
    }

    // Fields found by name in any case; an unknown name is no value.
    void nombresSinDistinguirMayusculas()
    {
        QTemporaryDir carpeta;
        TablaDePrueba tabla({{"ControlPaciente", pxfLong}, {"ARCHIVO", pxfAlpha, 250}});
        tabla.Agregar({5, QByteArray("C:\\Prelvo\\Imagenes\\foto 1.jpg")});
        tabla.Escribir(carpeta.path(), QStringLiteral("imagenes.DB"));

        const auto filas = LeerTodo(carpeta.filePath(QStringLiteral("imagenes.DB")));
        QCOMPARE(filas[0].Valor(QStringLiteral("controlpaciente")).toInt(), 5);
        QCOMPARE(filas[0].Valor(QStringLiteral("Archivo")).toString(),
                 QStringLiteral("C:\\Prelvo\\Imagenes\\foto 1.jpg"));
        QVERIFY(filas[0].Tiene(QStringLiteral("archivo")));
        QVERIFY(!filas[0].Tiene(QStringLiteral("Fecha")));
        QVERIFY(!filas[0].Valor(QStringLiteral("Fecha")).isValid());
    }

    // The memo file is found whatever the case of its name; without it a
    // table with memos is refused before any row is read.
    void archivoDeMemos()
    {
        QTemporaryDir carpeta;
        TablaDePrueba tabla({{"Fecha", pxfDate}, {"Notas", pxfMemoBLOb, 20}});
        tabla.Agregar({QDate(2020, 1, 2), Memo(500)});
        tabla.Escribir(carpeta.path(), QStringLiteral("Notas.db"), QStringLiteral("NOTAS.mB"));
        QCOMPARE(LeerTodo(carpeta.filePath(QStringLiteral("Notas.db")))[0].Valor(1).toString(),
                 QString::fromLatin1(Memo(500)));

        QVERIFY(QFile::remove(carpeta.filePath(QStringLiteral("NOTAS.mB"))));
        const auto error = ErrorAlLeer(carpeta.filePath(QStringLiteral("Notas.db")));
        QVERIFY(error);
        QCOMPARE(error->tipo(), Tipo::FaltanLosMemos);
        QVERIFY2(error->mensaje().contains(QStringLiteral("Notas.db")),
                 qPrintable(error->mensaje()));

        const auto ninguna = ErrorAlLeer(carpeta.filePath(QStringLiteral("NoEsta.db")));
        QVERIFY(ninguna);
        QCOMPARE(ninguna->tipo(), Tipo::NoSeAbre);
    }

    void danadas_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<qint64>("posicion"); // -1: the file cut to `bytes.size()` bytes
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("tipo");

        const QString db = QStringLiteral("Notas.db");
        const QString mb = QStringLiteral("Notas.MB");
        const int danada = int(Tipo::Danada);
        QTest::newRow("vacía") << db << qint64(-1) << QByteArray() << danada;
        QTest::newRow("cortada en la cabecera")
            << db << qint64(-1) << QByteArray(0x40, 'x') << danada;
        QTest::newRow("cortada en las filas")
            << db << qint64(-1) << QByteArray(0x900, 'x') << danada;
        QTest::newRow("largo de fila falso")
            << db << qint64(0) << QByteArray("\x05\x00", 2) << danada;
        QTest::newRow("cabecera más larga que el archivo")
            << db << qint64(2) << QByteArray("\xff\xff", 2) << danada;
        QTest::newRow("demasiados campos")
            << db << qint64(0x21) << QByteArray("\xff\x7f", 2) << danada;
        QTest::newRow("tipo de campo desconocido")
            << db << qint64(0x78) << QByteArray("\x33", 1) << int(Tipo::NoAdmitida);
        QTest::newRow("no es una tabla")
            << db << qint64(4) << QByteArray("\x01", 1) << int(Tipo::NoAdmitida);
        QTest::newRow("con contraseña")
            << db << qint64(0x5C) << QByteArray("\x01", 1) << int(Tipo::NoAdmitida);
        QTest::newRow("página de códigos desconocida")
            << db << qint64(0x6A) << QByteArray("\xe3\x04", 2) << int(Tipo::NoAdmitida);
        QTest::newRow("más filas anunciadas") << db << qint64(6) << QByteArray("\x09", 1) << danada;
        QTest::newRow("menos filas anunciadas")
            << db << qint64(6) << QByteArray("\x01", 1) << danada;
        QTest::newRow("bloque que se repite")
            << db << qint64(0x800) << QByteArray("\x01\x00", 2) << danada;
        QTest::newRow("bloque fuera del archivo")
            << db << qint64(0x800) << QByteArray("\x07\x00", 2) << danada;
        QTest::newRow("primer bloque fuera del archivo")
            << db << qint64(0x0E) << QByteArray("\x30\x00", 2) << danada;
        QTest::newRow("bloque con demasiadas filas")
            << db << qint64(0x804) << QByteArray("\xff\x7f", 2) << danada;
        // Row 2's memo pointer and length (row of 34 bytes: 4 + 30; its
        // last ten bytes start at 24).
        QTest::newRow("memo fuera del archivo")
            << db << qint64(0x806 + 34 + 4 + 20) << QByteArray("\x00\x00\x00\x70", 4) << danada;
        QTest::newRow("memo en el bloque de cabecera")
            << db << qint64(0x806 + 34 + 4 + 20) << QByteArray("\x00\x00\x00\x00", 4) << danada;
        QTest::newRow("memo más largo que su entrada")
            << db << qint64(0x806 + 34 + 4 + 24) << QByteArray("\xff\x00", 2) << danada;
        QTest::newRow("memo largo más largo que su bloque")
            << db << qint64(0x806 + 68 + 4 + 24) << QByteArray("\x00\x00\x01", 3) << danada;
        QTest::newRow("memos cortados") << mb << qint64(-1) << QByteArray(5000, '\0') << danada;
        QTest::newRow("memos vacíos") << mb << qint64(-1) << QByteArray() << danada;
        QTest::newRow("bloque de memos de otro tipo")
            << mb << qint64(4096) << QByteArray("\x02", 1) << danada;
        QTest::newRow("entrada de memo fuera del bloque")
            << mb << qint64(4096 + 12) << QByteArray("\xff", 1) << danada;
        QTest::newRow("bloque propio de otro largo")
            << mb << qint64(8192 + 3) << QByteArray("\x01", 1) << danada;
    }

    // A damaged, cut or foreign file gives its kind of error, naming the
    // table, and never a crash or a read past its end (the sanitizers' tree
    // runs this too).
    void danadas()
    {
        QFETCH(QString, archivo);
        QFETCH(qint64, posicion);
        QFETCH(QByteArray, bytes);
        QFETCH(int, tipo);
        QTemporaryDir carpeta;
        TablaConMemos(carpeta.path());
        const QString ruta = carpeta.filePath(archivo);
        QByteArray contenido = LeerArchivo(ruta);
        if (posicion < 0)
            contenido = contenido.left(bytes.size() ? bytes.size() : 0);
        else
            contenido.replace(posicion, bytes.size(), bytes);
        EscribirArchivo(ruta, contenido);

        const auto error = ErrorAlLeer(carpeta.filePath(QStringLiteral("Notas.db")));
        QVERIFY(error);
        QCOMPARE(int(error->tipo()), tipo);
        QVERIFY2(error->mensaje().contains(QStringLiteral("Notas")), qPrintable(error->mensaje()));
    }

    // The unchanged table of the damaged cases reads whole: the cases above
    // fail for their change, not for the fixture.
    void tablaSinDanos()
    {
        QTemporaryDir carpeta;
        TablaConMemos(carpeta.path());
        const auto filas = LeerTodo(carpeta.filePath(QStringLiteral("Notas.db")));
        QCOMPARE(filas.size(), 3);
        QCOMPARE(filas[2].Valor(1).toString(), QString::fromLatin1(Memo(6000)));
    }
};

QTEST_GUILESS_MAIN(PruebaTablasAntiguas)
#include "test_tablasantiguas.moc"

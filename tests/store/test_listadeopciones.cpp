// The pick-list files: reading every kind of line ending, saving, the table of
// the seven lists and the files a new installation starts with.
#include "ArchivoIni.h"
#include "ErrorDeArchivo.h"
#include "ListaDeOpciones.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the raw bytes, so line ends and encoding can be compared exactly. A file that cannot be
// opened gives the same empty array as an empty file.
QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Writes the bytes untouched, with no conversion of text or line ends, so a test decides exactly
// what the loader meets.
void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(archivo.write(bytes), bytes.size());
}

} // namespace

// The tests share one temporary folder, which cleanup empties between them, so each starts without
// files and may reuse the same names. Files are prepared and checked as raw bytes with Escribir
// and Leer, apart from the list functions, so an error made equally in loading and saving cannot
// hide itself.
class PruebaListaDeOpciones : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir carpeta_;
    QString Ruta(const QString& nombre) const { return carpeta_.filePath(nombre); }

private slots:
    void initTestCase() { QVERIFY(carpeta_.isValid()); }

    // Runs after every test and every data row. removeRecursively deletes the folder itself too,
    // so it is made again at the same path for the next one.
    void cleanup()
    {
        QDir(carpeta_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(carpeta_.path()));
    }

    void carga_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("CR LF") << QByteArray("Uno\r\nDos\r\n") << QStringList{"Uno", "Dos"};
        QTest::newRow("última sin fin") << QByteArray("Uno\r\nDos") << QStringList{"Uno", "Dos"};
        QTest::newRow("LF solo") << QByteArray("Uno\nDos\n") << QStringList{"Uno", "Dos"};
        QTest::newRow("CR solo") << QByteArray("Uno\rDos\r") << QStringList{"Uno", "Dos"};
        // CR, LF and CR LF may be mixed in one file, and each counts as a single end: three ends
        // and a last line without one give four items.
        QTest::newRow("mezcla") << QByteArray("Uno\rDos\nTres\r\nCuatro")
                                << QStringList{"Uno", "Dos", "Tres", "Cuatro"};
        // Only CR followed by LF is a pair; in the opposite order each ends a line, which leaves
        // an empty item between them.
        QTest::newRow("LF y luego CR son dos fines")
            << QByteArray("Uno\n\rDos") << QStringList{"Uno", "", "Dos"};
        QTest::newRow("línea vacía en medio")
            << QByteArray("Uno\r\n\r\nDos\r\n") << QStringList{"Uno", "", "Dos"};
        // A line end closes a line and does not open another, so the final CR LF adds one empty
        // item, not two.
        QTest::newRow("línea vacía al final")
            << QByteArray("Uno\r\nDos\r\n\r\n") << QStringList{"Uno", "Dos", ""};
        QTest::newRow("sólo un fin de línea") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("archivo vacío") << QByteArray() << QStringList();
        QTest::newRow("blancos se conservan")
            << QByteArray("  con blancos \t\r\n") << QStringList{"  con blancos \t"};
        // The literal is split after \xF1 because the "a" that follows is a hexadecimal digit and
        // would be taken into the escape. The same holds for the other split literals.
        QTest::newRow("Windows-1252") << QByteArray("Se\xF1"
                                                    "a\r\nCorreo electr\xF3nico \x80\r\n")
                                      << QStringList{"Seña", "Correo electrónico €"};
        QTest::newRow("marca UTF-8") << QByteArray("\xEF\xBB\xBFSe\xC3\xB1"
                                                   "a\r\n")
                                     << QStringList{"Seña"};
        // Without a mark the content decides: these bytes are valid UTF-8, and read as
        // Windows-1252 the "é" would come out as "Ã©".
        QTest::newRow("UTF-8 sin marca") << QByteArray("Tel\xC3\xA9"
                                                       "fono\r\nSe\xC3\xB1"
                                                       "a\r\n")
                                         << QStringList{"Teléfono", "Seña"};
        // The length is given because the text holds zero bytes; without it the array would stop
        // at the first one, after three of the 14 bytes.
        QTest::newRow("UTF-16 con marca")
            << QByteArray("\xFF\xFET\0e\0l\0\xE9\0\r\0\n\0", 14) << QStringList{"Telé"};
    }
    void carga()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QStringList, items);
        Escribir(Ruta("Lista.Txt"), contenido);
        QCOMPARE(CargarLista(Ruta("Lista.Txt")), items);
        QCOMPARE(CargarListaSinError(Ruta("Lista.Txt")), items);
    }

    void archivoFaltante()
    {
        const QString ruta = Ruta("Datos/EstadoDeTurnos.Txt");
        // The first call proves that it throws, so the try below needs no failure branch and only
        // reads the message.
        QVERIFY_THROWS_EXCEPTION(ErrorDeArchivo, CargarLista(ruta));
        try {
            CargarLista(ruta);
        } catch (const ErrorDeArchivo& error) {
            QCOMPARE(error.mensaje(), "No se puede abrir el archivo " + ruta);
        }
        QCOMPARE(CargarListaSinError(ruta), QStringList());

        // A folder in place of the file is no list either.
        QVERIFY(QDir().mkpath(ruta));
        QVERIFY_THROWS_EXCEPTION(ErrorDeArchivo, CargarLista(ruta));
        QCOMPARE(CargarListaSinError(ruta), QStringList());
    }

    void guardado()
    {
        const QString ruta = Ruta("Lista.Txt");
        // The old content is longer than the new, so any of it left after saving would show in the
        // byte comparison.
        Escribir(ruta, "anterior\r\nmás largo que lo nuevo\r\n");
        const QStringList items = {"Seña", " con blancos ", "", "€ y ™", ""};
        GuardarLista(ruta, items);
        // Saved as Windows-1252 with CR LF after every item, the last included; that final end is
        // what lets a trailing empty item survive a reload.
        QCOMPARE(Leer(ruta), QByteArray("Se\xF1"
                                        "a\r\n con blancos \r\n\r\n\x80 y \x99\r\n\r\n"));
        // An empty last line comes back as an empty last item.
        QCOMPARE(CargarLista(ruta), items);

        GuardarLista(ruta, {});
        QCOMPARE(Leer(ruta), QByteArray());
        QCOMPARE(CargarLista(ruta), QStringList());
        // Hidden files are listed too, so a working file left beside the list would be noticed.
        QCOMPARE(QDir(carpeta_.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Lista.Txt"});
    }

    void guardadoFallido()
    {
        // The parent folder does not exist, and GuardarLista reports that instead of creating it.
        const QString ruta = Ruta("NoExiste/Lista.Txt");
        try {
            GuardarLista(ruta, {"Uno"});
            QFAIL("se esperaba ErrorDeArchivo");
        } catch (const ErrorDeArchivo& error) {
            // Only the start is compared; the reason after the colon is left open.
            QVERIFY(error.mensaje().startsWith("No se puede escribir el archivo " + ruta + ": "));
        }
    }

    void tablaDeListas()
    {
        const QStringList titulos = {
            "Tipos de direcciones", "Tipos de comunicaciones", "Detalles de comunicaciones",
            "Tipos de documentos",  "Estado de turnos",        "Entradas de caja",
            "Salidas de caja"};
        QSet<QString> archivos;
        for (int i = 0; i < 7; ++i) {
            // A list's number must equal its position, because the constants such as
            // ListaEstadoDeTurnos are used to index the table.
            QCOMPARE(ListasDeOpciones[i].indice, i);
            QCOMPARE(QString::fromUtf8(ListasDeOpciones[i].titulo), titulos.at(i));
            const QString archivo = QString::fromUtf8(ListasDeOpciones[i].archivo);
            QVERIFY(archivo.startsWith("Datos/") && archivo.endsWith(".Txt"));
            archivos.insert(archivo);
        }
        // The set drops repeats, so 7 means no two lists share a file, where saving one would
        // overwrite the other.
        QCOMPARE(archivos.size(), 7);
        QCOMPARE(QString::fromUtf8(ListasDeOpciones[ListaEstadoDeTurnos].archivo),
                 QString("Datos/EstadoDeTurnos.Txt"));
        // This file's name does not follow the constant's: it holds the details, and since no file
        // is shared, the types of communications are kept in another one.
        QCOMPARE(QString::fromUtf8(ListasDeOpciones[ListaDetallesDeComunicaciones].archivo),
                 QString("Datos/TiposDeComunicaciones.Txt"));
    }

    void opcionesIniciales()
    {
        // Widest text each list's drop-down accepts (0: no limit).
        const int anchos[7] = {30, 20, 20, 0, 20, 0, 0};
        for (int i = 0; i < 7; ++i) {
            const QStringList items = OpcionesIniciales(i);
            QVERIFY(!items.isEmpty());
            for (const QString& item : items) {
                QVERIFY(!item.isEmpty());
                QVERIFY2(anchos[i] == 0 || item.size() <= anchos[i], qPrintable(item));
                // A "?" in the converted text is taken as a character Windows-1252 lacks, which
                // would be lost on saving. An initial option therefore cannot contain a question
                // mark of its own.
                QVERIFY2(!AWindows1252(item).contains('?'), qPrintable(item));
            }
        }
        // The state the day book colours is offered.
        QVERIFY(OpcionesIniciales(ListaEstadoDeTurnos).contains("Asistio"));
        // An index just past the last list gives an empty list, not an error.
        QCOMPARE(OpcionesIniciales(7), QStringList());
    }

    void crearListasFaltantes()
    {
        const QString sistema = carpeta_.path() + "/";
        QVERIFY(QDir().mkpath(Ruta("Datos")));
        // The missing final line end is deliberate: loading and saving this file again would add
        // one, so even a rewrite with the same items would be noticed.
        Escribir(Ruta("Datos/Direcciones.Txt"), "Propia\r\nsin fin");
        Escribir(Ruta("Datos/EntradasDeCaja.Txt"), QByteArray()); // empty, but the user's

        // The returned list holds one message for each file that could not be written; empty means
        // none failed.
        QCOMPARE(CrearListasFaltantes(sistema), QStringList());
        QCOMPARE(Leer(Ruta("Datos/Direcciones.Txt")), QByteArray("Propia\r\nsin fin"));
        QCOMPARE(Leer(Ruta("Datos/EntradasDeCaja.Txt")), QByteArray());
        for (const DefinicionDeLista& lista : ListasDeOpciones) {
            // These two files existed beforehand and keep the user's content, so they are not
            // compared with the initial options.
            if (lista.indice == ListaDirecciones || lista.indice == ListaEntradasDeCaja) continue;
            const QString ruta = sistema + QString::fromUtf8(lista.archivo);
            QCOMPARE(CargarLista(ruta), OpcionesIniciales(lista.indice));
            QVERIFY(Leer(ruta).endsWith("\r\n"));
        }

        // A second start changes nothing.
        GuardarLista(Ruta("Datos/EstadoDeTurnos.Txt"), {"Mío"});
        // An existing file is left alone even when its items differ from the initial ones.
        QCOMPARE(CrearListasFaltantes(sistema), QStringList());
        QCOMPARE(CargarLista(Ruta("Datos/EstadoDeTurnos.Txt")), QStringList{"Mío"});
    }

    void crearListasSinDatos()
    {
        // Creates the Datos folder when missing.
        QCOMPARE(CrearListasFaltantes(carpeta_.path() + "/"), QStringList());
        QCOMPARE(QDir(Ruta("Datos")).entryList(QDir::Files).size(), 7);
    }

    void crearListasImposible()
    {
        // A file named Datos blocks the folder: every list is reported, none
        // stops the others and nothing is thrown.
        Escribir(Ruta("Datos"), "no es una carpeta");
        const QStringList errores = CrearListasFaltantes(carpeta_.path() + "/");
        QCOMPARE(errores.size(), 7);
        for (const QString& error : errores)
            QVERIFY2(error.startsWith("No se puede escribir el archivo " + Ruta("Datos/")),
                     qPrintable(error));
        // The file in the way is neither replaced nor changed.
        QCOMPARE(Leer(Ruta("Datos")), QByteArray("no es una carpeta"));
    }
};

QTEST_GUILESS_MAIN(PruebaListaDeOpciones)
#include "test_listadeopciones.moc"

// The INI files: defaults, matching, single-key writes that keep the rest of
// the file byte for byte, refused writes, and the typed settings over them.
#include "ArchivoIni.h"
#include "Configuracion.h"
#include "DiscoLleno.h"
#include "ErrorDeArchivo.h"
#include "ListaDeOpciones.h"
#include "SinPrivilegios.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns an empty array both for a file that can't be opened and for one with no bytes, so a test
// that must tell the two apart also checks that the file exists.
QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Opened without Text mode, so line endings reach the disk exactly as given. A failed check in
// here returns only from this helper: the calling test is marked as failed but runs on. The folder
// must already exist.
void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(archivo.write(bytes), bytes.size());
}

// WriteBom puts the byte order mark in front of the text; the two byte orders are told apart by it
// when the file is read back.
QByteArray EnUtf16(const QString& texto, QStringEncoder::Encoding codificacion)
{
    QStringEncoder codificar(codificacion, QStringEncoder::Flag::WriteBom);
    return codificar.encode(texto);
}

// Longer than the 100-byte limit and lacking the key Resaltar, so a change through Cambiar has to
// add a line and write out thousands of bytes that were there before.
QByteArray Sistema4115()
{
    // A Sistema.Ini as a practice has it after years: 4,115 bytes.
    QByteArray bytes = "[Turnos]\r\nDuracion=2\r\nPacientesNuevos=1\r\n[Notas]\r\n";
    // The four head lines take 50 bytes, Nota0 to Nota9 take 48 each and the later ones 49, so the
    // loop runs past 4200 and leaves enough to cut from.
    for (int i = 0; bytes.size() < 4200; ++i)
        bytes += "Nota" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\r\n";
    // Byte 4113 falls inside a line: 50 + 480 + 73 * 49 = 4107, and the 6 bytes left are "Nota83"
    // with no equals sign. The line end added next brings the total to 4115.
    bytes.truncate(4113);
    return bytes + "\r\n";
}

// The files the program writes, each changed one way.
enum class Escritor
{
    ClaveDelIni,
    ListaDeOpciones,
};

// The INI branch changes one key and keeps the other lines; the list branch replaces the whole
// content with three elements. The value is part of what both write, so an overlong or unencodable
// one makes either fail.
void Cambiar(Escritor escritor, const QString& ruta, const QString& valor)
{
    if (escritor == Escritor::ClaveDelIni)
        TArchivoIni(ruta).EscribirTexto("Turnos", "Resaltar", valor);
    else
        GuardarLista(ruta, {valor, "Asistio", "Ausente"});
}

} // namespace

// Lets the enum travel through addColumn and QFETCH. The macro specialises a Qt template, so it
// has to stand in the global namespace, after the unnamed one is closed.
Q_DECLARE_METATYPE(Escritor)

class PruebaArchivoIni : public QObject
{
    Q_OBJECT

private:
    // One folder shared by the whole run. Tests reuse names such as Sistema.Ini in it and rely on
    // cleanup to empty it between them.
    QTemporaryDir carpeta_;
    // Only builds the path; nothing is created, which the tests of missing files and folders
    // depend on.
    QString Ruta(const QString& nombre) const { return carpeta_.filePath(nombre); }

private slots:
    // A failure here makes Qt Test skip the remaining tests, which could do nothing without the
    // folder.
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        // Lets the unprivileged user of the read-only cases reach the folder.
        QVERIFY(::chmod(QFile::encodeName(carpeta_.path()).constData(), 0755) == 0);
    }

    // Qt Test calls this after each test and each data row, also after a failed or skipped one, so
    // no row sees the files of the one before.
    void cleanup()
    {
        // Permissions are opened before removing because escrituraRechazada leaves its folder at
        // 0555, and entries can't be deleted from a folder without write permission unless the
        // process is root.
        for (const QString& nombre :
             QDir(carpeta_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            ::chmod(QFile::encodeName(Ruta(nombre)).constData(), 0777);
            QFileInfo(Ruta(nombre)).isDir() ? QDir(Ruta(nombre)).removeRecursively()
                                            : QFile::remove(Ruta(nombre));
        }
    }

    // 77 is the default handed to LeerEntero and appears in none of the contents. A row expecting
    // 77 therefore says the value was rejected or not found, and any other number can only come
    // from the file.
    void lecturaDeEnteros_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("esperado");
        QTest::newRow("número") << QByteArray("[Turnos]\r\nDuracion=3\r\n") << 3;
        QTest::newRow("blancos alrededor del igual")
            << QByteArray("[Turnos]\r\n  Duracion  =   1  \r\n") << 1;
        QTest::newRow("negativo") << QByteArray("[Turnos]\r\nDuracion=-4\r\n") << -4;
        QTest::newRow("texto") << QByteArray("[Turnos]\r\nDuracion=dos\r\n") << 77;
        // The whole value must be a number: the leading 2 is not taken on its own.
        QTest::newRow("número con texto detrás") << QByteArray("[Turnos]\r\nDuracion=2x\r\n") << 77;
        QTest::newRow("vacío") << QByteArray("[Turnos]\r\nDuracion=\r\n") << 77;
        // 99999999999 is beyond the largest 32-bit integer, 2147483647. It gives the default,
        // neither a wrapped nor a clipped number.
        QTest::newRow("desborda") << QByteArray("[Turnos]\r\nDuracion=99999999999\r\n") << 77;
        QTest::newRow("clave ausente") << QByteArray("[Turnos]\r\nOtra=3\r\n") << 77;
        QTest::newRow("sección ausente") << QByteArray("[Otra]\r\nDuracion=3\r\n") << 77;
        QTest::newRow("clave en otra sección")
            << QByteArray("[Turnos]\r\nX=1\r\n[Otra]\r\nDuracion=3\r\n") << 77;
        QTest::newRow("comentada") << QByteArray("[Turnos]\r\n;Duracion=3\r\n") << 77;
        QTest::newRow("mayúsculas y minúsculas") << QByteArray("[tURNOS]\r\nDURACION=1\r\n") << 1;
        QTest::newRow("sección con blancos") << QByteArray(" [ Turnos ] \nDuracion=1\n") << 1;
        QTest::newRow("sección duplicada: vale la primera")
            << QByteArray("[Turnos]\r\nDuracion=1\r\n[Turnos]\r\nDuracion=3\r\n") << 1;
        QTest::newRow("clave duplicada: vale la primera")
            << QByteArray("[Turnos]\r\nDuracion=1\r\nDuracion=3\r\n") << 1;
        // The search stops at the first section of that name even when the key is missing there.
        // Writing follows the same rule, so a value just written is the one read back.
        QTest::newRow("clave sólo en la segunda sección duplicada")
            << QByteArray("[Turnos]\r\nX=1\r\n[Turnos]\r\nDuracion=3\r\n") << 77;
        QTest::newRow("sin fin de línea al final") << QByteArray("[Turnos]\r\nDuracion=3") << 3;
        QTest::newRow("líneas sin igual y basura")
            << QByteArray("basura\r\n[Turnos]\r\nnada\r\n\x01\x02\r\nDuracion=2\r\n") << 2;
        // The length is given because the content begins with a zero byte; without it the array
        // would be built as a C string and come out empty.
        QTest::newRow("archivo binario") << QByteArray("\x00\xFF\x81=\r\n[", 7) << 77;
    }
    void lecturaDeEnteros()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(int, esperado);
        Escribir(Ruta("Sistema.Ini"), contenido);
        QCOMPARE(TArchivoIni(Ruta("Sistema.Ini")).LeerEntero("Turnos", "Duracion", 77), esperado);
    }

    // Logical values are asked for with both defaults, since a reader that answered a fixed value
    // would pass with one of them.
    void archivoAusenteDaLosDefectos()
    {
        const TArchivoIni ini(Ruta("NoExiste.Ini"));
        QCOMPARE(ini.LeerEntero("Turnos", "Duracion", 2), 2);
        QCOMPARE(ini.LeerLogico("Turnos", "PacientesNuevos", true), true);
        QCOMPARE(ini.LeerLogico("Turnos", "PacientesNuevos", false), false);
        QCOMPARE(ini.LeerTexto("Prelvo", "CopiaPath"), QString());
        QCOMPARE(ini.LeerTexto("Prelvo", "CopiaPath", "x"), QString("x"));
        // A folder where the file should be reads as a missing file, too.
        QVERIFY(QDir(carpeta_.path()).mkdir("Carpeta.Ini"));
        QCOMPARE(TArchivoIni(Ruta("Carpeta.Ini")).LeerEntero("A", "B", 5), 5);
    }

    // Any number other than zero counts as true, -1 included. Text that isn't a number gives the
    // default, so the key Texto is read twice with opposite defaults.
    void lecturaDeLogicos()
    {
        Escribir(Ruta("Sistema.Ini"),
                 "[A]\r\nCero=0\r\nUno=1\r\nDos=2\r\nMenos=-1\r\nTexto=si\r\n");
        const TArchivoIni ini(Ruta("Sistema.Ini"));
        QCOMPARE(ini.LeerLogico("A", "Cero", true), false);
        QCOMPARE(ini.LeerLogico("A", "Uno", false), true);
        QCOMPARE(ini.LeerLogico("A", "Dos", false), true);
        QCOMPARE(ini.LeerLogico("A", "Menos", false), true);
        QCOMPARE(ini.LeerLogico("A", "Texto", true), true);
        QCOMPARE(ini.LeerLogico("A", "Texto", false), false);
    }

    void textosEnWindows1252()
    {
        // "Miércoles3" with é as the single byte 0xE9, found whatever the case.
        Escribir(Ruta("Sistema.Ini"), "[TurnosHoras]\r\nMi\xE9rcoles3=15\r\n[Prelvo]\r\n"
                                      "CopiaPath=C:\\Copias\\A\xF1o \x80\r\n");
        TArchivoIni ini(Ruta("Sistema.Ini"));
        // The key is asked for in capitals: É has to match the byte 0xE9, which a comparison
        // folding only ASCII letters would miss, giving the default 0.
        QCOMPARE(ini.LeerEntero("TurnosHoras", "MIÉRCOLES3", 0), 15);
        QCOMPARE(ini.LeerTexto("PRELVO", "copiapath"), QString("C:\\Copias\\Año €"));

        // The dash, the curly quotes and the euro sign sit between 0x80 and 0x9F in Windows-1252,
        // where Latin-1 has control codes, so this tells the two encodings apart.
        ini.EscribirTexto("Prelvo", "Otra", "Ñandú – “x” €");
        // The literal is split after \xD1 because a hexadecimal escape takes every hex digit that
        // follows, and the "a" of "and" is one. The key ends the file because Prelvo is its last
        // section.
        QVERIFY(Leer(Ruta("Sistema.Ini"))
                    .endsWith("Otra=\xD1"
                              "and\xFA \x96 \x93x\x94 \x80\r\n"));
        QCOMPARE(ini.LeerTexto("Prelvo", "Otra"), QString("Ñandú – “x” €"));
    }

    // Text the code page cannot hold is never written as something else:
    // the change is refused, naming the characters, and the file keeps
    // every byte. A file an editor saved as UTF-8 with such characters in
    // another line is not rewritten either (it would lose them).
    void textoQueElArchivoNoGuarda_data()
    {
        QTest::addColumn<Escritor>("escritor");
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("nombrados");
        // The lone 0xE9 before a line end is not valid UTF-8, so these bytes can only be taken as
        // the single-byte code page.
        const QByteArray ini = "[Turnos]\r\nResaltar=1\r\n; nota \xE9\r\n";
        QTest::newRow("carpeta de la copia")
            << Escritor::ClaveDelIni << ini << "/media/Łódź copia" << QStringList{"«Ł»", "«ź»"};
        // This character takes two UTF-16 units in a QString. The message must name it once and
        // whole, not as two halves.
        QTest::newRow("fuera del plano básico")
            << Escritor::ClaveDelIni << ini << "Radiografías 😀" << QStringList{"«😀»"};
        // A zero-width space would show as nothing between the quotes, so the message gives its
        // code point instead.
        QTest::newRow("invisible")
            << Escritor::ClaveDelIni << ini << QString("a\u200Bb") << QStringList{"U+200B"};
        QTest::newRow("elemento de lista")
            << Escritor::ListaDeOpciones << QByteArray("Pendiente\r\nAsistio\r\n") << "Łódź ✓"
            << QStringList{"«Ł»", "«ź»", "«✓»"};
        // The new value fits the code page; what blocks the write is the ń in a comment line,
        // stored as the UTF-8 bytes C5 84.
        QTest::newRow("otra línea del archivo en UTF-8")
            << Escritor::ClaveDelIni << QByteArray("[Turnos]\r\nResaltar=1\r\n; Gda\xC5\x84sk\r\n")
            << "Mañana" << QStringList{"«ń»"};
    }
    void textoQueElArchivoNoGuarda()
    {
        QFETCH(Escritor, escritor);
        QFETCH(QByteArray, antes);
        QFETCH(QString, valor);
        QFETCH(QStringList, nombrados);
        const QString ruta = Ruta("Sistema.Ini");
        Escribir(ruta, antes);
        // Empty means that nothing was thrown, which is different from an exception carrying an
        // empty message.
        std::optional<QString> error;
        try {
            Cambiar(escritor, ruta, valor);
        } catch (const ErrorDeArchivo& e) {
            error = e.mensaje();
        }
        QVERIFY2(error, qPrintable("se escribió " + QString::fromLatin1(Leer(ruta))));
        QVERIFY2(error->startsWith("No se cambió el archivo " + ruta + ": "), qPrintable(*error));
        for (const QString& caracter : nombrados)
            QVERIFY2(error->contains(caracter), qPrintable(*error));
        QCOMPARE(Leer(ruta), antes);
        // Hidden files are listed too, so a temporary file left by the refused write would show up
        // here.
        QCOMPARE(QDir(carpeta_.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Sistema.Ini"});
    }

    // The one changed line is the only difference; comments, odd spacing,
    // endings, bytes outside ASCII and the code page's undefined bytes remain.
    void escribirUnaClaveConservaElResto()
    {
        // Holds several traps for the search: a commented Duracion, a second Turnos section with
        // its own Duracion, one line ending in LF among CRLF ones, the five bytes Windows-1252
        // leaves undefined, and a last line with no end. None of them may change.
        const QByteArray antes = "; Configuraci\xF3n del consultorio\r\n"
                                 "\r\n"
                                 "  [Turnos]  \r\n"
                                 "PacientesNuevos=1\r\n"
                                 "  Duracion =\t 2   \r\n"
                                 "; Duracion=0 comentado\r\n"
                                 "\r\n"
                                 "[TurnosHoras]\r\n"
                                 "Mi\xE9rcoles1 = 8\r\n"
                                 "Sabado1=9\n"
                                 "raro \x81\x8D\x8F\x90\x9D\xFF\r\n"
                                 "[Turnos]\r\n"
                                 "Duracion=0\r\n"
                                 "Ultima=sin fin";
        // The spaces and the tab on both sides of the equals sign stay; the three blanks after the
        // old value go with it. So "  Duracion =\t 2   " becomes "  Duracion =\t 3".
        const QByteArray despues =
            QByteArray(antes).replace("  Duracion =\t 2   \r\n", "  Duracion =\t 3\r\n");
        Escribir(Ruta("Sistema.Ini"), antes);
        TArchivoIni ini(Ruta("Sistema.Ini"));
        ini.EscribirEntero("turnos", "DURACION", 3);
        QCOMPARE(Leer(Ruta("Sistema.Ini")), despues);

        // Starts from the result of the first write, so the expected bytes carry both changes. The
        // new value is one digit longer, which moves the rest of the file along without altering
        // it.
        ini.EscribirEntero("TurnosHoras", "MIÉRCOLES1", 10);
        QCOMPARE(Leer(Ruta("Sistema.Ini")),
                 QByteArray(despues).replace("Mi\xE9rcoles1 = 8", "Mi\xE9rcoles1 = 10"));
        QCOMPARE(ini.LeerEntero("TurnosHoras", "Miércoles1", 0), 10);
        QCOMPARE(ini.LeerEntero("TurnosHoras", "Sabado1", 0), 9);
        QCOMPARE(ini.LeerEntero("Turnos", "PacientesNuevos", 0), 1);
    }

    // In each row the key written is Duracion with value 1; what varies is the file before the
    // write and the section asked for.
    void escribirAgregaClaveOSeccion_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QByteArray>("despues");
        QTest::newRow("archivo nuevo")
            << QByteArray() << "Turnos" << QByteArray("[Turnos]\r\nDuracion=1\r\n");
        // The key goes right after the last key of its section. Put just before the next heading,
        // it would come after the comment that introduces TurnosHoras.
        QTest::newRow("clave al final de su sección, antes del blanco y del comentario")
            << QByteArray("[Turnos]\r\nA=1\r\n\r\n; horas\r\n[TurnosHoras]\r\nB=2\r\n") << "Turnos"
            << QByteArray(
                   "[Turnos]\r\nA=1\r\nDuracion=1\r\n\r\n; horas\r\n[TurnosHoras]\r\nB=2\r\n");
        // The heading has no line end of its own, so one must be supplied first; otherwise the key
        // would be glued to "[Turnos]".
        QTest::newRow("sección vacía al final sin fin de línea")
            << QByteArray("[A]\r\nX=1\r\n[Turnos]") << "Turnos"
            << QByteArray("[A]\r\nX=1\r\n[Turnos]\r\nDuracion=1\r\n");
        // Asked for as TURNOS, the section is found whatever the case and its heading keeps the
        // spelling it had.
        QTest::newRow("clave en la primera de dos secciones iguales")
            << QByteArray("[Turnos]\r\nA=1\r\n[Otra]\r\n[Turnos]\r\nB=2\r\n") << "TURNOS"
            << QByteArray("[Turnos]\r\nA=1\r\nDuracion=1\r\n[Otra]\r\n[Turnos]\r\nB=2\r\n");
        QTest::newRow("sección nueva, tras un blanco")
            << QByteArray("[A]\r\nX=1\r\n") << "Turnos"
            << QByteArray("[A]\r\nX=1\r\n\r\n[Turnos]\r\nDuracion=1\r\n");
        QTest::newRow("sección nueva en archivo sin fin de línea")
            << QByteArray("[A]\r\nX=1") << "Turnos"
            << QByteArray("[A]\r\nX=1\r\n\r\n[Turnos]\r\nDuracion=1\r\n");
        // New lines, the separating blank one included, take the ending the file already uses;
        // CRLF is for files that start empty.
        QTest::newRow("archivo con LF sigue con LF")
            << QByteArray("[A]\nX=1\n") << "Turnos"
            << QByteArray("[A]\nX=1\n\n[Turnos]\nDuracion=1\n");
        QTest::newRow("archivo con CR solo sigue con CR")
            << QByteArray("[A]\rX=1\r") << "Turnos"
            << QByteArray("[A]\rX=1\r\r[Turnos]\rDuracion=1\r");
        // Read as UTF-8, written back as the system's files are.
        QTest::newRow("UTF-8 con marca vuelve a Windows-1252")
            << QByteArray("\xEF\xBB\xBF[Turnos]\r\nMi\xC3\xA9rcoles=1\r\n") << "Turnos"
            << QByteArray("[Turnos]\r\nMi\xE9rcoles=1\r\nDuracion=1\r\n");
        QTest::newRow("UTF-8 sin marca vuelve a Windows-1252")
            << QByteArray("[Turnos]\r\nMi\xC3\xA9rcoles=1\r\n") << "Turnos"
            << QByteArray("[Turnos]\r\nMi\xE9rcoles=1\r\nDuracion=1\r\n");
    }
    void escribirAgregaClaveOSeccion()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QString, seccion);
        QFETCH(QByteArray, despues);
        // An empty "antes" stands for a file that doesn't exist, so the write has to create it.
        if (!antes.isEmpty()) Escribir(Ruta("Sistema.Ini"), antes);
        TArchivoIni ini(Ruta("Sistema.Ini"));
        ini.EscribirEntero(seccion, "Duracion", 1);
        QCOMPARE(Leer(Ruta("Sistema.Ini")), despues);
        QCOMPARE(ini.LeerEntero(seccion, "Duracion", 0), 1);
    }

    // What an editor may have saved the file as: the keys and the accents
    // come through, and Wednesday keeps its working hours.
    void codificacionesAlLeer_data()
    {
        // Each row holds the same text in another encoding or with other line ends, so a single
        // set of expected values serves them all.
        QTest::addColumn<QByteArray>("contenido");
        const QString texto = "[TurnosHoras]\r\nMiércoles3=15\r\n[TurnosMinutos]\r\n"
                              "Miércoles3=30\r\n[Prelvo]\r\nCopiaPath=C:\\Copias\\Año €\r\n";
        QTest::newRow("Windows-1252") << AWindows1252(texto);
        QTest::newRow("UTF-8 con marca") << QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
        QTest::newRow("UTF-8 sin marca") << texto.toUtf8();
        QTest::newRow("UTF-16 LE") << EnUtf16(texto, QStringEncoder::Utf16LE);
        QTest::newRow("UTF-16 BE") << EnUtf16(texto, QStringEncoder::Utf16BE);
        QTest::newRow("CR solo") << AWindows1252(QString(texto).replace("\r\n", "\r"));
        QTest::newRow("LF solo") << AWindows1252(QString(texto).replace("\r\n", "\n"));
    }
    void codificacionesAlLeer()
    {
        QFETCH(QByteArray, contenido);
        Escribir(Ruta("Sistema.Ini"), contenido);
        const TArchivoIni ini(Ruta("Sistema.Ini"));
        QCOMPARE(ini.LeerEntero("TurnosHoras", "Miércoles3", 0), 15);
        QCOMPARE(ini.LeerTexto("Prelvo", "CopiaPath", ""), "C:\\Copias\\Año €");
        // The same file read through the typed settings: the first argument is the folder holding
        // Sistema.Ini and ends in a slash; the second is the folder of Kovrel.Ini, which doesn't
        // exist here and isn't needed.
        const TConfiguracion configuracion(carpeta_.path() + "/", Ruta("Windows"));
        // The hour comes from TurnosHoras and the minute from TurnosMinutos, both under the key
        // Miércoles3: 15 and 30 give "15:30".
        QCOMPARE(configuracion.Horario("Miércoles", 3), QString("15:30"));
    }

    // A file saved as UTF-16 is read but never written: one write would
    // leave it half in one encoding, half in another.
    void utf16NoSeEscribe()
    {
        const QByteArray antes = EnUtf16("[Turnos]\r\nDuracion=1\r\n", QStringEncoder::Utf16LE);
        Escribir(Ruta("Sistema.Ini"), antes);
        try {
            TArchivoIni(Ruta("Sistema.Ini")).EscribirEntero("Turnos", "Duracion", 3);
            QFAIL("se escribió un archivo UTF-16");
        } catch (const ErrorDeArchivo& e) {
            QVERIFY2(e.mensaje().startsWith("No se cambió el archivo " + Ruta("Sistema.Ini")),
                     qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains("UTF-16"), qPrintable(e.mensaje()));
        }
        QCOMPARE(Leer(Ruta("Sistema.Ini")), antes);
        // The refusal concerns writing alone: the same file still gives its old value, 1, and not
        // the default 0.
        QCOMPARE(TArchivoIni(Ruta("Sistema.Ini")).LeerEntero("Turnos", "Duracion", 0), 1);
    }

    // A full disk: the write fails with the standard message, and the file
    // it was to replace is whole, byte for byte, with nothing left beside it.
    // Then, with room again, the same write goes through.
    void discoLleno_data()
    {
        // Also supplies the rows of the two tests below that produce the failure by a size limit.
        QTest::addColumn<Escritor>("escritor");
        QTest::newRow("Sistema.Ini") << Escritor::ClaveDelIni;
        QTest::newRow("lista de opciones") << Escritor::ListaDeOpciones;
    }
    void discoLleno()
    {
        QFETCH(Escritor, escritor);
        TDiscoChico disco(64 * 1024);
        if (!disco.Disponible()) QSKIP("no se puede montar un disco chico (hace falta root)");
        const QString ruta = disco.Ruta("Sistema.Ini");
        // The old file has to be in place before the disk is filled, or there would be no room
        // left to create it.
        const QByteArray antes = Sistema4115();
        Escribir(ruta, antes);
        QVERIFY(disco.Llenar());

        // 200 characters make the new content longer than the 100-byte limit of the later tests
        // even for the short list, whose other two elements add only a few bytes.
        const QString largo(200, QChar('v'));
        std::optional<QString> error;
        try {
            Cambiar(escritor, ruta, largo);
        } catch (const ErrorDeArchivo& e) {
            error = e.mensaje();
        }
        QVERIFY2(error, "la escritura en un disco lleno no dio error");
        QCOMPARE(*error,
                 "No se puede escribir el archivo " + ruta + ": no hay espacio libre en el disco");
        QCOMPARE(Leer(ruta), antes);
        // The filler file is expected, being what takes up the space. Any third name would be a
        // temporary file left by the failed write.
        QCOMPARE(QDir(disco.Ruta("")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({".relleno", "Sistema.Ini"}));

        // Removing the filler gives the room back. The second Cambiar stands outside any try, so
        // an exception from it fails the test.
        QVERIFY(QFile::remove(disco.Ruta(".relleno")));
        Cambiar(escritor, ruta, largo);
        QVERIFY(Leer(ruta).contains(largo.toLatin1()));
    }

    // The same where no disk can be mounted: a process whose files cannot
    // grow past a size sees every write beyond it fail as on a full disk.
    void discoLlenoSinMontar_data() { discoLleno_data(); }
    void discoLlenoSinMontar()
    {
        QFETCH(Escritor, escritor);
        const QString ruta = Ruta("Sistema.Ini");
        const QByteArray antes = Sistema4115();
        Escribir(ruta, antes);
        // Only the change runs under the limit: the 4115-byte file was written before, and is
        // compared with its old bytes afterwards. The message differs from the full-disk one
        // because the system reports a different error.
        const QString mensaje = DiscoLleno::ConLimiteDeTamano(
            100, [&] { Cambiar(escritor, ruta, QString(200, QChar('v'))); });
        QCOMPARE(mensaje, "No se puede escribir el archivo " + ruta +
                              ": el archivo supera el tamaño que el sistema le permite");
        QCOMPARE(Leer(ruta), antes);
        QCOMPARE(QDir(carpeta_.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Sistema.Ini"});
    }

    // A write killed halfway (here by the system, when the file outgrows
    // the size the process may write) leaves its temporary file; the next
    // write into that folder, of any of the program's files, removes it.
    void escrituraCortadaSeLimpiaEnLaSiguiente_data() { discoLleno_data(); }
    void escrituraCortadaSeLimpiaEnLaSiguiente()
    {
        QFETCH(Escritor, escritor);
        // A folder of its own, so that the counts of files below take in nothing but what these
        // writes leave.
        const QString carpeta = Ruta("Cortada");
        QVERIFY(QDir().mkpath(carpeta));
        const QString ruta = carpeta + "/Sistema.Ini";
        const QByteArray antes = Sistema4115();
        Escribir(ruta, antes);
        // The write runs in a child process because the signal that cuts it short ends the whole
        // process; the parent stays alive to look at what is left.
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            // No core dump is wanted, as it could leave a file of its own. SIGXFSZ gets its
            // default action back so that passing 100 bytes kills the child instead of returning
            // an error.
            const rlimit sinVolcado{0, 0}, tope{100, 100};
            ::setrlimit(RLIMIT_CORE, &sinVolcado);
            ::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &tope);
            // No exception may escape, or the child would unwind into its copy of the test runner.
            // If the write isn't cut, _exit ends the child normally and the parent sees that no
            // signal killed it.
            try {
                Cambiar(escritor, ruta, QString(200, QChar('v')));
            } catch (...) {
            }
            ::_exit(0);
        }
        int estado = 0;
        QCOMPARE(::waitpid(hijo, &estado, 0), hijo);
        // Being ended by some other signal doesn't count: the cut must come from the size limit.
        QVERIFY2(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGXFSZ, "la escritura no se cortó");
        QCOMPARE(Leer(ruta), antes);
        // Two files: the untouched Sistema.Ini and the unfinished temporary one. This shows there
        // is something for the next write to clean up.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // A different file, written by a different function, yet it must clear the remains left by
        // a write to Sistema.Ini.
        GuardarLista(carpeta + "/Lista.Txt", {"Uno"});
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Lista.Txt", "Sistema.Ini"}));
        QCOMPARE(Leer(ruta), antes);
    }

    // Files and folders made new get fixed permissions whatever the umask
    // of the session: with umask 000 nothing is left readable by anyone else.
    void permisosConUmaskAbierta()
    {
        // The umask belongs to the whole process. It is put back before the first check, because a
        // failing QCOMPARE returns at once and would leave 000 in force for the tests that follow.
        const mode_t anterior = ::umask(0);
        TArchivoIni(Ruta("Sistema.Ini")).EscribirEntero("Turnos", "Duracion", 1);
        const QStringList errores = CrearListasFaltantes(carpeta_.path() + "/");
        GuardarLista(Ruta("Lista.Txt"), {"Uno"});
        ::umask(anterior);
        QCOMPARE(errores, QStringList());
        // Gives -1 when the file can't be examined, which matches no expected mode. The mask 07777
        // drops the file type bits that st_mode also carries.
        auto permisos = [&](const QString& nombre) {
            struct stat info;
            return ::stat(QFile::encodeName(Ruta(nombre)).constData(), &info) == 0
                       ? int(info.st_mode & 07777)
                       : -1;
        };
        QCOMPARE(permisos("Sistema.Ini"), 0600);
        QCOMPARE(permisos("Lista.Txt"), 0600);
        QCOMPARE(permisos("Datos"), 0700);
        QCOMPARE(permisos("Datos/EstadoDeTurnos.Txt"), 0600);
        // A file replaced keeps the permissions it had.
        QVERIFY(::chmod(QFile::encodeName(Ruta("Sistema.Ini")).constData(), 0640) == 0);
        // 0640 differs from the 0600 given to new files, so keeping it shows that the mode is
        // taken from the file replaced.
        TArchivoIni(Ruta("Sistema.Ini")).EscribirEntero("Turnos", "Duracion", 2);
        QCOMPARE(permisos("Sistema.Ini"), 0640);
    }

    void escrituraDeValores()
    {
        TArchivoIni ini(Ruta("Kovrel.Ini"));
        ini.EscribirLogico("Turnos", "PacientesNuevos", false);
        ini.EscribirLogico("Turnos", "Resaltar", true);
        // A line break inside a value would end its line and turn the rest into a line of its own.
        // CR and LF each become a space, hence the two spaces in the expected text.
        ini.EscribirTexto("Prelvo", "CopiaPath", "D:\\Copia\r\ncon salto");
        ini.EscribirTexto("Prelvo", "Vacio", "");
        QCOMPARE(Leer(Ruta("Kovrel.Ini")),
                 QByteArray("[Turnos]\r\nPacientesNuevos=0\r\nResaltar=1\r\n\r\n"
                            "[Prelvo]\r\nCopiaPath=D:\\Copia  con salto\r\nVacio=\r\n"));
        QCOMPARE(ini.LeerLogico("Turnos", "PacientesNuevos", true), false);
        // A key present with nothing after the equals sign is an empty text, not a missing key, so
        // the default "x" isn't used. For integers an empty value does give the default.
        QCOMPARE(ini.LeerTexto("Prelvo", "Vacio", "x"), QString());
        // Nothing but the file itself is left in the folder.
        QCOMPARE(QDir(carpeta_.path()).entryList(QDir::Files), QStringList{"Kovrel.Ini"});
    }

    void escrituraRechazada_data()
    {
        QTest::addColumn<bool>("carpetaEscribible");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("archivoEscribible");
        QTest::addColumn<QString>("motivo"); // empty when the write must succeed
        QTest::newRow("carpeta y archivo de solo lectura")
            << false << true << false << "el archivo es de solo lectura";
        QTest::newRow("archivo de solo lectura en carpeta escribible")
            << true << true << false << "el archivo es de solo lectura";
        // With no file to begin with, the third column has no effect; the reason given is about
        // the folder.
        QTest::newRow("carpeta de solo lectura sin el archivo")
            << false << false << false << "la carpeta no permite crear archivos";
        // Rewritten in place, a failed write would leave it cut short.
        QTest::newRow("carpeta de solo lectura con archivo escribible")
            << false << true << true
            << "la carpeta es de solo lectura y el archivo sólo se reemplaza entero";
    }
    void escrituraRechazada()
    {
        QFETCH(bool, carpetaEscribible);
        QFETCH(bool, existe);
        QFETCH(bool, archivoEscribible);
        QFETCH(QString, motivo);

        const QString carpeta = Ruta("Programa");
        const QString ruta = carpeta + "/Sistema.Ini";
        QVERIFY(QDir().mkpath(carpeta));
        const QByteArray antes = "[Turnos]\r\nDuracion=1\r\n; nota \xE9\r\n";
        // The file is created and given its mode before the folder is closed, since nothing can be
        // created in a folder at 0555 without root.
        if (existe) {
            Escribir(ruta, antes);
            QVERIFY(::chmod(QFile::encodeName(ruta).constData(), archivoEscribible ? 0666 : 0444) ==
                    0);
        }
        QVERIFY(::chmod(QFile::encodeName(carpeta).constData(), carpetaEscribible ? 0777 : 0555) ==
                0);

        std::optional<QString> error;
        {
            // Root is not held back by permission bits, so the write has to be tried as another
            // user. If the effective user is still root at this point, the result would say
            // nothing about permissions and the row is skipped.
            SinPrivilegios comoOtroUsuario;
            if (geteuid() == 0) QSKIP("no hay un usuario sin privilegios para probar los permisos");
            try {
                TArchivoIni(ruta).EscribirEntero("Turnos", "Duracion", 3);
            } catch (const ErrorDeArchivo& e) {
                error = e.mensaje();
            }
        }

        if (motivo.isEmpty()) {
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
            QCOMPARE(Leer(ruta), QByteArray(antes).replace("Duracion=1", "Duracion=3"));
        } else {
            QVERIFY(error);
            QCOMPARE(*error, "No se puede escribir el archivo " + ruta + ": " + motivo);
            // The message must survive the trip through what(), which hands it out as UTF-8; the
            // accents in the reasons would show a wrong conversion.
            QCOMPARE(QString::fromUtf8(ErrorDeArchivo(*error).what()), *error);
            // A missing file also reads as empty, so the next check confirms that the refused
            // write didn't create one.
            QCOMPARE(Leer(ruta), existe ? antes : QByteArray());
            QCOMPARE(QFile::exists(ruta), existe);
        }
        // No temporary file is left behind.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden),
                 existe ? QStringList{"Sistema.Ini"} : QStringList());
    }

    // Writing a key through TArchivoIni doesn't create missing folders. The first call checks that
    // the exception is thrown and has the right type; the second repeats it to read the message.
    void escrituraEnCarpetaInexistente()
    {
        const QString ruta = Ruta("NoExiste/Sistema.Ini");
        QVERIFY_THROWS_EXCEPTION(ErrorDeArchivo, TArchivoIni(ruta).EscribirEntero("A", "B", 1));
        try {
            TArchivoIni(ruta).EscribirEntero("A", "B", 1);
        } catch (const ErrorDeArchivo& e) {
            QCOMPARE(e.mensaje(), "No se puede escribir el archivo " + ruta + ": la carpeta " +
                                      Ruta("NoExiste") + " no existe");
        }
    }

    // --- The typed settings ---

    void instalacionNueva()
    {
        const TConfiguracion configuracion(carpeta_.path() + "/", Ruta("Windows"));
        QCOMPARE(configuracion.RutaSistemaIni(), Ruta("Sistema.Ini"));
        QCOMPARE(configuracion.RutaKovrelIni(), Ruta("Windows/Kovrel.Ini"));
        QCOMPARE(configuracion.RutaLista(4), Ruta("Datos/EstadoDeTurnos.Txt"));
        // 4 is the number of a list and gives its path; 7 isn't, and gives an empty path.
        QCOMPARE(configuracion.RutaLista(7), QString());

        QCOMPARE(configuracion.Duracion(), 2);
        QCOMPARE(configuracion.PacientesNuevos(), true);
        // The day names are UTF-8 bytes, so they are converted explicitly; with no files present,
        // each of the four limits of each day must read as midnight.
        for (const char* dia : DiasDeHorario)
            for (int limite = 1; limite <= 4; ++limite)
                QCOMPARE(configuracion.Horario(QString::fromUtf8(dia), limite), QString("00:00"));
        QCOMPARE(configuracion.Copia(), 1);
        QCOMPARE(configuracion.CarpetaDeCopia(), QString());
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(configuracion.CarpetaDeImagenes(n), QString());
            QCOMPARE(configuracion.CarpetaDeVideos(n), QString());
        }
        // Reading creates nothing.
        QVERIFY(QDir(carpeta_.path()).isEmpty());
    }

    void horarioDelSabado()
    {
        TConfiguracion configuracion(carpeta_.path() + "/", Ruta("Windows"));
        configuracion.EscribirHora("Sabado", LimiteDeHorario::MananaDesde, 8);
        configuracion.EscribirMinuto("Sabado", LimiteDeHorario::MananaDesde, 30);
        // Hour and minute are separate keys of the same name in two sections. The name is the day
        // followed by the number of the limit: Sabado and 1 for MananaDesde.
        QCOMPARE(Leer(configuracion.RutaSistemaIni()),
                 QByteArray("[TurnosHoras]\r\nSabado1=8\r\n\r\n[TurnosMinutos]\r\nSabado1=30\r\n"));

        // Every Saturday, and only Saturdays, start at 08:30.
        for (const QDate fecha : {QDate(2024, 3, 16), QDate(2025, 1, 4), QDate(2004, 1, 10)})
            QCOMPARE(configuracion.Horario(fecha, LimiteDeHorario::MananaDesde), QString("08:30"));
        // 15 March 2024 is the Friday before the first date above, so its schedule must still be
        // unset.
        QCOMPARE(configuracion.Horario(QDate(2024, 3, 15), LimiteDeHorario::MananaDesde),
                 QString("00:00"));
        QCOMPARE(configuracion.Horario("Sabado", LimiteDeHorario::MananaHasta), QString("00:00"));
    }

    void clavesDeLosDias()
    {
        // Monday 4 March 2024 onwards: each date gives the name the settings
        // dialog writes under.
        const QStringList esperados = {"Lunes",   "Martes", "Miércoles", "Jueves",
                                       "Viernes", "Sabado", "Domingo"};
        // The exact spelling matters because these names are part of the keys: Miércoles carries
        // its accent and Sabado has none. Another spelling would look for a key nobody wrote.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(DiaDeHorario(QDate(2024, 3, 4).addDays(i)), esperados.at(i));

        TConfiguracion configuracion(carpeta_.path() + "/", Ruta("Windows"));
        configuracion.EscribirHora("Miércoles", LimiteDeHorario::TardeHasta, 20);
        configuracion.EscribirMinuto("Miércoles", LimiteDeHorario::TardeHasta, 5);
        // TardeHasta is limit 4, and the accent goes to disk as the single byte 0xE9. The 5
        // written for the minute reads back padded, as "20:05".
        QVERIFY(Leer(configuracion.RutaSistemaIni()).contains("Mi\xE9rcoles4=20\r\n"));
        QCOMPARE(configuracion.Horario(QDate(2024, 3, 6), LimiteDeHorario::TardeHasta),
                 QString("20:05"));
    }

    void valoresFueraDeRango()
    {
        // Hours run to 23 and minutes to 59, so 24 with 60 gives "00:00", and so does -1 with no
        // minute. Lunes3, with 23 and 55, is within range and must come through unchanged.
        Escribir(Ruta("Sistema.Ini"), "[Turnos]\r\nDuracion=4\r\nPacientesNuevos=0\r\n"
                                      "[TurnosHoras]\r\nLunes1=24\r\nLunes2=-1\r\nLunes3=23\r\n"
                                      "[TurnosMinutos]\r\nLunes1=60\r\nLunes3=55\r\n");
        QVERIFY(QDir().mkpath(Ruta("Windows")));
        Escribir(Ruta("Windows/Kovrel.Ini"), "[Prelvo]\r\nCopia=3\r\n");
        TConfiguracion configuracion(carpeta_.path() + "/", Ruta("Windows"));
        // Numbers that read well but aren't accepted give the same result as a missing key: 4
        // becomes 2 here, and 3 becomes 1 for Copia below.
        QCOMPARE(configuracion.Duracion(), 2);
        QCOMPARE(configuracion.PacientesNuevos(), false);
        QCOMPARE(configuracion.Horario("Lunes", 1), QString("00:00"));
        QCOMPARE(configuracion.Horario("Lunes", 2), QString("00:00"));
        QCOMPARE(configuracion.Horario("Lunes", 3), QString("23:55"));
        QCOMPARE(configuracion.Copia(), 1);

        // 0 is a valid duration and must not be confused with an absent one. The values are read
        // back through the same object, so a write has to be visible to it at once.
        configuracion.EscribirDuracion(0);
        configuracion.EscribirCopia(2);
        configuracion.EscribirPacientesNuevos(true);
        QCOMPARE(configuracion.Duracion(), 0);
        QCOMPARE(configuracion.Copia(), 2);
        QCOMPARE(configuracion.PacientesNuevos(), true);
    }

    void kovrelCreaSuCarpeta()
    {
        // Neither Config nor Prelvo exists yet: the first write to Kovrel.Ini has to create both,
        // unlike a plain TArchivoIni, which refuses.
        TConfiguracion configuracion(carpeta_.path() + "/", Ruta("Config/Prelvo"));
        configuracion.EscribirCarpetaDeCopia("/media/copias");
        configuracion.EscribirCarpetaDeImagenes(2, "/datos/imágenes");
        configuracion.EscribirCarpetaDeVideos(4, "/datos/videos");
        QCOMPARE(configuracion.CarpetaDeCopia(), QString("/media/copias"));
        QCOMPARE(configuracion.CarpetaDeImagenes(2), QString("/datos/imágenes"));
        // Each number has a key of its own, so setting folder 2 leaves folder 1 empty.
        QCOMPARE(configuracion.CarpetaDeImagenes(1), QString());
        QCOMPARE(configuracion.CarpetaDeVideos(4), QString("/datos/videos"));
        QCOMPARE(Leer(Ruta("Config/Prelvo/Kovrel.Ini")),
                 QByteArray("[Prelvo]\r\nCopiaPath=/media/copias\r\n\r\n"
                            "[PrelvoImagenes]\r\nPath2=/datos/im\xE1genes\r\n\r\n"
                            "[PrelvoVideos]\r\nPath4=/datos/videos\r\n"));
    }

    void carpetaWindows()
    {
        // The variable is saved because the change affects the whole process. qgetenv gives a null
        // array when it is unset and an empty one when it is set to nothing.
        const QByteArray anterior = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Ruta("xdg")));
        QCOMPARE(CarpetaWindows(), Ruta("xdg/Prelvo"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(CarpetaWindows(), QDir::homePath() + "/.config/Prelvo");
        // Put back only if it was set before; if not, the qunsetenv above already left things as
        // they were.
        if (!anterior.isNull()) qputenv("XDG_CONFIG_HOME", anterior);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included after
// the class because Q_OBJECT is used in a .cpp file, and its generated code needs the full
// definition.
QTEST_GUILESS_MAIN(PruebaArchivoIni)
#include "test_archivoini.moc"

/*
 * Reads and changes single keys of INI text and converts that text between file bytes and QString.
 * A read goes from LeerBytes through DecodificarArchivo and PartirEnLineas to a list of lines, in
 * which Ubicar finds the key. A write reads the file anew, lets ConClave edit the lines and join
 * them, has CodificarArchivo turn the text into Windows-1252 or refuse it, and hands the bytes to
 * ArchivosCompletos::Grabar. The reading an object may hold in leido_ serves its reads alone, and
 * a write drops it before saving.
 */
#include "ArchivoIni.h"

#include "ArchivosCompletos.h"
#include "ErrorDeArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <array>

namespace {

// Bytes 0x80..0x9F of Windows-1252. The five the code page leaves undefined
// stand for the control character of the same number.
constexpr std::array<char16_t, 32> kTramo80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kMarcaUtf8[] = "\xEF\xBB\xBF";

// Inverse of the lookup in DesdeWindows1252: the position in kTramo80 gives the byte. 0x0160 is
// entry 10, so it becomes 0x80 + 10 = 0x8A.
char ByteWindows1252(char16_t c)
{
    // Outside 0x80..0x9F the byte and the character have the same number, so the table is searched
    // only for the rest.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kTramo80.size(); ++i)
        if (kTramo80[i] == c) return static_cast<char>(0x80 + i);
    // The caller cannot tell this from a real question mark; CodificarArchivo finds the loss by
    // decoding the bytes again.
    return '?';
}

// One line of an INI file: its text and the ending it had ("\r\n", "\n", or
// nothing for a last line without one).
struct Linea
{
    QString texto;
    QString fin;
};

// Keeps each line's own ending beside its text, so that UnirLineas gives back the same text for
// lines nobody changed, even when a file mixes endings.
QList<Linea> PartirEnLineas(const QString& texto)
{
    // CR LF, LF alone and CR alone each end a line.
    QList<Linea> lineas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        const bool crlf =
            c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n');
        lineas.append({texto.mid(inicio, i - inicio), crlf ? QStringLiteral("\r\n") : QString(c)});
        // Steps over the LF of the pair, which would otherwise count as an empty line of its own.
        // In "a\r\nb" the CR is at 1, i moves to 2 and the next line starts at 3.
        if (crlf) ++i;
        inicio = i + 1;
    }
    // A text that ends in a line break gets no extra empty line here, and an empty text gives an
    // empty list.
    if (inicio < texto.size()) lineas.append({texto.mid(inicio), QString()});
    return lineas;
}

QString UnirLineas(const QList<Linea>& lineas)
{
    QString texto;
    for (const Linea& linea : lineas)
        texto += linea.texto + linea.fin;
    return texto;
}

// New lines follow the file's own endings; a new file gets CR LF.
QString FinDeLineaDelArchivo(const QList<Linea>& lineas)
{
    // With mixed endings the first one found decides.
    for (const Linea& linea : lineas)
        if (!linea.fin.isEmpty()) return linea.fin;
    return QStringLiteral("\r\n");
}

// Views, not copies: a line may be megabytes long.
bool EsSeccion(const QString& linea, const QString& seccion)
{
    const QStringView t = QStringView(linea).trimmed();
    if (!t.startsWith(QLatin1Char('['))) return false;
    const qsizetype cierre = t.indexOf(QLatin1Char(']'));
    // Without a ']' the name runs to the end of the line; text after a ']' is ignored. "[ Turnos ]
    // x" and "[turnos" both match Turnos.
    const QStringView nombre = (cierre < 0 ? t.mid(1) : t.mid(1, cierre - 1)).trimmed();
    return nombre.compare(seccion, Qt::CaseInsensitive) == 0;
}

// Looks only at the first character that is not blank, so a header without ']' also ends the
// section before it.
bool EsCabeceraDeSeccion(const QString& linea)
{
    return QStringView(linea).trimmed().startsWith(QLatin1Char('['));
}

bool EsComentario(const QString& linea)
{
    return QStringView(linea).trimmed().startsWith(QLatin1Char(';'));
}

// Position of the '=' of a key line, or -1 for a section header, a comment, a
// blank line or a line without '='.
qsizetype IgualDeClave(const QString& linea)
{
    // Tested before the search because these lines may hold a '=' too: "; Duracion=3" must not be
    // taken for the key.
    if (EsCabeceraDeSeccion(linea) || EsComentario(linea)) return -1;
    return linea.indexOf(QLatin1Char('='));
}

bool EsClave(const QString& linea, const QString& clave)
{
    // Only the name in the file is trimmed, so the caller's key must come without blanks at its
    // ends; EscribirTexto trims it for that reason.
    const qsizetype igual = IgualDeClave(linea);
    return igual >= 0 &&
           QStringView(linea).left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0;
}

// Where a key lies: the first section of that name (the lines after its header
// up to the next header) and the first line of that key within it.
struct Ubicacion
{
    // -1 means not found. A key is looked for only inside a found section, so clave >= 0 implies
    // seccion >= 0. finDeSeccion is one past the section's last line.
    qsizetype seccion = -1;
    qsizetype finDeSeccion = -1;
    qsizetype clave = -1;
};

Ubicacion Ubicar(const QList<Linea>& lineas, const QString& seccion, const QString& clave)
{
    Ubicacion ubicacion;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (!EsSeccion(lineas.at(i).texto, seccion)) continue;
        ubicacion.seccion = i;
        qsizetype j = i + 1;
        // The loop goes on after the key is found because finDeSeccion is needed too; the test on
        // clave keeps the first of several equal keys.
        for (; j < lineas.size() && !EsCabeceraDeSeccion(lineas.at(j).texto); ++j)
            if (ubicacion.clave < 0 && EsClave(lineas.at(j).texto, clave)) ubicacion.clave = j;
        ubicacion.finDeSeccion = j;
        // Later sections of the same name are not looked at, so a key that stands only in the
        // second one counts as missing.
        break;
    }
    return ubicacion;
}

// A file that does not open gives empty bytes, the same as an empty file; leido tells the two
// apart for the writer, and readers leave it null.
QByteArray LeerBytes(const QString& ruta, bool* leido = nullptr)
{
    QFile archivo(ruta);
    const bool abierto = archivo.open(QIODevice::ReadOnly);
    if (leido) *leido = abierto;
    return abierto ? archivo.readAll() : QByteArray();
}

// A line break inside a name or value would start a new line in the file and could pass for
// another key or section. CR LF becomes two blanks.
QString EnUnaLinea(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// Changes or adds one key in the text of an INI file.
QString ConClave(const QString& texto, const QString& seccion, const QString& clave,
                 const QString& valor)
{
    QList<Linea> lineas = PartirEnLineas(texto);
    const QString fin = FinDeLineaDelArchivo(lineas);
    const Ubicacion ubicacion = Ubicar(lineas, seccion, clave);

    if (ubicacion.clave >= 0) {
        // Keep the key as spelt in the file and the blanks around the '='.
        QString& linea = lineas[ubicacion.clave].texto;
        // For "Duracion = 2" the '=' is at 9, the value is looked for from 10 and found at 11, so
        // "Duracion = " stays and the rest of the line is replaced. The line's ending is kept
        // apart in fin and does not change.
        qsizetype inicioDelValor = linea.indexOf(QLatin1Char('=')) + 1;
        while (inicioDelValor < linea.size() && (linea.at(inicioDelValor) == QLatin1Char(' ') ||
                                                 linea.at(inicioDelValor) == QLatin1Char('\t')))
            ++inicioDelValor;
        linea = linea.left(inicioDelValor) + valor;
        return UnirLineas(lineas);
    }

    const Linea nueva{clave + QLatin1Char('=') + valor, fin};
    if (ubicacion.seccion >= 0) {
        // After the section's last key, before the blank lines and comments
        // that lead to the next section.
        qsizetype ultima = ubicacion.seccion;
        // Starting from the header itself covers a section without keys: the new line then goes
        // right below the header.
        for (qsizetype j = ubicacion.seccion + 1; j < ubicacion.finDeSeccion; ++j) {
            const QString& t = lineas.at(j).texto;
            if (!t.trimmed().isEmpty() && !EsComentario(t)) ultima = j;
        }
        // The last line of a file may have no ending; without one the new key would be glued to
        // it.
        if (lineas[ultima].fin.isEmpty()) lineas[ultima].fin = fin;
        lineas.insert(ultima + 1, nueva);
        return UnirLineas(lineas);
    }

    if (!lineas.isEmpty()) {
        if (lineas.last().fin.isEmpty()) lineas.last().fin = fin;
        // One blank line separates the new section from what precedes it, unless the file already
        // ends in a blank line. An empty file starts directly with the header.
        if (!lineas.last().texto.trimmed().isEmpty()) lineas.append({QString(), fin});
    }
    lineas.append({QLatin1Char('[') + seccion + QLatin1Char(']'), fin});
    lineas.append(nueva);
    return UnirLineas(lineas);
}

} // namespace

QString DesdeWindows1252(const QByteArray& bytes)
{
    // One byte gives exactly one character, so the size is known beforehand and the loop fills
    // every position left uninitialized here.
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char byte : bytes) {
        // char may be signed; without the cast the bytes from 0x80 up could be negative and miss
        // the table.
        const auto b = static_cast<unsigned char>(byte);
        *destino++ = (b >= 0x80 && b < 0xA0) ? QChar(kTramo80[b - 0x80]) : QChar(b);
    }
    return texto;
}

QByteArray AWindows1252(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A surrogate pair is one character in two units: it gives one '?' and both units are
        // consumed. A lone surrogate falls through to ByteWindows1252, which also gives '?'.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        bytes.append(ByteWindows1252(c.unicode()));
    }
    return bytes;
}

namespace {

// Such bytes read the same in UTF-8 and Windows-1252, so DecodificarArchivo need not try UTF-8 on
// them. True for empty input.
bool EsAscii(const QByteArray& bytes)
{
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) return false;
    return true;
}

} // namespace

ContenidoDeArchivo DecodificarArchivo(const QByteArray& bytes)
{
    // The mark is cut off so that it does not become part of the first line, where it would hide a
    // section header from EsSeccion.
    if (bytes.startsWith(kMarcaUtf8)) return {QString::fromUtf8(bytes.mid(3)), Codificacion::Utf8};
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::ConvertInitialBom);
        return {QString(utf16.decode(bytes.mid(2))), Codificacion::Utf16};
    }
    // Accented letters in Windows-1252 are never valid UTF-8; text that is,
    // was saved as UTF-8.
    if (!EsAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8.decode(bytes);
        if (!utf8.hasError()) return {texto, Codificacion::Utf8};
    }
    return {DesdeWindows1252(bytes), Codificacion::Windows1252};
}

QStringList FueraDeWindows1252(QStringView texto)
{
    QStringList fuera;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const bool par = texto.at(i).isHighSurrogate() && i + 1 < texto.size() &&
                         texto.at(i + 1).isLowSurrogate();
        const QString caracter = texto.mid(i, par ? 2 : 1).toString();
        if (par) ++i;
        // A character is missing from the code page when it encodes to "?" without being one,
        // hence the separate test for a real question mark.
        if (caracter == QLatin1String("?") || AWindows1252(caracter) != "?") continue;
        if (!fuera.contains(caracter)) fuera.append(caracter);
    }
    return fuera;
}

namespace {

// "«Ł», «ź» y «✓»"; one that does not show, by its number.
QString nombrarCaracteres(const QStringList& caracteres)
{
    // The list must not be empty, since takeLast needs an element. Both calls in CodificarArchivo
    // come after a loss has been found.
    QStringList nombres;
    for (const QString& c : caracteres) {
        const char32_t codigo = c.toUcs4().value(0);
        nombres << (QChar::isPrint(codigo) && !QChar::isSpace(codigo)
                        ? QStringLiteral("«%1»").arg(c)
                        : QStringLiteral("U+%1").arg(QString::number(uint(codigo), 16).toUpper(), 4,
                                                     QLatin1Char('0')));
    }
    const QString ultimo = nombres.takeLast();
    return nombres.isEmpty() ? ultimo
                             : nombres.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

} // namespace

QByteArray CodificarArchivo(const QString& ruta, const QString& texto, const QStringList& valores)
{
    // Encoding and decoding again shows whether anything was lost: a replaced character comes back
    // as '?' and the texts differ.
    const QByteArray bytes = AWindows1252(texto);
    if (DesdeWindows1252(bytes) == texto) return bytes;
    const QString archivo = QDir::toNativeSeparators(ruta);
    // The texts of the change are checked first, so that the message names what the user typed; if
    // none of them is to blame, the character was already elsewhere in the file.
    for (const QString& valor : valores)
        if (const QStringList fuera = FueraDeWindows1252(valor); !fuera.isEmpty())
            throw ErrorDeArchivo(
                QStringLiteral("No se cambió el archivo %1: «%2» tiene %3 que el archivo no puede "
                               "guardar (%4). El archivo se guarda en Windows-1252, la página de "
                               "códigos de Windows; use otros caracteres.")
                    .arg(archivo, valor,
                         fuera.size() == 1 ? QStringLiteral("un carácter")
                                           : QStringLiteral("caracteres"),
                         nombrarCaracteres(fuera)));
    throw ErrorDeArchivo(
        QStringLiteral("No se cambió el archivo %1: tiene caracteres que no se pueden guardar en "
                       "Windows-1252, la página de códigos de Windows (%2); algún editor lo guardó "
                       "con ellos. Quítelos con un editor de texto y vuelva a hacer el cambio.")
            .arg(archivo, nombrarCaracteres(FueraDeWindows1252(texto))));
}

// Defined here because Linea is private to this file; the header needs only the declaration.
// Copies of an object share one reading, which is const and does not change under them.
struct TArchivoIni::Contenido
{
    QList<Linea> lineas;
};

TArchivoIni::TArchivoIni(const QString& ruta) : ruta_(ruta) {}

// A file that cannot be opened gives an empty list of lines, so later reads return their defaults.
TArchivoIni TArchivoIni::Leido(const QString& ruta)
{
    TArchivoIni ini(ruta);
    ini.leido_ = std::make_shared<const Contenido>(
        Contenido{PartirEnLineas(DecodificarArchivo(LeerBytes(ruta)).texto)});
    return ini;
}

// The result is not null: Leido sets leido_ even for a missing file.
std::shared_ptr<const TArchivoIni::Contenido> TArchivoIni::contenido() const
{
    if (leido_) return leido_;
    // Not kept: the next read opens the file again.
    return Leido(ruta_).leido_;
}

QString TArchivoIni::LeerTexto(const QString& seccion, const QString& clave,
                               const QString& defecto) const
{
    // This pointer must live as long as the references below: without a kept reading it is the
    // sole owner of the lines.
    const std::shared_ptr<const Contenido> leido = contenido();
    const QList<Linea>& lineas = leido->lineas;
    const Ubicacion ubicacion = Ubicar(lineas, seccion, clave);
    if (ubicacion.clave < 0) return defecto;
    const QString& linea = lineas.at(ubicacion.clave).texto;
    // Split at the first '=', so a value may contain others: "Path1=/a=b" gives "/a=b". A key with
    // nothing after the '=' gives an empty text, not the default.
    return linea.mid(linea.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int TArchivoIni::LeerEntero(const QString& seccion, const QString& clave, int defecto) const
{
    bool esNumero = false;
    // A missing key reads as empty text, which is not a number, so it ends in the default just
    // like "abc" or a number too large for int. Base 10 makes "08" read as 8.
    const int valor = LeerTexto(seccion, clave).toInt(&esNumero, 10);
    return esNumero ? valor : defecto;
}

bool TArchivoIni::LeerLogico(const QString& seccion, const QString& clave, bool defecto) const
{
    // The default travels as 1 or 0. A word such as "true" is not a number and gives the default.
    return LeerEntero(seccion, clave, defecto ? 1 : 0) != 0;
}

void TArchivoIni::EscribirTexto(const QString& seccion, const QString& clave, const QString& texto)
{
    // The rest of the file must survive the write: if it exists but cannot be
    // read, nothing is written.
    bool leido = true;
    // A missing file counts as empty text, and the write then creates it with just this section
    // and key.
    const QByteArray actual = QFileInfo::exists(ruta_) ? LeerBytes(ruta_, &leido) : QByteArray();
    if (!leido)
        throw ErrorDeArchivo(ArchivosCompletos::MensajeNoSePuedeEscribir(
            ruta_, QStringLiteral("no se puede leer su contenido")));

    const ContenidoDeArchivo contenido = DecodificarArchivo(actual);
    if (contenido.codificacion == Codificacion::Utf16)
        throw ErrorDeArchivo(
            QStringLiteral("No se cambió el archivo %1: está guardado como texto Unicode "
                           "(UTF-16) y el programa no lo modifica, para no mezclar dos "
                           "codificaciones en él. Ábralo con un editor de texto, guárdelo como "
                           "texto ANSI o UTF-8 y vuelva a hacer el cambio.")
                .arg(QDir::toNativeSeparators(ruta_)));
    // Dropped before saving, so later reads of this object go to the file even if the write
    // throws.
    leido_.reset();
    // Names in the file are trimmed before they are compared, so a name stored with blanks at its
    // ends would not be found again under that spelling.
    const QString nuevaSeccion = EnUnaLinea(seccion).trimmed();
    const QString nuevaClave = EnUnaLinea(clave).trimmed();
    const QString valor = EnUnaLinea(texto).trimmed();
    // The value comes first in the list because CodificarArchivo blames the first text that does
    // not fit.
    ArchivosCompletos::Grabar(
        ruta_, CodificarArchivo(ruta_, ConClave(contenido.texto, nuevaSeccion, nuevaClave, valor),
                                {valor, nuevaClave, nuevaSeccion}));
}

void TArchivoIni::EscribirEntero(const QString& seccion, const QString& clave, int valor)
{
    EscribirTexto(seccion, clave, QString::number(valor));
}

void TArchivoIni::EscribirLogico(const QString& seccion, const QString& clave, bool valor)
{
    EscribirTexto(seccion, clave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

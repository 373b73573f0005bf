#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

// The system's INI files (Sistema.Ini, Kovrel.Ini): Windows INI text in the
// Windows-1252 code page. Every call opens the file, acts and closes it; no
// value is kept between calls, so a change made by another workstation is seen
// by the next read.
//
// Reading never fails: a missing file, section or key, or a value that is not a
// number where one is read, gives the caller's default. Section and key names
// match without regard to case; when a section appears twice only the first
// one counts, as on Windows.
//
// A write changes the one key's line (or adds the key at the end of its section,
// or the section at the end of the file) and leaves every other byte as it was.
// The new file replaces the old one atomically; a write the system refuses
// throws ErrorDeArchivo and leaves the file untouched.
class TArchivoIni
{
public:
    explicit TArchivoIni(const QString& ruta);

    // The file as it stands now, read once: every read of the object takes
    // its values from that one reading (a reader that wants several values
    // at one moment, such as a day's working hours). Writes still go to
    // the file, and the object reads it afresh afterwards.
    static TArchivoIni Leido(const QString& ruta);

    const QString& Ruta() const { return ruta_; }

    int LeerEntero(const QString& seccion, const QString& clave, int defecto) const;
    // Any non-zero integer is true.
    bool LeerLogico(const QString& seccion, const QString& clave, bool defecto) const;
    QString LeerTexto(const QString& seccion, const QString& clave,
                      const QString& defecto = QString()) const;

    void EscribirEntero(const QString& seccion, const QString& clave, int valor);
    // Written as "1" or "0".
    void EscribirLogico(const QString& seccion, const QString& clave, bool valor);
    // Line breaks in the text become blanks (a value is one line); characters
    // outside the code page are written as '?'. Blanks at both ends are not
    // kept: the reader trims them.
    void EscribirTexto(const QString& seccion, const QString& clave, const QString& texto);

    struct Contenido;

private:
    std::shared_ptr<const Contenido> contenido() const;

    QString ruta_;
    std::shared_ptr<const Contenido> leido_;
};

// --- Text and writing shared by the INI files and the pick-list files ---

// Windows-1252 without loss: the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of the same
// number and encode back to the same byte, so a file read and written again
// keeps every byte.
QString DesdeWindows1252(const QByteArray& bytes);
// Characters outside the code page become '?' (one per character, also for
// characters outside the basic plane).
QByteArray AWindows1252(QStringView texto);

// The contents of one of the system's text files. The files are Windows-1252;
// one that starts with the UTF-8 mark (saved by some editor) is read as UTF-8
// and written back as UTF-8 with its mark.
struct ContenidoDeArchivo
{
    QString texto;
    bool utf8 = false;
};
ContenidoDeArchivo DecodificarArchivo(const QByteArray& bytes);
QByteArray CodificarArchivo(const ContenidoDeArchivo& contenido);

// Replaces the file's contents atomically: a temporary file beside it, flushed
// to disk, then renamed over it. In a folder that does not accept new files an
// existing writable file is rewritten in place. A read-only file is never
// replaced. Throws ErrorDeArchivo naming the file; on failure the old contents
// stay as they were.
void GrabarArchivo(const QString& ruta, const QByteArray& bytes);

// "No se puede escribir el archivo <ruta>: <motivo>", with the motivo worked
// out from the file and its folder.
QString MensajeNoSePuedeEscribir(const QString& ruta, const QString& motivoDelSistema);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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
// The new file replaces the old one whole (ArchivosCompletos.h); a write the
// system refuses throws ErrorDeArchivo and leaves the file untouched. Lines
// end with CR LF, LF or CR alone; new lines follow the file's own ending. A
// file saved as UTF-16 is read but never written: the write throws.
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
    // Line breaks in the text become blanks (a value is one line). Blanks at
    // both ends are not kept: the reader trims them. Text the code page
    // cannot hold is refused (CodificarArchivo).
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
// characters outside the basic plane): for text known to fit. The files are
// written through CodificarArchivo, which never loses a character.
QByteArray AWindows1252(QStringView texto);
// The characters of `texto` the code page lacks, each once, in the order
// they first appear.
QStringList FueraDeWindows1252(QStringView texto);

// The contents of one of the system's text files. The files are
// Windows-1252; one that some editor saved as UTF-8 (with or without its
// mark) is read as UTF-8, and one saved as UTF-16 (with its mark) is read
// too, but never written: a write would mix two encodings in one file.
enum class Codificacion
{
    Windows1252,
    Utf8,
    Utf16,
};
struct ContenidoDeArchivo
{
    QString texto;
    Codificacion codificacion = Codificacion::Windows1252;
};
ContenidoDeArchivo DecodificarArchivo(const QByteArray& bytes);
// The text of the file `ruta` as it is written: always in Windows-1252, the
// system's code page, whatever the file was read as. Text the code page
// cannot hold (what it gives back read again differs) is never written as
// something else: throws ErrorDeArchivo naming the characters, and the one
// of `valores` (the texts the change brings) that holds them.
QByteArray CodificarArchivo(const QString& ruta, const QString& texto,
                            const QStringList& valores = {});

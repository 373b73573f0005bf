#pragma once

#include <QDate>
#include <QString>

class TModulo;
class TTabla;

// A patient's pictures and videos: rows of Imagenes naming files kept in the
// program folder's Imagenes and Videos folders, which the backup copies. A
// row names a file of those folders by its name alone, so it still finds
// the file once the program folder moves (a restore into another folder,
// another machine); rows earlier versions stored with the full path are
// found as long as that path holds the file, and in the media folders by
// the file's name once it does not.

// The values of the field Tipo.
enum class TTipoDeImagen
{
    Foto = 0,
    Video = 1,
};

struct TImagen
{
    QDate fecha;
    QString archivo; // the file, with its full path
    TTipoDeImagen tipo = TTipoDeImagen::Foto;
    QString descripcion;
};

// The longest path the field Archivo holds.
inline constexpr int LargoDeArchivo = 250;

// The program folder's folder for the kind, with its trailing separator.
QString CarpetaDeMedios(const QString& carpetaDelPrograma, TTipoDeImagen tipo);
// Makes that folder when missing, with the permissions of the practice's
// folders (Carpetas); false when it cannot.
bool CrearCarpetaDeMedios(const QString& carpetaDelPrograma, TTipoDeImagen tipo);

// The file to store for `archivo`: the file itself when it already lies in
// `carpeta` and its path fits the field; otherwise a copy of it in `carpeta`.
// A file of the same name there is never replaced: one with the same
// contents is taken as the copy, else the copy gets a free name ("x (2).png").
// A name too long for the field is shortened, keeping its extension. The copy
// appears whole or not at all. Throws ErrorDeArchivo, with the reason, when
// the file cannot be read or copied.
QString LlevarALaCarpeta(const QString& archivo, const QString& carpeta);

// What the field Archivo keeps for a file of the kind: its name when it
// lies directly in the program folder's media folder of that kind, else
// its full path.
QString ArchivoAGuardar(const QString& carpetaDelPrograma, const QString& archivo,
                        TTipoDeImagen tipo);
// The file a stored Archivo names now: a name, in the media folder of the
// kind; a full path, itself while it holds a file. A full path that no
// longer does, whose folder was a media folder (Imagenes or Videos of some
// program folder), is looked for by the file's name in the media folder of
// the kind, then in the other one. When nothing is found, where the file
// was to be.
QString UbicarArchivo(const QString& carpetaDelPrograma, const QString& guardado,
                      TTipoDeImagen tipo);

// The current row of the module's Imagenes, its file located (UbicarArchivo).
TImagen ImagenActual(const TModulo& modulo);

// Appends a row for the current patient with its own record number (kind 1,
// drawn first and used up even when the row fails); gives the number. The
// file is stored as ArchivoAGuardar gives it. On failure nothing is stored
// and the error goes to the caller.
int AgregarImagen(TModulo& modulo, const TImagen& imagen);

// Writes the values into the module's current Imagenes row, taking its lock
// first (a row held elsewhere throws the dataset's error); on failure
// nothing changes and no lock is left.
void ModificarImagen(TModulo& modulo, const TImagen& imagen);

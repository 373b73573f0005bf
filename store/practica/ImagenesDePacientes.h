#pragma once

#include <QDate>
#include <QString>

class TModulo;
class TTabla;

// A patient's pictures and videos: rows of Imagenes naming files kept in the
// program folder's Imagenes and Videos folders, which the backup copies.

// The values of the field Tipo.
enum class TTipoDeImagen
{
    Foto = 0,
    Video = 1,
};

struct TImagen
{
    QDate fecha;
    QString archivo; // full path
    TTipoDeImagen tipo = TTipoDeImagen::Foto;
    QString descripcion;
};

// The longest path the field Archivo holds.
inline constexpr int LargoDeArchivo = 250;

// The program folder's folder for the kind, with its trailing separator.
QString CarpetaDeMedios(const QString& carpetaDelPrograma, TTipoDeImagen tipo);

// The path to store for `archivo`: the file itself when it already lies in
// `carpeta` and its path fits the field; otherwise a copy of it in `carpeta`.
// A file of the same name there is never replaced: one with the same
// contents is taken as the copy, else the copy gets a free name ("x (2).png").
// A name too long for the field is shortened, keeping its extension. The copy
// appears whole or not at all. Throws ErrorDeArchivo, with the reason, when
// the file cannot be read or copied.
QString LlevarALaCarpeta(const QString& archivo, const QString& carpeta);

// Appends a row for the current patient with its own record number (kind 1,
// drawn first and used up even when the row fails); gives the number. On
// failure nothing is stored and the error goes to the caller.
int AgregarImagen(TModulo& modulo, const TImagen& imagen);

// Writes the values into the current row, taking its lock first (a row held
// elsewhere throws the dataset's error); on failure nothing changes and no
// lock is left.
void ModificarImagen(TTabla& imagenes, const TImagen& imagen);

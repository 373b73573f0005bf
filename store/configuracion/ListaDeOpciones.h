#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The seven pick lists: plain Windows-1252 text files in the Datos folder of
// the program folder, one proposed text per line. A list only proposes texts;
// nothing checks a stored value against it.

// Positions of the lists in the settings dialog, and their files.
enum IndiceDeLista
{
    ListaDirecciones = 0,
    ListaComunicaciones = 1,
    ListaDetallesDeComunicaciones = 2,
    ListaTiposDeDocumento = 3,
    ListaEstadoDeTurnos = 4,
    ListaEntradasDeCaja = 5,
    ListaSalidasDeCaja = 6,
};

struct DefinicionDeLista
{
    int indice;
    const char* titulo;  // the item of "Listas disponibles" in the settings dialog
    const char* archivo; // relative to the program folder
};

inline constexpr std::array<DefinicionDeLista, 7> ListasDeOpciones = {{
    {ListaDirecciones, "Tipos de direcciones", "Datos/Direcciones.Txt"},
    {ListaComunicaciones, "Tipos de comunicaciones", "Datos/Comunicaciones.Txt"},
    {ListaDetallesDeComunicaciones, "Detalles de comunicaciones",
     "Datos/TiposDeComunicaciones.Txt"},
    {ListaTiposDeDocumento, "Tipos de documentos", "Datos/TiposDeDocumento.Txt"},
    {ListaEstadoDeTurnos, "Estado de turnos", "Datos/EstadoDeTurnos.Txt"},
    {ListaEntradasDeCaja, "Entradas de caja", "Datos/EntradasDeCaja.Txt"},
    {ListaSalidasDeCaja, "Salidas de caja", "Datos/SalidasDeCaja.Txt"},
}};

// The items of a list file. CR LF, CR alone and LF alone each end a line; a
// last line without an ending is an item, an empty line an empty item, and the
// ending of the last line adds no item. Throws ErrorDeArchivo ("No se puede
// abrir el archivo <ruta>") when the file is missing or unreadable.
QStringList CargarLista(const QString& ruta);

// As CargarLista, but a missing or unreadable file is an empty list: the
// settings dialog shows it empty and saving it creates the file.
QStringList CargarListaSinError(const QString& ruta);

// Replaces the whole file with the items, each followed by CR LF, atomically.
// Throws ErrorDeArchivo when the file cannot be written, or when an item has
// characters the code page lacks (CodificarArchivo); the old file then stays
// as it was.
void GuardarLista(const QString& ruta, const QStringList& items);

// The items a new installation starts with, for a list of IndiceDeLista
// (empty for any other number).
QStringList OpcionesIniciales(int indice);

// Writes the initial items of every list whose file is missing (creating the
// Datos folder when needed); an existing file is never touched, not even when
// it is empty. Gives the error messages of the files it could not create, so
// that a read-only program folder does not stop the program from starting.
QStringList CrearListasFaltantes(const QString& carpetaDelSistema);

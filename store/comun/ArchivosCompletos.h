#pragma once

#include "Temporales.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

// Files written whole or not at all, the one way the program writes a file
// (INI files, pick lists, pictures taken into the media folders, the
// backup's copies, the copies of the database): the new contents go to a
// temporary file beside the destination (Temporales.h), every write and the
// sync to the disk are checked, and only then it takes the destination's
// name, so a write that fails halfway (a full disk, a folder that went
// away, a killed process) leaves the previous file whole. The reasons are
// worded by MotivoDelSistema. A new file gets the permissions of its folder
// (Carpetas::DeArchivo: its user's alone, or its group's too), whatever the
// umask.
namespace ArchivosCompletos {

// One file being written. Its temporary file is made at once, in a folder
// held (Temporales::Ocupar) until the file has its name or is gone; a file
// that never took its name is removed with the object. After a failure the
// object does nothing more: Motivo says why.
class TArchivoNuevo
{
public:
    // With the permissions of a new file in the destination's folder.
    explicit TArchivoNuevo(const QString& destino);
    // With `permisos`, whatever the umask.
    TArchivoNuevo(const QString& destino, mode_t permisos);
    ~TArchivoNuevo();
    TArchivoNuevo(const TArchivoNuevo&) = delete;
    TArchivoNuevo& operator=(const TArchivoNuevo&) = delete;

    // Empty while all goes well; else the reason, in Spanish.
    const QString& Motivo() const { return motivo_; }
    const QString& Temporal() const { return temporal_; }
    const QString& Destino() const { return destino_; }

    bool Escribir(const QByteArray& bytes);
    // Copies `origen` into it, the kernel doing the work where it can; the
    // whole size is taken on the disk first, so a file that cannot fit
    // fails at once. Only a file of its own is read (NoEsArchivoComun): a
    // link is not followed, and nothing is waited on (a named pipe swapped
    // in after the look is opened without blocking, then refused). The copy
    // keeps the permissions of `origen` as far as its folder allows
    // (Carpetas::DeArchivo of the owner's bits: a program stays executable,
    // nothing is opened to others). Called with the bytes copied so far;
    // false stops.
    bool Copiar(const QString& origen, const std::function<bool(qint64 copiados)>& avance = {});
    // Gives the file the owner of an existing one (root changing a user's file).
    bool TomarDueno(uid_t usuario, gid_t grupo);
    // Closes it, putting it on the disk first with `alDisco`. What it holds
    // may then be written by someone else under Temporal() (an engine).
    bool Cerrar(bool alDisco = true);
    // Takes the destination's name, replacing what was there, without any
    // sync: for a batch that put the disk in order itself.
    bool Renombrar();
    // On the disk, it takes the destination's name, replacing what was
    // there, and the folder's change is put on the disk too.
    bool Asentar();
    // The same, only while no file has that name: false, with no Motivo,
    // when one has (another copy of the program made it meanwhile).
    bool AsentarSiNoExiste();

private:
    bool fallar(int numeroDeError);
    bool fallar(const QString& motivo);
    bool alDisco();
    void quitar();

    QString destino_;
    QString temporal_;
    std::shared_ptr<const Temporales::TCarpetaOcupada> carpeta_;
    QString motivo_;
    int fd_ = -1;
    bool enDisco_ = false;
    bool hecho_ = false; // it has its name, or it is gone
};

// Replaces the file `ruta` with `bytes`, after removing what killed writes
// left in its folder. A new file gets its folder's permissions
// (Carpetas::DeArchivo) whatever the umask; a replaced one keeps its
// permissions and its owner. A read-only file is
// never replaced, and a folder that does not accept new files refuses the
// write. Throws ErrorDeArchivo (MensajeNoSePuedeEscribir), the old file
// then as it was.
void Grabar(const QString& ruta, const QByteArray& bytes);
// Makes the file only if it does not exist yet, so that a file another
// workstation has just made is not replaced. True when this call made it.
bool GrabarNuevo(const QString& ruta, const QByteArray& bytes);
// Makes an empty file with its folder's permissions when there is none, for
// a program that then writes into it and would make it readable by everyone
// (the database engine, which gives its log the data file's permissions).
void CrearVacio(const QString& ruta);

// Why `ruta` is not a file of its own, which alone the program copies:
// "es un enlace simbólico", "es una carpeta", "no es un archivo común" (a
// named pipe, a device, a socket), or why it cannot be looked at; empty
// when it is one. A link is looked at itself, never followed.
QString NoEsArchivoComun(const QString& ruta);

// Copies one file whole (Cerrar, then Asentar). Empty when done, else why
// not; the file at `destino` then stays as it was.
QString Copiar(const QString& origen, const QString& destino,
               const std::function<bool(qint64 copiados)>& avance = {});

// Moves a file or folder, across file systems too (copied, then removed).
// Empty when done; else why not.
QString Mover(const QString& origen, const QString& destino);

// Puts the changes of names in a folder on the disk.
void SincronizarCarpeta(const QString& carpeta);

// "No se puede escribir el archivo <ruta>: <motivo>", with the motivo worked
// out from the file and its folder, or else the system's reason given.
QString MensajeNoSePuedeEscribir(const QString& ruta, const QString& motivoDelSistema);

} // namespace ArchivosCompletos

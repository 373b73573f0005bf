#pragma once

#include <QByteArray>
#include <QString>

// Writing the files the program owns (INI files, pick lists) so that a write
// that fails, on a full disk, a read-only folder or a crash halfway, leaves
// the old file whole: the new contents go to a new file beside it, every
// write and the sync to disk are checked, and only then it takes the old
// one's name. A failure throws ErrorDeArchivo with the standard message and
// leaves nothing behind.

// Replaces the file's contents. A new file gets permissions 0644 whatever
// the umask; a replaced one keeps its permissions and its owner. A read-only
// file is never replaced, and a folder that does not accept new files
// refuses the write.
void GrabarArchivo(const QString& ruta, const QByteArray& bytes);

// Makes the file only if it does not exist yet, so that a file another
// workstation has just made is not replaced. True when this call made it.
bool GrabarArchivoNuevo(const QString& ruta, const QByteArray& bytes);

// "No se puede escribir el archivo <ruta>: <motivo>", with the motivo worked
// out from the file and its folder, or else from the system's error.
QString MensajeNoSePuedeEscribir(const QString& ruta, const QString& motivoDelSistema);
// The system's error number as a reason in Spanish.
QString MotivoDelSistema(int numeroDeError);

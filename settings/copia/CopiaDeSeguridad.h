#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

// Where a backup stands, for the progress bar.
struct TAvanceDeCopia
{
    int archivosHechos = 0;
    int archivosTotales = 0;
    qint64 bytesHechos = 0;
    qint64 bytesTotales = 0;
    QString archivo; // the one being copied, relative to the backup folder
};

struct TArchivoNoCopiado
{
    QString archivo; // relative to the backup folder
    QString motivo;
};

struct TResultadoDeCopia
{
    // What stopped the backup or kept the database out of it; empty when the
    // backup holds the practice's data.
    QString error;
    // Files that could not be copied, each with the reason.
    QList<TArchivoNoCopiado> noCopiados;
    int archivosCopiados = 0;
    qint64 bytesCopiados = 0;

    // The list of files not copied as the user is shown it.
    QString TextoDeNoCopiados(int maximo = 20) const;
};

// The rows of a practice and of the backup it would replace.
struct TFilasDeLaCopia
{
    qint64 practica = -1; // -1: not counted
    qint64 copia = -1;    // -1: no backup there, or it cannot be read

    // Whether the practice has far fewer rows than the backup it would
    // replace (less than half, and at least ten fewer): a practice lost or
    // emptied and taken for a new one.
    bool MuchasMenos() const
    {
        return practica >= 0 && copia - practica >= 10 && practica * 2 < copia;
    }
};

// The backup of the program and its data into a backup folder D:
//
//   D/<program>  the running executable, under its own name
//   D/Sistema.Ini
//   D/Datos/     the database, through its engine (a checked single file or a
//                dump), and every plain file of the program's Datos folder
//   D/Imagenes/, D/Videos/  every plain file of those folders
//   D/Copia anterior/  D as it stood before the day's first backup
//                (CopiaAnterior)
//
// D is created when missing (its parent must exist), and so are its three
// folders; subfolders of the program's folders are not copied, files that
// are in D and no longer in the program folder stay, Kovrel.Ini is not
// copied. Only files of their own are copied: symbolic links and special
// files (named pipes, devices) are listed as not copied, never followed nor
// read. Each copy keeps its file's owner bits, within D's (Carpetas). Every file is written whole
// or not at all, so a backup that fails halfway leaves each file of the previous one whole. Without
// widgets: it runs on whatever thread calls it.
class TCopiaDeSeguridad
{
public:
    // carpetaDelSistema ends with a separator.
    TCopiaDeSeguridad(const QString& carpetaDelSistema, const QString& ejecutable,
                      const QString& destino);

    // Runs the whole backup; `avance` is called on the calling thread (the
    // database is written on a thread of its own meanwhile). A file that
    // cannot be copied is noted and the backup goes on; a folder that cannot
    // be made or read stops it.
    TResultadoDeCopia Ejecutar(const std::function<void(const TAvanceDeCopia&)>& avance = {});

    // The rows of the practice and of the database already in D, counted
    // without changing either: the caller asks before a practice with far
    // fewer rows replaces its backup.
    TFilasDeLaCopia ContarFilas() const;

    // From another thread: the backup running stops at the file's next
    // stretch (16 MB) or the next file, the database's copy at its next
    // step. What was settled stays, every other file keeps the previous
    // backup's, and Ejecutar says it stopped.
    void Detener();

private:
    QString carpetaDelSistema_;
    QString ejecutable_;
    QString destino_;
    std::atomic<bool> detener_{false};
};

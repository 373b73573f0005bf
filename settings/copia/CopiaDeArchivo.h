#pragma once

#include "ArchivosCompletos.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

// Many files copied into one place, each written whole or not at all
// (ArchivosCompletos), put on the disk a batch at a time: one flush of the
// disk for the whole batch instead of one for each file, which on most disks
// costs more than the copy of a small file. A file copied stays under its
// temporary name and takes its own name only when its batch is settled
// (Asentar); until then the file at its destination stays as it was.
class TTandaDeCopias
{
public:
    // `carpeta`: a folder on the disk the copies go to, which exists.
    explicit TTandaDeCopias(const QString& carpeta);
    // Removes the temporary files of a batch never settled.
    ~TTandaDeCopias();
    TTandaDeCopias(const TTandaDeCopias&) = delete;
    TTandaDeCopias& operator=(const TTandaDeCopias&) = delete;

    // Copies `origen` beside `destino` for the next batch; `nombre` is how
    // the file is named in reports. Empty when copied, else why not.
    QString Copiar(const QString& origen, const QString& destino, const QString& nombre,
                   const std::function<bool(qint64 copiados)>& avance = {});

    struct TFalla
    {
        QString nombre, motivo;
    };
    // Puts the batch on the disk and gives each file its name; the files that
    // could not be settled, with the reason (each then stays as it was).
    QList<TFalla> Asentar();
    int Archivos() const { return int(pendientes_.size()); }
    qint64 Bytes() const { return bytes_; }

private:
    struct TPendiente
    {
        std::unique_ptr<ArchivosCompletos::TArchivoNuevo> archivo;
        QString nombre;
    };
    int carpeta_ = -1; // kept open: flushing its disk reports every write error since
    int errorDeCarpeta_ = 0;
    std::vector<TPendiente> pendientes_;
    qint64 bytes_ = 0;
};

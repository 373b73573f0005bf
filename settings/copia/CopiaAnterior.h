#pragma once

#include <QDate>
#include <QString>

// The backup as it stood before the first backup of each day, kept in its
// folder under "Copia anterior", laid out as any backup (PrelvoRestaurar
// brings a practice back from it): a practice that went wrong today (lost,
// emptied, damaged) can still be brought back as it was the day before,
// whatever today's backups replaced. Its files are links to the backup's
// own, so it takes room only for the files replaced since; on a disk
// without links they are copied, only while the disk has room for them
// twice over.
namespace CopiaAnterior {

inline constexpr const char* Carpeta = "Copia anterior";

// Called before a backup into `destino`, whose database is
// Datos/<nombreDeLaBase>: when that database was written before `hoy`, what
// the folder holds becomes "Copia anterior", in place of the one before.
// Empty when done or not due; else why it was not kept (the one before then
// stays as it was).
QString Guardar(const QString& destino, const QString& nombreDeLaBase, const QDate& hoy);

} // namespace CopiaAnterior

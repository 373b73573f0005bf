#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Brings a practice back from a backup folder into a program folder: the
// database (a SQLite data file, or a server's dump restored into the
// database BasesDeDatos.Ini names), the pick lists and other files of
// Datos, the Imagenes and Videos folders and Sistema.Ini. The executable
// and BasesDeDatos.Ini of the program folder stay as they are.
//
// Nothing is replaced until the backup has passed its check (the database
// through its engine, every other file readable) and every other copy of
// the program has let go of the practice; what is replaced is kept in the
// program folder under "Reemplazado <date> <time>". Only files of their own
// are brought back: a symbolic link or special file put into the backup is
// never followed nor read, and gets a line of its own saying so. Throws
// ErrorDePrelvo with the reason; returns one line per thing brought back.
QStringList RestaurarPractica(const QString& carpetaDeCopia, const QString& carpetaDelSistema,
                              const QDateTime& ahora = QDateTime::currentDateTime());

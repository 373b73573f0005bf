#pragma once

#include <QString>

// The one Spanish wording of each system error a file call can meet. Every
// message that gives the system's reason for a failure (the INI files, the
// pick lists, the pictures, the backup, the copies of the database) words it
// through here, so one error reads the same wherever it happens.
QString MotivoDelSistema(int numeroDeError);

// The system error whose text (in the language the system speaks) appears in
// `mensaje`, the message of a program that gave only its words (a tool that
// copies the database); 0 when none does.
int NumeroDeErrorEnTexto(const QString& mensaje);

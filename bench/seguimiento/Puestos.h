#pragma once

// Two workstations on one practice for the following measures: the practice
// this process makes (an embedded file, or a database of its own on a
// server), and a second process of this same program that writes patients
// on it when asked.
#include "BaseDeDatos.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace Puestos {

// How a second copy reaches the practice: the file, or the connection string.
struct TLugarDeLaPractica
{
    QString archivo;
    QString conexion;
    bool EnServidor() const { return !conexion.isEmpty(); }
};

std::unique_ptr<TBaseDeDatos> Abrir(const TLugarDeLaPractica& lugar);

// Makes an empty practice with `pacientes` patients in a temporary folder
// (`conexionAlServidor` empty) or in a new database on that server, and
// drops it when it goes.
class TPracticaDeMedida
{
public:
    TPracticaDeMedida(const QString& conexionAlServidor, int pacientes);
    ~TPracticaDeMedida();
    const TLugarDeLaPractica& Lugar() const { return lugar_; }

private:
    QTemporaryDir carpeta_;
    QString servidor_, base_;
    TLugarDeLaPractica lugar_;
};

// The other workstation: this program started again with --escritor.
// Agregar() has it commit one new patient and returns the steady clock's
// reading (ns, shared by every process of the machine) just after its
// commit; Ritmo() has it commit `porSegundo` times a second until Parar(),
// adding a patient and removing it again in turns, so that the practice is
// left as it was.
class TOtroPuesto
{
public:
    explicit TOtroPuesto(const TLugarDeLaPractica& lugar);
    ~TOtroPuesto();
    qint64 Agregar();
    void Ritmo(int porSegundo);
    void Parar();

private:
    QString pedir(const QString& orden);
    QProcess proceso_;
};

// The second process's part of main: when this process was started as the
// other workstation, answers the orders on its input and gives the exit
// code; else nothing.
std::optional<int> AtenderSiEsElOtroPuesto(int argc, char** argv);

// The steady clock, in ns.
qint64 Ahora();

} // namespace Puestos

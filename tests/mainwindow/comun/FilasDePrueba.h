#pragma once

// Rows a test of the main window puts into its practice before it starts.
#include "Modulo.h"
#include "Tabla.h"

#include <QDate>
#include <QString>

inline void AgregarPaciente(TModulo& modulo, const QString& apellido, const QString& nombre)
{
    TTabla* t = modulo.tPacientes;
    t->Agregar();
    t->Campo(QStringLiteral("Apellido")).AsignarTexto(apellido);
    t->Campo(QStringLiteral("Nombre")).AsignarTexto(nombre);
    t->Grabar();
}

inline void AgregarCierre(TModulo& modulo, const QDate& fecha)
{
    TTabla* t = modulo.tCierreDeCaja;
    t->Agregar();
    t->Campo(QStringLiteral("Fecha")).AsignarFecha(fecha);
    t->Grabar();
}

#pragma once

// The patient screens of their own for one test, on a practice of its own
// whose professional has an address: the address, communication, deletion
// and new-entry dialogs, both panels, and a clock the test sets.
#include "AlAbrirse.h"
#include "BorrarPaciente.h"
#include "CargarComunicacion.h"
#include "CargarDireccion.h"
#include "NuevaHC.h"
#include "PanelDatosPacientes.h"
#include "PanelHistoriaPacientes.h"
#include "PantallaDePrueba.h"
#include "Teclado.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class TFichaDePrueba : public TPantallaDePrueba
{
public:
    explicit TFichaDePrueba(const QString& motor = PracticaTemporal::MotorActual());
    ~TFichaDePrueba();

    // The practice's own store: a connection apart from the module's.
    TBaseDeDatos& Base() { return practica.Base(); }

    QDateTime ahora;
    std::unique_ptr<TCargarDireccion> direccion;
    std::unique_ptr<TCargarComunicacion> comunicacion;
    std::unique_ptr<TBorrarPaciente> borrar;
    std::unique_ptr<TNuevaHC> nueva;
    std::unique_ptr<TPanelDatosPacientes> datos;
    std::unique_ptr<TPanelHistoriaPacientes> historia;

    // A stored patient; gives its Control.
    int AgregarPaciente(const QString& apellido, const QString& nombre,
                        const QDate& nacimiento = QDate(1980, 5, 1));
    // Moves the patient table to the patient with this Control.
    void IrAPaciente(int control);
    // A field of a stored row, read through a table of its own.
    QVariant Guardado(const QString& tabla, const QString& campoClave, const QVariant& clave,
                      const QString& campo);
    int CantidadGuardada(const QString& tabla, const QString& campo, const QVariant& valor);
};

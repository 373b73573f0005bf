#pragma once

// The patient screens of their own for one test: an empty practice on the
// engine given (the global data row of a test run on every engine), laid
// out as an installation (the pick lists beside the program), the data
// module, the address, communication and new-entry dialogs, both panels on
// screen, a clock the test sets, and an operator that answers by itself.
#include "BorrarPaciente.h"
#include "CargarComunicacion.h"
#include "CargarDireccion.h"
#include "Modulo.h"
#include "NuevaHC.h"
#include "OperadorDePrueba.h"
#include "PanelDatosPacientes.h"
#include "PanelHistoriaPacientes.h"
#include "PracticaTemporal.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class TFichaDePrueba
{
public:
    explicit TFichaDePrueba(const QString& motor = PracticaTemporal::MotorActual());
    ~TFichaDePrueba();

    TFichaDePrueba(const TFichaDePrueba&) = delete;
    TFichaDePrueba& operator=(const TFichaDePrueba&) = delete;

    QString Carpeta() const { return practica_.CarpetaDelPrograma(); }
    QStringList ArgumentosDeCopia() const { return practica_.ArgumentosDeCopia(); }
    TBaseDeDatos& Base() { return practica_.Base(); }

    TOperadorDePrueba operador;
    QDateTime ahora;
    std::unique_ptr<TModulo> modulo;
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

private:
    TPracticaTemporal practica_;
};

// Types text into a control, accents and all.
void Teclear(QWidget* control, const QString& texto);

// Runs `accion` once the window shows (a modal dialog about to be run);
// a dialog still open afterwards is closed with Cancel.
void AlMostrarse(QWidget* ventana, std::function<void()> accion, int esperaMs = 10000);

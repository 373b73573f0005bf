/*
 * Sets up the patient screens for one test and gives it ways to add, find and check patients. The
 * constructor first stores an address for the professional, then builds the dialogs, then the
 * panels that take them by reference. Patients are added and located through the module's shared
 * table, so both calls move its current row, while the stored-value checks query the database
 * through Base().
 */
#include "FichaDePrueba.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "Tabla.h"

#include <QtTest>

TFichaDePrueba::TFichaDePrueba(const QString& motor)
    : TPantallaDePrueba(motor), ahora(QDate::currentDate(), QTime(9, 5))
{
    {
        TTabla& p = *modulo->tProfesional;
        p.Primero();
        p.Editar();
        p.Campo(Campos::Profesional::CP).AsignarTexto(QStringLiteral("5000"));
        p.Campo(Campos::Profesional::Localidad).AsignarTexto(QStringLiteral("Villa Norte"));
        p.Campo(Campos::Profesional::Provincia).AsignarTexto(QStringLiteral("Córdoba"));
        p.Campo(Campos::Profesional::Pais).AsignarTexto(QStringLiteral("Argentina"));
        p.Grabar();
    }
    direccion = std::make_unique<TCargarDireccion>(Carpeta());
    comunicacion = std::make_unique<TCargarComunicacion>(Carpeta());
    nueva = std::make_unique<TNuevaHC>();
    // The lambda reads the member at each call, so a test that assigns ahora moves the time for
    // nueva and datos alike.
    nueva->EstablecerReloj([this] { return ahora; });
    borrar = std::make_unique<TBorrarPaciente>();
    datos = std::make_unique<TPanelDatosPacientes>(*modulo, *direccion, *comunicacion, *borrar,
                                                   Carpeta());
    datos->EstablecerReloj([this] { return ahora; });
    historia = std::make_unique<TPanelHistoriaPacientes>(*modulo, *nueva);
    datos->Preparar();
}

TFichaDePrueba::~TFichaDePrueba()
{
    // The panels go before the dialogs they hold references to.
    historia.reset();
    datos.reset();
    borrar.reset();
    nueva.reset();
    comunicacion.reset();
    direccion.reset();
}

int TFichaDePrueba::AgregarPaciente(const QString& apellido, const QString& nombre,
                                    const QDate& nacimiento)
{
    TTabla& t = *modulo->tPacientes;
    t.Agregar();
    t.Campo(Campos::Pacientes::Apellido).AsignarTexto(apellido);
    t.Campo(Campos::Pacientes::Nombre).AsignarTexto(nombre);
    t.Campo(Campos::Pacientes::FechaDeNacimiento).AsignarFecha(nacimiento);
    t.Grabar();
    // Read only after Grabar, from the row the table is still on.
    return t.Campo(Campos::Pacientes::Control).ComoEntero();
}

void TFichaDePrueba::IrAPaciente(int control)
{
    TTabla& t = *modulo->tPacientes;
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        if (t.Campo(Campos::Pacientes::Control).ComoEntero() == control) return;
    QFAIL("No existe el paciente");
}

QVariant TFichaDePrueba::Guardado(const QString& tabla, const QString& campoClave,
                                  const QVariant& clave, const QString& campo)
{
    // Stays an invalid QVariant when no row matches.
    QVariant valor;
    // Names are pasted in quoted, which keeps their capitals on PostgreSQL, and the key is bound:
    // asking for Apellido by Control in Pacientes gives SELECT "Apellido" FROM "Pacientes" WHERE
    // "Control" = ?.
    Base().Leer(
        QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(campo, tabla, campoClave),
        {clave}, [&](const TLectorDeFilas& f) { valor = f.Valor(0); });
    return valor;
}

int TFichaDePrueba::CantidadGuardada(const QString& tabla, const QString& campo,
                                     const QVariant& valor)
{
    int n = 0;
    Base().Leer(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(tabla, campo),
                {valor}, [&](const TLectorDeFilas& f) { n = f.Valor(0).toInt(); });
    return n;
}

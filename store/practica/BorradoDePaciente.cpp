#include "BorradoDePaciente.h"

#include "BaseDeDatos.h"
#include "Modulo.h"
#include "Tabla.h"

#include <QStringList>
#include <array>

namespace {

struct TParteDelPaciente
{
    TTabla* tabla;
    // What the user is told is held, as in "otro usuario está usando ...".
    const char* enUso;
};

void releerSinError(TDataSet& d)
{
    try {
        d.Refrescar();
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

QString mensajeDeBloqueo(const char* enUso)
{
    return QStringLiteral("No se eliminó ningún dato del paciente: otro usuario está usando %1.")
        .arg(QString::fromUtf8(enUso));
}

} // namespace

void EliminarDatosDelPaciente(TModulo& modulo)
{
    TTabla& pacientes = *modulo.tPacientes;
    if (!pacientes.Activo() || !pacientes.TieneFila())
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("No hay un paciente para eliminar"));
    const std::array<TParteDelPaciente, 4> detalles{{
        {modulo.tComunicar, "una de sus comunicaciones"},
        {modulo.tDirecciones, "una de sus direcciones"},
        {modulo.tHC, "una entrada de su historia clínica"},
        {modulo.tImagenes, "una de sus imágenes o videos"},
    }};
    for (const auto& d : detalles)
        if (!d.tabla->Activo())
            throw ErrorDeBaseDeDatos(
                QStringLiteral(
                    "No se eliminó ningún dato del paciente: la tabla %1 no está abierta.")
                    .arg(d.tabla->Nombre()));

    const TDataSet::Marca paciente = pacientes.TomarMarca();
    const char* enUso = "el registro del paciente";
    try {
        TTransaccion transaccion(pacientes.Base());
        for (const auto& d : detalles) {
            enUso = d.enUso;
            TTabla& t = *d.tabla;
            // What other copies stored before this transaction began counts too.
            t.Refrescar();
            for (t.Primero(); t.TieneFila();)
                t.Eliminar();
        }
        enUso = "el registro del paciente";
        pacientes.Eliminar();
        transaccion.Confirmar();
    } catch (const ErrorDeBaseDeDatos& e) {
        // The rows deleted inside the transaction are back: every table shows
        // them again, with the patient current.
        releerSinError(pacientes);
        try {
            pacientes.IrAMarca(paciente);
        } catch (const ErrorDeBaseDeDatos&) {
        }
        for (const auto& d : detalles)
            releerSinError(*d.tabla);
        if (e.tipo() == ErrorDeBaseDeDatos::Tipo::RegistroBloqueado)
            throw ErrorDeBaseDeDatos(e.tipo(), mensajeDeBloqueo(enUso));
        throw ErrorDeBaseDeDatos(
            e.tipo(),
            QStringLiteral("No se eliminó ningún dato del paciente: %1").arg(e.mensaje()));
    }
}

#include "BorradoDePaciente.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "DetallesDePropietario.h"
#include "Modulo.h"
#include "Tabla.h"

#include <array>

namespace {

struct TParteDelPaciente
{
    QLatin1StringView tabla;
    QLatin1StringView campoControl;
    // What the user is told is held, as in "otro usuario está usando ...".
    const char* enUso;
};

QString mensajeDeBloqueo(const char* enUso)
{
    return QStringLiteral("No se eliminó ningún dato del paciente: otro usuario está usando %1.")
        .arg(QString::fromUtf8(enUso));
}

void releerSinError(TDataSet& d)
{
    try {
        if (d.Activo()) d.Refrescar();
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

} // namespace

void EliminarDatosDelPaciente(TModulo& modulo)
{
    TTabla& pacientes = *modulo.tPacientes;
    if (!pacientes.Activo() || !pacientes.TieneFila())
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("No hay un paciente para eliminar"));
    // Read from the store, not through the screens' datasets, so a filter on
    // a list (only pictures, only videos) hides nothing from the deletion.
    static constexpr std::array<TParteDelPaciente, 4> partes{{
        {Tablas::Comunicar, Campos::Comunicar::Control, "una de sus comunicaciones"},
        {Tablas::Direcciones, Campos::Direcciones::Control, "una de sus direcciones"},
        {Tablas::HistoriasClinicas, Campos::HistoriasClinicas::Control,
         "una entrada de su historia clínica"},
        {Tablas::Imagenes, Campos::Imagenes::ControlPaciente, "una de sus imágenes o videos"},
    }};
    const int control = pacientes.Campo(Campos::Pacientes::Control).ComoEntero();
    const TDataSet::Marca paciente = pacientes.TomarMarca();
    const char* enUso = "el registro del paciente";
    try {
        TTransaccion transaccion(pacientes.Base());
        for (const auto& p : partes) {
            enUso = p.enUso;
            BorrarFilasDelPropietario(pacientes.Base(), p.tabla, p.campoControl, control,
                                      mensajeDeBloqueo(p.enUso));
        }
        enUso = "el registro del paciente";
        pacientes.Eliminar();
        transaccion.Confirmar();
    } catch (const ErrorDeBaseDeDatos& e) {
        // Whatever went inside the transaction is back: the patient is
        // current again.
        releerSinError(pacientes);
        try {
            pacientes.IrAMarca(paciente);
        } catch (const ErrorDeBaseDeDatos&) {
        }
        for (TDataSet* d : {modulo.tComunicar, modulo.tDirecciones, modulo.tHC, modulo.tImagenes})
            releerSinError(*d);
        if (e.tipo() == ErrorDeBaseDeDatos::Tipo::RegistroBloqueado)
            throw ErrorDeBaseDeDatos(e.tipo(), mensajeDeBloqueo(enUso));
        throw ErrorDeBaseDeDatos(
            e.tipo(),
            QStringLiteral("No se eliminó ningún dato del paciente: %1").arg(e.mensaje()));
    }
    // The lists now follow the next patient; what they read before is gone.
    for (TDataSet* d : {modulo.tComunicar, modulo.tDirecciones, modulo.tHC, modulo.tImagenes})
        releerSinError(*d);
}

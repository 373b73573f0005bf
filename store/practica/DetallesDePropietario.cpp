#include "DetallesDePropietario.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"
#include "SiguienteControl.h"
#include "Tabla.h"

namespace {

void asignarPredeterminado(const TDetalles& d, TDataSet& propietario, int numero)
{
    const bool editando = propietario.EnEdicion();
    TCampo& campo = propietario.Campo(d.campoPredeterminado);
    const QVariant antes = campo.Valor();
    if (!editando) propietario.Editar();
    try {
        campo.AsignarEntero(numero);
        propietario.Grabar();
    } catch (...) {
        try {
            if (editando)
                campo.AsignarValor(antes);
            else
                propietario.Cancelar();
        } catch (const ErrorDeBaseDeDatos&) {
        }
        throw;
    }
    if (editando) propietario.Editar();
}

void cancelarSinError(TDataSet& t)
{
    try {
        t.Cancelar();
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

} // namespace

TDetalles DireccionesDe(TModulo& modulo)
{
    return {modulo.tDirecciones, modulo.tControl, 3, Campos::Direcciones::ControlDirecciones,
            Campos::Pacientes::Direccion};
}

TDetalles ComunicacionesDe(TModulo& modulo)
{
    return {modulo.tComunicar, modulo.tControl, 2, Campos::Comunicar::ControlComunicar,
            Campos::Pacientes::Telefono};
}

bool AgregarDetalle(const TDetalles& d, TDataSet& propietario, const TValoresDeDetalle& valores)
{
    TTabla& t = *d.tabla;
    if (!propietario.TieneFila()) throw ErrorDeBaseDeDatos(QStringLiteral("No hay un propietario"));
    const int owner = propietario.Campo(Campos::Pacientes::Control).ComoEntero();
    // The counter commits on its own: every copy must see the number taken
    // at once, and holding it inside a longer transaction would let a server
    // hand the same number out twice.
    const int numero = SiguienteControl(*d.tControl, d.tipoDeNumero);
    const QVariant predeterminadoAntes = propietario.Campo(d.campoPredeterminado).Valor();
    bool predeterminado = false;
    try {
        TTransaccion transaccion(t.Base());
        t.Agregar();
        t.Campo(d.campoNumero).AsignarEntero(numero);
        t.Campo(Campos::Direcciones::Control).AsignarEntero(owner);
        for (const auto& [campo, texto] : valores)
            t.Campo(campo).AsignarTexto(texto);
        t.Grabar();
        if (t.CantidadDeRegistros() == 1) {
            asignarPredeterminado(d, propietario, numero);
            predeterminado = true;
        }
        transaccion.Confirmar();
    } catch (...) {
        cancelarSinError(t);
        // What was posted inside the transaction is gone: read it again.
        try {
            if (predeterminado && propietario.EnEdicion())
                propietario.Campo(d.campoPredeterminado).AsignarValor(predeterminadoAntes);
            t.Refrescar();
        } catch (const ErrorDeBaseDeDatos&) {
        }
        throw;
    }
    return predeterminado;
}

void ModificarDetalle(const TDetalles& d, const TValoresDeDetalle& valores)
{
    TTabla& t = *d.tabla;
    t.Editar();
    try {
        for (const auto& [campo, texto] : valores)
            t.Campo(campo).AsignarTexto(texto);
        t.Grabar();
    } catch (...) {
        cancelarSinError(t);
        throw;
    }
}

void HacerPredeterminado(const TDetalles& d, TDataSet& propietario)
{
    if (!d.tabla->TieneFila()) return;
    asignarPredeterminado(d, propietario, d.tabla->Campo(d.campoNumero).ComoEntero());
}

/*
 * Finds entries in the directory tables and deletes them with what they own. A deletion is a
 * single transaction: it checks that the entry is still stored and, for a health insurer, that no
 * patient names it, then removes the owned addresses and communications, then the entry itself.
 * Refusals travel as exceptions, and the listed table is read again first unless it is in edit.
 */
#include "Directorios.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "DetallesDePropietario.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"
#include "NombresSql.h"
#include "Tabla.h"

namespace Directorios {

namespace {

int contar(TBaseDeDatos& base, const QString& tabla, QLatin1StringView campo, int valor)
{
    int n = 0;
    base.Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                  .arg(TBaseDeDatos::Id(tabla), NombreSql(campo)),
              {valor}, [&](const TLectorDeFilas& f) { n = f.Valor(0).toInt(); });
    return n;
}

// Swallows database errors only, so that a failed re-read in EliminarEntrada does not replace the
// error being passed on.
void refrescarSinError(TTabla& t)
{
    try {
        t.Refrescar();
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

} // namespace

void BuscarEntrada(TTabla& tabla, const QString& texto)
{
    tabla.BuscarCercano({texto});
}

int PacientesConObraSocial(TBaseDeDatos& base, int control)
{
    return contar(base, Tablas::Pacientes, Campos::Pacientes::ObraSocial, control);
}

QString MensajeObraSocialEnUso(int pacientes)
{
    return pacientes == 1
               ? QStringLiteral("No se puede eliminar la obra social: 1 paciente la tiene como "
                                "su obra social")
               : QStringLiteral("No se puede eliminar la obra social: %1 pacientes la tienen como "
                                "su obra social")
                     .arg(pacientes);
}

void EliminarEntrada(TModulo& modulo, TTabla& tabla)
{
    if (!tabla.Activo() || !tabla.TieneFila())
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("No hay registro para eliminar"));
    TBaseDeDatos& base = modulo.Base();
    const DefTabla& def = tabla.Definicion();
    // The laboratories' field name serves for whichever directory table is passed.
    const int control = tabla.Campo(Campos::Laboratorios::Control).ComoEntero();
    try {
        TTransaccion transaccion(base);
        // The table may still list an entry that another copy has deleted, so the stored rows are
        // counted instead of relying on the listed one.
        if (contar(base, def.nombre, Campos::Laboratorios::Control, control) == 0)
            throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                     QStringLiteral("El registro fue eliminado por otro usuario"));
        if (def.nombre == Tablas::ObrasSociales) {
            // No copy gives a patient this insurer until the deletion is over.
            base.ReservarTabla(Definiciones::Tabla(Tablas::Pacientes));
            if (const int n = PacientesConObraSocial(base, control); n > 0)
                throw ErrorDeDirectorio(MensajeObraSocialEnUso(n));
        }
        BorrarDetallesDelPropietario(modulo, control);
        tabla.Eliminar();
        // An exception before this point destroys the transaction object before the handler runs,
        // so the re-read there happens outside the transaction.
        transaccion.Confirmar();
    } catch (...) {
        // An entry in edit keeps what was typed; one gone leaves the list.
        if (!tabla.EnEdicion()) refrescarSinError(tabla);
        throw;
    }
}

} // namespace Directorios

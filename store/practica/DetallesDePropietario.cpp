/*
 * Keeps the detail rows of an owner, such as addresses and communications, together with the
 * owner's field that holds the number of the default one. A TDetalles names the dataset, counter
 * and fields, so the same add, change and delete code serves both kinds, over a table or over a
 * query. Queries are read again after a write, and failed writes are undone in the dataset before
 * the first error goes on to the caller. Deleting all the rows of an owner bypasses the datasets:
 * it works on row ids, under locks, within a transaction the caller has already opened.
 */
#include "DetallesDePropietario.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "Consulta.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"
#include "NombresSql.h"
#include "SiguienteControl.h"
#include "Tabla.h"

namespace {

// Posts the owner's row at once. If the owner was already being edited, the other pending changes
// in that row are stored with the number, and the edit is then opened again so the caller finds
// the state it left.
void asignarPredeterminado(const TDetalles& d, TDataSet& propietario, int numero)
{
    // Noted before anything changes, since posting ends the edit state and both the undo and the
    // last line depend on it.
    const bool editando = propietario.EnEdicion();
    TCampo& campo = propietario.Campo(d.campoPredeterminado);
    const QVariant antes = campo.Valor();
    if (!editando) propietario.Editar();
    try {
        campo.AsignarEntero(numero);
        propietario.Grabar();
    } catch (...) {
        // An edit the caller had open keeps its other changes and only this field goes back; an
        // edit opened here is cancelled whole. A second error during the undo is swallowed so that
        // the original one is rethrown.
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

// For use inside catch blocks, where an error from the cancel would replace the one being
// reported.
void cancelarSinError(TDataSet& t)
{
    try {
        t.Cancelar();
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

// A query holds its rows as read: after a write, or a write refused because
// another copy changed the rows, it reads them again.
void releerConsulta(TDataSet& t)
{
    if (qobject_cast<TConsulta*>(&t)) t.Refrescar();
}

void releerSinError(TDataSet& t)
{
    try {
        releerConsulta(t);
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

// Row locks taken for a deletion, given back when it is over; inside the
// transaction they are kept until it ends.
class TBloqueosTomados
{
public:
    explicit TBloqueosTomados(TBaseDeDatos& base) : base_(base) {}
    ~TBloqueosTomados()
    {
        for (const auto& [tabla, fila] : std::as_const(tomados_))
            base_.Bloqueos().LiberarFila(tabla, fila, this);
    }
    // Locks are taken and released under this object's address, so a copy could not give them back
    // under the same identity.
    TBloqueosTomados(const TBloqueosTomados&) = delete;
    TBloqueosTomados& operator=(const TBloqueosTomados&) = delete;

    // A lock is noted only once it has been obtained, so after a refusal the destructor releases
    // just the earlier ones.
    void Tomar(int tabla, qint64 fila, const QString& mensajeSiRetenida)
    {
        if (!base_.Bloqueos().TomarFila(tabla, fila, this))
            throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroBloqueado,
                                     mensajeSiRetenida);
        tomados_.append({tabla, fila});
    }

private:
    TBaseDeDatos& base_;
    QList<QPair<int, qint64>> tomados_;
};

QList<qint64> filasDelPropietario(TBaseDeDatos& base, QLatin1StringView tabla,
                                  QLatin1StringView campoControl, int control)
{
    QList<qint64> filas;
    base.Leer(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                  .arg(TBaseDeDatos::Id(QStringLiteral("IdFila")), NombreSql(tabla),
                       NombreSql(campoControl)),
              {control}, [&](const TLectorDeFilas& f) { filas << f.Valor(0).toLongLong(); });
    return filas;
}

} // namespace

TDetalles DireccionesDe(TModulo& modulo)
{
    return {.tabla = modulo.tDirecciones,
            .tControl = modulo.tControl,
            .tipoDeNumero = TipoDeNumero::Direccion,
            .campoNumero = Campos::Direcciones::ControlDirecciones,
            .campoPredeterminado = Campos::Pacientes::Direccion};
}

TDetalles ComunicacionesDe(TModulo& modulo)
{
    return {.tabla = modulo.tComunicar,
            .tControl = modulo.tControl,
            .tipoDeNumero = TipoDeNumero::Comunicacion,
            .campoNumero = Campos::Comunicar::ControlComunicar,
            .campoPredeterminado = Campos::Pacientes::Telefono};
}

// Only the dataset differs from the table version; the counter, number field and default field
// stay the same.
TDetalles DireccionesDeConsulta(TModulo& modulo)
{
    TDetalles d = DireccionesDe(modulo);
    d.tabla = modulo.qDirecciones;
    return d;
}

TDetalles ComunicacionesDeConsulta(TModulo& modulo)
{
    TDetalles d = ComunicacionesDe(modulo);
    d.tabla = modulo.qComunicar;
    return d;
}

// Gives true when the new row became the owner's default. The owner must have a current row,
// because its number is stored in the detail. A failure after the number was taken leaves a gap in
// the numbering, not a number to be reused.
bool AgregarDetalle(const TDetalles& d, TDataSet& propietario, const TValoresDeDetalle& valores)
{
    TDataSet& t = *d.tabla;
    if (!propietario.TieneFila()) throw ErrorDeBaseDeDatos(QStringLiteral("No hay un propietario"));
    const int owner = propietario.Campo(Campos::Pacientes::Control).ComoEntero();
    // The counter commits on its own: every copy must see the number taken
    // at once, and holding it inside a longer transaction would let a server
    // hand the same number out twice.
    const int numero = SiguienteControl(*d.tControl, d.tipoDeNumero);
    // Kept from before the transaction, because a rollback restores the stored rows but not a
    // value held in an owner still being edited.
    const QVariant predeterminadoAntes = propietario.Campo(d.campoPredeterminado).Valor();
    bool predeterminado = false;
    try {
        TTransaccion transaccion(t.Base());
        t.Agregar();
        t.Campo(d.campoNumero).AsignarEntero(numero);
        // Communications pass through here too, so both tables need the owner's number under this
        // field name.
        t.Campo(Campos::Direcciones::Control).AsignarEntero(owner);
        for (const auto& [campo, texto] : valores)
            t.Campo(campo).AsignarTexto(texto);
        t.Grabar();
        // Rows other copies added count too.
        releerConsulta(t);
        // The first detail becomes the default: an owner with none now counts 1, one that had a
        // detail counts 2 and keeps its default. This relies on the dataset showing only the rows
        // of this owner.
        if (t.CantidadDeRegistros() == 1) {
            asignarPredeterminado(d, propietario, numero);
            // Set only after the assignment succeeded; when it throws, it has already put the
            // field back itself.
            predeterminado = true;
        }
        transaccion.Confirmar();
    } catch (...) {
        // The transaction object is destroyed before this handler runs, so the dataset is
        // cancelled and read again after the transaction has ended.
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
    TDataSet& t = *d.tabla;
    try {
        // Inside the try, so that a refusal to start editing is also followed by the cancel and
        // the fresh read.
        t.Editar();
        for (const auto& [campo, texto] : valores)
            t.Campo(campo).AsignarTexto(texto);
        t.Grabar();
    } catch (...) {
        cancelarSinError(t);
        releerSinError(t);
        throw;
    }
    // Outside the try: the row is already stored, so an error in this read is reported without
    // cancelling anything.
    releerConsulta(t);
}

void EliminarDetalle(const TDetalles& d)
{
    TDataSet& t = *d.tabla;
    try {
        t.Eliminar();
    } catch (...) {
        releerSinError(t);
        throw;
    }
    releerConsulta(t);
}

// Does nothing when there is no current detail. Otherwise the owner is posted immediately, even if
// the caller was editing it.
void HacerPredeterminado(const TDetalles& d, TDataSet& propietario)
{
    if (!d.tabla->TieneFila()) return;
    asignarPredeterminado(d, propietario, d.tabla->Campo(d.campoNumero).ComoEntero());
}

// With rows 4, 9 and 12 and row 9 in use elsewhere, 4 is locked, 9 throws RegistroBloqueado, the
// lock on 4 is given back and no row is deleted. An owner without rows passes through with nothing
// to do.
void BorrarFilasDelPropietario(TBaseDeDatos& base, QLatin1StringView tabla,
                               QLatin1StringView campoControl, int control,
                               const QString& mensajeSiRetenida)
{
    // Required because several rows go one by one: only the caller's transaction can bring back
    // the first ones if a later deletion fails.
    if (!base.EnTransaccion())
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::EstadoInvalido,
                                 QStringLiteral("Las filas de un propietario se borran dentro "
                                                "de una transacción"));
    const DefTabla& def = Definiciones::Tabla(tabla);
    const QList<qint64> filas = filasDelPropietario(base, tabla, campoControl, control);
    // Every lock before any row goes: one row held elsewhere leaves them all.
    TBloqueosTomados bloqueos(base);
    for (qint64 f : filas)
        bloqueos.Tomar(def.numero, f, mensajeSiRetenida);
    for (qint64 f : filas)
        base.EliminarFila(def, f);
}

// Both calls run in the caller's transaction. If an address is held, the communications are
// already deleted, and it is the caller's rollback that restores them. The message names both
// kinds because it serves either call.
void BorrarDetallesDelPropietario(TModulo& modulo, int control)
{
    const QString retenida =
        QStringLiteral("Un domicilio o una comunicación esta siendo usado por otro usuario");
    BorrarFilasDelPropietario(modulo.Base(), Tablas::Comunicar, Campos::Comunicar::Control, control,
                              retenida);
    BorrarFilasDelPropietario(modulo.Base(), Tablas::Direcciones, Campos::Direcciones::Control,
                              control, retenida);
}

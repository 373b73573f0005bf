// Another copy of the program working on the same directories. It opens the
// practice given on its command line,
//   aux_directorios <archivo> <carpeta de control>     the embedded engine
//   aux_directorios --postgres "<conexión>"            a server
// and answers each line of its standard input with one line:
//   direccion <control>        puts the owner's first address in edit state
//   comunicacion <control>     puts the owner's first communication in edit state
//   entrada <tabla> <control>  puts the directory entry in edit state
//                                            -> EDITANDO | BLOQUEADO
//   borrar <tabla> <control>   deletes the entry with its rows, as the
//                              directory screens do -> BORRADO | BLOQUEADO
//   agregar <tabla> <nombre>   adds an entry so named -> AGREGADO <control>
//   soltar                     drops every edit and its lock -> SUELTO
//   salir
// Anything else that fails answers ERROR <message>.
#include "Campos.h"
#include "CopiaAuxiliar.h"
#include "Directorios.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"

#include <QTemporaryDir>
#include <memory>

namespace {

void irAEntrada(TTabla& t, int control)
{
    t.Refrescar();
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        if (t.Campo(Campos::Laboratorios::Control).ComoEntero() == control) return;
    throw ErrorDeBaseDeDatos(QStringLiteral("no existe la entrada"));
}

} // namespace

int main(int argc, char** argv)
{
    return EjecutarCopia(argc, argv, "aux_directorios", [](std::unique_ptr<TBaseDeDatos> base) {
        QTemporaryDir windows;
        TModulo modulo(std::move(base), windows.path() + u'/', windows.path());
        TTabla direcciones(modulo.Base(), QStringLiteral("Direcciones.db"));
        TTabla comunicar(modulo.Base(), QStringLiteral("Comunicar.DB"));
        direcciones.Abrir();
        comunicar.Abrir();
        const QHash<QString, TTabla*> entradas{
            {QStringLiteral("Laboratorios"), modulo.tLaboratorios},
            {QStringLiteral("ObrasSociales"), modulo.tObrasSociales},
            {QStringLiteral("Proveedores"), modulo.tProveedores},
            {QStringLiteral("Tarjetas"), modulo.tTarjetas}};
        AtenderALaPrueba([&](const QString& orden, const QStringList& p) {
            if (orden == u"direccion" || orden == u"comunicacion") {
                TTabla& t = orden == u"direccion" ? direcciones : comunicar;
                t.Refrescar();
                if (!t.BuscarClave({p.value(1).toInt()}))
                    throw ErrorDeBaseDeDatos(QStringLiteral("no hay filas del propietario"));
                t.Editar();
                return QStringLiteral("EDITANDO");
            }
            if (orden == u"agregar") {
                TTabla* t = entradas.value(p.value(1));
                if (!t) throw ErrorDeBaseDeDatos(QStringLiteral("tabla desconocida"));
                t->Agregar();
                // The name is each directory's second field.
                t->Campo(1).AsignarTexto(p.mid(2).join(u' '));
                t->Grabar();
                return QStringLiteral("AGREGADO %1")
                    .arg(t->Campo(Campos::Laboratorios::Control).ComoEntero());
            }
            if (orden == u"entrada" || orden == u"borrar") {
                TTabla* t = entradas.value(p.value(1));
                if (!t) throw ErrorDeBaseDeDatos(QStringLiteral("tabla desconocida"));
                irAEntrada(*t, p.value(2).toInt());
                if (orden == u"borrar") {
                    Directorios::EliminarEntrada(modulo, *t);
                    return QStringLiteral("BORRADO");
                }
                t->Editar();
                return QStringLiteral("EDITANDO");
            }
            if (orden == u"soltar") {
                direcciones.Cancelar();
                comunicar.Cancelar();
                for (TTabla* t : entradas)
                    t->Cancelar();
                return QStringLiteral("SUELTO");
            }
            return QStringLiteral("ERROR orden desconocida");
        });
    });
}

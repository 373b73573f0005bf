// What a practice needs before the program works on it, and what a new one
// starts with.
#include "Campos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Operador.h"
#include "Practica.h"
#include "UnaFilaPorClave.h"

#include <QHash>
#include <QSqlQuery>

namespace {

qint64 valorUnico(TBaseDeDatos& base, const QString& sql)
{
    qint64 valor = 0;
    base.Leer(sql, {}, [&](const TLectorDeFilas& q) { valor = q.Valor(0).toLongLong(); });
    return valor;
}

// The highest value of `campo` over the given tables, 0 when they are empty.
qint64 mayorEnUso(TBaseDeDatos& base, const QList<QLatin1StringView>& tablas,
                  QLatin1StringView campo)
{
    qint64 mayor = 0;
    for (QLatin1StringView tabla : tablas)
        mayor = qMax(mayor,
                     valorUnico(base, QStringLiteral("SELECT MAX(%1) FROM %2")
                                          .arg(TBaseDeDatos::Id(campo), TBaseDeDatos::Id(tabla))));
    return mayor;
}

// The single counter row, when missing. A counter row that went missing
// among rows already numbered starts after the highest number in use,
// never back at 1.
void crearFilaDeContadores(TBaseDeDatos& base)
{
    const DefTabla& control = Definiciones::TablaControl();
    if (valorUnico(
            base, QStringLiteral("SELECT COUNT(*) FROM %1").arg(TBaseDeDatos::Id(control.nombre))) >
        0)
        return;
    const QHash<QString, qint64> enUso{
        {Campos::Control::Control,
         mayorEnUso(base,
                    {Tablas::Pacientes, Tablas::ObrasSociales, Tablas::Laboratorios,
                     Tablas::Proveedores, Tablas::Tarjetas, Tablas::MovimientosDeCaja,
                     Tablas::Imagenes},
                    Campos::Pacientes::Control)},
        {Campos::Control::ControlComunicar,
         mayorEnUso(base, {Tablas::Comunicar}, Campos::Comunicar::ControlComunicar)},
        {Campos::Control::ControlDirecciones,
         mayorEnUso(base, {Tablas::Direcciones}, Campos::Direcciones::ControlDirecciones)},
    };
    QVector<QVariant> fila;
    for (const DefCampo* c : control.almacenados())
        fila << enUso.value(c->nombre, 0);
    base.InsertarFila(control, fila);
}

// Everything of Preparar inside the caller's transaction; what was merged is
// added to `avisos`.
void preparar(TBaseDeDatos& base, QStringList& avisos)
{
    base.CrearTablasFaltantes();
    crearFilaDeContadores(base);
    for (const DefTabla& def : Definiciones::Tablas()) {
        for (const QStringList& clave : def.unicos) {
            if (base.ExisteIndice(def.nombreDeUnico(clave))) continue;
            const UnaFilaPorClave::Union u = UnaFilaPorClave::Unir(base, def, clave);
            if (u.hecha) base.CrearIndiceUnico(def, clave);
            if (!u.aviso.isEmpty()) avisos << u.aviso;
        }
    }
}

void avisar(const QStringList& avisos)
{
    // Once the transaction is over: other copies must not wait on a message box.
    for (const QString& aviso : avisos)
        TOperador::Actual().Aviso(aviso);
}

} // namespace

namespace Practica {

void Preparar(TBaseDeDatos& base)
{
    QStringList avisos = base.TomarAvisosDeApertura();
    TTransaccion transaccion(base);
    preparar(base, avisos);
    transaccion.Confirmar();
    avisar(avisos);
}

bool PracticaVacia(TBaseDeDatos& base)
{
    const DefTabla& prof = Definiciones::Tabla(Tablas::Profesional);
    if (!base.ExisteTabla(prof.nombre)) return true;
    return valorUnico(
               base,
               QStringLiteral("SELECT COUNT(*) FROM %1").arg(TBaseDeDatos::Id(prof.nombre))) == 0;
}

void CrearPracticaVacia(TBaseDeDatos& base, const QString& profesional, const QString& matricula)
{
    QStringList avisos;
    TTransaccion transaccion(base);
    preparar(base, avisos);
    if (PracticaVacia(base)) {
        const DefTabla& prof = Definiciones::Tabla(Tablas::Profesional);
        QVector<QVariant> fila(prof.almacenados().size());
        fila[prof.indiceCampo(Campos::Profesional::Profesional)] = profesional.trimmed().left(50);
        fila[prof.indiceCampo(Campos::Profesional::Matricula)] = matricula.trimmed().left(10);
        base.InsertarFila(prof, fila);
    }
    transaccion.Confirmar();
    avisar(avisos);
}

} // namespace Practica

/*
 * Builds the description of the tables once, in memory, and answers searches in it. The short
 * helpers at the top make one field or order each, construir() puts them together table by table,
 * and Tablas() keeps the result for the life of the program. BuscarTabla(), Tabla() and
 * TablaControl() return pointers or references into that list, and the DefTabla methods look
 * inside one table, so what they return is never freed by the caller.
 */
#include "Definiciones.h"

#include "Campos.h"
#include "ErrorDeBaseDeDatos.h"

namespace {

using NombreDeCampo = QLatin1StringView;

DefCampo E(NombreDeCampo n)
{
    return {n, TipoCampo::Entero};
}
DefCampo EC(NombreDeCampo n)
{
    return {n, TipoCampo::EnteroCorto};
}
DefCampo F(NombreDeCampo n)
{
    return {n, TipoCampo::Flotante};
}
DefCampo M(NombreDeCampo n)
{
    return {n, TipoCampo::Moneda};
}
DefCampo D(NombreDeCampo n)
{
    return {n, TipoCampo::Fecha};
}
DefCampo H(NombreDeCampo n)
{
    return {n, TipoCampo::Hora};
}
DefCampo DH(NombreDeCampo n)
{
    return {n, TipoCampo::FechaHora};
}
DefCampo T(NombreDeCampo n, int tamano)
{
    return {n, TipoCampo::Texto, tamano};
}
DefCampo Memo(NombreDeCampo n)
{
    return {n, TipoCampo::Memo};
}
// A calculated text has a width but no column: almacenados() leaves it out, so it is neither
// created nor written.
DefCampo CalcT(NombreDeCampo n, int tamano)
{
    return {n, TipoCampo::Texto, tamano, ClaseCampo::Calculado};
}
// The sequence of the names matters: it is the sequence in which the key joins the values, and it
// also gives the key column its name, so O({Fecha, Hora}) is kept in Clave_Fecha_Hora.
DefOrden O(std::initializer_list<NombreDeCampo> campos)
{
    DefOrden o;
    for (NombreDeCampo c : campos)
        o.campos << QString(c);
    return o;
}

// The braces fill DefTabla by position: number, SQL name, file name, fields, orders, searched
// fields, unique keys. A table that skips one of the last parts but needs a later one must hold
// its place with {}. In each table the stored fields go before the calculated and lookup ones,
// because a stored value is found by its field's index in the whole list. Each table has a block
// of its own, since names such as Fecha or Control come from several namespaces.
QList<DefTabla> construir()
{
    QList<DefTabla> t;
    {
        using namespace Campos::Turnos;
        // Two searched fields, since an appointment holds up to two patients and either may be the
        // one looked for. The unique key refuses a second row for the same date and time.
        t.append(
            {1,
             Tablas::Turnos,
             "Turnos.db",
             {D(Fecha), H(Hora), E(ControlPaciente1), T(Paciente1, 50), T(TelefonoPaciente1, 20),
              T(EstadoPaciente1, 20), E(ControlPaciente2), T(Paciente2, 50),
              T(TelefonoPaciente2, 20), T(EstadoPaciente2, 20), CalcT(fHora, 20)},
             {O({Fecha, Hora})},
             {ControlPaciente1, ControlPaciente2},
             {{Fecha, Hora}}});
    }
    {
        using namespace Campos::Notas;
        // The empty braces hold the place of the searched fields, so that {{Fecha}} lands in the
        // unique keys: one row of notes per date.
        t.append(
            {2, Tablas::Notas, "Notas.db", {D(Fecha), Memo(Notas)}, {O({Fecha})}, {}, {{Fecha}}});
    }
    {
        using namespace Campos::Pacientes;
        // The lookup takes this row's ObraSocial, a number, finds the row of ObrasSociales whose
        // Control equals it and shows that row's ObraSocial, a text. The two fields share a name
        // but not a type.
        DefCampo nObraSocial{"nObraSocial",
                             TipoCampo::Texto,
                             20,
                             ClaseCampo::Busqueda,
                             {"ObraSocial", "ObrasSociales", "Control", "ObraSocial"}};
        // The first order lists patients by surname and name; the second finds one by its number.
        t.append({3,
                  Tablas::Pacientes,
                  "Pacientes.DB",
                  {E(Control), T(Apellido, 25), T(Nombre, 25), D(FechaDeNacimiento), D(FechaDeAlta),
                   T(TipoDeDocumento, 10), T(NroDeDocumento, 15), E(ObraSocial), T(NroAfiliado, 30),
                   Memo(Observaciones), Memo(Contraindicaciones), E(Direccion), E(Telefono),
                   CalcT(Paciente, 50), nObraSocial},
                  {O({Apellido, Nombre}), O({Control})}});
    }
    {
        using namespace Campos::Control;
        // With no order declared, the table still gets one key column, made from an empty order.
        t.append({4,
                  Tablas::Control,
                  "Control.DB",
                  {E(Control), E(ControlComunicar), E(ControlDirecciones), E(ControlBonos),
                   E(ControlCierres), E(ControlComparables), E(SolicitudAnio), E(SolicitudNro)},
                  {}});
    }
    {
        using namespace Campos::ObrasSociales;
        t.append({5,
                  Tablas::ObrasSociales,
                  "ObrasSociales.db",
                  {E(Control), T(ObraSocial, 50), T(CUIT, 15), E(Direccion), E(Telefono)},
                  {O({ObraSocial}), O({Control})},
                  {Control}});
    }
    {
        using namespace Campos::Direcciones;
        // Ordering by Control and then Tipo keeps the addresses of one owner together, so a key
        // made from Control alone reaches them all.
        t.append({6,
                  Tablas::Direcciones,
                  "Direcciones.db",
                  {E(ControlDirecciones), E(Control), T(Tipo, 30), T(Calle, 30), T(Nro, 10),
                   T(Piso, 10), T(Dpto, 10), T(CP, 10), T(Localidad, 30), T(Provincia, 30),
                   T(Pais, 30), CalcT(Direccion, 100)},
                  {O({Control, Tipo}), O({ControlDirecciones})},
                  {Control}});
    }
    {
        using namespace Campos::Profesional;
        t.append({7,
                  Tablas::Profesional,
                  "Profesional.db",
                  {T(Profesional, 50), T(Calle, 30), T(Nro, 10), T(Piso, 10), T(Dpto, 10),
                   T(CP, 10), T(Localidad, 30), T(Provincia, 30), T(Pais, 30), T(Matricula, 10),
                   T(Telefono, 30), T(Fax, 20), T(Celular, 30), T(Email, 50)},
                  {}});
    }
    {
        using namespace Campos::Comunicar;
        t.append({8,
                  Tablas::Comunicar,
                  "Comunicar.DB",
                  {E(ControlComunicar), E(Control), T(Tipo, 20), T(Detalle, 50), T(Otros, 20)},
                  {O({Control, Tipo}), O({ControlComunicar})},
                  {Control}});
    }
    {
        using namespace Campos::HistoriasClinicas;
        // Built by hand because it needs a display format, which no helper takes. The quotes
        // inside the format keep "de" and "del" as plain words instead of date codes.
        DefCampo fechaHora{FechaHora, TipoCampo::FechaHora,
                           0,         ClaseCampo::Calculado,
                           {},        "dd 'de' MMMM 'del' yyyy',' hh:mm"};
        t.append({9,
                  Tablas::HistoriasClinicas,
                  "HistoriasClinicas.DB",
                  {E(Control), DH(Fecha), Memo(Texto), fechaHora},
                  {O({Control, Fecha})}});
    }
    {
        using namespace Campos::MovimientosDeCaja;
        t.append({10,
                  Tablas::MovimientosDeCaja,
                  "MovimientosDeCaja.db",
                  // The amount texts hold the largest amount, "1.000.000.000,00".
                  {E(Control), D(Fecha), T(Paciente, 50), T(Detalle, 50), F(Importe),
                   CalcT(Entradas, 16), CalcT(Salidas, 16)},
                  {O({Fecha, Control})},
                  {Fecha}});
    }
    {
        using namespace Campos::CierresDeCaja;
        t.append({11,
                  Tablas::CierresDeCaja,
                  "CierresDeCaja.db",
                  {D(Fecha), M(SaldoInicial), M(SaldoFinal), M(Entradas), EC(CantidadDeEntradas),
                   M(Salidas), EC(CantidadDeSalidas)},
                  {O({Fecha})},
                  {},
                  {{Fecha}}});
    }
    {
        using namespace Campos::Imagenes;
        // All the images of one patient lie together, by date, so they can be read as one range of
        // the key.
        t.append({12,
                  Tablas::Imagenes,
                  "Imagenes.db",
                  {E(Control), E(ControlPaciente), D(Fecha), T(Archivo, 250), EC(Tipo),
                   Memo(Descripcion)},
                  {O({ControlPaciente, Fecha})}});
    }
    {
        using namespace Campos::Laboratorios;
        t.append({13,
                  Tablas::Laboratorios,
                  "Laboratorios.db",
                  {E(Control), T(Laboratorio, 50), E(Direccion), E(Telefono)},
                  {O({Laboratorio}), O({Control})}});
    }
    {
        using namespace Campos::Proveedores;
        t.append({14,
                  Tablas::Proveedores,
                  "Proveedores.db",
                  {E(Control), T(Proveedor, 50), E(Direccion), E(Telefono)},
                  {O({Proveedor}), O({Control})}});
    }
    {
        using namespace Campos::Tarjetas;
        t.append({15,
                  Tablas::Tarjetas,
                  "Tarjetas.DB",
                  {E(Control), T(Tarjeta, 50), T(NroDeComercio, 20), E(Direccion), E(Telefono)},
                  {O({Tarjeta}), O({Control})}});
    }
    return t;
}

} // namespace

// The index counts every field, calculated ones too. It is also the place of a stored value only
// because stored fields come first.
int DefTabla::indiceCampo(const QString& nombreCampo) const
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].nombre.compare(nombreCampo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An order matches only with the same fields in the same sequence: asking for Apellido alone
// doesn't find Apellido, Nombre. Case and blanks around the names asked for are ignored; null
// means no such order.
const DefOrden* DefTabla::orden(const QStringList& buscados) const
{
    for (const DefOrden& o : ordenes) {
        if (o.campos.size() != buscados.size()) continue;
        bool igual = true;
        for (int i = 0; i < buscados.size() && igual; ++i)
            igual = o.campos[i].compare(buscados[i].trimmed(), Qt::CaseInsensitive) == 0;
        if (igual) return &o;
    }
    return nullptr;
}

// The pointers lead into `campos` of this object, so they last only as long as it does and while
// the list is not changed.
QList<const DefCampo*> DefTabla::almacenados() const
{
    QList<const DefCampo*> r;
    for (const DefCampo& c : campos)
        if (c.clase == ClaseCampo::Almacenado) r << &c;
    return r;
}

namespace Definiciones {

// The list is built on the first call, and C++ makes that safe when several threads arrive at
// once. It is const, so pointers into it stay good.
const QList<DefTabla>& Tablas()
{
    static const QList<DefTabla> tablas = construir();
    return tablas;
}

const DefTabla* BuscarTabla(const QString& nombre)
{
    for (const DefTabla& t : Tablas())
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0 ||
            t.archivo.compare(nombre, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// For names that must exist: an unknown one throws, while BuscarTabla() answers null.
const DefTabla& Tabla(const QString& nombre)
{
    if (const DefTabla* t = BuscarTabla(nombre)) return *t;
    throw ErrorDeBaseDeDatos(QStringLiteral("La tabla %1 no existe").arg(nombre));
}

const DefTabla& TablaControl()
{
    return Tabla(QStringLiteral("Control"));
}

} // namespace Definiciones

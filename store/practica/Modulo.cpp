/*
 * Creates the practice's tables, queries and data sources, ties them together and runs the data
 * rules on their events. The constructor builds the objects, links the patient's details to the
 * current patient and binds the handlers, and only then opens the tables. From there on the data
 * sets call the handlers back: to fill calculated fields, to give new rows their defaults and a
 * number drawn through tControl, and to ask about a changed patient card before leaving it. At the
 * end DataModuleDestroy stops following other copies, saves and closes, and the destructor deletes
 * the data objects while the store still exists.
 */
#include "Modulo.h"

#include "Carpetas.h"
#include "ErrorDeBaseDeDatos.h"
#include "Formatos.h"
#include "NombresSql.h"
#include "Operador.h"
#include "SiguienteControl.h"

#include <QDate>
#include <QDir>
#include <QLocale>

namespace {

// The fields of qTurnos, in the order its grid data is described. Turno and Estado are marked
// Calculado: qTurnosCalcFields works them out for each row from the current patient, so they have
// no stored value of their own.
QList<DefCampo> camposDeQTurnos()
{
    using namespace Campos::Turnos;
    DefCampo hora{Hora, TipoCampo::Hora};
    hora.formato = QStringLiteral("hh:mm");
    auto texto = [](QLatin1StringView n, int t, ClaseCampo c = ClaseCampo::Almacenado) {
        return DefCampo{n, TipoCampo::Texto, t, c};
    };
    return {DefCampo{Fecha, TipoCampo::Fecha},
            hora,
            DefCampo{ControlPaciente1, TipoCampo::Entero},
            texto(Paciente1, 50),
            texto(EstadoPaciente1, 20),
            DefCampo{ControlPaciente2, TipoCampo::Entero},
            texto(Paciente2, 50),
            texto(EstadoPaciente2, 20),
            texto(Turno, 20, ClaseCampo::Calculado),
            texto(Estado, 20, ClaseCampo::Calculado)};
}

QString recortado(const TDataSet& d, QLatin1StringView campo)
{
    return d.Campo(campo).ComoTexto().trimmed();
}

} // namespace

// Each part is trimmed, and a blank one is dropped together with the words around it. Street
// "Mitre", number "120", floor "2", no flat, code "2000" and town "Rosario" give "Mitre nro. 120
// Piso 2º, 2000, Rosario", with no trace of "Dpto.".
QString ReglasDeDatos::DireccionEnUnaLinea(const QString& calle, const QString& nro,
                                           const QString& piso, const QString& dpto,
                                           const QString& cp, const QString& localidad)
{
    QString s;
    auto agregar = [&s](const QString& antes, const QString& valor, const QString& despues = {}) {
        const QString v = valor.trimmed();
        if (!v.isEmpty()) s += antes + v + despues;
    };
    agregar({}, calle);
    agregar(QStringLiteral(" nro. "), nro);
    agregar(QStringLiteral(" Piso "), piso, QStringLiteral("º"));
    agregar(QStringLiteral(" Dpto. "), dpto);
    agregar(QStringLiteral(", "), cp);
    agregar(QStringLiteral(", "), localidad);
    // The limit applies to the joined text, so a long address loses its end, the town first.
    return s.left(100);
}

// Takes over the store. Every data object is created with the module as its parent, which is how
// the destructor and the change following find them. The order of the steps counts: a source needs
// its table or query, and the master links and query parameters need dPacientes.
TModulo::TModulo(std::unique_ptr<TBaseDeDatos> base, const QString& carpetaDelPrograma,
                 const QString& carpetaWindows, QObject* padre)
    : QObject(padre), base_(std::move(base)), carpetaDelPrograma_(carpetaDelPrograma),
      carpetaWindows_(carpetaWindows)
{
    setObjectName(QStringLiteral("Modulo"));
    tTurnos = tabla(QStringLiteral("Turnos.db"), QStringLiteral("tTurnos"));
    tNotas = tabla(QStringLiteral("Notas.db"), QStringLiteral("tNotas"));
    tPacientes = tabla(QStringLiteral("Pacientes.DB"), QStringLiteral("tPacientes"));
    tControl = tabla(QStringLiteral("Control.DB"), QStringLiteral("tControl"));
    tObrasSociales = tabla(QStringLiteral("ObrasSociales.db"), QStringLiteral("tObrasSociales"));
    tDirecciones = tabla(QStringLiteral("Direcciones.db"), QStringLiteral("tDirecciones"));
    tProfesional = tabla(QStringLiteral("Profesional.db"), QStringLiteral("tProfesional"));
    tComunicar = tabla(QStringLiteral("Comunicar.DB"), QStringLiteral("tComunicar"));
    tHC = tabla(QStringLiteral("HistoriasClinicas.DB"), QStringLiteral("tHC"));
    tCaja = tabla(QStringLiteral("MovimientosDeCaja.db"), QStringLiteral("tCaja"));
    tCierreDeCaja = tabla(QStringLiteral("CierresDeCaja.db"), QStringLiteral("tCierreDeCaja"));
    tImagenes = tabla(QStringLiteral("Imagenes.db"), QStringLiteral("tImagenes"));
    tLaboratorios = tabla(QStringLiteral("Laboratorios.db"), QStringLiteral("tLaboratorios"));
    tProveedores = tabla(QStringLiteral("Proveedores.db"), QStringLiteral("tProveedores"));
    tTarjetas = tabla(QStringLiteral("Tarjetas.DB"), QStringLiteral("tTarjetas"));

    dTurnos = fuente(tTurnos, QStringLiteral("dTurnos"));
    dNotas = fuente(tNotas, QStringLiteral("dNotas"));
    dPacientes = fuente(tPacientes, QStringLiteral("dPacientes"));
    dObrasSociales = fuente(tObrasSociales, QStringLiteral("dObrasSociales"));
    dDirecciones = fuente(tDirecciones, QStringLiteral("dDirecciones"));
    dProfesional = fuente(tProfesional, QStringLiteral("dProfesional"));
    dComunicar = fuente(tComunicar, QStringLiteral("dComunicar"));
    dHC = fuente(tHC, QStringLiteral("dHC"));
    dCaja = fuente(tCaja, QStringLiteral("dCaja"));
    dCierreDeCaja = fuente(tCierreDeCaja, QStringLiteral("dCierreDeCaja"));
    dImagenes = fuente(tImagenes, QStringLiteral("dImagenes"));
    dLaboratorios = fuente(tLaboratorios, QStringLiteral("dLaboratorios"));
    dProveedores = fuente(tProveedores, QStringLiteral("dProveedores"));
    dTarjetas = fuente(tTarjetas, QStringLiteral("dTarjetas"));

    const DefTabla& direcciones = Definiciones::Tabla(Tablas::Direcciones);
    const DefTabla& comunicar = Definiciones::Tabla(Tablas::Comunicar);
    // Names from the definitions' constants (NombresSql.h).
    qTurnos = new TConsulta(
        *base_, QStringLiteral("qTurnos"),
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :Control OR %3 = :Control ORDER BY %4, %5")
            .arg(NombreSql(Tablas::Turnos), NombreSql(Campos::Turnos::ControlPaciente1),
                 NombreSql(Campos::Turnos::ControlPaciente2), NombreSql(Campos::Turnos::Fecha),
                 NombreSql(Campos::Turnos::Hora)),
        camposDeQTurnos(), nullptr, this);
    qDirecciones = new TConsulta(
        *base_, QStringLiteral("qDirecciones"),
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :Control")
            .arg(NombreSql(Tablas::Direcciones), NombreSql(Campos::Direcciones::Control)),
        direcciones.campos, &direcciones, this);
    qComunicar =
        new TConsulta(*base_, QStringLiteral("qComunicar"),
                      QStringLiteral("SELECT * FROM %1 WHERE %2 = :Control")
                          .arg(NombreSql(Tablas::Comunicar), NombreSql(Campos::Comunicar::Control)),
                      comunicar.campos, &comunicar, this);
    dqTurnos = fuente(qTurnos, QStringLiteral("dqTurnos"));
    dqDirecciones = fuente(qDirecciones, QStringLiteral("dqDirecciones"));
    dqComunicar = fuente(qComunicar, QStringLiteral("dqComunicar"));
    // The :Control of qTurnos comes from the current patient. The other two queries are given no
    // parameter source here.
    qTurnos->EstablecerFuenteDeParametros(dPacientes);

    // Details follow the current patient.
    tDirecciones->EstablecerMaestro(dPacientes, Campos::Pacientes::Control);
    tComunicar->EstablecerMaestro(dPacientes, Campos::Pacientes::Control);
    tHC->EstablecerMaestro(dPacientes, Campos::Pacientes::Control);
    tImagenes->EstablecerMaestro(dPacientes, Campos::Pacientes::Control);

    // A slot is free when its Paciente1 is blank, so the free-slot filter tests that field.
    tTurnos->DefinirFiltroCampoEnBlanco(Campos::Turnos::Paciente1);

    using namespace std::placeholders;
    tTurnos->AlCalcularCampos = std::bind(&TModulo::tTurnosCalcFields, this, _1);
    tPacientes->AlCalcularCampos = std::bind(&TModulo::tPacientesCalcFields, this, _1);
    tDirecciones->AlCalcularCampos = std::bind(&TModulo::tDireccionesCalcFields, this, _1);
    // The query has the same fields as the address table, so one handler serves both.
    qDirecciones->AlCalcularCampos = std::bind(&TModulo::tDireccionesCalcFields, this, _1);
    qTurnos->AlCalcularCampos = std::bind(&TModulo::qTurnosCalcFields, this, _1);
    tHC->AlCalcularCampos = std::bind(&TModulo::tHCCalcFields, this, _1);
    tCaja->AlCalcularCampos = std::bind(&TModulo::tCajaCalcFields, this, _1);
    tPacientes->AlNuevoRegistro = std::bind(&TModulo::tPacientesNewRecord, this, _1);
    tObrasSociales->AlNuevoRegistro = std::bind(&TModulo::tObrasSocialesNewRecord, this, _1);
    tLaboratorios->AlNuevoRegistro = std::bind(&TModulo::tLaboratoriosNewRecord, this, _1);
    tProveedores->AlNuevoRegistro = std::bind(&TModulo::tProveedoresNewRecord, this, _1);
    tTarjetas->AlNuevoRegistro = std::bind(&TModulo::tTarjetasNewRecord, this, _1);
    tPacientes->AntesDeDesplazar = std::bind(&TModulo::tPacientesBeforeScroll, this, _1);
    connect(dPacientes, &TDataSource::DatosCambiados, this, &TModulo::dPacientesDataChange);

    // Must stay last: opening tables may already read rows and call the handlers bound above.
    DataModuleCreate();
}

TModulo::~TModulo()
{
    // Returns at once if the data was already closed by an earlier direct call.
    DataModuleDestroy();
    // The data objects go before the store they read from and lock rows in.
    const QObjectList objetos = children();
    // Left to the QObject destructor, the children would be deleted only after the member base_
    // was gone. The list is a copy because each child removes itself from children() as it is
    // deleted.
    qDeleteAll(objetos);
}

TTabla* TModulo::tabla(const QString& nombre, const QString& objeto)
{
    auto* t = new TTabla(*base_, nombre, this);
    t->setObjectName(objeto);
    return t;
}

TDataSource* TModulo::fuente(TDataSet* d, const QString& nombre)
{
    return new TDataSource(d, nombre, this);
}

// Prepares the folders and opens the tables. The patients are opened before the four detail tables
// that follow them. tControl is not in the list; it is only handed to SiguienteControl when a new
// row needs a number.
void TModulo::DataModuleCreate()
{
    // Keeps the promise of a trailing separator when the caller left it out: "C:/Practica" becomes
    // "C:/Practica/".
    if (!carpetaDelPrograma_.endsWith(u'/')) carpetaDelPrograma_ += u'/';
    // The private folder of this copy. Its parent is the per-machine
    // configuration folder, which may not exist yet on a new machine.
    carpetaPrivada_ = QDir(carpetaWindows_).filePath(QStringLiteral("Temp/Kovrel"));
    try {
        // Thrown inside the try, so a missing private folder is reported like a failed opening,
        // and no table is opened.
        if (!Carpetas::Crear(carpetaPrivada_, Carpetas::Privada))
            throw ErrorDeBaseDeDatos(
                QStringLiteral("No se puede crear la carpeta privada %1").arg(carpetaPrivada_));
        for (TTabla* t :
             {tTurnos, tNotas, tPacientes, tObrasSociales, tDirecciones, tProfesional, tComunicar,
              tHC, tImagenes, tCaja, tCierreDeCaja, tLaboratorios, tProveedores, tTarjetas})
            t->Abrir();
    } catch (const ErrorDeBaseDeDatos& e) {
        // The tables after the failing one stay closed; the program goes on.
        TOperador::Actual().Error(e.mensaje());
    }
}

// A second call, or a call after the data was closed, does nothing. The list of data sets is taken
// at this moment, so one created later under the module would not be followed.
void TModulo::SeguirLosCambiosDeOtrosPuestos()
{
    if (seguimiento_ || destruido_) return;
    seguimiento_ = std::make_unique<TSeguimientoDeCambios>(*base_, findChildren<TDataSet*>());
    // Signal joined to signal: the module passes the news on, so screens need only know the module
    // and can connect before seguimiento_ exists.
    connect(seguimiento_.get(), &TSeguimientoDeCambios::Seguido, this,
            &TModulo::OtrosPuestosCambiaron);
}

// Saves and closes the data, one table after another. It may be called directly and again by the
// destructor; only the first call does the work.
void TModulo::DataModuleDestroy()
{
    if (destruido_) return;
    // Set before any work, so a repeated call returns at once and the following cannot be started
    // again.
    destruido_ = true;
    // Stopped first, so that no change from another copy is read into data sets that are being
    // closed.
    seguimiento_.reset();
    auto grabarSiEdita = [](TDataSet* d) {
        if (d->Estado() == EstadoDataSet::Edicion) d->Grabar();
    };
    // Every step has its own try: a database error in one table is shown to the user and the
    // remaining tables are still closed.
    auto paso = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErrorDeBaseDeDatos& e) {
            TOperador::Actual().Error(e.mensaje());
        }
    };
    // A save that fails is reported and the table is closed all the same.
    auto grabarYCerrar = [&](TTabla* t) {
        // Saving and closing are separate steps, because an error in the first would otherwise
        // skip the second.
        paso([&] { grabarSiEdita(t); });
        paso([&] { t->Cerrar(); });
    };
    for (TTabla* t : {tTarjetas, tProveedores, tLaboratorios})
        grabarYCerrar(t);
    paso([&] { tCierreDeCaja->Cerrar(); });
    paso([&] { tCaja->Cerrar(); });
    paso([&] { qTurnos->Cerrar(); });
    paso([&] { tComunicar->Cerrar(); });
    paso([&] { tProfesional->Cerrar(); });
    paso([&] { tDirecciones->Cerrar(); });
    // tHC and tImagenes go before tPacientes, their master, so their rows are saved while the
    // patient they belong to is still current. A patient card in edit is saved here directly,
    // without the question asked on leaving it.
    for (TTabla* t : {tObrasSociales, tHC, tImagenes, tPacientes, tNotas})
        grabarYCerrar(t);
    paso([&] { tTurnos->Cerrar(); });
    paso([&] { qDirecciones->Cerrar(); });
    paso([&] { qComunicar->Cerrar(); });
    // Closed after all the tables whose new rows take their numbers through it.
    paso([&] { tControl->Cerrar(); });
}

// Goes through every table except tControl and does not stop at the first failure: if the notes
// cannot be stored, the slots are still tried and the result is false.
bool TModulo::GrabarEdicionesPendientes()
{
    bool todas = true;
    for (TTabla* t :
         {tTarjetas, tProveedores, tLaboratorios, tCierreDeCaja, tCaja, tComunicar, tProfesional,
          tDirecciones, tObrasSociales, tHC, tImagenes, tPacientes, tNotas, tTurnos}) {
        // A closed table, or a row opened for editing but not changed, has nothing to store.
        if (!t->Activo() || !t->EnEdicion() || !t->Modificado()) continue;
        try {
            // The user may answer no, which cancels the edit; that counts as settled, and the
            // result stays true.
            if (t == tPacientes)
                tPacientesBeforeScroll(*t);
            else
                t->Grabar();
        } catch (const ErrorDeBaseDeDatos& e) {
            TOperador::Actual().Error(e.mensaje());
            // Two conditions hold the user back: the row is still in edit, and the error is one
            // that GrabacionReintentable accepts. Any other failure is reported, but does not turn
            // the result false, since trying again would not help.
            if (t->EnEdicion() && GrabacionReintentable(e)) todas = false;
        }
    }
    return todas;
}

// The hour as 24-hour text, such as "09:05"; a slot without a valid hour gives an empty text.
void TModulo::tTurnosCalcFields(TDataSet& d)
{
    const QTime hora = d.Campo(Campos::Turnos::Hora).ComoHora();
    d.Campo(Campos::Turnos::fHora)
        .AsignarValor(hora.isValid() ? hora.toString(QStringLiteral("HH:mm")) : QString());
}

// Surname and name are trimmed before joining. The comma does not depend on them, so a new card
// with both blank shows just ", ".
void TModulo::tPacientesCalcFields(TDataSet& d)
{
    d.Campo(Campos::Pacientes::Paciente)
        .AsignarValor(recortado(d, Campos::Pacientes::Apellido) + QStringLiteral(", ") +
                      recortado(d, Campos::Pacientes::Nombre));
}

// Reads and writes through `d` and not through tDirecciones, because qDirecciones uses this
// handler too.
void TModulo::tDireccionesCalcFields(TDataSet& d)
{
    d.Campo(Campos::Direcciones::Direccion)
        .AsignarValor(ReglasDeDatos::DireccionEnUnaLinea(
            recortado(d, Campos::Direcciones::Calle), recortado(d, Campos::Direcciones::Nro),
            recortado(d, Campos::Direcciones::Piso), recortado(d, Campos::Direcciones::Dpto),
            recortado(d, Campos::Direcciones::CP), recortado(d, Campos::Direcciones::Localidad)));
}

// Tells in which of a slot's two places the current patient is, and shows the state of that place.
// For patient 12, a row with 7 in ControlPaciente1 and 12 in ControlPaciente2 gives "Sobreturno"
// and the value of EstadoPaciente2. A patient in both places counts as "Turno".
void TModulo::qTurnosCalcFields(TDataSet& d)
{
    // TieneFila is tested first so that the patient's field is not read without a current row; in
    // that case the row is taken as "Sobreturno".
    const bool esTurno =
        tPacientes->TieneFila() && d.Campo(Campos::Turnos::ControlPaciente1).Valor() ==
                                       tPacientes->Campo(Campos::Pacientes::Control).Valor();
    d.Campo(Campos::Turnos::Turno)
        .AsignarValor(esTurno ? QStringLiteral("Turno") : QStringLiteral("Sobreturno"));
    d.Campo(Campos::Turnos::Estado)
        .AsignarValor(
            d.Campo(esTurno ? Campos::Turnos::EstadoPaciente1 : Campos::Turnos::EstadoPaciente2)
                .Valor());
}

// FechaHora gets the value of Fecha as it stands; nothing is added to it.
void TModulo::tHCCalcFields(TDataSet& d)
{
    d.Campo(Campos::HistoriasClinicas::FechaHora)
        .AsignarValor(d.Campo(Campos::HistoriasClinicas::Fecha).Valor());
}

// Splits one signed amount into two text columns, of which one is always empty. An amount of -150
// leaves Entradas empty and puts the text of 150, without its sign, in Salidas; zero counts as
// money in.
void TModulo::tCajaCalcFields(TDataSet& d)
{
    const TCampo& importe = d.Campo(Campos::MovimientosDeCaja::Importe);
    const double v = importe.ComoFlotante();
    const bool entrada = v >= 0;
    d.Campo(Campos::MovimientosDeCaja::Entradas)
        .AsignarValor(entrada ? Formatos::TextoDeImporte(v) : QString());
    d.Campo(Campos::MovimientosDeCaja::Salidas)
        .AsignarValor(entrada ? QString() : Formatos::TextoDeImporte(-v));
}

// Fills a new patient card before the user sees it. The record number is taken when the row is
// begun, not when it is saved.
void TModulo::tPacientesNewRecord(TDataSet& d)
{
    d.Campo(Campos::Pacientes::Control)
        .AsignarEntero(SiguienteControl(*tControl, TipoDeNumero::Control));
    // Read once, so both dates below agree even if midnight passes in between.
    const QDate hoy = QDate::currentDate();
    using namespace Campos::Pacientes;
    for (QLatin1StringView c : {Apellido, Nombre, NroAfiliado, Observaciones, Contraindicaciones,
                                TipoDeDocumento, NroDeDocumento})
        d.Campo(c).AsignarTexto(QString());
    d.Campo(Campos::Pacientes::FechaDeNacimiento).AsignarFecha(hoy);
    d.Campo(Campos::Pacientes::FechaDeAlta).AsignarFecha(hoy);
    // ObraSocial starts at -1, unlike Direccion and Telefono, which start at 0; code that tests
    // for an unset value must keep the two apart.
    d.Campo(Campos::Pacientes::ObraSocial).AsignarEntero(-1);
    d.Campo(Campos::Pacientes::Direccion).AsignarEntero(0);
    d.Campo(Campos::Pacientes::Telefono).AsignarEntero(0);
}

// The four directory tables name their record number and defaults alike.
void TModulo::directorioNuevo(TDataSet& d, QLatin1StringView campoNombre)
{
    // The names in Campos::Laboratorios stand for all four tables, so renaming Control, Direccion
    // or Telefono in one of them would break this. The numbers are of the same kind as the
    // patients', TipoDeNumero::Control, and not one series per table.
    d.Campo(Campos::Laboratorios::Control)
        .AsignarEntero(SiguienteControl(*tControl, TipoDeNumero::Control));
    d.Campo(campoNombre).AsignarTexto(QString());
    d.Campo(Campos::Laboratorios::Direccion).AsignarEntero(0);
    d.Campo(Campos::Laboratorios::Telefono).AsignarEntero(0);
}

// The shared defaults come first, then the one field that only this directory adds.
void TModulo::tObrasSocialesNewRecord(TDataSet& d)
{
    directorioNuevo(d, Campos::ObrasSociales::ObraSocial);
    d.Campo(Campos::ObrasSociales::CUIT).AsignarTexto(QString());
}

void TModulo::tLaboratoriosNewRecord(TDataSet& d)
{
    directorioNuevo(d, Campos::Laboratorios::Laboratorio);
}

void TModulo::tProveedoresNewRecord(TDataSet& d)
{
    directorioNuevo(d, Campos::Proveedores::Proveedor);
}

void TModulo::tTarjetasNewRecord(TDataSet& d)
{
    directorioNuevo(d, Campos::Tarjetas::Tarjeta);
    d.Campo(Campos::Tarjetas::NroDeComercio).AsignarTexto(QString());
}

// Runs before the patients table leaves its row, and is also called by GrabarEdicionesPendientes.
// An unchanged card passes without a question. An error from Grabar is not caught here: it reaches
// the caller, which can then report it and find the card still in edit.
void TModulo::tPacientesBeforeScroll(TDataSet& d)
{
    if (!d.EnEdicion() || !d.Modificado()) return;
    if (TOperador::Actual().Pregunta(QStringLiteral(
            "La ficha del paciente ha sido modificada, ¿desea guardar los cambios?")))
        d.Grabar();
    else
        d.Cancelar();
}

// Sends the current patient's name to the main window on any change in dPacientes, whichever field
// it was.
void TModulo::dPacientesDataChange(TCampo*)
{
    // Under another header the caption belongs to something else, and a patient change must not
    // overwrite it. EstablecerCabeceraActiva only stores the header, so the text goes out with the
    // next data change.
    if (cabeceraActiva_ != QLatin1String("Pacientes")) return;
    emit SeleccionActivaCambiada(u' ' + tPacientes->Campo(Campos::Pacientes::Paciente).ComoTexto());
}

/*
 * Drives a cursor over one current row, with browse, edit and insert states, on top of reading
 * hooks such as leerExtremo, leerVecino and releer that derived classes supply. Moves first go
 * through salirDeFila, which settles a pending edit; ponerFila then installs the new row and works
 * out its calculated fields. Editar locks the row and rereads it, Grabar writes it and lets the
 * lock go, and Cancelar restores the copy in filaGuardada_. Operations hold an AvisoDiferido while
 * they work, so listeners hear about state and row when the outermost one ends.
 */
#include "DataSet.h"

#include "BaseDeDatos.h"
#include "ErrorDeBaseDeDatos.h"

#include <QSqlQuery>

bool GrabacionReintentable(const ErrorDeBaseDeDatos& error)
{
    using Tipo = ErrorDeBaseDeDatos::Tipo;
    return error.tipo() != Tipo::RegistroBloqueado && error.tipo() != Tipo::RegistroInexistente;
}

TDataSet::TDataSet(TBaseDeDatos& base, const QString& nombre, const QList<DefCampo>& campos,
                   const DefTabla* tablaBase, QObject* padre)
    : QObject(padre), base_(base), nombre_(nombre), tablaBase_(tablaBase)
{
    setObjectName(nombre);
    for (int i = 0; i < campos.size(); ++i) {
        campos_.push_back(std::make_unique<TCampo>(*this, i, campos[i]));
        int enBase = -1;
        if (tablaBase_ && campos[i].clase == ClaseCampo::Almacenado) {
            enBase = tablaBase_->indiceCampo(campos[i].nombre);
        }
        almacenados_.push_back(enBase);
    }
    fila_ = filaVacia();
}

TDataSet::~TDataSet()
{
    // The data module closes its datasets in its own order; this only makes
    // sure no lock outlives the object.
    liberarBloqueo();
}

TCampo* TDataSet::BuscarCampo(QLatin1StringView nombre) const
{
    for (const auto& c : campos_)
        if (c->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

TCampo* TDataSet::BuscarCampo(const QString& nombre) const
{
    for (const auto& c : campos_)
        if (c->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

TCampo& TDataSet::Campo(QLatin1StringView nombre) const
{
    if (TCampo* c = BuscarCampo(nombre)) return *c;
    throw ErrorDeBaseDeDatos(QStringLiteral("%1: no existe el campo '%2'").arg(nombre_, nombre));
}

TCampo& TDataSet::Campo(const QString& nombre) const
{
    if (TCampo* c = BuscarCampo(nombre)) return *c;
    throw ErrorDeBaseDeDatos(QStringLiteral("%1: no existe el campo '%2'").arg(nombre_, nombre));
}

// valores is sized to the field count even with no row, because AsignarValorDeCampo writes into it
// by index without growing it.
Fila TDataSet::filaVacia() const
{
    Fila f;
    f.valores.resize(CantidadDeCampos());
    return f;
}

void TDataSet::exigirActivo() const
{
    if (estado_ == EstadoDataSet::Cerrado)
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::EstadoInvalido,
                                 QStringLiteral("%1: la tabla no está abierta").arg(nombre_));
}

void TDataSet::exigirTablaBase() const
{
    if (!tablaBase_)
        throw ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::EstadoInvalido,
            QStringLiteral("%1: los datos no se pueden modificar").arg(nombre_));
}

QVariant TDataSet::ValorDeCampo(int indice) const
{
    // While calcular runs the handler, reads come from the row being calculated, which need not be
    // the current one: TConsulta calculates all its kept rows this way.
    const Fila& f = filaCalculada_ ? *filaCalculada_ : fila_;
    return f.valores.value(indice);
}

void TDataSet::AsignarValorDeCampo(int indice, const QVariant& valor)
{
    // Inside the handler values go straight into that row: no edit state is needed, modificado_
    // stays as it was and no signal is sent.
    if (filaCalculada_) {
        filaCalculada_->valores[indice] = valor;
        return;
    }
    if (!EnEdicion())
        throw ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::EstadoInvalido,
            QStringLiteral("%1: el registro no está en modo de edición").arg(nombre_));
    if (Campo(indice).EsCalculado()) return;
    fila_.valores[indice] = valor;
    modificado_ = true;
    fila_.busquedasLeidas = false; // the key of a lookup may be what changed
    calcular(fila_);
    if (deshabilitado_ == 0)
        emit CampoCambiado(indice);
    else
        cambiosPendientes_ = true;
}

// Fills the lookup fields first, one query each, and then calls AlCalcularCampos, so the handler
// can use the lookup results. A lookup whose local field is null, or whose key finds nothing, ends
// as null. A row with busquedasLeidas set keeps the lookup values it has.
void TDataSet::calcular(Fila& fila)
{
    for (const auto& c : campos_) {
        const DefCampo& d = c->Definicion();
        if (d.clase != ClaseCampo::Busqueda || fila.busquedasLeidas) continue;
        const TCampo* local = BuscarCampo(d.busqueda.campoLocal);
        const QVariant clave = local ? fila.valores.value(local->Indice()) : QVariant();
        QVariant resultado;
        if (!clave.isNull()) {
            base_.Leer(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(TBaseDeDatos::Id(d.busqueda.campoResultado),
                                TBaseDeDatos::Id(d.busqueda.tabla),
                                TBaseDeDatos::Id(d.busqueda.campoClave)),
                       {clave}, [&resultado](const TLectorDeFilas& q) {
                           // If several rows match the key, the first non-null result stays.
                           if (resultado.isNull()) resultado = q.Valor(0);
                       });
        }
        fila.valores[c->Indice()] = resultado.isNull() ? QVariant() : c->Normalizar(resultado);
    }
    if (!AlCalcularCampos) return;
    // The previous row is put back even when the handler throws, so nested calculations return to
    // the right row and later reads do not go to a row that may no longer exist.
    Fila* anterior = filaCalculada_;
    filaCalculada_ = &fila;
    try {
        AlCalcularCampos(*this);
    } catch (...) {
        filaCalculada_ = anterior;
        throw;
    }
    filaCalculada_ = anterior;
}

// Disabled controls are checked first: HabilitarControles then announces everything later.
// Otherwise a running operation leaves the notice to its AvisoDiferido, and only outside both is
// the signal sent, with a changed set announced before the row.
void TDataSet::avisarFila()
{
    if (deshabilitado_ > 0) {
        cambiosPendientes_ = true;
        return;
    }
    if (operaciones_ > 0) {
        filaPendiente_ = true;
        return;
    }
    if (conjuntoCambiado_) {
        conjuntoCambiado_ = false;
        emit ConjuntoCambiado();
    }
    emit FilaCambiada();
}

void TDataSet::avisarEstado()
{
    if (deshabilitado_ > 0) {
        cambiosPendientes_ = true;
        return;
    }
    if (operaciones_ > 0) {
        estadoPendiente_ = true;
        return;
    }
    emit EstadoCambiado();
}

// Only the outermost operation sends the notices. When Refrescar has to post an edit, Grabar's own
// AvisoDiferido finds the count still above zero and leaves them to Refrescar.
TDataSet::AvisoDiferido::~AvisoDiferido()
{
    if (--d_.operaciones_ > 0) return;
    const bool estado = d_.estadoPendiente_;
    const bool fila = d_.filaPendiente_;
    // Cleared before the signals go out, so a listener that starts another operation on this
    // dataset sets them afresh and has its own notices sent.
    d_.estadoPendiente_ = d_.filaPendiente_ = false;
    try {
        if (estado) d_.avisarEstado();
        if (fila) d_.avisarFila();
    } catch (...) {
        // A bound control failing to show the row must not undo the operation.
    }
}

void TDataSet::ponerFila(const Fila& fila, bool hay)
{
    fila_ = hay ? fila : filaVacia();
    tieneFila_ = hay;
    if (hay) calcular(fila_);
    avisarFila();
}

void TDataSet::Abrir()
{
    AvisoDiferido aviso(*this);
    if (Activo()) return;
    // The state changes only after both the data and the first row have been read, so an exception
    // from either leaves the dataset closed.
    abrirDatos();
    Fila f;
    bool hay = false;
    try {
        hay = leerExtremo(false, f);
    } catch (...) {
        // A table that cannot be read stays closed.
        cerrarDatos();
        throw;
    }
    estado_ = EstadoDataSet::Consulta;
    modificado_ = false;
    invalidarCuentas();
    ponerFila(f, hay);
    // The first argument stands for the end and the second for the beginning: an empty set is at
    // both, a set with rows only at its beginning.
    posicionar(!hay, true);
    if (hay) posicion_ = 1;
    avisarEstado();
}

void TDataSet::Cerrar()
{
    AvisoDiferido aviso(*this);
    if (!Activo()) return;
    liberarBloqueo();
    cerrarDatos();
    estado_ = EstadoDataSet::Cerrado;
    modificado_ = false;
    fila_ = filaVacia();
    tieneFila_ = false;
    posicionar(true, true);
    invalidarCuentas();
    avisarEstado();
    avisarFila();
}

// Settles the edit before the row is left: a changed row is posted, an untouched one is cancelled.
// If Grabar or the AntesDeDesplazar handler throws, the exception reaches the caller before it has
// moved. cambiaDeFila is false when the call is not a move, as in Refrescar, and the handler is
// then not called.
void TDataSet::salirDeFila(bool cambiaDeFila)
{
    exigirActivo();
    if (cambiaDeFila && AntesDeDesplazar) AntesDeDesplazar(*this);
    if (!EnEdicion()) return;
    if (modificado_)
        Grabar();
    else
        Cancelar();
}

void TDataSet::Primero()
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    ponerPrimeraFila();
}

void TDataSet::ponerPrimeraFila()
{
    Fila f;
    const bool hay = leerExtremo(false, f);
    ponerFila(f, hay);
    posicionar(!hay, true);
    posicion_ = hay ? 1 : 0;
}

void TDataSet::reubicarAlPrincipio()
{
    AvisoDiferido aviso(*this);
    olvidarFilas();
    invalidarCuentas();
    ponerPrimeraFila();
}

void TDataSet::Ultimo()
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    Fila f;
    const bool hay = leerExtremo(true, f);
    ponerFila(f, hay);
    // At end only once next is asked for past this row.
    posicionar(!hay, !hay);
    // The last row's number is the row count when that is known. Otherwise -1 leaves it for
    // NumeroDeRegistro to work out on request.
    posicion_ = hay && cantidad_ >= 0 ? cantidad_ : -1;
}

void TDataSet::Siguiente()
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    if (!tieneFila_) {
        posicionar(true, inicio_);
        return;
    }
    Fila f;
    if (leerVecino(fila_, true, f)) {
        ponerFila(f, true);
        posicionar(false, false);
        if (posicion_ > 0) ++posicion_;
    } else {
        // Past the last row the cursor stays on it and only the end mark is raised, so a loop that
        // moves until the end stops here.
        posicionar(true, inicio_);
    }
}

void TDataSet::Anterior()
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    if (!tieneFila_) {
        posicionar(fin_, true);
        return;
    }
    Fila f;
    if (leerVecino(fila_, false, f)) {
        ponerFila(f, true);
        posicionar(false, false);
        if (posicion_ > 1) --posicion_;
    } else {
        posicionar(fin_, true);
    }
}

int TDataSet::CantidadDeRegistros()
{
    exigirActivo();
    if (cantidad_ < 0) cantidad_ = contar();
    return int(cantidad_);
}

int TDataSet::NumeroDeRegistro()
{
    exigirActivo();
    if (!tieneFila_ || estado_ == EstadoDataSet::Insercion) return 0;
    if (posicion_ < 0) posicion_ = posicionDe(fila_);
    return int(posicion_);
}

TDataSet::Ubicacion TDataSet::Ubicar(const Fila& fila)
{
    // Datasets that hold their rows count them at no cost.
    exigirActivo();
    Ubicacion u;
    u.posicion = posicionDe(fila);
    u.cantidad = CantidadDeRegistros();
    u.posicionExacta = u.cantidadExacta = true;
    return u;
}

void TDataSet::liberarBloqueo()
{
    if (filaBloqueada_ != 0 && tablaBase_)
        base_.Bloqueos().LiberarFila(tablaBase_->numero, filaBloqueada_, this);
    filaBloqueada_ = 0;
}

void TDataSet::Editar()
{
    AvisoDiferido aviso(*this);
    exigirActivo();
    if (EnEdicion()) return;
    // An empty dataset starts a new row instead, as the windows expect.
    if (!tieneFila_) {
        Agregar();
        return;
    }
    exigirTablaBase();
    // The lock is taken before the row is read again, so that the edit starts from the latest
    // stored row and other copies that respect the lock cannot change it meanwhile.
    if (!base_.Bloqueos().TomarFila(tablaBase_->numero, fila_.id, this))
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroBloqueado,
                                 QStringLiteral("El registro está siendo usado por otro usuario"));
    filaBloqueada_ = fila_.id;
    Fila actual;
    bool hay = false;
    try {
        hay = releer(fila_.id, actual);
    } catch (...) {
        liberarBloqueo();
        throw;
    }
    if (!hay) {
        liberarBloqueo();
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("El registro fue eliminado por otro usuario"));
    }
    fila_ = actual;
    calcular(fila_);
    // The row as it stood when the edit began: what cancel goes back to, and
    // what a post after a lost connection checks it against.
    filaGuardada_ = fila_;
    teniaFila_ = true;
    estado_ = EstadoDataSet::Edicion;
    modificado_ = false;
    avisarEstado();
    avisarFila();
}

void TDataSet::Agregar()
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    exigirTablaBase();
    filaGuardada_ = fila_;
    teniaFila_ = tieneFila_;
    Fila nueva = filaVacia();
    asignarEnlace(nueva);
    fila_ = nueva;
    tieneFila_ = true;
    // The insert state must be set before the handler runs, because AsignarValorDeCampo refuses
    // values outside edit or insert.
    estado_ = EstadoDataSet::Insercion;
    try {
        if (AlNuevoRegistro) {
            // The handler's values are defaults, not the user's changes.
            AlNuevoRegistro(*this);
        }
        calcular(fila_);
    } catch (...) {
        estado_ = EstadoDataSet::Consulta;
        fila_ = filaGuardada_;
        tieneFila_ = teniaFila_;
        modificado_ = false;
        throw;
    }
    // With the flag cleared, leaving a new row nobody has filled in cancels it instead of posting
    // it.
    modificado_ = false;
    avisarEstado();
    avisarFila();
}

void TDataSet::AgregarYGrabar(const std::function<void()>& llenar)
{
    AvisoDiferido aviso(*this);
    // A failure here leaves the row it was on as it was, in edit if it was.
    Agregar();
    try {
        if (llenar) llenar();
        Grabar();
    } catch (...) {
        // The state is tested because Grabar may fail after the row was inserted, when estado_ is
        // already Consulta and there is nothing left to cancel.
        if (estado_ == EstadoDataSet::Insercion) Cancelar();
        throw;
    }
}

void TDataSet::AgregarConValores(const QVariantList& valores)
{
    AgregarYGrabar([&] {
        for (int i = 0; i < valores.size() && i < CantidadDeCampos(); ++i)
            if (!Campo(i).EsCalculado()) Campo(i).AsignarValor(valores[i]);
    });
}

// Arranges the row in the order of the table's stored columns, as InsertarFila and ActualizarFila
// receive it. A column this dataset does not declare is left null.
QVector<QVariant> TDataSet::valoresAlmacenados(const Fila& fila) const
{
    const QList<const DefCampo*> enBase = tablaBase_->almacenados();
    QVector<QVariant> v(enBase.size());
    for (int i = 0; i < CantidadDeCampos(); ++i)
        if (almacenados_[size_t(i)] >= 0) v[almacenados_[size_t(i)]] = fila.valores[i];
    return v;
}

// Writes the row and returns to browsing. Up to the write, an exception leaves the dataset in its
// edit or insert state with the typed values still in fila_, so they can be corrected and posted
// again.
void TDataSet::Grabar()
{
    AvisoDiferido aviso(*this);
    exigirActivo();
    if (!EnEdicion()) return;
    exigirTablaBase();
    if (estado_ == EstadoDataSet::Edicion &&
        !base_.Bloqueos().Tiene(tablaBase_->numero, fila_.id, this)) {
        // The lock went with a lost connection: take it again before writing,
        // unless another copy took the row meanwhile.
        if (!base_.Bloqueos().TomarFila(tablaBase_->numero, fila_.id, this))
            throw ErrorDeBaseDeDatos(
                ErrorDeBaseDeDatos::Tipo::RegistroBloqueado,
                QStringLiteral("El registro está siendo usado por otro usuario"));
        filaBloqueada_ = fila_.id;
        // Another copy may have changed the row while this one had no lock on it.
        Fila actual;
        // Only stored columns are compared, against the row as Editar read it; calculated fields
        // may differ without a conflict.
        if (!releer(fila_.id, actual) ||
            valoresAlmacenados(actual) != valoresAlmacenados(filaGuardada_)) {
            liberarBloqueo();
            throw ErrorDeBaseDeDatos(
                ErrorDeBaseDeDatos::Tipo::RegistroBloqueado,
                QStringLiteral("El registro fue modificado por otro usuario mientras no había "
                               "conexión con el servidor: sus cambios no se grabaron. Cancele y "
                               "vuelva a editarlo."));
        }
    }
    const QVector<QVariant> valores = valoresAlmacenados(fila_);
    qint64 id = fila_.id;
    if (estado_ == EstadoDataSet::Insercion) {
        id = base_.InsertarFila(*tablaBase_, valores);
    } else {
        // Datasets that declare only some of the columns keep the others as stored.
        QVector<QVariant> completos;
        // If the dataset declares 3 of a table's 5 stored columns, the whole row is read first and
        // those 3 are laid over it; writing valores alone would blank the other 2.
        if (int(std::count_if(almacenados_.begin(), almacenados_.end(),
                              [](int i) { return i >= 0; })) < tablaBase_->almacenados().size()) {
            if (!base_.LeerFila(*tablaBase_, id, completos))
                throw ErrorDeBaseDeDatos(
                    ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                    QStringLiteral("El registro fue eliminado por otro usuario"));
            for (int i = 0; i < CantidadDeCampos(); ++i)
                if (almacenados_[size_t(i)] >= 0)
                    completos[almacenados_[size_t(i)]] = fila_.valores[i];
        } else {
            completos = valores;
        }
        base_.ActualizarFila(*tablaBase_, id, completos);
    }
    liberarBloqueo();
    estado_ = EstadoDataSet::Consulta;
    modificado_ = false;
    olvidarFilas();
    invalidarCuentas();
    // There are three outcomes: the written row is taken as it is, the reread one replaces it, or,
    // if releer does not find it, the row stays current under its id.
    Fila grabada;
    if (!releerAlGrabar()) {
        // The row is what was just written.
        grabada = fila_;
        grabada.id = id;
        grabada.clave = claveDe(grabada);
        ponerFila(grabada, true);
    } else if (releer(id, grabada)) {
        ponerFila(grabada, true);
    } else {
        fila_.id = id;
        fila_.clave = claveDe(fila_);
        avisarFila();
    }
    posicionar(false, false);
    avisarEstado();
}

void TDataSet::Cancelar()
{
    AvisoDiferido aviso(*this);
    if (!EnEdicion()) return;
    liberarBloqueo();
    const bool eraAlta = estado_ == EstadoDataSet::Insercion;
    estado_ = EstadoDataSet::Consulta;
    modificado_ = false;
    if (eraAlta) {
        fila_ = filaGuardada_;
        tieneFila_ = teniaFila_;
    } else {
        // The saved copy is set first and then replaced by what is stored now, so if the row has
        // since disappeared the saved copy remains. After an insert, the branch above goes back to
        // the row that was current before it.
        fila_ = filaGuardada_;
        Fila actual;
        if (releer(fila_.id, actual)) {
            fila_ = actual;
            calcular(fila_);
        }
    }
    avisarEstado();
    avisarFila();
}

// Cancels an insert instead of deleting. For a stored row, takes the lock unless it is already
// held, deletes, and moves to the next row, else the previous one, else to none. Changes in
// progress are discarded, not posted.
void TDataSet::Eliminar()
{
    AvisoDiferido aviso(*this);
    exigirActivo();
    if (estado_ == EstadoDataSet::Insercion) {
        Cancelar();
        return;
    }
    if (!tieneFila_)
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("%1: no hay registro para eliminar").arg(nombre_));
    if (AntesDeDesplazar) AntesDeDesplazar(*this);
    exigirTablaBase();
    // After a lost connection the lock this dataset took is gone with it.
    const bool propio =
        filaBloqueada_ == fila_.id && base_.Bloqueos().Tiene(tablaBase_->numero, fila_.id, this);
    if (!propio && !base_.Bloqueos().TomarFila(tablaBase_->numero, fila_.id, this))
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroBloqueado,
                                 QStringLiteral("El registro está siendo usado por otro usuario"));
    filaBloqueada_ = fila_.id;
    const Fila borrada = fila_;
    try {
        base_.EliminarFila(*tablaBase_, borrada.id);
    } catch (...) {
        liberarBloqueo();
        throw;
    }
    liberarBloqueo();
    estado_ = EstadoDataSet::Consulta;
    modificado_ = false;
    olvidarFilas();
    const qint64 posicionPrevia = posicion_;
    invalidarCuentas();
    Fila siguiente, anterior;
    // The neighbours are looked for before filaEliminada, because a dataset such as TConsulta
    // finds them by the deleted row's place among its kept rows.
    const bool haySiguiente = leerVecino(borrada, true, siguiente);
    const bool hayAnterior = !haySiguiente && leerVecino(borrada, false, anterior);
    filaEliminada(borrada.id);
    if (haySiguiente) {
        ponerFila(siguiente, true);
        posicionar(false, false);
        // Deleting row 4 of 10 brings the former row 5 up into number 4.
        if (posicionPrevia > 0) posicion_ = posicionPrevia;
    } else if (hayAnterior) {
        ponerFila(anterior, true);
        posicionar(true, false);
    } else {
        ponerFila(Fila{}, false);
        posicionar(true, true);
    }
    avisarEstado();
}

void TDataSet::Refrescar()
{
    AvisoDiferido aviso(*this);
    salirDeFila(false);
    volverALeer();
    invalidarCuentas();
    if (!tieneFila_) {
        ponerPrimeraFila();
        return;
    }
    Fila f;
    if (releer(fila_.id, f) && visible(f)) {
        ponerFila(f, true);
        return;
    }
    // The row is gone (or no longer visible): the nearest one in order takes
    // its place; a query, which cannot place a row it no longer holds, shows
    // its first row.
    if (leerVecino(fila_, true, f) || leerVecino(fila_, false, f) || leerExtremo(false, f)) {
        ponerFila(f, true);
    } else {
        ponerFila(Fila{}, false);
        posicionar(true, true);
    }
}

// A mark taken with no row, or on a row not yet stored, stays invalid, and IrAMarca then moves
// nowhere.
TDataSet::Marca TDataSet::TomarMarca() const
{
    Marca m;
    if (tieneFila_ && estado_ != EstadoDataSet::Insercion) {
        m.id = fila_.id;
        m.clave = fila_.clave;
        m.valida = true;
    }
    return m;
}

void TDataSet::IrAMarca(const Marca& marca)
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    if (!marca.valida) return;
    Fila f;
    if (!releer(marca.id, f))
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("El registro marcado ya no existe"));
    // A row outside the range or the filter is not one of this dataset's.
    if (!visible(f))
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("El registro marcado no está entre los que se "
                                                "muestran"));
    // The current row is replaced only after both tests pass; a failed jump stays where it was.
    olvidarFilas();
    ponerFila(f, true);
    posicion_ = -1;
    posicionar(false, false);
}

// Calls nest: signals stay held until HabilitarControles has been called as many times.
void TDataSet::DeshabilitarControles()
{
    ++deshabilitado_;
}

void TDataSet::HabilitarControles()
{
    // A call without a matching DeshabilitarControles is ignored, which keeps the counter from
    // going negative.
    if (deshabilitado_ == 0) return;
    if (--deshabilitado_ > 0) return;
    // Whatever happened meanwhile, the bound controls catch up now.
    cambiosPendientes_ = false;
    conjuntoCambiado_ = false;
    emit EstadoCambiado();
    emit ConjuntoCambiado();
    emit FilaCambiada();
}

/*
 * Turns cursor moves, seeks and counts on one table into short SQL statements. limites() folds the
 * master row, the range and the record filter into an interval of the order key plus extra
 * conditions, and leer() adds a starting row and a row limit to make one SELECT. The moves, the
 * seeks and LeerFilas() go through that pair, while position requests go to the map, which is
 * forgotten when the generation number changes. Changes of range, filter, order or master share a
 * sequence: leave the current row under the old conditions, store the new ones, then reposition if
 * the table is open.
 */
#include "Tabla.h"

#include "BaseDeDatos.h"
#include "ClaveDeOrden.h"
#include "DataSource.h"
#include "ErrorDeBaseDeDatos.h"

#include <QSqlQuery>

namespace {
// A run of moves in one direction costs one query in 32: the first read returns its first row and
// leerVecino() serves the other 31 from memory.
constexpr int FilasPorLectura = 32;
// Second half of the sort pair (key, id). It breaks ties between rows with equal keys, so the
// order is total and a read can resume after an exact row.
const QString IdFila = QStringLiteral("\"IdFila\"");
} // namespace

TTabla::TTabla(TBaseDeDatos& base, const QString& nombre, QObject* padre)
    : TDataSet(base, Definiciones::Tabla(nombre).archivo, Definiciones::Tabla(nombre).campos,
               &Definiciones::Tabla(nombre), padre),
      def_(Definiciones::Tabla(nombre))
{
    // Stands in for a table that declares no order, so orden_ is never null. It is static because
    // orden_ keeps its address for the life of the object.
    static const DefOrden sinOrden{};
    orden_ = def_.ordenes.isEmpty() ? &sinOrden : &def_.ordenes.first();
    almacenados_ = def_.almacenados();
    // Needs orden_ and almacenados_ already set, since the select list is built from both.
    prepararTextos();
}

// Fixes the column sequence that leerFila() reads by number: id, key, stored fields, lookups. The
// two must change together. The key column belongs to the order, so this runs again whenever
// orden_ changes.
void TTabla::prepararTextos()
{
    tabla_ = TBaseDeDatos::Id(def_.nombre);
    columnaClave_ = TBaseDeDatos::Id(orden_->columnaClave());
    columnas_ = IdFila + QStringLiteral(", ") + columnaClave_;
    for (const DefCampo* c : almacenados_)
        columnas_ += QStringLiteral(", ") + TBaseDeDatos::Id(c->nombre);
    // Lookup fields come with the row in the same read: one query per page or
    // move, not one more per row (a round trip each on a server).
    busquedas_.clear();
    for (int i = 0; i < def_.campos.size(); ++i) {
        const DefCampo& c = def_.campos[i];
        if (c.clase != ClaseCampo::Busqueda) continue;
        // A subselect leaves the field null when nothing matches, where an inner join would drop
        // the row, and LIMIT 1 keeps one value when several match. The local field is qualified
        // with the outer table because the lookup table may have a column of the same name.
        columnas_ +=
            QStringLiteral(", (SELECT b.%1 FROM %2 b WHERE b.%3 = %4.%5 LIMIT 1)")
                .arg(TBaseDeDatos::Id(c.busqueda.campoResultado),
                     TBaseDeDatos::Id(c.busqueda.tabla), TBaseDeDatos::Id(c.busqueda.campoClave),
                     tabla_, TBaseDeDatos::Id(c.busqueda.campoLocal));
        busquedas_ << i;
    }
}

TTabla::~TTabla()
{
    // A table object dropped while open gives its open back; otherwise the
    // table would stay taken for every exclusive open until the program ends.
    if (!Activo()) return;
    // Released here directly because a virtual call made from the base destructor would no longer
    // reach this class's cerrarDatos(). The exception is swallowed because one leaving a
    // destructor ends the program.
    try {
        Base().Bloqueos().CerrarTabla(def_.numero, this);
    } catch (...) {
    }
}

// Builds the key text for the leading fields of the order. Fewer values than fields is allowed:
// with the order Fecha;Hora, one value covers every Hora of that Fecha. Values are normalized by
// their field first, so that they take the form the field uses.
QString TTabla::prefijo(const QVariantList& valores) const
{
    if (valores.size() > orden_->campos.size())
        throw ErrorDeBaseDeDatos(
            QStringLiteral("%1: se dieron más valores que campos del orden").arg(Nombre()));
    QList<TipoCampo> tipos;
    QVariantList normalizados;
    for (int i = 0; i < valores.size(); ++i) {
        const TCampo& campo = Campo(orden_->campos[i]);
        tipos << campo.Tipo();
        normalizados << campo.Normalizar(valores[i]);
    }
    return ClaveDeOrden::Prefijo(tipos, normalizados);
}

// Unlike prefijo(), it uses all the fields of the order and takes the values as they stand in the
// row, without normalizing. The result belongs to the current order only and can't be compared
// with keys of another.
QString TTabla::claveDe(const Fila& fila) const
{
    QList<TipoCampo> tipos;
    QVariantList valores;
    for (const QString& nombre : orden_->campos) {
        const TCampo& campo = Campo(nombre);
        tipos << campo.Tipo();
        valores << fila.valores.value(campo.Indice());
    }
    return ClaveDeOrden::Prefijo(tipos, valores);
}

// Worked out afresh on each call, so it follows the master's current value with nothing to
// refresh. Each condition added to `otras` must add its parameter in the same step, as the
// placeholders are matched by order.
TTabla::Limites TTabla::limites() const
{
    Limites l;
    // Intersects intervals: it can only narrow. From [B, F), acotar(D, H) leaves [D, F). An empty
    // `h` sets no upper end. The comparison is QString's own and has to agree with the way the
    // engine sorts the key column.
    auto acotar = [&](const QString& d, const QString& h) {
        if (d > l.desde) l.desde = d;
        if (!h.isEmpty() && (l.hasta.isEmpty() || h < l.hasta)) l.hasta = h;
    };
    if (maestro_) {
        TDataSet* m = maestro_->DataSet();
        // A detail without a master row shows nothing; leaving the link out would show the rows of
        // all masters.
        if (!m || !m->Activo() || !m->TieneFila()) {
            l.vacio = true;
            return l;
        }
        const QVariant valor = m->Campo(campoMaestro_).Valor();
        // A link on the leading field becomes part of the key interval, which the engine can seek.
        // On another field it can only be a condition tested row by row.
        if (!orden_->campos.isEmpty() &&
            orden_->campos.first().compare(campoDetalle_, Qt::CaseInsensitive) == 0) {
            const QString p = prefijo({valor});
            acotar(p, ClaveDeOrden::Sucesor(p));
        } else {
            l.otras += QStringLiteral(" AND %1 = ?").arg(TBaseDeDatos::Id(campoDetalle_));
            l.parametros << Base().AValorSql(Campo(campoDetalle_).Tipo(), valor);
        }
    }
    // The upper end is the successor of the last prefix, which keeps the rows equal to it. With
    // the order Fecha;Hora and the same single date at both ends, the whole day is inside.
    if (hayRango_) acotar(prefijo(rangoDesde_), ClaveDeOrden::Sucesor(prefijo(rangoHasta_)));
    // Ends that cross, such as a range whose start sorts after its end, or a master value outside
    // the range, mean no rows, and the readers return without a query.
    if (!l.hasta.isEmpty() && l.desde >= l.hasta) l.vacio = true;
    if (filtrado_ && !campoFiltro_.isEmpty() && !valorFiltro_.isNull()) {
        l.otras += QStringLiteral(" AND %1 = ?").arg(TBaseDeDatos::Id(campoFiltro_));
        l.parametros << Base().AValorSql(Campo(campoFiltro_).Tipo(), valorFiltro_);
    } else if (filtrado_ && !campoFiltro_.isEmpty()) {
        // Only text can hold blanks; any other field is blank when it has no value.
        const TipoCampo tipo = Campo(campoFiltro_).Tipo();
        // COALESCE turns NULL into an empty text and TRIM removes spaces, so a text field counts
        // as blank when it is NULL, empty or only spaces.
        l.otras += (tipo == TipoCampo::Texto || tipo == TipoCampo::Memo
                        ? QStringLiteral(" AND TRIM(COALESCE(%1, '')) = ''")
                        : QStringLiteral(" AND %1 IS NULL"))
                       .arg(TBaseDeDatos::Id(campoFiltro_));
    }
    return l;
}

void TTabla::leerFila(const TLectorDeFilas& q, Fila& fila) const
{
    fila.id = q.Valor(0).toLongLong();
    fila.clave = q.Valor(1).toString();
    fila.valores.resize(CantidadDeCampos());
    // The i-th stored field goes to slot i of the row, which relies on the stored fields coming
    // first in the table's definition. Columns 0 and 1 are the id and the key, hence the + 2.
    for (int i = 0; i < almacenados_.size(); ++i)
        fila.valores[i] = Base().DeValorSql(almacenados_[i]->tipo, q.Valor(i + 2));
    // With 3 stored fields the lookups start at column 5. They are taken in the order of
    // busquedas_, the same in which prepararTextos() wrote them.
    int columna = int(almacenados_.size()) + 2;
    for (int i : busquedas_) {
        const QVariant v = q.Valor(columna++);
        fila.valores[i] = v.isNull() ? QVariant() : Campo(i).Normalizar(v.toString());
    }
    fila.busquedasLeidas = true;
}

QVector<Fila> TTabla::leer(const Limites& l, const Fila* despues, bool descendente, int cantidad,
                           const QString& minimo, const QString& maximo)
{
    QVector<Fila> filas;
    if (l.vacio || cantidad <= 0) return filas;
    QString desde = l.desde;
    QString hasta = l.hasta;
    // An empty lower end sorts before any key, so a plain comparison is enough. An empty upper end
    // means no end and has to be tested apart.
    if (minimo > desde) desde = minimo;
    if (!maximo.isEmpty() && (hasta.isEmpty() || maximo < hasta)) hasta = maximo;
    if (!hasta.isEmpty() && desde >= hasta) return filas;

    QString donde;
    QVariantList parametros;
    // The lower bound: past the given row when reading forward from it, else the interval's.
    if (despues && !descendente && despues->clave >= desde) {
        // Compares the pair, not the key alone, so rows sharing a key are neither skipped nor
        // repeated. After (K, 7), the row (K, 9) qualifies and (K, 5) does not. A `despues` that
        // lies before the interval is ignored, since the interval's own bound is the tighter one.
        donde += QStringLiteral(" AND (%1, %2) > (?, ?)").arg(columnaClave_, IdFila);
        parametros << despues->clave << despues->id;
    } else if (!desde.isEmpty()) {
        donde += QStringLiteral(" AND %1 >= ?").arg(columnaClave_);
        parametros << desde;
    }
    // The upper bound, likewise when reading backward.
    if (despues && descendente && (hasta.isEmpty() || despues->clave < hasta)) {
        donde += QStringLiteral(" AND (%1, %2) < (?, ?)").arg(columnaClave_, IdFila);
        parametros << despues->clave << despues->id;
    } else if (!hasta.isEmpty()) {
        donde += QStringLiteral(" AND %1 < ?").arg(columnaClave_);
        parametros << hasta;
    }
    // Applied to key and id alike, so that a backward read is the exact mirror of a forward one.
    const QString sentido = descendente ? QStringLiteral(" DESC") : QString();
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 1%3%4 ORDER BY %5%6, %7%6 LIMIT %8")
            .arg(columnas_, tabla_, donde, l.otras, columnaClave_, sentido, IdFila)
            .arg(cantidad);
    filas.reserve(cantidad);
    // The parameters of the bounds go before those of `otras`, as their text does in the
    // statement.
    Base().Leer(sql, parametros + l.parametros, [&](const TLectorDeFilas& q) {
        Fila f;
        leerFila(q, f);
        filas << std::move(f);
    });
    return filas;
}

void TTabla::registrarApertura(bool exclusiva)
{
    if (!Base().Bloqueos().AbrirTabla(def_.numero, exclusiva, this))
        throw ErrorDeBaseDeDatos(
            ErrorDeBaseDeDatos::Tipo::TablaOcupada,
            exclusiva
                ? QStringLiteral("La tabla %1 está siendo usada por otro usuario").arg(def_.archivo)
                : QStringLiteral("La tabla %1 está abierta en forma exclusiva por otro usuario")
                      .arg(def_.archivo));
    // Set only once the opening is granted; a refusal throws above and leaves the flag as it was.
    abiertaExclusiva_ = exclusiva;
}

void TTabla::abrirDatos()
{
    // AbrirExclusivo() has already registered its opening by the time it calls Abrir(), and the
    // flag keeps it from being registered a second time as shared.
    if (!abiertaExclusiva_) registrarApertura(false);
    olvidarFilas();
}

void TTabla::AbrirExclusivo()
{
    AvisoDiferido aviso(*this);
    // Closing clears abiertaExclusiva_, so it has to come before the new registration.
    if (Activo()) Cerrar();
    registrarApertura(true);
    try {
        Abrir();
    } catch (...) {
        // The registration came before Abrir(), so a failed open must give it back or the table
        // would stay taken.
        Base().Bloqueos().CerrarTabla(def_.numero, this);
        abiertaExclusiva_ = false;
        throw;
    }
}

void TTabla::cerrarDatos()
{
    Base().Bloqueos().CerrarTabla(def_.numero, this);
    abiertaExclusiva_ = false;
    olvidarFilas();
}

// A leidasDesde_ of 0 means that the buffer follows no row, and leerVecino() then goes to the
// engine.
void TTabla::olvidarFilas()
{
    leidas_.clear();
    proxima_ = 0;
    leidasDesde_ = 0;
}

bool TTabla::leerExtremo(bool ultimo, Fila& fila)
{
    olvidarFilas();
    // The last row is the first of a descending read, so both ends cost one row.
    QVector<Fila> filas = leer(limites(), nullptr, ultimo, 1);
    if (filas.isEmpty()) return false;
    fila = filas.first();
    return true;
}

bool TTabla::leerVecino(const Fila& desde, bool siguiente, Fila& fila)
{
    // The buffer serves only a move from the row it handed out last and in the same direction. A
    // turn back or a jump to another row finds a different id or direction and reads again.
    if (leidasDesde_ != 0 && leidasDesde_ == desde.id && leidasAdelante_ == siguiente &&
        proxima_ < leidas_.size()) {
        fila = leidas_[proxima_++];
        leidasDesde_ = fila.id;
        return true;
    }
    QVector<Fila> filas = leer(limites(), &desde, !siguiente, FilasPorLectura);
    olvidarFilas();
    if (filas.isEmpty()) return false;
    fila = filas.first();
    if (filas.size() > 1) {
        leidas_ = std::move(filas);
        proxima_ = 1;
        leidasDesde_ = fila.id;
        leidasAdelante_ = siguiente;
    }
    return true;
}

// Looks the row up by id alone, without the limits, so it also finds a row that has left the range
// or the filter; visible() tells that. When the row is gone, `fila` is left untouched.
bool TTabla::releer(qint64 id, Fila& fila)
{
    bool hay = false;
    Base().Leer(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columnas_, tabla_, IdFila),
                {id}, [&](const TLectorDeFilas& q) {
                    leerFila(q, fila);
                    hay = true;
                });
    return hay;
}

// The interval is checked in memory against fila.clave, which must be of the current order. The
// other conditions are asked of the engine, so they see the stored row and not the values held in
// `fila`.
bool TTabla::visible(const Fila& fila)
{
    const Limites l = limites();
    if (l.vacio || fila.clave < l.desde || (!l.hasta.isEmpty() && fila.clave >= l.hasta))
        return false;
    if (l.otras.isEmpty()) return true;
    bool hay = false;
    Base().Leer(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3").arg(tabla_, IdFila, l.otras),
                QVariantList{fila.id} + l.parametros, [&](const TLectorDeFilas&) { hay = true; });
    return hay;
}

// Rows before `antesDe` (every visible row when null), counted by the engine.
static qint64 contarFilas(TBaseDeDatos& base, const QString& tabla, const QString& columnaClave,
                          const QString& desde, const QString& hasta, const QString& otras,
                          const QVariantList& parametrosOtras, const Fila* antesDe)
{
    QString donde;
    QVariantList parametros;
    if (!desde.isEmpty()) {
        donde += QStringLiteral(" AND %1 >= ?").arg(columnaClave);
        parametros << desde;
    }
    // The pair before the row replaces the interval's upper end only when it is the tighter of the
    // two.
    if (antesDe && (hasta.isEmpty() || antesDe->clave < hasta)) {
        donde += QStringLiteral(" AND (%1, %2) < (?, ?)").arg(columnaClave, IdFila);
        parametros << antesDe->clave << antesDe->id;
    } else if (!hasta.isEmpty()) {
        donde += QStringLiteral(" AND %1 < ?").arg(columnaClave);
        parametros << hasta;
    }
    qint64 total = 0;
    base.Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 1%2%3").arg(tabla, donde, otras),
              parametros + parametrosOtras,
              [&](const TLectorDeFilas& q) { total = q.Valor(0).toLongLong(); });
    return total;
}

qint64 TTabla::contar()
{
    const Limites l = limites();
    if (l.vacio) return 0;
    return contarFilas(Base(), tabla_, columnaClave_, l.desde, l.hasta, l.otras, l.parametros,
                       nullptr);
}

// Counts the rows strictly before and adds one: 4 rows before give position 5. 0 means that no row
// can be visible. The count grows with the distance from the start, which the map in Ubicar()
// avoids.
qint64 TTabla::posicionDe(const Fila& fila)
{
    const Limites l = limites();
    if (l.vacio) return 0;
    return contarFilas(Base(), tabla_, columnaClave_, l.desde, l.hasta, l.otras, l.parametros,
                       &fila) +
           1;
}

QVector<Fila> TTabla::LeerFilas(const Fila* desde, TSentido sentido, int cantidad)
{
    QVector<Fila> filas;
    if (!Activo() || cantidad <= 0) return filas;
    filas = leer(limites(), desde, sentido == TSentido::Atras, cantidad);
    // leer() brings stored and lookup fields only; calculated ones are filled in here. The current
    // row and the read-ahead buffer aren't touched.
    for (Fila& f : filas)
        calcular(f);
    return filas;
}

// The way to reach mapa_: using the member directly would skip the generation check and could give
// positions of rows no longer visible.
TMapaDePosiciones& TTabla::mapa()
{
    if (generacionDelMapa_ != Generacion()) {
        mapa_.Olvidar();
        generacionDelMapa_ = Generacion();
    }
    return mapa_;
}

TMapaDePosiciones::Filas TTabla::filasDelMapa() const
{
    const Limites l = limites();
    TMapaDePosiciones::Filas f;
    f.tabla = tabla_;
    f.columnaClave = columnaClave_;
    f.desde = l.desde;
    f.hasta = l.hasta;
    f.otras = l.otras;
    f.parametros = l.parametros;
    f.vacio = l.vacio;
    return f;
}

TDataSet::Ubicacion TTabla::Ubicar(const Fila& fila)
{
    exigirActivo();
    const TMapaDePosiciones::Ubicacion m =
        mapa().Ubicar(Base(), filasDelMapa(), fila.clave, fila.id);
    Ubicacion u;
    u.posicion = m.posicion;
    u.cantidad = m.cantidad;
    u.posicionExacta = m.posicionExacta;
    u.cantidadExacta = m.cantidadExacta;
    return u;
}

bool TTabla::AmpliarMapa(int filas)
{
    // A closed table answers that the walk is complete, so a caller repeating until true stops.
    if (!Activo()) return true;
    return mapa().Ampliar(Base(), filasDelMapa(), filas);
}

// Copies the master's value into the detail field, so that the row belongs to the current master.
// Without a master row the field keeps what it has.
void TTabla::asignarEnlace(Fila& fila)
{
    if (!maestro_) return;
    TDataSet* m = maestro_->DataSet();
    if (!m || !m->Activo() || !m->TieneFila()) return;
    fila.valores[Campo(campoDetalle_).Indice()] = m->Campo(campoMaestro_).Valor();
}

bool TTabla::BuscarClave(const QVariantList& valores)
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    const QString p = prefijo(valores);
    // The prefix interval is intersected with the visible one, so a match outside the range or
    // filter isn't found. Among several matches the first in the order wins.
    QVector<Fila> filas = leer(limites(), nullptr, false, 1, p, ClaveDeOrden::Sucesor(p));
    if (filas.isEmpty()) return false;
    olvidarFilas();
    ponerFila(filas.first(), true);
    posicionar(false, false);
    // The seek doesn't learn the row's position, so the cached one, which belonged to the row just
    // left, is set to -1.
    posicionCache() = -1;
    return true;
}

void TTabla::BuscarCercano(const QVariantList& valores)
{
    AvisoDiferido aviso(*this);
    salirDeFila(true);
    QVector<Fila> filas = leer(limites(), nullptr, false, 1, prefijo(valores));
    olvidarFilas();
    // Nothing at or after the values: settle on the last visible row, whose position equals the
    // row count, or on no row at all with position 0.
    if (filas.isEmpty()) {
        Fila f;
        const bool hay = leerExtremo(true, f);
        ponerFila(f, hay);
        posicionar(!hay, !hay);
        posicionCache() = hay ? cantidadCache() : 0;
        return;
    }
    ponerFila(filas.first(), true);
    posicionar(false, false);
    posicionCache() = -1;
}

void TTabla::EstablecerRango(const QVariantList& desde, const QVariantList& hasta)
{
    AvisoDiferido aviso(*this);
    // Done before the range changes, so the current row is left under the conditions it was shown
    // with. On a closed table the range is just stored and takes effect when rows are next read.
    salirDeFila(false);
    hayRango_ = true;
    rangoDesde_ = desde;
    rangoHasta_ = hasta;
    if (Activo()) reubicarAlPrincipio();
}

void TTabla::CancelarRango()
{
    AvisoDiferido aviso(*this);
    salirDeFila(false);
    hayRango_ = false;
    rangoDesde_.clear();
    rangoHasta_.clear();
    if (Activo()) reubicarAlPrincipio();
}

void TTabla::DefinirFiltroCampoEnBlanco(const QString& campo)
{
    DefinirFiltroCampoIgual(campo, QVariant());
}

void TTabla::DefinirFiltroCampoIgual(const QString& campo, const QVariant& valor)
{
    Campo(campo); // must exist
    AvisoDiferido aviso(*this);
    // With the filter off, a new definition is only stored and the current row doesn't move.
    const bool aplicar = Activo() && filtrado_;
    if (aplicar) salirDeFila(false);
    campoFiltro_ = campo;
    valorFiltro_ = valor;
    if (aplicar) reubicarAlPrincipio();
}

void TTabla::EstablecerFiltrado(bool filtrado)
{
    AvisoDiferido aviso(*this);
    if (filtrado == filtrado_) return;
    if (Activo()) salirDeFila(false);
    filtrado_ = filtrado;
    if (Activo()) reubicarAlPrincipio();
}

QStringList TTabla::Orden() const
{
    return orden_->campos;
}

void TTabla::EstablecerOrden(const QString& campos)
{
    AvisoDiferido aviso(*this);
    const QStringList lista = campos.split(u';', Qt::SkipEmptyParts);
    const DefOrden* nuevo = def_.orden(lista);
    // Thrown before the current row is left, so an unknown order changes nothing.
    if (!nuevo)
        throw ErrorDeBaseDeDatos(
            QStringLiteral("%1: la tabla no tiene el orden %2").arg(Nombre(), campos));
    if (nuevo == orden_) return;
    if (Activo()) salirDeFila(false);
    orden_ = nuevo;
    // Must precede releer(): the row read again then carries its key in the new order, while
    // FilaActual() still holds the key of the old one.
    prepararTextos();
    if (!Activo()) return;
    olvidarFilas();
    invalidarCuentas();
    // The current row stays current, now at its place in the new order.
    Fila f;
    if (TieneFila() && releer(FilaActual().id, f)) {
        ponerFila(f, true);
        posicionar(false, false);
    } else {
        reubicarAlPrincipio();
    }
}

void TTabla::EstablecerMaestro(TDataSource* maestro, const QString& campoMaestro,
                               const QString& campoDetalle)
{
    AvisoDiferido aviso(*this);
    if (Activo()) salirDeFila(false);
    if (conexionMaestro_) disconnect(conexionMaestro_);
    maestro_ = maestro;
    campoMaestro_ = campoMaestro;
    // The default is taken from the order in force at this call and stays when the order changes
    // later. The link then goes from key interval to plain condition if the field no longer leads.
    campoDetalle_ = campoDetalle.isEmpty() ? orden_->campos.value(0) : campoDetalle;
    Campo(campoDetalle_);
    conexionMaestro_ =
        connect(maestro_, &TDataSource::DatosCambiados, this, &TTabla::alCambiarMaestro);
    if (Activo()) reubicarAlPrincipio();
}

void TTabla::QuitarMaestro()
{
    AvisoDiferido aviso(*this);
    if (!maestro_) return;
    if (Activo()) salirDeFila(false);
    disconnect(conexionMaestro_);
    maestro_ = nullptr;
    if (Activo()) reubicarAlPrincipio();
}

void TTabla::alCambiarMaestro(TCampo* campo)
{
    AvisoDiferido aviso(*this);
    if (!Activo()) return;
    // A change to another field of the master can't alter the link, so the detail keeps its row. A
    // null `campo` names no field and is treated as a possible change of the linked value.
    if (campo && campo->Nombre().compare(campoMaestro_, Qt::CaseInsensitive) != 0) return;
    salirDeFila(false);
    reubicarAlPrincipio();
}

#include "BaseDeDatos.h"

#include "ClaveDeOrden.h"
#include "ErrorDeBaseDeDatos.h"
#include "Formatos.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

namespace {
QAtomicInt contadorDeConexiones;
}

TBaseDeDatos::TBaseDeDatos(const QString& driver, const QString& descripcion)
    : nombreBase_(QStringLiteral("Prelvo-%1").arg(contadorDeConexiones.fetchAndAddOrdered(1))),
      nombreConexion_(nombreBase_), descripcion_(descripcion)
{
    db_ = QSqlDatabase::addDatabase(driver, nombreConexion_);
}

TBaseDeDatos::~TBaseDeDatos()
{
    if (db_.isOpen()) {
        if (profundidad_ > 0 && !conexionPerdida_) db_.exec(QStringLiteral("ROLLBACK"));
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombreConexion_);
    // After the driver, so that no statement tries to free itself on a
    // session that is over (the server frees them with it).
    sentencias_.clear();
}

void TBaseDeDatos::reconectarSiHaceFalta()
{
    if (!conexionPerdida_) return;
    // Statements of the lost session are of no use: they are prepared again.
    // They go with the old connection's driver, or each would try to free
    // itself on a session that no longer exists.
    const QString nuevoNombre = QStringLiteral("%1.%2").arg(nombreBase_).arg(++reconexiones_);
    QSqlDatabase nueva = QSqlDatabase::cloneDatabase(db_, nuevoNombre);
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombreConexion_);
    sentencias_.clear();
    nombreConexion_ = nuevoNombre;
    db_ = nueva;
    if (!db_.open()) throw Traducir(db_.lastError(), QString());
    conexionPerdida_ = false;
    AlConectar();
}

ErrorDeBaseDeDatos TBaseDeDatos::fallo(const QSqlError& error, const QString& contexto)
{
    ErrorDeBaseDeDatos e = Traducir(error, contexto);
    if (e.tipo() == ErrorDeBaseDeDatos::Tipo::ConexionPerdida && !conexionPerdida_) {
        // The session is gone, and its transaction and locks with it. The next
        // operation connects again; what was being edited stays on screen.
        conexionPerdida_ = true;
        profundidad_ = 0;
        if (bloqueos_) bloqueos_->ConexionPerdida();
    }
    return e;
}

QSqlQuery& TBaseDeDatos::Preparar(const QString& sql)
{
    reconectarSiHaceFalta();
    auto it = sentencias_.find(sql);
    if (it != sentencias_.end()) return *it->second;
    auto consulta = std::make_unique<QSqlQuery>(db_);
    consulta->setForwardOnly(true);
    if (!consulta->prepare(sql)) throw fallo(consulta->lastError(), sql);
    return *sentencias_.emplace(sql, std::move(consulta)).first->second;
}

void TBaseDeDatos::Ejecutar(QSqlQuery& consulta)
{
    if (!consulta.exec()) {
        const QSqlError error = consulta.lastError();
        consulta.finish();
        throw fallo(error, consulta.lastQuery());
    }
}

namespace {
class TLectorDeConsulta : public TLectorDeFilas
{
public:
    explicit TLectorDeConsulta(const QSqlQuery& q) : q_(q) {}
    QVariant Valor(int columna) const override { return q_.value(columna); }

private:
    const QSqlQuery& q_;
};
} // namespace

void TBaseDeDatos::Leer(const QString& sql, const QVariantList& parametros,
                        const std::function<void(const TLectorDeFilas&)>& porFila)
{
    QSqlQuery& q = Preparar(sql);
    for (int i = 0; i < parametros.size(); ++i)
        q.bindValue(i, parametros[i]);
    Ejecutar(q);
    const TLectorDeConsulta lector(q);
    try {
        while (q.next())
            porFila(lector);
    } catch (...) {
        q.finish();
        throw;
    }
    q.finish();
}

void TBaseDeDatos::EjecutarDirecto(const QString& sql)
{
    reconectarSiHaceFalta();
    QSqlQuery consulta(db_);
    if (!consulta.exec(sql)) throw fallo(consulta.lastError(), sql);
}

void TBaseDeDatos::IniciarTransaccion()
{
    if (profundidad_ == 0) EjecutarDirecto(SentenciaInicioEscritura());
    ++profundidad_;
}

void TBaseDeDatos::Confirmar()
{
    if (profundidad_ == 0) return;
    if (profundidad_ == 1) EjecutarDirecto(QStringLiteral("COMMIT"));
    --profundidad_;
}

void TBaseDeDatos::Deshacer()
{
    if (profundidad_ == 0) return;
    profundidad_ = 0;
    EjecutarDirecto(QStringLiteral("ROLLBACK"));
}

ErrorDeBaseDeDatos TBaseDeDatos::Traducir(const QSqlError& error, const QString& contexto) const
{
    Q_UNUSED(contexto);
    QString texto = error.databaseText();
    if (texto.isEmpty()) texto = error.text();
    return ErrorDeBaseDeDatos(QStringLiteral("Error de la base de datos: %1").arg(texto));
}

QVariant TBaseDeDatos::AValorSql(TipoCampo tipo, const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid()) return QVariant();
    switch (tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        return valor.toInt();
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        return valor.toDouble();
    case TipoCampo::Fecha: {
        const QDate f = valor.toDate();
        return f.isValid() ? QVariant(f.toString(Qt::ISODate)) : QVariant();
    }
    case TipoCampo::Hora: {
        const QTime h = valor.toTime();
        return h.isValid() ? QVariant(h.toString(QStringLiteral("HH:mm:ss.zzz"))) : QVariant();
    }
    case TipoCampo::FechaHora: {
        const QDateTime fh = valor.toDateTime();
        return fh.isValid() ? QVariant(fh.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                            : QVariant();
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return valor.toString();
    }
    return QVariant();
}

QVariant TBaseDeDatos::DeValorSql(TipoCampo tipo, const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid()) return QVariant();
    switch (tipo) {
    case TipoCampo::Entero:
    case TipoCampo::EnteroCorto:
        return valor.toInt();
    case TipoCampo::Flotante:
    case TipoCampo::Moneda:
        return valor.toDouble();
    case TipoCampo::Fecha:
        return Formatos::FechaIso(valor.toString());
    case TipoCampo::Hora:
        return Formatos::HoraIso(valor.toString());
    case TipoCampo::FechaHora: {
        const QString t = valor.toString();
        const QDate fecha = Formatos::FechaIso(t);
        const QTime hora = t.size() > 11 ? Formatos::HoraIso(QStringView(t).mid(11)) : QTime(0, 0);
        return fecha.isValid() && hora.isValid() ? QVariant(QDateTime(fecha, hora)) : QVariant();
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return valor.toString();
    }
    return QVariant();
}

void TBaseDeDatos::crearTabla(const DefTabla& def)
{
    QStringList columnas;
    columnas << Id(QStringLiteral("IdFila")) + u' ' + ColumnaIdSql();
    for (const DefCampo* c : def.almacenados())
        columnas << Id(c->nombre) + u' ' + TipoSql(*c);
    const QList<DefOrden> ordenes =
        def.ordenes.isEmpty() ? QList<DefOrden>{DefOrden{}} : def.ordenes;
    for (const DefOrden& o : ordenes)
        columnas << Id(o.columnaClave()) + u' ' + ColumnaClaveSql();
    EjecutarDirecto(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(Id(def.nombre), columnas.join(u", ")));
    for (const DefOrden& o : ordenes)
        EjecutarDirecto(QStringLiteral("CREATE INDEX %1 ON %2 (%3, %4)")
                            .arg(Id(def.nombre + u'_' + o.columnaClave()), Id(def.nombre),
                                 Id(o.columnaClave()), Id(QStringLiteral("IdFila"))));
    crearIndicesDeBusqueda(def);
}

void TBaseDeDatos::crearIndicesDeBusqueda(const DefTabla& def)
{
    for (const QString& campo : def.buscadosPor)
        EjecutarDirecto(
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                .arg(Id(def.nombre + QStringLiteral("_Por_") + campo), Id(def.nombre), Id(campo)));
    for (const QStringList& clave : def.unicos)
        CrearIndiceUnico(def, clave);
}

void TBaseDeDatos::CrearIndiceUnico(const DefTabla& tabla, const QStringList& clave)
{
    QStringList columnas;
    for (const QString& campo : clave)
        columnas << Id(campo);
    EjecutarDirecto(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
            .arg(Id(tabla.nombreDeUnico(clave)), Id(tabla.nombre), columnas.join(u", ")));
}

void TBaseDeDatos::agregarCamposFaltantes(const DefTabla& def)
{
    // Data made by an earlier layout may lack fields added since; a field
    // added this way starts blank in every row.
    // Quoted, so that no driver folds the name's case.
    const QSqlRecord existentes = db_.record(Id(def.nombre));
    for (const DefCampo* c : def.almacenados())
        if (!existentes.contains(c->nombre))
            EjecutarDirecto(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(Id(def.nombre), Id(c->nombre), TipoSql(*c)));
}

qint64 TBaseDeDatos::mayorEnUso(const QStringList& tablas, const QString& campo)
{
    qint64 mayor = 0;
    for (const QString& tabla : tablas) {
        QSqlQuery& q = Preparar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                    .arg(Id(campo), Id(Definiciones::Tabla(tabla).nombre)));
        Ejecutar(q);
        if (q.next()) mayor = qMax(mayor, q.value(0).toLongLong());
        q.finish();
    }
    return mayor;
}

void TBaseDeDatos::CrearTablasFaltantes()
{
    TTransaccion t(*this);
    // Copies started together on a new practice would each find a table
    // missing and make it.
    ExcluirOtrasCreaciones();
    for (const DefTabla& def : Definiciones::Tablas()) {
        if (!ExisteTabla(def.nombre)) {
            crearTabla(def);
        } else {
            agregarCamposFaltantes(def);
            crearIndicesDeBusqueda(def);
        }
    }
    const DefTabla& control = Definiciones::TablaControl();
    QSqlQuery& cuenta = Preparar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Id(control.nombre)));
    Ejecutar(cuenta);
    const qint64 filas = cuenta.next() ? cuenta.value(0).toLongLong() : 0;
    cuenta.finish();
    if (filas == 0) {
        // A counter row that went missing among rows already numbered starts
        // after the highest number in use, never back at 1.
        const QHash<QString, qint64> enUso{
            {QStringLiteral("Control"),
             mayorEnUso({QStringLiteral("Pacientes"), QStringLiteral("ObrasSociales"),
                         QStringLiteral("Laboratorios"), QStringLiteral("Proveedores"),
                         QStringLiteral("Tarjetas"), QStringLiteral("MovimientosDeCaja")},
                        QStringLiteral("Control"))},
            {QStringLiteral("ControlComunicar"),
             mayorEnUso({QStringLiteral("Comunicar")}, QStringLiteral("ControlComunicar"))},
            {QStringLiteral("ControlDirecciones"),
             mayorEnUso({QStringLiteral("Direcciones")}, QStringLiteral("ControlDirecciones"))},
        };
        QStringList nombres, marcas;
        QVariantList valores;
        for (const DefCampo& c : control.campos) {
            nombres << Id(c.nombre);
            marcas << QStringLiteral("?");
            valores << enUso.value(c.nombre, 0);
        }
        nombres << Id(DefOrden{}.columnaClave());
        marcas << QStringLiteral("''");
        QSqlQuery& alta =
            Preparar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Id(control.nombre), nombres.join(u", "), marcas.join(u", ")));
        for (int i = 0; i < valores.size(); ++i)
            alta.bindValue(i, valores[i]);
        Ejecutar(alta);
        alta.finish();
    }
    t.Confirmar();
}

bool TBaseDeDatos::PracticaVacia()
{
    const DefTabla& prof = Definiciones::Tabla(QStringLiteral("Profesional"));
    if (!ExisteTabla(prof.nombre)) return true;
    QSqlQuery& cuenta = Preparar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Id(prof.nombre)));
    Ejecutar(cuenta);
    const bool vacia = !cuenta.next() || cuenta.value(0).toLongLong() == 0;
    cuenta.finish();
    return vacia;
}

void TBaseDeDatos::CrearPracticaVacia(const QString& profesional, const QString& matricula)
{
    TTransaccion t(*this);
    CrearTablasFaltantes();
    if (PracticaVacia()) {
        const DefTabla& prof = Definiciones::Tabla(QStringLiteral("Profesional"));
        QSqlQuery& alta =
            Preparar(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, '')")
                         .arg(Id(prof.nombre), Id(QStringLiteral("Profesional")),
                              Id(QStringLiteral("Matricula")), Id(DefOrden{}.columnaClave())));
        alta.bindValue(0, profesional.trimmed().left(50));
        alta.bindValue(1, matricula.trimmed().left(10));
        Ejecutar(alta);
        alta.finish();
    }
    t.Confirmar();
}

QList<DefOrden> TBaseDeDatos::OrdenesDe(const DefTabla& tabla)
{
    return tabla.ordenes.isEmpty() ? QList<DefOrden>{DefOrden{}} : tabla.ordenes;
}

QStringList TBaseDeDatos::ClavesDe(const DefTabla& tabla, const QVector<QVariant>& almacenados)
{
    // Stored fields come first in every table, so a field's index is its place in `almacenados`.
    QStringList claves;
    for (const DefOrden& o : OrdenesDe(tabla)) {
        QList<TipoCampo> tipos;
        QVariantList valores;
        for (const QString& nombre : o.campos) {
            const int i = tabla.indiceCampo(nombre);
            tipos << tabla.campos[i].tipo;
            valores << almacenados.value(i);
        }
        claves << ClaveDeOrden::Prefijo(tipos, valores);
    }
    return claves;
}

qint64 TBaseDeDatos::IdInsertado(QSqlQuery& consulta) const
{
    return consulta.lastInsertId().toLongLong();
}

qint64 TBaseDeDatos::InsertarFila(const DefTabla& tabla, const QVector<QVariant>& almacenados)
{
    const QList<const DefCampo*> campos = tabla.almacenados();
    const QList<DefOrden> ordenes = OrdenesDe(tabla);
    static thread_local std::unordered_map<QString, QString> textos;
    QString& sql = textos[tabla.nombre + SufijoInsercion()];
    if (sql.isEmpty()) {
        QStringList nombres, marcas;
        for (const DefCampo* c : campos)
            nombres << Id(c->nombre), marcas << QStringLiteral("?");
        for (const DefOrden& o : ordenes)
            nombres << Id(o.columnaClave()), marcas << QStringLiteral("?");
        sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                .arg(Id(tabla.nombre), nombres.join(u", "), marcas.join(u", "), SufijoInsercion());
    }
    QSqlQuery& q = Preparar(sql);
    int n = 0;
    for (int i = 0; i < campos.size(); ++i)
        q.bindValue(n++, AValorSql(campos[i]->tipo, almacenados.value(i)));
    for (const QString& clave : ClavesDe(tabla, almacenados))
        q.bindValue(n++, clave);
    Ejecutar(q);
    const qint64 id = IdInsertado(q);
    q.finish();
    return id;
}

void TBaseDeDatos::ActualizarFila(const DefTabla& tabla, qint64 id,
                                  const QVector<QVariant>& almacenados)
{
    const QList<const DefCampo*> campos = tabla.almacenados();
    const QList<DefOrden> ordenes = OrdenesDe(tabla);
    static thread_local std::unordered_map<QString, QString> textos;
    QString& sql = textos[tabla.nombre];
    if (sql.isEmpty()) {
        QStringList asignaciones;
        for (const DefCampo* c : campos)
            asignaciones << Id(c->nombre) + QStringLiteral(" = ?");
        for (const DefOrden& o : ordenes)
            asignaciones << Id(o.columnaClave()) + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(Id(tabla.nombre), asignaciones.join(u", "), Id(QStringLiteral("IdFila")));
    }
    QSqlQuery& q = Preparar(sql);
    int n = 0;
    for (int i = 0; i < campos.size(); ++i)
        q.bindValue(n++, AValorSql(campos[i]->tipo, almacenados.value(i)));
    for (const QString& clave : ClavesDe(tabla, almacenados))
        q.bindValue(n++, clave);
    q.bindValue(n, id);
    Ejecutar(q);
    const int cambiadas = q.numRowsAffected();
    q.finish();
    if (cambiadas == 0)
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::RegistroInexistente,
                                 QStringLiteral("El registro fue eliminado por otro usuario"));
}

bool TBaseDeDatos::EliminarFila(const DefTabla& tabla, qint64 id)
{
    QSqlQuery& q = Preparar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(Id(tabla.nombre), Id(QStringLiteral("IdFila"))));
    q.bindValue(0, id);
    Ejecutar(q);
    const bool hubo = q.numRowsAffected() > 0;
    q.finish();
    return hubo;
}

bool TBaseDeDatos::LeerFila(const DefTabla& tabla, qint64 id, QVector<QVariant>& almacenados)
{
    const QList<const DefCampo*> campos = tabla.almacenados();
    QStringList nombres;
    for (const DefCampo* c : campos)
        nombres << Id(c->nombre);
    QSqlQuery& q =
        Preparar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(nombres.join(u", "), Id(tabla.nombre), Id(QStringLiteral("IdFila"))));
    q.bindValue(0, id);
    Ejecutar(q);
    const bool hay = q.next();
    if (hay) {
        almacenados.resize(campos.size());
        for (int i = 0; i < campos.size(); ++i)
            almacenados[i] = DeValorSql(campos[i]->tipo, q.value(i));
    }
    q.finish();
    return hay;
}

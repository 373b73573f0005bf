/*
 * Runs a fixed SELECT and keeps its whole result in filas_, from which moving, counting and block
 * reads are answered by searching for a row's id. The constructor turns the named parameters into
 * '?' and records their names; ejecutar binds a value to each, reads the rows and then works out
 * their calculated fields. When the parameter source reports a change, alCambiarFuente settles any
 * edit in progress, runs the query again and goes to the first row. With a base table, releer
 * refreshes single kept rows from it instead of repeating the query.
 */
#include "Consulta.h"

#include "BaseDeDatos.h"
#include "DataSource.h"
#include "ErrorDeBaseDeDatos.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

TConsulta::TConsulta(TBaseDeDatos& base, const QString& nombre, const QString& sql,
                     const QList<DefCampo>& campos, const DefTabla* tablaBase, QObject* padre)
    : TDataSet(base, nombre, campos, tablaBase, padre)
{
    // Named parameters become positional ones, so a name may appear twice and
    // every engine takes the same text. Quoted text is left alone.
    QChar comilla;
    // For example, "a = :Id AND b = ':Id'" becomes "a = ? AND b = ':Id'", with one entry, Id, in
    // nombresEnSql_.
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes, text is copied until the same quote character returns. A doubled quote
        // closes and reopens at once, so it needs no case of its own.
        if (!comilla.isNull()) {
            if (c == comilla) comilla = QChar();
            sql_ += c;
        } else if (c == u'\'' || c == u'"') {
            comilla = c;
            sql_ += c;
        } else if (c == u':' && i + 1 < sql.size() &&
                   (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            nombresEnSql_ << sql.mid(i + 1, j - i - 1);
            sql_ += u'?';
            // The loop's own ++i then lands on the first character after the name.
            i = j - 1;
        } else {
            sql_ += c;
        }
    }
}

void TConsulta::EstablecerParametro(const QString& nombre, const QVariant& valor)
{
    parametros_.insert(nombre.toLower(), valor);
}

void TConsulta::EstablecerFuenteDeParametros(TDataSource* fuente)
{
    AvisoDiferido aviso(*this);
    if (conexionFuente_) disconnect(conexionFuente_);
    fuente_ = fuente;
    if (fuente_)
        conexionFuente_ =
            connect(fuente_, &TDataSource::DatosCambiados, this, &TConsulta::alCambiarFuente);
    // No field means the whole row may have changed, so an open query runs again at once with the
    // new source.
    alCambiarFuente(nullptr);
}

void TConsulta::alCambiarFuente(TCampo* campo)
{
    AvisoDiferido aviso(*this);
    if (!Activo()) return;
    if (campo && !nombresEnSql_.contains(campo->Nombre(), Qt::CaseInsensitive)) return;
    // This can post a pending change, so it must come before ejecutar empties the kept rows.
    salirDeFila(false);
    ejecutar();
    reubicarAlPrincipio();
}

void TConsulta::ejecutar()
{
    filas_.clear();
    QSqlQuery& q = Base().Preparar(sql_);
    for (int i = 0; i < nombresEnSql_.size(); ++i) {
        QVariant valor = parametros_.value(nombresEnSql_[i].toLower());
        // An open source takes precedence over the values set by name. When it has no row the
        // parameter is null, and a comparison with = then finds nothing.
        if (fuente_ && fuente_->DataSet() && fuente_->DataSet()->Activo()) {
            if (TCampo* c = fuente_->DataSet()->BuscarCampo(nombresEnSql_[i]))
                valor = fuente_->DataSet()->TieneFila() ? Base().AValorSql(c->Tipo(), c->Valor())
                                                        : QVariant();
        } else if (valor.typeId() == QMetaType::QDate) {
            valor = Base().AValorSql(TipoCampo::Fecha, valor);
        }
        q.bindValue(i, valor);
    }
    Base().Ejecutar(q);
    const QSqlRecord registro = q.record();
    QVector<int> columna(CantidadDeCampos(), -1);
    for (int i = 0; i < CantidadDeCampos(); ++i)
        if (!Campo(i).EsCalculado()) columna[i] = registro.indexOf(Campo(i).Nombre());
    const int columnaId = registro.indexOf(QStringLiteral("IdFila"));
    qint64 orden = 0;
    while (q.next()) {
        Fila f;
        // Without an IdFila column the rows are numbered 1, 2, 3 in reading order, so that the
        // searches by id still work.
        f.id = columnaId >= 0 ? q.value(columnaId).toLongLong() : ++orden;
        f.valores.resize(CantidadDeCampos());
        for (int i = 0; i < CantidadDeCampos(); ++i)
            if (columna[i] >= 0)
                f.valores[i] = Base().DeValorSql(Campo(i).Tipo(), q.value(columna[i]));
        f.clave = QString::number(f.id);
        filas_ << std::move(f);
    }
    q.finish();
    // calcular may query the database for lookups or call a handler, so it waits until the reading
    // has finished.
    for (Fila& f : filas_)
        calcular(f);
}

void TConsulta::abrirDatos()
{
    ejecutar();
}

void TConsulta::cerrarDatos()
{
    filas_.clear();
}

int TConsulta::indiceDe(qint64 id) const
{
    for (int i = 0; i < filas_.size(); ++i)
        if (filas_[i].id == id) return i;
    return -1;
}

bool TConsulta::leerExtremo(bool ultimo, Fila& fila)
{
    if (filas_.isEmpty()) return false;
    fila = ultimo ? filas_.last() : filas_.first();
    return true;
}

bool TConsulta::leerVecino(const Fila& desde, bool siguiente, Fila& fila)
{
    const int i = indiceDe(desde.id);
    const int j = siguiente ? i + 1 : i - 1;
    if (i < 0 || j < 0 || j >= filas_.size()) return false;
    fila = filas_[j];
    return true;
}

bool TConsulta::releer(qint64 id, Fila& fila)
{
    const int i = indiceDe(id);
    if (tablaBase() && i >= 0) {
        QVector<QVariant> almacenados;
        if (!Base().LeerFila(*tablaBase(), id, almacenados)) {
            filas_.remove(i);
            return false;
        }
        Fila f = filas_[i];
        for (int c = 0; c < CantidadDeCampos(); ++c) {
            // Columns that come from elsewhere, such as a joined table, keep the value the query
            // read.
            const int enBase = tablaBase()->indiceCampo(Campo(c).Nombre());
            if (!Campo(c).EsCalculado() && enBase >= 0) f.valores[c] = almacenados.value(enBase);
        }
        // The grids read the kept rows: their calculated fields must follow the stored ones.
        calcular(f);
        filas_[i] = f;
        fila = f;
        return true;
    }
    if (i < 0 && tablaBase()) {
        // A row this query just added: it joins the rows at the end.
        QVector<QVariant> almacenados;
        if (!Base().LeerFila(*tablaBase(), id, almacenados)) return false;
        Fila f;
        f.id = id;
        f.clave = QString::number(id);
        f.valores.resize(CantidadDeCampos());
        for (int c = 0; c < CantidadDeCampos(); ++c) {
            const int enBase = tablaBase()->indiceCampo(Campo(c).Nombre());
            if (!Campo(c).EsCalculado() && enBase >= 0) f.valores[c] = almacenados.value(enBase);
        }
        calcular(f);
        filas_ << f;
        fila = f;
        return true;
    }
    if (i < 0) return false;
    fila = filas_[i];
    return true;
}

bool TConsulta::visible(const Fila& fila)
{
    return indiceDe(fila.id) >= 0;
}

// Positions count from 1; a row that is not kept gives -1 + 1, which is 0.
qint64 TConsulta::posicionDe(const Fila& fila)
{
    return indiceDe(fila.id) + 1;
}

QVector<Fila> TConsulta::LeerFilas(const Fila* desde, TSentido sentido, int cantidad)
{
    QVector<Fila> r;
    if (!Activo()) return r;
    const bool haciaAdelante = sentido == TSentido::Adelante;
    int i = desde ? indiceDe(desde->id) + (haciaAdelante ? 1 : -1)
                  : (haciaAdelante ? 0 : int(filas_.size()) - 1);
    // An unknown starting row gives an index of -1, which going forward would become 0 and wrongly
    // start at the first row.
    if (desde && indiceDe(desde->id) < 0) return r;
    while (i >= 0 && i < filas_.size() && r.size() < cantidad) {
        r << filas_[i];
        i += haciaAdelante ? 1 : -1;
    }
    return r;
}

void TConsulta::filaEliminada(qint64 id)
{
    if (const int i = indiceDe(id); i >= 0) filas_.remove(i);
}

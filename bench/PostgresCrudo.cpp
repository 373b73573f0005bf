/*
 * Runs SQL written for SQLite on a PostgreSQL server through libpq. Traducir rewrites the text,
 * Preparar gives it a name on the server, and the statement object then binds values, executes on
 * the first Paso and walks the rows held in client memory. Statements borrow the connection, so
 * they must be destroyed before the TPostgresCrudo that made them.
 */
#include "PostgresCrudo.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The message belongs to the connection's latest operation, so this has to be called before
// anything else is sent on it. Clearing a result beforehand does not erase it.
[[noreturn]] void fallar(PGconn* db, const std::string& donde)
{
    throw std::runtime_error(donde + ": " + PQerrorMessage(db));
}

class TSentenciaPostgres : public TSentenciaDelMotor
{
public:
    TSentenciaPostgres(PGconn* db, std::string nombre, const QByteArray& sql)
        : db_(db), nombre_(std::move(nombre))
    {
        PGresult* r = PQprepare(db_, nombre_.c_str(), sql.constData(), 0, nullptr);
        const bool bien = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        // Throwing from the constructor means the destructor does not run, so no DEALLOCATE is
        // sent for a statement the server never accepted.
        if (!bien) fallar(db_, sql.toStdString());
        // The server reports how many parameters it found, and that sizes the bound values. They
        // start as null arrays, which are sent as SQL NULL.
        PGresult* d = PQdescribePrepared(db_, nombre_.c_str());
        valores_.resize(size_t(std::max(0, PQnparams(d))));
        PQclear(d);
    }
    ~TSentenciaPostgres() override
    {
        PQclear(resultado_);
        PQclear(PQexec(db_, ("DEALLOCATE " + nombre_).c_str()));
    }
    TSentenciaPostgres(const TSentenciaPostgres&) = delete;
    TSentenciaPostgres& operator=(const TSentenciaPostgres&) = delete;

    // Parameters count from 1 while columns count from 0. An index out of range throws from at().
    void Texto(int i, const QByteArray& utf8) override { valores_.at(size_t(i - 1)) = utf8; }
    void Entero(int i, std::int64_t valor) override
    {
        valores_.at(size_t(i - 1)) = QByteArray::number(qint64(valor));
    }
    bool Paso() override
    {
        // The first call executes and receives the whole result; later ones only move the row
        // index. With two rows the calls return true, true, false. A command that yields no rows
        // returns false at once.
        if (!resultado_) {
            std::vector<const char*> punteros;
            for (const QByteArray& v : valores_)
                punteros.push_back(v.isNull() ? nullptr : v.constData());
            resultado_ = PQexecPrepared(db_, nombre_.c_str(), int(punteros.size()), punteros.data(),
                                        nullptr, nullptr, 0);
            const ExecStatusType estado = PQresultStatus(resultado_);
            if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) fallar(db_, nombre_);
            fila_ = 0;
            filas_ = PQntuples(resultado_);
        } else {
            ++fila_;
        }
        return fila_ < filas_;
    }
    void Reiniciar() override
    {
        // PQclear accepts null, so this may be called before any Paso. The bound values are
        // dropped too, and have to be set again before the next run.
        PQclear(resultado_);
        resultado_ = nullptr;
        for (QByteArray& v : valores_)
            v = QByteArray();
    }
    std::int64_t ColumnaEntera(int i) const override
    {
        // libpq gives an empty string for NULL, which parses as 0. That is how a SUM over no rows
        // still reads as 0 here and in ColumnaReal.
        return std::strtoll(PQgetvalue(resultado_, fila_, i), nullptr, 10);
    }
    double ColumnaReal(int i) const override
    {
        return std::strtod(PQgetvalue(resultado_, fila_, i), nullptr);
    }
    QByteArray ColumnaTexto(int i) const override
    {
        // A null array stands for NULL, distinct from the empty but non-null one returned for an
        // empty text.
        if (PQgetisnull(resultado_, fila_, i)) return {};
        return QByteArray(PQgetvalue(resultado_, fila_, i), PQgetlength(resultado_, fila_, i));
    }
    std::uint64_t Tocar() const override
    {
        // Text results: a reader takes each value's address and length.
        std::uint64_t suma = 0;
        const int n = PQnfields(resultado_);
        for (int i = 0; i < n; ++i) {
            if (PQgetisnull(resultado_, fila_, i)) continue;
            const char* t = PQgetvalue(resultado_, fila_, i);
            // "Ana" adds 3 + 65 = 68. An empty value still ends in a zero byte, so reading t[0] is
            // valid and adds 0.
            suma += std::uint64_t(PQgetlength(resultado_, fila_, i)) + std::uint8_t(t[0]);
        }
        return suma;
    }

private:
    PGconn* db_;
    std::string nombre_;
    std::vector<QByteArray> valores_;
    PGresult* resultado_ = nullptr;
    int fila_ = 0, filas_ = 0;
};

} // namespace

TPostgresCrudo::TPostgresCrudo(const QString& conexion)
{
    db_ = PQconnectdb(conexion.toUtf8().constData());
    if (PQstatus(db_) != CONNECTION_OK) {
        // The text is copied first because PQfinish frees it with the connection. A failed
        // connection must be released here, as the destructor will not run.
        const std::string error = PQerrorMessage(db_);
        PQfinish(db_);
        throw std::runtime_error("conectar: " + error);
    }
}

TPostgresCrudo::~TPostgresCrudo()
{
    PQfinish(db_);
}

QByteArray TPostgresCrudo::Traducir(const QString& sql)
{
    QString s = sql;
    s.replace(QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("BEGIN"));
    // SQLite's TOTAL is a sum that is 0 over no rows.
    s.replace(QStringLiteral("TOTAL("), QStringLiteral("SUM("));
    QString r;
    int siguiente = 1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'?') {
            r += s[i];
            continue;
        }
        qsizetype j = i + 1;
        while (j < s.size() && s[j].isDigit())
            ++j;
        // "?2, ?1" becomes "$2, $1" and "?, ?" becomes "$1, $2". Only bare marks advance the
        // counter, so a statement should keep to one style. Quotes are not examined: ? may appear
        // only as a parameter.
        r += u'$' + (j > i + 1 ? s.mid(i + 1, j - i - 1) : QString::number(siguiente++));
        // The loop's own increment then lands on j, the first character after the digits.
        i = j - 1;
    }
    return r.toUtf8();
}

void TPostgresCrudo::Ejecutar(const char* sql)
{
    const QByteArray texto = Traducir(QString::fromUtf8(sql));
    PGresult* r = PQexec(db_, texto.constData());
    const ExecStatusType estado = PQresultStatus(r);
    PQclear(r);
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) fallar(db_, sql);
}

std::int64_t TPostgresCrudo::Entero(const char* sql)
{
    const QByteArray texto = Traducir(QString::fromUtf8(sql));
    PGresult* r = PQexec(db_, texto.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        fallar(db_, sql);
    }
    // A query that returns no row counts as 0.
    const std::int64_t valor =
        PQntuples(r) > 0 ? std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
    PQclear(r);
    return valor;
}

std::unique_ptr<TSentenciaDelMotor> TPostgresCrudo::Preparar(const QString& sql)
{
    // The server keeps prepared names per connection, so a counter that is never reset prevents
    // clashes between statements alive together.
    return std::make_unique<TSentenciaPostgres>(db_, "bench_" + std::to_string(++sentencias_),
                                                Traducir(sql));
}

#pragma once

#include "BaseDeDatos.h"
#include "LectorSqlite.h"

#include <QElapsedTimer>
#include <memory>

class QTimer;

// The embedded engine: one SQLite file in write-ahead-log mode with full
// synchronous commits, so that a posted row survives a crash or a power cut.
// Several copies of the program on one machine share the file; a file on a
// network folder is refused, because its locks are not reliable there.
class TBaseSqlite : public TBaseDeDatos
{
public:
    // `archivo` is the database file. The row locks live beside it, so that
    // every copy that opens this file sees the others' locks, whatever
    // folder each runs from.
    explicit TBaseSqlite(const QString& archivo);
    // `carpetaDeControl`, the folder the copy runs from, plays no part in
    // the locks: copies installed in different folders may share one data
    // file.
    TBaseSqlite(const QString& archivo, const QString& carpetaDeControl);
    ~TBaseSqlite() override;

    void Leer(const QString& sql, const QVariantList& parametros,
              const std::function<void(const TLectorDeFilas&)>& porFila) override;

    QString VerificarIntegridad() override;
    bool ExisteTabla(const QString& nombre) override;
    bool ExisteIndice(const QString& nombre) override;
    // The file's data version, which moves when another connection commits,
    // looked at twice a second: a few microseconds when nothing changed. It
    // cannot tell which table changed.
    void SeguirCambios(TAlCambiar alCambiar) override;
    void RevisarCambios() override;
    bool SiguiendoCambios() const override { return vigia_ != nullptr; }

    // Why a folder cannot hold a SQLite practice (a network file system), or empty.
    static QString MotivoDeRechazo(const QString& carpeta);
    // The file whose byte-range locks are the row locks of the data file `archivo`.
    static QString ArchivoDeBloqueos(const QString& archivo);

protected:
    QString TipoSql(const DefCampo& campo) const override;
    QString ColumnaIdSql() const override;
    QString ColumnaClaveSql() const override;
    QString SentenciaInicioEscritura() const override;
    EstadoDeTransaccion EstadoEnMotor() const override;
    ErrorDeBaseDeDatos Traducir(const QSqlError& error, const QString& contexto) const override;

private:
    void pasarAEscrituraAnticipada();

    TLectorSqlite lector_;
    struct sqlite3* manejador_ = nullptr; // the driver's connection
    QElapsedTimer esperaOcupada_;
    TAlCambiar alCambiar_;
    std::unique_ptr<QTimer> vigia_;
    qint64 versionDeDatos_ = -1;
};

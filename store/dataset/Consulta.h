#pragma once

#include "DataSet.h"

#include <QMap>

class TDataSource;

// A query object: a fixed selection whose named parameters (":Control") take
// their values from the current row of a parameter source, and run again
// whenever that row changes. Its rows are the few of one owner, read whole.
// With a base table, its rows can be changed like the table's own.
class TConsulta : public TDataSet
{
    Q_OBJECT

public:
    TConsulta(TBaseDeDatos& base, const QString& nombre, const QString& sql,
              const QList<DefCampo>& campos, const DefTabla* tablaBase = nullptr,
              QObject* padre = nullptr);

    void EstablecerParametro(const QString& nombre, const QVariant& valor);

    void EstablecerFuenteDeParametros(TDataSource* fuente);
    TDataSource* FuenteDeParametros() const { return fuente_; }

    QVector<Fila> LeerFilas(const Fila* desde, TSentido sentido, int cantidad) override;

protected:
    void abrirDatos() override;
    void cerrarDatos() override;
    bool leerExtremo(bool ultimo, Fila& fila) override;
    bool leerVecino(const Fila& desde, bool siguiente, Fila& fila) override;
    bool releer(qint64 id, Fila& fila) override;
    bool visible(const Fila& fila) override;
    qint64 contar() override { return filas_.size(); }
    qint64 posicionDe(const Fila& fila) override;
    QString claveDe(const Fila& fila) const override { return QString::number(fila.id); }
    void filaEliminada(qint64 id) override;
    void volverALeer() override { ejecutar(); }

private:
    void ejecutar();
    int indiceDe(qint64 id) const;
    void alCambiarFuente(TCampo* campo);

    QString sql_;              // with '?' in place of each named parameter
    QStringList nombresEnSql_; // the parameter of each '?', in order
    QMap<QString, QVariant> parametros_;
    TDataSource* fuente_ = nullptr;
    QMetaObject::Connection conexionFuente_;
    QVector<Fila> filas_;
};

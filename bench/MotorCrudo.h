#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// One statement of an engine's own client interface, prepared once and reset
// after each use.
class TSentenciaDelMotor
{
public:
    virtual ~TSentenciaDelMotor() = default;
    // Parameters are numbered from 1.
    virtual void Texto(int i, const QByteArray& utf8) = 0;
    virtual void Entero(int i, std::int64_t valor) = 0;
    // False at the end of the rows; an engine error throws.
    virtual bool Paso() = 0;
    virtual void Reiniciar() = 0;
    virtual std::int64_t ColumnaEntera(int i) const = 0;
    virtual double ColumnaReal(int i) const = 0;
    virtual QByteArray ColumnaTexto(int i) const = 0;
    // Touches every column of the current row the way a reader would and
    // folds it into a sum, so the work cannot be optimised away.
    virtual std::uint64_t Tocar() const = 0;
};

// An engine spoken to directly, with nothing of ours in between: the
// yardstick the store's figures are measured against. The SQL is written
// once, the SQLite way ("?" parameters); each engine reads it its own way.
class TMotorCrudo
{
public:
    virtual ~TMotorCrudo() = default;
    virtual void Ejecutar(const char* sql) = 0;
    // The first column of the first row of `sql` as an integer.
    virtual std::int64_t Entero(const char* sql) = 0;
    virtual std::unique_ptr<TSentenciaDelMotor> Preparar(const QString& sql) = 0;
};

// A statement of whichever engine is given.
class TSentenciaCruda
{
public:
    TSentenciaCruda(TMotorCrudo& motor, const QString& sql) : s_(motor.Preparar(sql)) {}

    void Texto(int i, const QByteArray& utf8) { s_->Texto(i, utf8); }
    void Texto(int i, const QString& texto) { s_->Texto(i, texto.toUtf8()); }
    void Entero(int i, std::int64_t valor) { s_->Entero(i, valor); }
    bool Paso() { return s_->Paso(); }
    void Reiniciar() { s_->Reiniciar(); }
    std::int64_t ColumnaEntera(int i) const { return s_->ColumnaEntera(i); }
    double ColumnaReal(int i) const { return s_->ColumnaReal(i); }
    QByteArray ColumnaTexto(int i) const { return s_->ColumnaTexto(i); }
    std::uint64_t Tocar() const { return s_->Tocar(); }

private:
    std::unique_ptr<TSentenciaDelMotor> s_;
};

// A seek that finds the first row at or after a key (`buscar`, its key
// already bound), or else the last row (`ultimo`); what its row touched.
inline std::uint64_t BuscarCercanoCrudo(TSentenciaCruda& buscar, TSentenciaCruda& ultimo)
{
    std::uint64_t tocado = 0;
    if (buscar.Paso()) {
        tocado = buscar.Tocar();
    } else if (ultimo.Paso()) {
        tocado = ultimo.Tocar();
        ultimo.Reiniciar();
    }
    buscar.Reiniciar();
    return tocado;
}

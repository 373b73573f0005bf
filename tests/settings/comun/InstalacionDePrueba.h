#pragma once

// An installation of its own for one test, laid out as the program leaves
// one: a program folder with the executable, Sistema.Ini, Datos (the
// practice's SQLite file, or BasesDeDatos.Ini pointing at a database of its
// own on the test server) with the pick lists, Imagenes and Videos with a few
// files; a Windows folder beside it for Kovrel.Ini.
#include "BaseDeDatos.h"
#include "PracticaTemporal.h"

#include <QDir>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TInstalacionDePrueba
{
public:
    // `carpetaBase`: where the temporary folder goes (a small disk, a folder
    // with blanks and accents); the system's temporary folder by default.
    explicit TInstalacionDePrueba(const QString& motor = PracticaTemporal::MotorActual(),
                                  const QString& carpetaBase = QString());
    ~TInstalacionDePrueba();
    TInstalacionDePrueba(const TInstalacionDePrueba&) = delete;
    TInstalacionDePrueba& operator=(const TInstalacionDePrueba&) = delete;

    bool Valida() const { return carpeta_->isValid(); }
    const QString& Motor() const { return motor_; }
    // With its trailing separator.
    QString CarpetaDelSistema() const;
    QString CarpetaWindows() const;
    QString Ejecutable() const;
    QString Ruta(const QString& relativa) const { return carpeta_->filePath(relativa); }
    // The practice's store, as a copy of the program opens it.
    std::unique_ptr<TBaseDeDatos> AbrirBase() const;
    // The data module over a store of its own.
    std::unique_ptr<class TModulo> CrearModulo() const;

    // A few rows in most tables, so that a copy has something to compare.
    void CargarDatos(TBaseDeDatos& base, int pacientes = 20) const;
    // Writes `bytes` into a file of the program folder, making its folder.
    void Escribir(const QString& relativa, const QByteArray& bytes) const;

private:
    QString motor_;
    std::unique_ptr<QTemporaryDir> carpeta_;
    QString baseDeDatos_; // on the test server
};

namespace Comparar {

// Every row of every table, each as text (row id and stored fields), by
// table name and in row-id order.
QMap<QString, QStringList> Tablas(TBaseDeDatos& base);
// Every plain file directly in a folder, name to contents.
QMap<QString, QByteArray> Archivos(const QString& carpeta);
QByteArray Leer(const QString& archivo);

} // namespace Comparar

#pragma once

#include "BaseDeDatos.h"
#include "Consulta.h"
#include "DataSource.h"
#include "SeguimientoDeCambios.h"
#include "Tabla.h"

#include <QObject>
#include <memory>

// The data module: the one object through which the program reaches its
// data. It owns every table, query and data source, opens the tables at
// start, saves pending edits and closes them at the end, and carries the
// rules that belong to the data: calculated fields, new-row defaults, the
// free-slot filter, the unsaved-patient question and the caption-bar update.
class TModulo : public QObject
{
    Q_OBJECT

public:
    // `carpetaDelPrograma` ends with a separator; `carpetaWindows` is the
    // per-machine configuration folder.
    TModulo(std::unique_ptr<TBaseDeDatos> base, const QString& carpetaDelPrograma,
            const QString& carpetaWindows, QObject* padre = nullptr);
    ~TModulo() override;

    TBaseDeDatos& Base() { return *base_; }
    const QString& CarpetaDelPrograma() const { return carpetaDelPrograma_; }
    const QString& CarpetaPrivada() const { return carpetaPrivada_; }

    // The caption of the main window's open navigation header.
    void EstablecerCabeceraActiva(const QString& cabecera) { cabeceraActiva_ = cabecera; }

    // Tables
    TTabla* tTurnos;
    TTabla* tNotas;
    TTabla* tPacientes;
    TTabla* tControl;
    TTabla* tObrasSociales;
    TTabla* tDirecciones;
    TTabla* tProfesional;
    TTabla* tComunicar;
    TTabla* tHC;
    TTabla* tCaja;
    TTabla* tCierreDeCaja;
    TTabla* tImagenes;
    TTabla* tLaboratorios;
    TTabla* tProveedores;
    TTabla* tTarjetas;
    // Queries
    TConsulta* qTurnos;
    TConsulta* qDirecciones;
    TConsulta* qComunicar;
    // Data sources
    TDataSource* dTurnos;
    TDataSource* dNotas;
    TDataSource* dPacientes;
    TDataSource* dObrasSociales;
    TDataSource* dDirecciones;
    TDataSource* dProfesional;
    TDataSource* dComunicar;
    TDataSource* dHC;
    TDataSource* dCaja;
    TDataSource* dCierreDeCaja;
    TDataSource* dImagenes;
    TDataSource* dLaboratorios;
    TDataSource* dProveedores;
    TDataSource* dTarjetas;
    TDataSource* dqTurnos;
    TDataSource* dqDirecciones;
    TDataSource* dqComunicar;

    // Every edit in progress stored or dropped, before something that must
    // hold what the practice holds (the backup on leaving): a changed
    // patient card as the user answers the question leaving it asks, any
    // other changed row stored. A save that fails is reported and the rest
    // go on. False when an edit could not be stored and stays as typed (a
    // lost connection, a full disk): leaving now would lose it.
    bool GrabarEdicionesPendientes();

    // From now on every table and query follows what the other copies
    // commit (TSeguimientoDeCambios); `Seguimiento()` is null until then.
    void SeguirLosCambiosDeOtrosPuestos();
    TSeguimientoDeCambios* Seguimiento() { return seguimiento_.get(); }
    // Whether a change told by OtrosPuestosCambiaron may touch `t`.
    static bool CambioEn(const QString& tabla, const TTabla& t)
    {
        return tabla.isEmpty() || t.Definicion().nombre == tabla;
    }

    // Handlers, public so the screens and tests reach them by name.
    void DataModuleCreate();
    void DataModuleDestroy();
    void tTurnosCalcFields(TDataSet& d);
    void tPacientesCalcFields(TDataSet& d);
    void tDireccionesCalcFields(TDataSet& d);
    void qTurnosCalcFields(TDataSet& d);
    void tHCCalcFields(TDataSet& d);
    void tCajaCalcFields(TDataSet& d);
    void tPacientesNewRecord(TDataSet& d);
    void tObrasSocialesNewRecord(TDataSet& d);
    void tLaboratoriosNewRecord(TDataSet& d);
    void tProveedoresNewRecord(TDataSet& d);
    void tTarjetasNewRecord(TDataSet& d);
    void tPacientesBeforeScroll(TDataSet& d);
    void dPacientesDataChange(TCampo* campo);

signals:
    // The text the main window's `SeleccionActiva` shows under "Pacientes".
    void SeleccionActivaCambiada(const QString& texto);
    // Another copy committed to `tabla` (empty: to any table) and the data
    // sets have read it; screens connect to it from the start, before the
    // following begins (TSeguimientoDeCambios::Seguido).
    void OtrosPuestosCambiaron(const QString& tabla);

private:
    TTabla* tabla(const QString& nombre, const QString& objeto);
    TDataSource* fuente(TDataSet* d, const QString& nombre);
    void directorioNuevo(TDataSet& d, QLatin1StringView campoNombre);

    std::unique_ptr<TBaseDeDatos> base_;
    QString carpetaDelPrograma_;
    QString carpetaWindows_;
    QString carpetaPrivada_;
    QString cabeceraActiva_;
    bool destruido_ = false;
    std::unique_ptr<TSeguimientoDeCambios> seguimiento_; // goes before the store
};

namespace ReglasDeDatos {
// The address as one line, as the address grids show it.
QString DireccionEnUnaLinea(const QString& calle, const QString& nro, const QString& piso,
                            const QString& dpto, const QString& cp, const QString& localidad);
} // namespace ReglasDeDatos

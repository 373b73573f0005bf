#pragma once

#include "DetallesDePropietario.h"

#include <QWidget>
#include <functional>

class TCargarComunicacion;
class TCargarDetalle;
class TCargarDireccion;
class TDataSet;
class TModeloDeDataSet;
class TModulo;
class QAction;
class QMenu;
class QSplitter;
class QTableView;

// The new height of the upper list of a split page is taken only from 100 to
// 280 pixels: neither list ever disappears.
bool spPacientesCanResize(int nuevoAlto);

// What tells one owner's page from another's: the datasets listing the
// rows, the delete questions and the names of the lists, the splitter and
// the menus with their items' prefix.
struct TDetallesDePagina
{
    TDetalles direcciones;
    TDetalles comunicaciones;
    QString preguntaDomicilio;
    QString preguntaComunicacion;
    QString grillaDirecciones;
    QString grillaComunicaciones;
    QString separador;
    QString menuDirecciones;
    QString prefijoDirecciones;
    QString menuComunicar;
    QString prefijoComunicar;

    // A patient's: the detail tables that follow the selected patient.
    static TDetallesDePagina DePaciente(TModulo& modulo);
};

// An owner's addresses over its communications, each list with its menu to
// add, change, delete a row and make it the owner's default. The owner is
// the current row of `propietario`, the dataset the lists follow.
class TPaginaDomicilios : public QWidget
{
    Q_OBJECT

public:
    // A patient's page.
    TPaginaDomicilios(TModulo& modulo, TDataSet& propietario, TCargarDireccion& direccion,
                      TCargarComunicacion& comunicacion, QWidget* padre = nullptr);
    TPaginaDomicilios(TModulo& modulo, TDataSet& propietario, const TDetallesDePagina& detalles,
                      TCargarDireccion& direccion, TCargarComunicacion& comunicacion,
                      QWidget* padre = nullptr);

    // Run before every operation of the menus: lists shared by several
    // owners are made to follow this one.
    void EstablecerPreparacion(std::function<void()> preparar) { preparar_ = std::move(preparar); }

    QWidget* PanelDirecciones;
    QSplitter* spPacientes;
    QTableView* GrillaDirecciones;
    QTableView* GrillaComunicaciones;
    QMenu* pmDirecciones;
    QAction* pmdAgregar;
    QAction* pmdModificar;
    QAction* pmdEliminar;
    QAction* pmdPredeterminado;
    QMenu* pmComunicar;
    QAction* pmcAgregar;
    QAction* pmcModificar;
    QAction* pmcEliminar;
    QAction* pmcPredeterminado;

    // Handlers, public so tests reach them by name.
    void pmDireccionesPopup();
    void pmComunicarPopup();
    void pmdAgregarClick();
    void pmcAgregarClick();
    void pmdModificarClick();
    void pmcModificarClick();
    void pmdEliminarClick();
    void pmcEliminarClick();
    void pmdPredeterminadoClick();
    void pmcPredeterminadoClick();

private:
    void preparar();
    void popup(QMenu* menu, const TDetalles& d);
    void agregar(const TDetalles& d, const QString& mensaje, const TValoresDeDetalle& propuestos,
                 bool esDireccion);
    void modificar(const TDetalles& d, bool esDireccion);
    void eliminar(const TDetalles& d, const QString& pregunta);
    void predeterminado(const TDetalles& d, const QString& mensaje);
    TValoresDeDetalle valoresDeLaFila(const TDetalles& d, const TValoresDeDetalle& campos) const;
    // Protegido, and the owner's list read again when another copy removed it.
    // `reintentable`, when given, tells whether a failure may go through on a
    // later try.
    bool protegido(const std::function<void()>& accion, bool* reintentable = nullptr);
    // The dialog until what it accepted is stored by `grabar` or given up:
    // what could not be stored now is shown again as typed.
    void grabarDelDialogo(TCargarDetalle& dialogo, const std::function<void()>& grabar);

    TModulo& modulo_;
    TDataSet& propietario_;
    TCargarDireccion& direccion_;
    TCargarComunicacion& comunicacion_;
    TDetallesDePagina detalles_;
    TDetalles direcciones_;
    TDetalles comunicaciones_;
    std::function<void()> preparar_;
};

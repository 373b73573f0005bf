#pragma once

#include "PanelDeTrabajo.h"

#include <QDate>
#include <functional>

class TModulo;
class TTabla;
class TCargarCaja;
class TCerrarCaja;
class TModeloDeCaja;
class QTableView;

// The cash book, the work panel pMovimientosCaja of both views of "Caja":
// every movement in date order, the toolbar adding, changing and deleting
// them (never on a closed date), and the view "Cierre" opening the daily
// closing. The caption bar shows the date of the most recent closing.
class TPanelCaja : public TPanelDeTrabajo
{
    Q_OBJECT

public:
    TPanelCaja(TModulo& modulo, TCargarCaja& editor, TCerrarCaja& cierre, QWidget* padre = nullptr);

    // What "Imprimir" runs; without it the command does nothing.
    void EstablecerImpresion(std::function<void()> imprimir) { imprimir_ = std::move(imprimir); }
    // Where today comes from; the system clock unless replaced.
    void EstablecerReloj(std::function<QDate()> hoy) { hoy_ = std::move(hoy); }

    void Agregar() override;
    void Modificar() override;
    void Eliminar() override;
    void Imprimir() override;
    // " Fecha del último cierre: " and the date, or "No existen registros".
    QString SeleccionActiva() const override;
    // The header opened: on the most recent closing and the last movement.
    void AbrirCabecera() override;
    // The view "Cierre" opens the daily closing.
    void MostrarVista(int vista) override;

    QTableView* GrillaCaja;
    TModeloDeCaja* Modelo() const { return modelo_; }

    // The date a new movement starts on, set each time one is about to be added.
    QDate FechaDeCaja;

    // Routines, public so the main window and tests reach them by name.
    enum class TCargaDeMovimiento
    {
        Agregar,  // a new movement, dated today
        Modificar // the current one
    };
    void CargarMovimientoDeCaja(TCargaDeMovimiento carga);
    void MostrarCierreDeCaja();

private:
    QString textoDelUltimoCierre() const;
    // Another copy may have closed a day: the caption follows.
    void seguirCierres(const QString& tabla);
    // Whether the current movement's date is closed (told with `mensaje`) or
    // could not be checked (the error shown): either way it is left alone.
    bool fechaCerrada(const TTabla& caja, const QString& mensaje);

    TModulo& modulo_;
    TCargarCaja& editor_;
    TCerrarCaja& cierre_;
    TModeloDeCaja* modelo_;
    std::function<void()> imprimir_;
    std::function<QDate()> hoy_;
};

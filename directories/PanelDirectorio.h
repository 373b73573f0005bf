#pragma once

#include "Directorio.h"
#include "PanelDeTrabajo.h"

#include <QList>
#include <functional>

class TCargarComunicacion;
class TCargarDireccion;
class TModulo;
class TPaginaDomicilios;
class QLineEdit;
class QTabWidget;
class QTableView;

// One directory's work panel (laboratories, health insurers, suppliers or
// card issuers, as its TDirectorio says): the entries in name order, found
// as the name is typed, and the current entry's general data, edited in
// place, and its addresses and communications. The toolbar adds an entry
// (stored blank at once and named in place) and deletes one with its
// addresses and communications.
class TPanelDirectorio : public TPanelDeTrabajo
{
    Q_OBJECT

public:
    TPanelDirectorio(TModulo& modulo, const TDirectorio& directorio, TCargarDireccion& direccion,
                     TCargarComunicacion& comunicacion, QWidget* padre = nullptr);

    const TDirectorio& Directorio() const { return directorio_; }

    void Agregar() override;
    void Eliminar() override;
    // " " and the current entry's name.
    QString SeleccionActiva() const override;
    // The search box emptied and the list on its first entry.
    void Preparar() override;
    void MostrarVista(int vista) override;

    QTableView* Grilla;
    QLineEdit* Buscar;
    QTabWidget* Paginas;
    // The general page's boxes, in the directory's order; the first is the name.
    QList<QLineEdit*> Cajas;
    TPaginaDomicilios* Domicilios;

    // Handlers, public so the main window and tests reach them by name.
    void BuscarChange(const QString& texto);
    void PaginasChange(int pagina);

protected:
    void hideEvent(QHideEvent* evento) override;

private:
    // The address and communication queries follow this directory's entry.
    void ligarConsultas();
    // What was typed into the entry is stored.
    void grabarEntrada();
    void habilitarPaginas();
    // The current entry is the blank one "Agregar" stored last, still unnamed.
    bool nuevaEnBlanco() const;

    TModulo& modulo_;
    TDirectorio directorio_;
    // The Control of the blank entry "Agregar" stored last.
    int agregada_ = -1;
};

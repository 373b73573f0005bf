#pragma once

#include "Dialogos.h"
#include "PanelDeTrabajo.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <utility>

class TBarraDeNavegacion;
class TModulo;
class TPanelDatosPacientes;
class TPanelDirectorio;
class TPanelHistoriaPacientes;
class TPanelImagenesPacientes;
class TPanelTurnos;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The main window: the toolbar, the navigation bar and the work area with
// its two caption bars and one work panel at a time. It places the panels
// and dispatches the toolbar commands; what a command does is the panel's.
// The open navigation header and the view of it last chosen (VistaActiva)
// decide which panel the four commands go to.
//
// It is made in two steps, as the program makes its windows: the window
// first, then, once the data module and the dialogs exist, Enlazar gives it
// them and the work panels are built and registered.
class TFormaPrincipal : public QWidget
{
    Q_OBJECT

public:
    explicit TFormaPrincipal(QWidget* padre = nullptr);

    void Enlazar(TModulo& modulo, const TDialogos& dialogos);

    // The program folder, with its trailing separator; set when first shown.
    QString CarpetaDelSistema;
    // 1 for the open header's first button, 2 for its second, 3 for its third.
    int VistaActiva = 0;

    // The caption of the open navigation header.
    QString CabeceraActiva() const;

    // One view of the navigation bar: a header's caption and its button's
    // place under it (1 for the first button).
    struct TVista
    {
        QString cabecera;
        int vista;
    };

    // Puts a work panel in the work area, hidden, after the ones already
    // there (the order a change of view hides them in), and makes it the
    // panel each of `vistas` shows and the toolbar commands go to. Panels
    // that no navigation reaches have no views.
    template <class Panel> Panel* AgregarPanel(Panel* panel, const QList<TVista>& vistas = {})
    {
        registrar(panel, vistas);
        return panel;
    }
    // The panel the toolbar commands go to now: the open header's panel for
    // VistaActiva, or its first view's when it has only one.
    TPanelDeTrabajo* PanelDeLosComandos() const;

    // Toolbar
    QFrame* BarraDeHerramientas;
    QToolButton* sbAgregar;
    QToolButton* sbModificar;
    QToolButton* sbImprimir;
    QToolButton* sbEliminar;
    QToolButton* sbCerrar;
    QToolButton* sbSeteos;
    QToolButton* sbAcercaDe;

    // Navigation bar
    TBarraDeNavegacion* mxOutlookBar1;
    QPushButton* Header1;
    QPushButton* Header2;
    QPushButton* Header3;
    QPushButton* Header4;
    QToolButton* Button1;
    QToolButton* Button2;
    QToolButton* Button3;
    QToolButton* Button6;
    QToolButton* Button4;
    QToolButton* Button5;
    // Under "Directorios": laboratories, health insurers, suppliers, card issuers.
    QList<QToolButton*> BotonesDeDirectorios;

    // Work area
    QWidget* AreaDeTrabajo;
    QLabel* Titulo;
    QLabel* SeleccionActiva;

    // Work panels, made by Enlazar.
    TPanelTurnos* pTurnos = nullptr;
    TPanelDatosPacientes* pDatosPacientes = nullptr;
    TPanelHistoriaPacientes* pHistoriaPacientes = nullptr;
    TPanelDeTrabajo* pOdontogramaPacientes = nullptr;
    TPanelImagenesPacientes* pImagenesPacientes = nullptr;
    TPanelDeTrabajo* pCtaCtePacientes = nullptr;
    TPanelDeTrabajo* pMovimientosCaja = nullptr;
    TPanelDirectorio* pDatosLaboratorios = nullptr;
    TPanelDeTrabajo* pPedidosLaboratorios = nullptr;
    TPanelDeTrabajo* pCtaCteLaboratorios = nullptr;
    TPanelDirectorio* pDatosObrasSociales = nullptr;
    TPanelDeTrabajo* pLiquidacionesObrasSociales = nullptr;
    TPanelDeTrabajo* pCtaCteObrasSociales = nullptr;
    TPanelDirectorio* pDatosProveedores = nullptr;
    TPanelDeTrabajo* pCtaCteProveedores = nullptr;
    TPanelDirectorio* pDatosTarjetas = nullptr;
    TPanelDeTrabajo* pLiquidacionesTarjetas = nullptr;
    TPanelDeTrabajo* pCtaCteTarjetas = nullptr;

    // The window's keys, a row for each command and one for the headers and
    // the views: the keys, and what they do.
    QList<QPair<QString, QString>> ListaDeTeclas() const;

    // Every work panel, in the order a change of view hides them.
    const QList<TPanelDeTrabajo*>& PanelesDeTrabajo() const { return paneles_; }

    // Routines and handlers, public so the program and the tests reach them by name.
    void FormShow();
    void CambiarCabecera();
    void Outlook1TabChange(const QString& cabecera);
    void Outlook1ItemClick(const QString& boton);
    void UbicarPanel(QWidget* panel);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void sbAgregarClick();
    void sbModificarClick();
    void sbEliminarClick();
    void sbImprimirClick();
    void CerrarSistemaClick();
    void sbSeteosClick();
    void sbAcercaDeClick();

    // The steps whose dialogs belong to the settings part of the program.
    // Each announces itself through RamaEjecutada before it acts.
    void MostrarSeteos();
    // False when the program must stay open (a backup without asking failed).
    bool ProponerCopiaDeSeguridad();

signals:
    // The name of the operation a command (or the settings and closing
    // steps) has just started: the panel's name for it.
    void RamaEjecutada(const QString& rama);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void crearBarraDeHerramientas();
    void crearBarraDeNavegacion();
    void crearAreaDeTrabajo();
    void crearPaneles(TModulo& modulo);
    void registrar(TPanelDeTrabajo* panel, const QList<TVista>& vistas);
    TPanelDeTrabajo* panelDe(const QString& cabecera, int vista) const;
    void abrirCabecera(QPushButton* cabecera);
    void despachar(TComando comando);
    void rama(const char* nombre);

    TModulo* modulo_ = nullptr;
    TDialogos dialogos_;
    QList<TPanelDeTrabajo*> paneles_;
    // (header, view) -> the panel shown and commanded there.
    QHash<std::pair<QString, int>, TPanelDeTrabajo*> vistas_;
    // A navigation button's caption -> its header and place.
    QHash<QString, TVista> botones_;
    bool mostrada_ = false;
};

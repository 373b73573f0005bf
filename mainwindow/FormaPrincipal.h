#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class TAboutBox;
class TBarraDeNavegacion;
class TCargarTurno;
class TModulo;
class TPanelTurnos;
class TReporteTurnos;
class TCopiarSistema;
class TSeteos;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The main window: the toolbar, the navigation bar and the work area with
// its two caption bars and one work panel at a time. The open navigation
// header and the view of it last chosen (VistaActiva) decide what the four
// toolbar commands do.
//
// It is made in two steps, as the program makes its windows: the window
// first, then, once the data module and the dialogs exist, Enlazar gives it
// them and the panels that work on the data are built.
class TFormaPrincipal : public QWidget
{
    Q_OBJECT

public:
    explicit TFormaPrincipal(QWidget* padre = nullptr);

    void Enlazar(TModulo& modulo, TCargarTurno& cargarTurno, TAboutBox& aboutBox);
    // The reports the toolbar's "Imprimir" asks for a preview.
    void EnlazarReportes(TReporteTurnos& reporteTurnos);
    // The settings dialog and the backup dialog of the exit.
    void EnlazarSeteos(TSeteos& seteos, TCopiarSistema& copiarSistema);

    // The program folder, with its trailing separator; set when first shown.
    QString CarpetaDelSistema;
    // 1 for the open header's first button, 2 for its second.
    int VistaActiva = 0;

    // The caption of the open navigation header.
    QString CabeceraActiva() const;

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
    QToolButton* Button1;
    QToolButton* Button2;
    QToolButton* Button3;
    QToolButton* Button4;
    QToolButton* Button5;

    // Work area
    QWidget* AreaDeTrabajo;
    QLabel* Titulo;
    QLabel* SeleccionActiva;

    // Work panels. pTurnos exists once Enlazar has run.
    TPanelTurnos* pTurnos = nullptr;
    QFrame* pDatosPacientes;
    QFrame* pHistoriaPacientes;
    QFrame* pOdontogramaPacientes;
    QFrame* pImagenesPacientes;
    QFrame* pCtaCtePacientes;
    QFrame* pMovimientosCaja;
    QFrame* pDatosLaboratorios;
    QFrame* pPedidosLaboratorios;
    QFrame* pCtaCteLaboratorios;
    QFrame* pDatosObrasSociales;
    QFrame* pLiquidacionesObrasSociales;
    QFrame* pCtaCteObrasSociales;
    QFrame* pDatosProveedores;
    QFrame* pCtaCteProveedores;
    QFrame* pDatosTarjetas;
    QFrame* pLiquidacionesTarjetas;
    QFrame* pCtaCteTarjetas;

    // Every work panel, in the order a change of view hides them.
    QList<QWidget*> PanelesDeTrabajo() const;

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
    void sbAgregarClick();
    void sbModificarClick();
    void sbEliminarClick();
    void sbImprimirClick();
    void CerrarSistemaClick();
    void sbSeteosClick();
    void sbAcercaDeClick();

    // The branches of the toolbar commands, and the other steps whose screens
    // belong to other parts of the program. Each one announces itself through
    // RamaEjecutada before it acts.
    void AgregarTurno();
    void ModificarTurno();
    void AnularTurno();
    void ImprimirTurnos();
    void AgregarPaciente();
    void ModificarPaciente();
    void EliminarPaciente();
    void AgregarHistoria();
    void ModificarHistoria();
    void EliminarHistoria();
    void AgregarMovimientoDeCaja();
    void ModificarMovimientoDeCaja();
    void EliminarMovimientoDeCaja();
    void ImprimirCaja();
    void MostrarCierreDeCaja();
    void MostrarSeteos();
    // False when the program must stay open (a backup without asking failed).
    bool ProponerCopiaDeSeguridad();

signals:
    // The name of the branch routine that has just been entered.
    void RamaEjecutada(const QString& rama);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    enum class Comando
    {
        Agregar,
        Modificar,
        Eliminar,
        Imprimir
    };

    void crearBarraDeHerramientas();
    void crearBarraDeNavegacion();
    void crearAreaDeTrabajo();
    QFrame* crearPanel(const QString& nombre, const QString& leyenda = QString());
    void abrirCabecera(QPushButton* cabecera);
    void despachar(Comando comando);
    void rama(const char* nombre);

    TModulo* modulo_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    TReporteTurnos* reporteTurnos_ = nullptr;
    TSeteos* seteos_ = nullptr;
    TCopiarSistema* copiarSistema_ = nullptr;
    bool mostrada_ = false;
};

/*
 * Builds the long-lived objects of the application, links them and takes them down in a fixed
 * order. The main window comes first, then the data module, which takes over the database, then
 * the dialogs, and only then is the window linked to both. Dialogs receive references to the
 * module and to one another, so each must be created after whatever it is handed. Three of them
 * are stored as functions that create them on demand.
 */
#include "Programa.h"

#include "Accesibilidad.h"
#include "AcercaDe.h"
#include "BorrarPaciente.h"
#include "CargarCaja.h"
#include "CargarComunicacion.h"
#include "CargarDireccion.h"
#include "CargarImagenes.h"
#include "CargarTurno.h"
#include "CerrarCaja.h"
#include "CopiarSistema.h"
#include "EnlaceDeGrilla.h"
#include "FormaPrincipal.h"
#include "ImprimirCaja.h"
#include "Modulo.h"
#include "NuevaHC.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "ReporteTurnos.h"
#include "SeleccionarPaciente.h"
#include "Seteos.h"
#include "VistaPrevia.h"

#include <QApplication>

TPrograma::TPrograma(std::unique_ptr<TBaseDeDatos> base, const QString& carpetaDelSistema,
                     const QString& carpetaWindows)
{
    Accesibilidad::Instalar();
    DormirGrillasOcultas(true);
    FormaPrincipal = std::make_unique<TFormaPrincipal>();
    // base is empty after this move; from here on the database belongs to the module.
    Modulo = std::make_unique<TModulo>(std::move(base), carpetaDelSistema, carpetaWindows);
    TFormaPrincipal* forma = FormaPrincipal.get();
    TDialogos& d = Dialogos;
    // Runs after the constructor has returned, so it holds copies of the folders and reaches the
    // module through this.
    d.Seteos = [this, forma, carpetaDelSistema, carpetaWindows] {
        return new TSeteos(*Modulo, carpetaDelSistema, carpetaWindows, forma);
    };
    // The patient picker goes before the appointment editor, which opens it.
    d.SeleccionarPaciente = new TSeleccionarPaciente(*Modulo, forma);
    d.CargarTurno =
        new TCargarTurno(*Modulo, *d.SeleccionarPaciente, Modulo->CarpetaDelPrograma(), forma);
    d.VistaPrevia = new TVistaPrevia(forma);
    d.ReporteTurnos = new TReporteTurnos(*Modulo, *d.VistaPrevia, forma);
    d.CargarDireccion = new TCargarDireccion(Modulo->CarpetaDelPrograma(), forma);
    d.CargarComunicacion = new TCargarComunicacion(Modulo->CarpetaDelPrograma(), forma);
    d.AboutBox = new TAboutBox(forma);
    d.BorrarPaciente = new TBorrarPaciente(forma);
    d.CargarCaja =
        new TCargarCaja(*Modulo, *d.SeleccionarPaciente, Modulo->CarpetaDelPrograma(), forma);
    d.CerrarCaja = new TCerrarCaja(*Modulo, forma);
    d.ReporteCaja = new TReporteCaja(*Modulo, *d.VistaPrevia, forma);
    d.ReporteCajaMes = [this, forma] {
        return new TReporteCajaMes(*Modulo, *Dialogos.VistaPrevia, forma);
    };
    d.ImprimirCaja = [this, forma] {
        return new TImprimirCaja(*Modulo, *Dialogos.ReporteCaja, *Dialogos.ReporteCajaMes, forma);
    };
    d.NuevaHC = new TNuevaHC(forma);
    d.CargarImagenes = new TCargarImagenes(Modulo->CarpetaDelPrograma(), forma);
    d.CopiarSistema = new TCopiarSistema(carpetaDelSistema, carpetaWindows, forma);
    forma->Enlazar(*Modulo, Dialogos);
    // Every list follows what the other workstations commit; coming back to
    // the program looks at once instead of at the next check.
    Modulo->SeguirLosCambiosDeOtrosPuestos();
    TModulo* modulo = Modulo.get();
    // The module is the context object: Qt drops the connection when it is destroyed, so the
    // captured pointer is not used afterwards.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, modulo,
                     [modulo](Qt::ApplicationState estado) {
                         if (estado == Qt::ApplicationActive && modulo->Seguimiento())
                             modulo->Seguimiento()->Revisar();
                     });
}

// Left to themselves, members are destroyed in reverse order of declaration, which would take the
// module before the window, whose child dialogs still hold references to it.
TPrograma::~TPrograma()
{
    FormaPrincipal.reset();
    Modulo.reset();
}

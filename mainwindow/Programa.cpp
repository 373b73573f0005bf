#include "Programa.h"

#include "AcercaDe.h"
#include "CargarCaja.h"
#include "CargarTurno.h"
#include "CerrarCaja.h"
#include "FormaPrincipal.h"
#include "Modulo.h"
#include "ReporteTurnos.h"
#include "SeleccionarPaciente.h"
#include "VistaPrevia.h"

TPrograma::TPrograma(std::unique_ptr<TBaseDeDatos> base, const QString& carpetaDelSistema,
                     const QString& carpetaWindows)
{
    FormaPrincipal = std::make_unique<TFormaPrincipal>();
    Modulo = std::make_unique<TModulo>(std::move(base), carpetaDelSistema, carpetaWindows);
    TFormaPrincipal* forma = FormaPrincipal.get();
    TDialogos& d = Dialogos;
    // The settings dialog comes here, with the settings part of the program.
    // The patient picker goes before the appointment editor, which opens it.
    d.SeleccionarPaciente = new TSeleccionarPaciente(*Modulo, forma);
    d.CargarTurno =
        new TCargarTurno(*Modulo, *d.SeleccionarPaciente, Modulo->CarpetaDelPrograma(), forma);
    d.VistaPrevia = new TVistaPrevia(forma);
    d.ReporteTurnos = new TReporteTurnos(*Modulo, *d.VistaPrevia, forma);
    // Still to come, in this order: the address and communication editors.
    d.AboutBox = new TAboutBox(forma);
    // The patient deletion dialog comes here, with its part.
    d.CargarCaja =
        new TCargarCaja(*Modulo, *d.SeleccionarPaciente, Modulo->CarpetaDelPrograma(), forma);
    d.CerrarCaja = new TCerrarCaja(*Modulo, forma);
    // Still to come, in this order: the daily cash report, the cash report
    // dialog, the new clinical-history entry, the images and videos dialog,
    // the backup dialog and the cash report for a range or month.
    forma->Enlazar(*Modulo, Dialogos);
}

TPrograma::~TPrograma()
{
    FormaPrincipal.reset();
    Modulo.reset();
}

#pragma once

#include "Diferido.h"

class TAboutBox;
class TBorrarPaciente;
class TCargarCaja;
class TCargarComunicacion;
class TCargarDireccion;
class TCargarImagenes;
class TCerrarCaja;
class TCargarTurno;
class TImprimirCaja;
class TCopiarSistema;
class TNuevaHC;
class TReporteCaja;
class TReporteCajaMes;
class TReporteTurnos;
class TSeleccionarPaciente;
class TSeteos;
class TVistaPrevia;

// Every dialog and report of the program, made once by TPrograma in the
// program's order, children of the main window and living to the end: at
// start, but for the settings and the cash-report dialogs, which are made
// when first opened. The main window takes them as one, and hands each work
// panel the ones it opens.
struct TDialogos
{
    TDiferido<TSeteos> Seteos;
    TSeleccionarPaciente* SeleccionarPaciente = nullptr;
    TCargarTurno* CargarTurno = nullptr;
    TVistaPrevia* VistaPrevia = nullptr;
    TReporteTurnos* ReporteTurnos = nullptr;
    TCargarDireccion* CargarDireccion = nullptr;
    TCargarComunicacion* CargarComunicacion = nullptr;
    TAboutBox* AboutBox = nullptr;
    TBorrarPaciente* BorrarPaciente = nullptr;
    TCargarCaja* CargarCaja = nullptr;
    TCerrarCaja* CerrarCaja = nullptr;
    TReporteCaja* ReporteCaja = nullptr;
    // The dialog prints both cash reports: the one of a range or month is
    // made with it.
    TDiferido<TReporteCajaMes> ReporteCajaMes;
    TDiferido<TImprimirCaja> ImprimirCaja;
    TNuevaHC* NuevaHC = nullptr;
    TCargarImagenes* CargarImagenes = nullptr;
    TCopiarSistema* CopiarSistema = nullptr;
};

// Makes the dialogs still waiting for their first use (for the checks that
// look over every window).
inline void HacerDialogosDiferidos(const TDialogos& d)
{
    d.Seteos.get();
    d.ImprimirCaja.get();
}

#pragma once

class TAboutBox;
class TCargarCaja;
class TCargarComunicacion;
class TCargarDireccion;
class TCargarImagenes;
class TCerrarCaja;
class TCargarTurno;
class TCopiarSistema;
class TNuevaHC;
class TReporteTurnos;
class TSeleccionarPaciente;
class TSeteos;
class TVistaPrevia;

// Every dialog and report of the program, made once at start by TPrograma
// in the program's order, children of the main window and living to the
// end. The main window takes them as one, and hands each work panel the
// ones it opens.
struct TDialogos
{
    TSeteos* Seteos = nullptr;
    TSeleccionarPaciente* SeleccionarPaciente = nullptr;
    TCargarTurno* CargarTurno = nullptr;
    TVistaPrevia* VistaPrevia = nullptr;
    TReporteTurnos* ReporteTurnos = nullptr;
    TCargarDireccion* CargarDireccion = nullptr;
    TCargarComunicacion* CargarComunicacion = nullptr;
    TAboutBox* AboutBox = nullptr;
    // Then the patient deletion dialog.
    TCargarCaja* CargarCaja = nullptr;
    TCerrarCaja* CerrarCaja = nullptr;
    // Then the daily cash report and the cash report dialog.
    TNuevaHC* NuevaHC = nullptr;
    TCargarImagenes* CargarImagenes = nullptr;
    TCopiarSistema* CopiarSistema = nullptr;
    // The cash report for a range or month comes last.
};

#pragma once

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
    TBorrarPaciente* BorrarPaciente = nullptr;
    TCargarCaja* CargarCaja = nullptr;
    TCerrarCaja* CerrarCaja = nullptr;
    TReporteCaja* ReporteCaja = nullptr;
    // The dialog prints both cash reports: the one of a range or month is
    // made with it rather than last.
    TReporteCajaMes* ReporteCajaMes = nullptr;
    TImprimirCaja* ImprimirCaja = nullptr;
    TNuevaHC* NuevaHC = nullptr;
    TCargarImagenes* CargarImagenes = nullptr;
    TCopiarSistema* CopiarSistema = nullptr;
};

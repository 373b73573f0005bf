#pragma once

class TAboutBox;
class TCargarCaja;
class TCerrarCaja;
class TCargarTurno;
class TReporteTurnos;
class TSeleccionarPaciente;
class TVistaPrevia;

// Every dialog and report of the program, made once at start by TPrograma
// in the program's order, children of the main window and living to the
// end. The main window takes them as one, and hands each work panel the
// ones it opens.
struct TDialogos
{
    // The settings dialog comes first, with the settings part of the program.
    TSeleccionarPaciente* SeleccionarPaciente = nullptr;
    TCargarTurno* CargarTurno = nullptr;
    TVistaPrevia* VistaPrevia = nullptr;
    TReporteTurnos* ReporteTurnos = nullptr;
    // The address and communication editors come here, with their part.
    TAboutBox* AboutBox = nullptr;
    // The patient deletion dialog comes here, with its part.
    TCargarCaja* CargarCaja = nullptr;
    TCerrarCaja* CerrarCaja = nullptr;
    // Then the daily cash report, the cash report dialog, the new
    // clinical-history entry, the images and videos dialog, the backup dialog
    // and the cash report for a range or month.
};

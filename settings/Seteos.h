#pragma once

#include "Dialogo.h"
#include <QList>
#include <QString>
#include <array>

class TCajaDeCarpeta;
class TModulo;
class TSelectorDeHora;
class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Seteos del sistema": the professional's address and contacts (stored by
// "Cerrar"), the working hours of each weekday and the appointment length
// (each click written at once to Sistema.Ini), the seven pick lists (stored
// by "Actualizar lista"), the media folders and the backup option and folder
// (Kovrel.Ini). There is no OK and Cancel: every other setting is on disk
// the moment it changes. A file that cannot be written is reported and
// nothing else changes: a folder box shows the folder stored again, the list
// editor keeps the edit to mend.
class TSeteos : public TDialogo
{
    Q_OBJECT

public:
    // carpetaDelSistema ends with a separator; carpetaWindows holds Kovrel.Ini.
    TSeteos(TModulo& modulo, const QString& carpetaDelSistema, const QString& carpetaWindows,
            QWidget* padre = nullptr);

    QTabWidget* Paginas;
    QPushButton* bCerrar;

    // "Profesional"
    QLineEdit* eProfesional; // shown, not editable
    QLineEdit* eMatricula;   // shown, not editable
    QTabWidget* PaginasProfesional;
    QLineEdit* eCalle;
    QLineEdit* eNro;
    QLineEdit* ePiso;
    QLineEdit* eDpto;
    QLineEdit* eCP;
    QLineEdit* eLocalidad;
    QLineEdit* eProvincia;
    QLineEdit* ePais;
    QLineEdit* eTelefono;
    QLineEdit* eFax;
    QLineEdit* eCelular;
    QLineEdit* eEmail;

    // "Turnos"
    QButtonGroup* Dias; // " Días ": Lunes (0) to Domingo (6)
    QString DiaSeleccionado;
    // Limit n (1..4) is index n-1: morning from, morning to, afternoon from, afternoon to.
    std::array<TSelectorDeHora*, 4> Horas{};
    std::array<TSelectorDeHora*, 4> Minutos{};
    QButtonGroup* Duracion; // " Duración del turno ", items 0..3

    // "Listas"
    QListWidget* ListasDisponibles;
    QPlainTextEdit* ElementosDeLaLista;
    QPushButton* ActualizarLista;

    // "Carpetas"
    QTabWidget* PaginasCarpetas;
    std::array<TCajaDeCarpeta*, 4> iCarpeta{};
    std::array<TCajaDeCarpeta*, 4> vCarpeta{};

    // "Copia de seguridad"
    QButtonGroup* OpcionesDeCopia; // items 0..2
    TCajaDeCarpeta* DirectorioDeCopia;

    // Handlers, public so the main window and the tests reach them by name.
    void FormShow();
    void PaginasChange(int pagina);
    void DiasClick(int dia);
    void LeerLimite(int limite);
    void HoraClick(int limite);
    void MinutoClick(int limite);
    void DuracionClick(int indice);
    void ListasDisponiblesClick();
    void ActualizarListaClick();
    void OpcionesDeCopiaClick(int opcion);
    void CerrarClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* crearPaginaProfesional();
    QWidget* crearPaginaTurnos();
    QWidget* crearPaginaListas();
    QWidget* crearPaginaCarpetas();
    QWidget* crearPaginaCopia();
    void cargarCarpetas();
    void cargarCopia();
    void escribirCarpeta(TCajaDeCarpeta* caja);
    void cargarCarpeta(TCajaDeCarpeta* caja);

    TModulo& modulo_;
    QString carpetaDelSistema_;
    QString carpetaWindows_;
    int listaMostrada_ = -1;
    bool cargando_ = false;
};

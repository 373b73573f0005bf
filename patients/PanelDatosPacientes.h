#pragma once

#include "FocoDelUsuario.h"
#include "PanelDeTrabajo.h"

#include <QDateTime>
#include <functional>
#include <utility>

class TBorrarPaciente;
class TCargarComunicacion;
class TCargarDireccion;
class TEnlaceDeCampo;
class TModulo;
class TPaginaDomicilios;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

// The patient records screen, the work panel pDatosPacientes: every patient
// in surname-then-name order, found as the surname and name are typed, and
// the selected patient's card on six pages (personal data, document and
// insurer, addresses and communications, observations, contraindications,
// appointment history). Under "Pacientes" - "Datos" the toolbar adds a
// patient (stored blank at once and completed in place) and edits one.
class TPanelDatosPacientes : public TPanelDeTrabajo
{
    Q_OBJECT

public:
    TPanelDatosPacientes(TModulo& modulo, TCargarDireccion& direccion,
                         TCargarComunicacion& comunicacion, TBorrarPaciente& borrar,
                         const QString& carpetaDelSistema, QWidget* padre = nullptr);

    void Agregar() override;
    void Modificar() override;
    // Asks with the deletion dialog, then deletes the patient and its own
    // rows, all or nothing.
    void Eliminar() override;
    // " " and the selected patient's name.
    QString SeleccionActiva() const override;
    // The document kinds from their list, and the search box emptied.
    void Preparar() override;
    // The header opened: the card shows its first page.
    void AbrirCabecera() override;

    // Where "now" comes from for the age; the system clock unless replaced.
    void EstablecerReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }

    bool AgregandoPaciente = false;

    QTableView* GrillaPacientes;
    QLineEdit* PacienteBuscado;
    QTabWidget* PaginasPacientes;
    QLineEdit* dbApellido;
    QLineEdit* dbNombre;
    QDateEdit* dbFechaDeNacimiento;
    QLabel* pEdad;
    QLabel* pAlta;
    QComboBox* dbTipoDeDocumento;
    QLineEdit* dbNroDeDocumento;
    QComboBox* dbObraSocial;
    QLineEdit* dbNroAfiliado;
    TPaginaDomicilios* Domicilios;
    QPlainTextEdit* dbObservaciones;
    QPlainTextEdit* dbContraindicaciones;
    QCheckBox* ActivarConsultaDeTurnos;
    QTableView* GrillaConsultaDeTurnos;

    // Handlers, public so the main window and tests reach them by name.
    void PacienteBuscadoChange(const QString& texto);
    // The age from the box's date ("fecha futura" for a date after today);
    // `alSalir` when the user is done with the date (the box left, a day
    // chosen on the calendar), which asks once whether a date after today
    // is right (Cancel goes back to the box) and steps the card while a
    // patient is being added.
    void dbFechaDeNacimientoExit(bool alSalir = true,
                                 Qt::FocusReason motivo = Qt::OtherFocusReason);
    void dbNroAfiliadoExit(Qt::FocusReason motivo = Qt::OtherFocusReason);
    void ActivarConsultaDeTurnosClick();

private:
    QWidget* paginaPaciente();
    QWidget* paginaDatos();
    QWidget* paginaMemo(QPlainTextEdit*& memo, const QString& nombre, const QString& titulo);
    QWidget* paginaConsultas();
    void habilitarFicha();
    // The next page of the card, as the user moves on while adding a patient.
    void siguientePagina(Qt::FocusReason motivo);
    // The focus to the first control of the page in view.
    void enfocarPagina();
    void mostrarEdad();
    // A birth date that gives an age: one given, and not after today.
    bool legible(const QDate& nacimiento) const;
    // A birth date given and after today: far more often a slip than meant.
    bool futura(const QDate& nacimiento) const;
    // The current row is the blank patient "Agregar" stored last, still
    // without surname or name.
    bool nuevoEnBlanco() const;

    TModulo& modulo_;
    TBorrarPaciente& borrar_;
    QString carpetaDelSistema_;
    std::function<QDateTime()> reloj_;
    TFocoDelUsuario foco_;
    // The Control of the blank patient "Agregar" stored last.
    int agregado_ = -1;
    // The patient (Control) and date last asked about, and the answer: a
    // date to come is asked about once.
    std::pair<int, QDate> preguntada_{-1, QDate()};
    bool confirmada_ = false;
};

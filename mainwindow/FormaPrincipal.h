#pragma once

#include <QMainWindow>

class TModulo;
class QLabel;
class QTableView;
class TModeloDeDataSet;

// The main window. For now it shows the day and the patient list over the
// open practice; the appointment book and the navigation bar come next.
class TFormaPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormaPrincipal(TModulo& modulo, QWidget* padre = nullptr);

    QLabel* Titulo;
    QLabel* SeleccionActiva;
    QTableView* GrillaPacientes;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    TModulo& modulo_;
    TModeloDeDataSet* modeloPacientes_;
};

#pragma once

#include "FocoDelUsuario.h"

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;

// A folder box: a box that takes no typing and a browse button beside it
// that opens the folder dialog. Both are made in `padre`, where the caller
// lays them out and puts the box's label (a label names its box only from
// the same parent).
//
// Entering and leaving the box count only when the user moves the focus
// (not when another window, such as the folder dialog, takes it for a while).
class TCajaDeCarpeta : public QObject
{
    Q_OBJECT

public:
    // `inicio` gives the folder the dialog starts in when the box is empty.
    TCajaDeCarpeta(QWidget* padre, const QString& nombre, const QString& titulo,
                   std::function<QString()> inicio);

    QLineEdit* Caja;
    QToolButton* Boton;

    QString Carpeta() const;
    // Shows a folder without telling anyone.
    void PonerCarpeta(const QString& carpeta);
    void setEnabled(bool habilitada);

    // The browse button's click: the box takes the focus, the dialog opens
    // on the box's folder, and a folder chosen goes into the box.
    void Examinar();

signals:
    void Entrada();
    void Salida();
    // A folder was chosen in the dialog and is in the box.
    void Elegida();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString titulo_;
    std::function<QString()> inicio_;
    TFocoDelUsuario foco_;
};

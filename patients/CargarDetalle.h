#pragma once

#include "DetallesDePropietario.h"
#include "Dialogo.h"

#include <QList>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// What the address and the communication editors share: boxes, each under
// its label and tied to a field of the detail table, "Aceptar" and
// "Cancelar". The boxes give and take their texts as field values; the
// caller fills them before showing the dialog and stores what it gives.
class TCargarDetalle : public TDialogo
{
    Q_OBJECT

public:
    // Every box empty, then the values given.
    void PonerValores(const TValoresDeDetalle& valores);
    // Each box's text, by its field.
    TValoresDeDetalle Valores() const;
    // The text of the box of a field.
    QString Texto(QLatin1StringView campo) const;

    QPushButton* Aceptar;
    QPushButton* Cancelar;

protected:
    TCargarDetalle(const QString& nombre, const QString& titulo, const QSize& tamano,
                   QWidget* padre);
    QLineEdit* caja(QGridLayout* grilla, int fila, int columna, const QString& etiqueta,
                    const QString& nombre, QLatin1StringView campo, int largo, int ancho = 1);
    QComboBox* opciones(QGridLayout* grilla, int fila, int columna, const QString& etiqueta,
                        const QString& nombre, QLatin1StringView campo, int largo,
                        const QString& lista);
    // The buttons under the boxes.
    void terminar(QGridLayout* grilla);
    void showEvent(QShowEvent* evento) override;

    QWidget* primera_ = nullptr;

private:
    struct TCaja
    {
        QLatin1StringView campo;
        QWidget* control;
    };
    QList<TCaja> cajas_;
};

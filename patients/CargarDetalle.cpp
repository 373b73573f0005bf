/*
 * Lets derived dialogs assemble a grid of labelled boxes and exchange their contents as pairs of
 * field and text. caja and opciones each create a control, place it and record it in cajas_ with
 * its field; PonerValores, Texto and Valores work from that list, so they need to know nothing of
 * the particular dialog. A derived constructor makes its boxes first, then calls terminar once,
 * and sets primera_ to the box that opens with the focus.
 */
#include "CargarDetalle.h"

#include "CajaDeOpciones.h"
#include "ListaDeOpciones.h"
#include "Protegido.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TCargarDetalle::TCargarDetalle(const QString& nombre, const QString& titulo, const QSize& tamano,
                               QWidget* padre)
    : TDialogo(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(tamano);
}

// Each fila takes two grid rows, the label above its box: fila 3 uses grid rows 6 and 7. campo is
// stored as a view, so its characters must outlive the dialog. Boxes are created in call order,
// which is also the order of the Tab key.
QLineEdit* TCargarDetalle::caja(QGridLayout* grilla, int fila, int columna, const QString& etiqueta,
                                const QString& nombre, QLatin1StringView campo, int largo,
                                int ancho)
{
    auto* l = new QLabel(etiqueta, this);
    auto* e = new QLineEdit(this);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    l->setBuddy(e);
    grilla->addWidget(l, 2 * fila, columna, 1, ancho);
    grilla->addWidget(e, 2 * fila + 1, columna, 1, ancho);
    cajas_.append({campo, e});
    return e;
}

QComboBox* TCargarDetalle::opciones(QGridLayout* grilla, int fila, int columna,
                                    const QString& etiqueta, const QString& nombre,
                                    QLatin1StringView campo, int largo, const QString& lista)
{
    auto* l = new QLabel(etiqueta, this);
    auto* c = new TCajaDeOpciones(this);
    c->setObjectName(nombre);
    c->setMaxVisibleItems(4);
    // lineEdit() is null for a combo box that is not editable, so TCajaDeOpciones must be editable
    // once constructed.
    c->lineEdit()->setMaxLength(largo);
    // Read once, when the dialog is made: a list changed in the settings is
    // offered from the next start.
    Protegido([&] {
        c->addItems(CargarLista(lista));
        // Proposed, not chosen: the box starts empty.
        c->setCurrentIndex(-1);
    });
    l->setBuddy(c);
    // A combo box would be named by the text it holds.
    c->setAccessibleName(etiqueta);
    grilla->addWidget(l, 2 * fila, columna);
    grilla->addWidget(c, 2 * fila + 1, columna);
    cajas_.append({campo, c});
    return c;
}

// Called after the boxes, so that the buttons come last in the Tab order. It also installs the
// window's layout, which a widget can have only once.
void TCargarDetalle::terminar(QGridLayout* grilla)
{
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Aceptar->setDefault(true);
    // Keeps "Aceptar" as the default button even while this one has the focus.
    Cancelar->setAutoDefault(false);
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(grilla);
    columna->addStretch();
    columna->addLayout(botones);
}

// Goes through the boxes, not the values: a box whose field is not given is emptied, so nothing
// remains from an earlier showing, and a value without a box is ignored. If a field is given
// twice, the last value wins.
void TCargarDetalle::PonerValores(const TValoresDeDetalle& valores)
{
    for (const TCaja& c : std::as_const(cajas_)) {
        QString texto;
        for (const auto& [campo, valor] : valores)
            if (campo == c.campo) texto = valor;
        if (auto* e = qobject_cast<QLineEdit*>(c.control))
            e->setText(texto);
        else if (auto* cb = qobject_cast<QComboBox*>(c.control))
            cb->setEditText(texto);
    }
}

// A field without a box gives an empty string, the same as a box left empty.
QString TCargarDetalle::Texto(QLatin1StringView campo) const
{
    for (const TCaja& c : cajas_) {
        if (c.campo != campo) continue;
        if (auto* e = qobject_cast<QLineEdit*>(c.control)) return e->text();
        if (auto* cb = qobject_cast<QComboBox*>(c.control)) return cb->currentText();
    }
    return {};
}

// Empty boxes are included, so the caller also learns which fields were cleared.
TValoresDeDetalle TCargarDetalle::Valores() const
{
    TValoresDeDetalle v;
    for (const TCaja& c : cajas_)
        v.append({c.campo, Texto(c.campo)});
    return v;
}

void TCargarDetalle::showEvent(QShowEvent* evento)
{
    TDialogo::showEvent(evento);
    // FormShow: the first box takes the focus.
    if (!evento->spontaneous() && primera_) primera_->setFocus();
}

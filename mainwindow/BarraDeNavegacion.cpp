/*
 * Keeps a column of header buttons, each followed by a holder for its own buttons, and shows only
 * the holder of the open header. The index abierta_ decides which one that is: adding a header or
 * calling Abrir updates it, and mostrarAbierta then applies it to every holder. A header has to be
 * added before its buttons, because the other methods find it by its pointer.
 */
#include "BarraDeNavegacion.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The buttons of the open header stand out white on dark grey, as in the
// rest of the window's caption bars.
const char* const EstiloDeBotones = "QWidget#%1 { background-color: rgb(128, 128, 128); }"
                                    "QToolButton { color: white; border: 1px solid transparent; }"
                                    "QToolButton:hover { border: 1px solid rgb(220, 220, 220); }"
                                    "QToolButton:pressed { background-color: rgb(100, 100, 100); }";

} // namespace

TBarraDeNavegacion::TBarraDeNavegacion(QWidget* padre) : QFrame(padre)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    capa_ = new QVBoxLayout(this);
    capa_->setContentsMargins(1, 1, 1, 1);
    capa_->setSpacing(0);
}

QPushButton* TBarraDeNavegacion::AgregarCabecera(const QString& nombre, const QString& titulo)
{
    auto* boton = new QPushButton(titulo, this);
    boton->setObjectName(nombre);
    boton->setFixedHeight(AltoDeCabecera);
    boton->setFocusPolicy(Qt::NoFocus);
    connect(boton, &QPushButton::clicked, this, [this, boton] { Abrir(boton); });

    auto* botones = new QWidget(this);
    botones->setObjectName(nombre + QStringLiteral("Botones"));
    botones->setAttribute(Qt::WA_StyledBackground);
    botones->setStyleSheet(QString::fromLatin1(EstiloDeBotones).arg(botones->objectName()));
    auto* capa = new QVBoxLayout(botones);
    capa->setContentsMargins(0, 8, 0, 8);
    capa->setSpacing(8);
    // This stretch stays last, pushing the buttons to the top of the holder.
    capa->addStretch(1);

    capa_->addWidget(boton);
    // The stretch factor gives the open holder all the spare height. Hidden holders take no room,
    // so closed headers sit right against each other.
    capa_->addWidget(botones, 1);
    cabeceras_.append({boton, botones, capa});
    if (abierta_ < 0) abierta_ = 0;
    mostrarAbierta();
    return boton;
}

QToolButton* TBarraDeNavegacion::AgregarBoton(QPushButton* cabecera, const QString& nombre,
                                              const QString& titulo, const QIcon& icono)
{
    const int i = indiceDe(cabecera);
    Q_ASSERT(i >= 0);
    auto* boton = new QToolButton(cabeceras_[i].botones);
    boton->setObjectName(nombre);
    boton->setText(titulo);
    boton->setIcon(icono);
    boton->setIconSize(QSize(32, 32));
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton->setAutoRaise(true);
    // A caption wider than the button ("Movimientos") widens it rather than
    // being cut short.
    const int ancho = boton->fontMetrics().horizontalAdvance(titulo) + 8;
    boton->setFixedSize(std::max(LadoDeBoton, ancho), LadoDeBoton);
    boton->setFocusPolicy(Qt::NoFocus);
    QVBoxLayout* capa = cabeceras_[i].capa;
    // Goes in just before the closing stretch: with two buttons already there the count is 3, so
    // the new one lands at index 2.
    capa->insertWidget(capa->count() - 1, boton, 0, Qt::AlignHCenter);
    return boton;
}

QString TBarraDeNavegacion::TituloAbierto() const
{
    return abierta_ >= 0 ? cabeceras_[abierta_].boton->text() : QString();
}

bool TBarraDeNavegacion::EstaAbierta(QPushButton* cabecera) const
{
    // Without the first test, an unknown header would match an empty bar, as both indexes would be
    // -1.
    return abierta_ >= 0 && indiceDe(cabecera) == abierta_;
}

QPushButton* TBarraDeNavegacion::CabeceraDe(const QToolButton* boton) const
{
    for (const Cabecera_& c : cabeceras_)
        if (c.botones->isAncestorOf(boton)) return c.boton;
    return nullptr;
}

// An unknown or already open header changes nothing and emits nothing. The index is updated before
// the signal, so a listener that asks for TituloAbierto gets the new caption.
void TBarraDeNavegacion::Abrir(QPushButton* cabecera)
{
    const int i = indiceDe(cabecera);
    if (i < 0 || i == abierta_) return;
    abierta_ = i;
    mostrarAbierta();
    emit CabeceraAbierta(TituloAbierto());
}

int TBarraDeNavegacion::indiceDe(QPushButton* cabecera) const
{
    for (int i = 0; i < cabeceras_.size(); ++i)
        if (cabeceras_[i].boton == cabecera) return i;
    return -1;
}

void TBarraDeNavegacion::mostrarAbierta()
{
    for (int i = 0; i < cabeceras_.size(); ++i)
        cabeceras_[i].botones->setVisible(i == abierta_);
}

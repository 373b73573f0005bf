#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>

class QPushButton;
class QToolButton;
class QVBoxLayout;

// The navigation bar down the left of the main window: a stack of headers,
// exactly one of them open, showing its buttons under it while the other
// headers' captions stay in view above and below. Clicking a closed header
// opens it and closes the open one, and does nothing else; what a button
// does is up to whoever connects to it.
class TBarraDeNavegacion : public QFrame
{
    Q_OBJECT

public:
    static constexpr int AltoDeCabecera = 22;
    static constexpr int LadoDeBoton = 60;

    explicit TBarraDeNavegacion(QWidget* padre = nullptr);

    // A header below the last one; the first header added is the open one.
    QPushButton* AgregarCabecera(const QString& nombre, const QString& titulo);
    // A button, picture above caption, at the end of a header's buttons.
    QToolButton* AgregarBoton(QPushButton* cabecera, const QString& nombre, const QString& titulo,
                              const QIcon& icono);

    QPushButton* Cabecera(int indice) const { return cabeceras_.value(indice).boton; }
    // The caption of the open header; empty while the bar has none.
    QString TituloAbierto() const;
    bool EstaAbierta(QPushButton* cabecera) const;
    // The header a button was added under.
    QPushButton* CabeceraDe(const QToolButton* boton) const;

    // Opens a header, as a click on it would.
    void Abrir(QPushButton* cabecera);

signals:
    // The open header changed, by a click or by Abrir.
    void CabeceraAbierta(const QString& titulo);

private:
    struct Cabecera_
    {
        QPushButton* boton;
        QWidget* botones;
        QVBoxLayout* capa;
    };

    int indiceDe(QPushButton* cabecera) const;
    void mostrarAbierta();

    QVBoxLayout* capa_;
    QList<Cabecera_> cabeceras_;
    int abierta_ = -1;
};

#pragma once

#include <QFrame>
#include <QSize>
#include <QString>
#include <array>

class QAbstractItemView;

// The four commands of the main window's toolbar.
enum class TComando
{
    Agregar,
    Modificar,
    Eliminar,
    Imprimir
};

// A work panel: what a view of the navigation bar shows in the main window's
// work area, and what the toolbar's commands do while its view is the one
// they follow. The main window places, shows and hides panels and dispatches
// the commands; everything a panel does is its own.
//
// A new panel derives from this class, names its operations, overrides the
// commands it carries out and the hooks it needs, and is registered with the
// main window for its navigation header and view.
class TPanelDeTrabajo : public QFrame
{
    Q_OBJECT

public:
    // The names of the panel's operations for Agregar, Modificar, Eliminar and
    // Imprimir, in that order, as the main window announces them before
    // running them. A command without a name does nothing in this panel.
    using TRamas = std::array<const char*, 4>;

    // Every panel's size; the main window's work area shows all of it but
    // the rightmost 10 pixels.
    static constexpr QSize Tamano{680, 446};

    explicit TPanelDeTrabajo(const TRamas& ramas, QWidget* padre = nullptr);

    // The name of the operation a command runs here; empty when it runs none.
    QString Rama(TComando comando) const;
    // Runs the operation of a command (nothing for a command without a name).
    void Ejecutar(TComando comando);

    // The toolbar commands.
    virtual void Agregar() {}
    virtual void Modificar() {}
    virtual void Eliminar() {}
    virtual void Imprimir() {}

    // What the panel is about, for the caption bar SeleccionActiva when its
    // header is opened (the shown date, the current patient, the last
    // closing). A null text leaves the header's own caption there.
    virtual QString SeleccionActiva() const { return {}; }

    // Once, when the main window is first shown, after the first view is on
    // screen: whatever the panel shows from the start.
    virtual void Preparar() {}
    // Its header has been opened by a navigation button and the header's
    // first view placed; called on the panel of that first view.
    virtual void AbrirCabecera() {}
    // The panel has just been placed for view `vista` of its header (1 for
    // the header's first button, 2 for the second, and so on).
    virtual void MostrarVista(int vista) { (void)vista; }

    // The control the keyboard starts on when the panel shows: by default the
    // first one in its Tab order that takes the focus (its grid or first box).
    virtual QWidget* PrimerFoco() const;
    // Gives it the focus (the panel itself when it has none), so that nothing
    // typed after a change of view goes into a panel that was hidden. The
    // main window calls it once a view is placed.
    void Enfocar();

protected:
    // A double click on `grilla`, or Enter while it has the focus, asks for
    // `comando` (ComandoPedido), as the toolbar's button would.
    void PedirConLaGrilla(QAbstractItemView* grilla, TComando comando);

signals:
    // What the panel is about has changed while it is in use (another date,
    // another patient); the main window shows it in SeleccionActiva.
    void SeleccionActivaCambiada(const QString& texto);
    // The panel asks for a toolbar command, as a double click on its grid
    // does: the main window dispatches it as if its button had been pressed.
    void ComandoPedido(TComando comando);

private:
    TRamas ramas_;
};

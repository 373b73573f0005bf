/*
 * Binds keys to controls by window-wide shortcuts and adjusts where Tab goes in memos and option
 * groups. Asignar creates the shortcuts and keeps the keys in a dynamic property of the control,
 * which De reads back and Texto turns into the hint. Because that state lives on the control,
 * repeated calls add keys instead of replacing them. TomaTexto decides when a shortcut gives way
 * to the box being typed in.
 */
#include "Teclas.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QVariant>

namespace {

// Where a control keeps its keys (for De) and its hint without them.
constexpr char PropiedadDeTeclas[] = "prelvoTeclas";
constexpr char PropiedadDeAyuda[] = "prelvoAyuda";

// Types a tab for Ctrl+Tab into the memo it watches.
class TCtrlTab : public QObject
{
public:
    explicit TCtrlTab(QPlainTextEdit* memo) : QObject(memo), memo_(memo) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == memo_ && evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // insertPlainText changes a read-only memo too, so that state is tested here.
            if (tecla->key() == Qt::Key_Tab && tecla->modifiers() == Qt::ControlModifier &&
                !memo_->isReadOnly()) {
                memo_->insertPlainText(QStringLiteral("\t"));
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QPlainTextEdit* memo_;
};

} // namespace

namespace Teclas {

// The window is looked up once, so the control must already sit in its final window; moved later,
// its shortcuts stay with the old one.
void Asignar(QWidget* control, const QList<QKeySequence>& teclas, std::function<void()> accion,
             TAlcance alcance)
{
    // The window owns the shortcuts: a control may be hidden (a closed
    // header's buttons) or take no focus, and its keys still work.
    QWidget* ventana = control->window();
    for (const QKeySequence& tecla : teclas) {
        auto* atajo = new QShortcut(tecla, ventana);
        atajo->setContext(Qt::WindowShortcut);
        // The control is the connection's context: once it is destroyed, the shortcut stays in the
        // window but runs nothing.
        QObject::connect(atajo, &QShortcut::activated, control, [accion, alcance] {
            if (alcance == TAlcance::FueraDeCajasDeTexto && TomaTexto(QApplication::focusWidget()))
                return;
            accion();
        });
    }
    QList<QKeySequence> todas = De(control) + teclas;
    control->setProperty(PropiedadDeTeclas, QVariant::fromValue(todas));
    // Saved on the first call alone, before keys are added. Otherwise giving Ins and then Ctrl+N
    // would build "Agregar (Ins) (Ins, Ctrl+N)" instead of "Agregar (Ins, Ctrl+N)".
    if (!control->property(PropiedadDeAyuda).isValid()) {
        QString ayuda = control->toolTip();
        if (auto* boton = qobject_cast<QAbstractButton*>(control); boton && ayuda.isEmpty())
            ayuda = boton->text();
        control->setProperty(PropiedadDeAyuda, ayuda);
    }
    const QString ayuda = control->property(PropiedadDeAyuda).toString();
    control->setToolTip(ayuda + QStringLiteral(" (") + Texto(todas) + u')');
}

void Asignar(QAbstractButton* boton, const QList<QKeySequence>& teclas, TAlcance alcance)
{
    // click() does nothing on a disabled button, so its keys go dead with it.
    Asignar(
        static_cast<QWidget*>(boton), teclas, [boton] { boton->click(); }, alcance);
}

QList<QKeySequence> De(const QWidget* control)
{
    return control->property(PropiedadDeTeclas).value<QList<QKeySequence>>();
}

QString Texto(const QList<QKeySequence>& teclas)
{
    QStringList textos;
    for (const QKeySequence& tecla : teclas)
        textos << tecla.toString(QKeySequence::NativeText);
    return textos.join(QStringLiteral(", "));
}

bool AbreLaLista(const QKeyEvent* tecla)
{
    if (tecla->key() == Qt::Key_F4) return tecla->modifiers() == Qt::NoModifier;
    return (tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_Up) &&
           tecla->modifiers() == Qt::AltModifier;
}

bool TomaTexto(const QWidget* control)
{
    // No focused widget counts as no text box, so a FueraDeCajasDeTexto key still runs.
    if (!control) return false;
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->isEditable();
    return qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) ||
           qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control);
}

void TabSaleDelMemo(QPlainTextEdit* memo, TTabuladores tabuladores)
{
    memo->setTabChangesFocus(true);
    if (tabuladores == TTabuladores::ConTabuladores) memo->installEventFilter(new TCtrlTab(memo));
}

void TabALaOpcionMarcada(const QList<QAbstractButton*>& opciones)
{
    // Recomputed from all the buttons at each toggle, so the order in which an exclusive group
    // unchecks one and checks another does not matter. With three buttons and the third checked,
    // it gets StrongFocus and the other two ClickFocus.
    auto ajustar = [opciones] {
        QAbstractButton* enElTab = opciones.value(0);
        for (QAbstractButton* b : opciones)
            if (b->isChecked()) enElTab = b;
        // The others still take a click.
        for (QAbstractButton* b : opciones)
            b->setFocusPolicy(b == enElTab ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QAbstractButton* b : opciones)
        QObject::connect(b, &QAbstractButton::toggled, b, ajustar);
    ajustar();
}

void TabALaOpcionMarcada(const QButtonGroup* grupo)
{
    TabALaOpcionMarcada(grupo->buttons());
}

} // namespace Teclas

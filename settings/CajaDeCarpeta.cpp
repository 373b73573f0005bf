/*
 * Pairs a read-only line edit with a browse button and keeps the chosen folder as the edit's text,
 * with no other copy. Button and keys both end in Examinar, which emits Elegida after a choice;
 * PonerCarpeta changes the text without that signal.
 */
#include "CajaDeCarpeta.h"

#include "ElegirCarpeta.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TCajaDeCarpeta::TCajaDeCarpeta(QWidget* padre, const QString& nombre, const QString& titulo,
                               std::function<QString()> inicio)
    : QObject(padre), titulo_(titulo), inicio_(std::move(inicio))
{
    Caja = new QLineEdit(padre);
    Caja->setObjectName(nombre);
    Caja->setReadOnly(true);
    Caja->installEventFilter(this);
    foco_.Vigilar(
        Caja, [this] { emit Entrada(); }, [this] { emit Salida(); });
    Boton = new QToolButton(padre);
    Boton->setObjectName(nombre + QStringLiteral("Boton"));
    Boton->setText(QStringLiteral("..."));
    Boton->setToolTip(titulo + QStringLiteral(" (F4)"));
    // The box keeps the focus while its folder is chosen; from the keyboard
    // the box opens the folder dialog itself (F4, Alt+Down, Space).
    Boton->setFocusPolicy(Qt::NoFocus);
    connect(Boton, &QToolButton::clicked, this, &TCajaDeCarpeta::Examinar);
}

QString TCajaDeCarpeta::Carpeta() const
{
    return Caja->text();
}

void TCajaDeCarpeta::PonerCarpeta(const QString& carpeta)
{
    Caja->setText(QDir::toNativeSeparators(carpeta));
}

void TCajaDeCarpeta::setEnabled(bool habilitada)
{
    Caja->setEnabled(habilitada);
    Boton->setEnabled(habilitada);
}

void TCajaDeCarpeta::Examinar()
{
    if (!Caja->isEnabled()) return;
    // The button takes no focus when clicked, so the box is given it here, before the dialog
    // opens.
    if (!Caja->hasFocus()) Caja->setFocus(Qt::OtherFocusReason);
    const QString actual = Carpeta();
    // A folder that has since vanished is treated like an empty box: the dialog then starts where
    // inicio_ says.
    const QString inicio = !actual.isEmpty() && QFileInfo(actual).isDir() ? actual : inicio_();
    const QString elegida = ElegirCarpeta(Caja->window(), titulo_, inicio);
    // Cancelled: the old folder stays and Elegida is not emitted.
    if (elegida.isEmpty()) return;
    PonerCarpeta(elegida);
    emit Elegida();
}

bool TCajaDeCarpeta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Caja && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Modifiers are matched exactly, so Alt+F4 is not taken for F4.
        const bool abrir =
            (tecla->key() == Qt::Key_F4 && tecla->modifiers() == Qt::NoModifier) ||
            (tecla->key() == Qt::Key_Down && tecla->modifiers() == Qt::AltModifier) ||
            (tecla->key() == Qt::Key_Space && tecla->modifiers() == Qt::NoModifier);
        if (abrir) {
            Examinar();
            // Consumed, so the line edit does not handle the key as well.
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

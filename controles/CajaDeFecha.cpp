#include "CajaDeFecha.h"

#include "Operador.h"
#include "Teclas.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <utility>

namespace {

bool esSeparador(const QKeyEvent* e)
{
    const QString t = e->text();
    return (t == QLatin1String("/") || t == QLatin1String("-") || t == QLatin1String(".")) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The keys a month calendar moves with.
bool mueveElCalendario(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
    default:
        return false;
    }
}

// The keys that go on from the box as from any other.
bool siguePorElDialogo(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

bool focoDelUsuario(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace

TCajaDeFecha::TCajaDeFecha(QWidget* padre) : QDateEdit(padre) {}

void TCajaDeFecha::SoloCalendario()
{
    soloCalendario_ = true;
    setCalendarPopup(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

void TCajaDeFecha::AbrirCalendario()
{
    if (!calendarPopup() || isReadOnly() || !isEnabled()) return;
    // Qt opens its calendar only for a press on the box's arrow: one is made there.
    QStyleOptionComboBox opcion;
    opcion.initFrom(this);
    opcion.editable = true;
    opcion.subControls = QStyle::SC_All;
    const QPoint flecha =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, this)
            .center();
    QMouseEvent pulsacion(QEvent::MouseButtonPress, flecha, mapToGlobal(flecha), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&pulsacion);
    // Opened from a key, the calendar takes the keys that follow.
    if (QCalendarWidget* calendario = calendarWidget(); calendario && calendario->isVisible())
        calendario->setFocus(Qt::PopupFocusReason);
}

bool TCajaDeFecha::teclaDeCalendario(QKeyEvent* evento)
{
    if (siguePorElDialogo(evento)) return false;
    if (mueveElCalendario(evento)) {
        AbrirCalendario();
        // The key moves the calendar just opened, as it would had it been open.
        if (QCalendarWidget* calendario = calendarWidget(); calendario && calendario->isVisible()) {
            QWidget* destino = calendario->focusProxy() ? calendario->focusProxy() : calendario;
            QKeyEvent copia(QEvent::KeyPress, evento->key(), evento->modifiers(), evento->text());
            QCoreApplication::sendEvent(destino, &copia);
        }
    }
    // Typed text and the box's own stepping keys change nothing.
    evento->accept();
    return true;
}

void TCajaDeFecha::wheelEvent(QWheelEvent* evento)
{
    if (soloCalendario_)
        evento->accept();
    else
        QDateEdit::wheelEvent(evento);
}

bool TCajaDeFecha::focusNextPrevChild(bool siguiente)
{
    // A box without typing has no parts to move along: Tab leaves it.
    if (soloCalendario_) return QWidget::focusNextPrevChild(siguiente);
    return QDateEdit::focusNextPrevChild(siguiente);
}

QString TCajaDeFecha::separadorDespuesDe(int seccion) const
{
    // The runs of other characters between the letters of the format, in order.
    QStringList separadores;
    QString actual;
    bool enLetras = false;
    for (QChar c : displayFormat()) {
        if (c.isLetter()) {
            if (!enLetras && !actual.isEmpty()) separadores << actual;
            actual.clear();
            enLetras = true;
        } else {
            actual += c;
            enLetras = false;
        }
    }
    // A run before the first part is no part's separator.
    if (!displayFormat().isEmpty() && !displayFormat()[0].isLetter()) separadores.removeFirst();
    return separadores.value(seccion).left(1);
}

void TCajaDeFecha::rechazar(const QString& mensaje)
{
    // What was there before the typing stands, not the last date its parts
    // happened to make on the way.
    setDate(antes_.isValid() ? antes_ : date());
    TOperador::Actual().Aviso(mensaje);
}

bool TCajaDeFecha::aceptarTexto()
{
    if (!std::exchange(tecleando_, false)) return true;
    const int dia = std::exchange(diaTecleado_, 0);
    QString texto = lineEdit()->text();
    int posicion = lineEdit()->cursorPosition();
    if (validate(texto, posicion) != QValidator::Acceptable) {
        rechazar(QStringLiteral("La fecha \"%1\" no está completa: escriba el día, el mes y el año "
                                "con cuatro cifras, separados por \"/\", \"-\" o \".\"")
                     .arg(texto.trimmed()));
        return false;
    }
    // The box puts the day within the month shown while the month is typed.
    const QDate d = date();
    if (dia > 0 && d.day() != dia) {
        const QDate tecleada(d.year(), d.month(), dia);
        if (!tecleada.isValid() || tecleada < minimumDate() || tecleada > maximumDate()) {
            rechazar(
                QStringLiteral("La fecha escrita no existe: el mes %1 del año %2 no tiene día %3")
                    .arg(d.month())
                    .arg(d.year())
                    .arg(dia));
            return false;
        }
        setDate(tecleada);
    }
    return true;
}

void TCajaDeFecha::keyPressEvent(QKeyEvent* evento)
{
    if (Teclas::AbreLaLista(evento)) {
        AbrirCalendario();
        evento->accept();
        return;
    }
    if (soloCalendario_ && teclaDeCalendario(evento)) return;
    if (!tecleando_) {
        tecleando_ = true;
        antes_ = date();
        diaTecleado_ = 0;
    }
    const int seccion = currentSectionIndex();
    const bool enElDia = currentSection() == DaySection;
    const QString t = evento->text();
    if (esSeparador(evento)) {
        // Typed after a part that moved on by itself, it ends that part;
        // after the last part nothing follows.
        if (std::exchange(avanzoSolo_, false) || seccion + 1 >= sectionCount()) return;
        // The box's own separator moves on, a part typed short taking its
        // leading zero.
        QKeyEvent propio(QEvent::KeyPress, 0, evento->modifiers(), separadorDespuesDe(seccion));
        QDateEdit::keyPressEvent(&propio);
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && !aceptarTexto()) {
        avanzoSolo_ = false;
        // Typed again from its first part.
        setSelectedSection(sectionAt(0));
        return;
    }
    QDateEdit::keyPressEvent(evento);
    const bool cifra = t.size() == 1 && t[0].isDigit();
    avanzoSolo_ = cifra && currentSectionIndex() != seccion;
    if (cifra && enElDia) diaTecleado_ = sectionText(DaySection).toInt();
}

void TCajaDeFecha::focusInEvent(QFocusEvent* evento)
{
    avanzoSolo_ = false;
    QDateEdit::focusInEvent(evento);
}

void TCajaDeFecha::focusOutEvent(QFocusEvent* evento)
{
    avanzoSolo_ = false;
    const bool delUsuario = focoDelUsuario(evento);
    if (delUsuario) aceptarTexto();
    QDateEdit::focusOutEvent(evento);
    if (delUsuario) emit Dejada(evento->reason());
}

void TCajaDeFecha::mousePressEvent(QMouseEvent* evento)
{
    avanzoSolo_ = false;
    QDateEdit::mousePressEvent(evento);
}

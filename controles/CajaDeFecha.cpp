#include "CajaDeFecha.h"

#include "Operador.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace {

bool esSeparador(const QKeyEvent* e)
{
    const QString t = e->text();
    return (t == QLatin1String("/") || t == QLatin1String("-") || t == QLatin1String(".")) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool focoDelUsuario(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace

TCajaDeFecha::TCajaDeFecha(QWidget* padre) : QDateEdit(padre) {}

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
    if (delUsuario) emit Dejada();
}

void TCajaDeFecha::mousePressEvent(QMouseEvent* evento)
{
    avanzoSolo_ = false;
    QDateEdit::mousePressEvent(evento);
}

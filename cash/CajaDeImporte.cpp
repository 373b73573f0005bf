#include "CajaDeImporte.h"

#include "CajaDiaria.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <cmath>

namespace {

QString decimal()
{
    return QLocale().decimalPoint();
}

QString agrupar(const QString& entero)
{
    const QString grupo = QLocale().groupSeparator();
    QString r;
    for (int i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) r += grupo;
        r += entero[i];
    }
    return r;
}

QString sinCerosALaIzquierda(QString entero)
{
    while (entero.size() > 1 && entero.startsWith(u'0'))
        entero.remove(0, 1);
    return entero.isEmpty() ? QStringLiteral("0") : entero;
}

bool dentroDelMaximo(const QString& entero, const QString& decimales)
{
    const QString e = sinCerosALaIzquierda(entero);
    if (e.size() > 10) return false;
    const qint64 centavos = e.toLongLong() * 100 + decimales.toLongLong();
    return centavos <= CajaDiaria::ACentavos(CajaDiaria::ImporteMaximo);
}

bool esSeparadorDecimal(const QKeyEvent* e)
{
    const QString t = e->text();
    return t == decimal() || t == QLatin1String(",") || t == QLatin1String(".") ||
           (e->key() == Qt::Key_Period && (e->modifiers() & Qt::KeypadModifier));
}

} // namespace

TCajaDeImporte::TCajaDeImporte(QWidget* padre) : QLineEdit(padre)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    EstablecerValor(0);
}

int TCajaDeImporte::posicionDelSeparador() const
{
    const int i = text().lastIndexOf(decimal());
    return i < 0 ? int(text().size()) : i;
}

QString TCajaDeImporte::digitosEnteros() const
{
    QString r;
    for (QChar c : text().left(posicionDelSeparador()))
        if (c.isDigit()) r += c;
    return r;
}

QString TCajaDeImporte::digitosDecimales() const
{
    QString r = text().mid(posicionDelSeparador() + 1);
    return (r + QStringLiteral("00")).left(2);
}

void TCajaDeImporte::mostrar(const QString& entero, const QString& decimales, bool negativo,
                             int caracteresALaDerecha)
{
    const QString texto = (negativo ? QStringLiteral("-") : QString()) +
                          agrupar(sinCerosALaIzquierda(entero)) + decimal() +
                          (decimales + QStringLiteral("00")).left(2);
    setText(texto);
    setCursorPosition(qBound(0, int(texto.size()) - caracteresALaDerecha, int(texto.size())));
}

double TCajaDeImporte::Valor() const
{
    const qint64 centavos =
        sinCerosALaIzquierda(digitosEnteros()).toLongLong() * 100 + digitosDecimales().toLongLong();
    return CajaDiaria::DeCentavos(negativo() ? -centavos : centavos);
}

void TCajaDeImporte::EstablecerValor(double valor)
{
    const qint64 centavos = std::llabs(CajaDiaria::ACentavos(valor));
    mostrar(QString::number(centavos / 100),
            QStringLiteral("%1").arg(centavos % 100, 2, 10, QChar(u'0')),
            valor < 0 && centavos != 0, 0);
}

bool TCajaDeImporte::EstablecerTexto(const QString& texto)
{
    QString t = texto.trimmed();
    const bool menos = t.startsWith(u'-');
    if (menos) t.remove(0, 1);
    if (t.isEmpty() || t.count(decimal()) > 1) return false;
    const int sep = t.indexOf(decimal());
    QString entero = sep < 0 ? t : t.left(sep);
    const QString decimales = sep < 0 ? QString() : t.mid(sep + 1);
    entero.remove(QLocale().groupSeparator());
    if (decimales.size() > 2 || (entero.isEmpty() && decimales.isEmpty())) return false;
    for (QChar c : entero + decimales)
        if (!c.isDigit() || c.unicode() > 127) return false;
    if (!dentroDelMaximo(entero, decimales)) return false;
    mostrar(entero, decimales, menos, 0);
    return true;
}

void TCajaDeImporte::focusInEvent(QFocusEvent* evento)
{
    QLineEdit::focusInEvent(evento);
    selectAll();
}

void TCajaDeImporte::keyPressEvent(QKeyEvent* evento)
{
    if (evento->matches(QKeySequence::Paste)) {
        EstablecerTexto(QApplication::clipboard()->text());
        return;
    }
    if (evento->matches(QKeySequence::Cut) || evento->matches(QKeySequence::Undo) ||
        evento->matches(QKeySequence::Redo))
        return;
    const QString t = evento->text();
    const int largo = int(text().size());
    const int sep = posicionDelSeparador();
    int pos = cursorPosition();
    QString entero = digitosEnteros();
    QString decimales = digitosDecimales();
    const bool todo = hasSelectedText() && selectedText() == text();
    // Typing over the whole amount starts a new one.
    if (todo && (evento->key() == Qt::Key_Backspace || evento->key() == Qt::Key_Delete)) {
        EstablecerValor(0);
        setCursorPosition(posicionDelSeparador());
        return;
    }
    if (t.size() == 1 && t[0].isDigit() && t[0].unicode() < 128) {
        if (todo) {
            mostrar(t, QString(), false, 3);
            return;
        }
        if (pos <= sep) {
            // Digits of the whole part left of the cursor.
            int antes = 0;
            for (int i = 0; i < pos; ++i)
                if (text()[i].isDigit()) ++antes;
            entero.insert(antes, t);
            if (dentroDelMaximo(entero, decimales))
                mostrar(entero, decimales, negativo(), largo - pos);
        } else {
            const int i = pos - sep - 1;
            if (i >= 2) return; // a third decimal
            decimales[i] = t[0];
            if (dentroDelMaximo(entero, decimales))
                mostrar(entero, decimales, negativo(), largo - pos - 1);
        }
        return;
    }
    if (esSeparadorDecimal(evento)) {
        if (todo)
            mostrar(QString(), QString(), false, 2);
        else if (pos <= sep)
            setCursorPosition(sep + 1);
        return;
    }
    if (t == QLatin1String("-")) {
        if (todo)
            mostrar(QString(), QString(), true, 3);
        else
            mostrar(entero, decimales, !negativo(), largo - pos);
        return;
    }
    if (evento->key() == Qt::Key_Backspace) {
        if (pos == 0) return;
        if (pos <= sep) {
            int antes = 0;
            for (int i = 0; i < pos; ++i)
                if (text()[i].isDigit()) ++antes;
            if (antes == 0) return;
            entero.remove(antes - 1, 1);
            mostrar(entero, decimales, negativo(), largo - pos);
        } else if (pos == sep + 1) {
            setCursorPosition(sep);
        } else {
            decimales[pos - sep - 2] = u'0';
            mostrar(entero, decimales, negativo(), largo - pos + 1);
        }
        return;
    }
    if (evento->key() == Qt::Key_Delete) {
        if (pos < sep) {
            int antes = 0;
            for (int i = 0; i < pos; ++i)
                if (text()[i].isDigit()) ++antes;
            if (antes < entero.size()) entero.remove(antes, 1);
            mostrar(entero, decimales, negativo(), largo - pos - 1);
        } else if (pos > sep && pos < largo) {
            decimales[pos - sep - 1] = u'0';
            mostrar(entero, decimales, negativo(), largo - pos - 1);
        }
        return;
    }
    // Any other character is not part of an amount; keys that move, select,
    // copy or leave the box do what they do in every box.
    if (!t.isEmpty() && t[0].isPrint()) return;
    QLineEdit::keyPressEvent(evento);
}

/*
 * An edit box that keeps an amount always written in full: sign, grouped whole part, decimal point
 * and two decimals. A key that edits does not touch the text directly: keyPressEvent takes the
 * digits out of it, changes them and has mostrar() write the whole text anew and place the cursor.
 * Pasted or given text goes through leerImporte first and is shown only if it can be read and is
 * within the maximum. Between keys the box remembers one thing besides its text, how many digits
 * have followed a separator that could mean either thousands or decimals.
 */
#include "CajaDeImporte.h"

#include "CajaDiaria.h"
#include "Operador.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

QString decimal()
{
    return QLocale().decimalPoint();
}

QString agrupar(const QString& entero)
{
    const QString grupo = QLocale().groupSeparator();
    QString r;
    // A separator goes in where a multiple of three digits remains: "1234567" gets one before its
    // 2 and one before its 5.
    for (int i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) r += grupo;
        r += entero[i];
    }
    return r;
}

QString sinCerosALaIzquierda(QString entero)
{
    // The last digit stays even when it is 0: "007" gives "7", "000" gives "0", and an empty text
    // gives "0" too.
    while (entero.size() > 1 && entero.startsWith(u'0'))
        entero.remove(0, 1);
    return entero.isEmpty() ? QStringLiteral("0") : entero;
}

bool dentroDelMaximo(const QString& entero, const QString& decimales)
{
    const QString e = sinCerosALaIzquierda(entero);
    // Ten digits are well above what needs comparing and keep the sum in centavos far inside 64
    // bits; a longer text could fail to convert and come out as 0, which would pass.
    if (e.size() > 10) return false;
    const qint64 centavos = e.toLongLong() * 100 + decimales.toLongLong();
    return centavos <= CajaDiaria::ACentavos(CajaDiaria::ImporteMaximo);
}

// The one of "," and "." that is not the decimal point: what a user may
// type for a thousands separator or for the decimal point.
QString otroSeparador()
{
    return decimal() == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
}

bool esTeclaDecimalDelTeclado(const QKeyEvent* e)
{
    // The keypad's point key counts as the decimal point whichever of the two characters it sends.
    return (e->modifiers() & Qt::KeypadModifier) &&
           (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma);
}

bool esSeparadorDecimal(const QKeyEvent* e)
{
    return e->text() == decimal() || esTeclaDecimalDelTeclado(e);
}

bool esSeparadorAmbiguo(const QKeyEvent* e)
{
    return e->text() == otroSeparador() && !esTeclaDecimalDelTeclado(e);
}

bool esCifra(QChar c)
{
    // Compared by code because QChar::isDigit also accepts the digits of other scripts.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool soloCifras(const QString& t)
{
    // An empty text passes; leerImporte relies on this for amounts such as ",50" and checks for
    // emptiness itself.
    return std::all_of(t.begin(), t.end(), esCifra);
}

// A whole part written with thousands separators ("1.234.567"), without
// them; none when the groups are not of three digits after a first one of
// one to three that does not start with 0. Digits alone are taken as they are.
std::optional<QString> sinSeparadoresDeMiles(const QString& entero)
{
    const QString grupo = QLocale().groupSeparator();
    QString t = entero;
    // Both separators become one, so "1.234" is also understood where the locale groups with
    // another character, such as a space.
    t.replace(otroSeparador(), grupo);
    if (!t.contains(grupo)) return soloCifras(t) ? std::optional<QString>(t) : std::nullopt;
    const QStringList grupos = t.split(grupo);
    const QString& primero = grupos.first();
    if (primero.isEmpty() || primero.size() > 3 || primero.startsWith(u'0')) return std::nullopt;
    for (qsizetype i = 0; i < grupos.size(); ++i)
        if (!soloCifras(grupos[i]) || (i > 0 && grupos[i].size() != 3)) return std::nullopt;
    return grupos.join(QString());
}

// The parts of an amount in bare digits, not yet checked against the maximum. Either part may be
// empty, and the decimals are not padded: "5" stands for 50 centavos, since mostrar() fills with
// zeros on the right.
struct TImporteEscrito
{
    QString entero;
    QString decimales;
    bool negativo = false;
};

// An amount as written: with the decimal point, the thousands separators
// before it; without it, groups of three after separators, or else one
// separator followed by one or two decimals.
std::optional<TImporteEscrito> leerImporte(const QString& texto)
{
    TImporteEscrito r;
    QString t = texto.trimmed();
    r.negativo = t.startsWith(u'-');
    if (r.negativo) t.remove(0, 1);
    const QString sep = decimal();
    if (t.count(sep) > 1) return std::nullopt;
    // With a decimal comma, "1.234,5" gives "1234" and "5", while "12.34,5" is refused for its
    // groups.
    if (const int i = t.indexOf(sep); i >= 0) {
        const std::optional<QString> entero = sinSeparadoresDeMiles(t.left(i));
        if (!entero || !soloCifras(t.mid(i + 1))) return std::nullopt;
        r.entero = *entero;
        r.decimales = t.mid(i + 1);
    } else if (const std::optional<QString> entero = sinSeparadoresDeMiles(t)) {
        r.entero = *entero;
    } else {
        // Reached when the separators do not form groups of three. With a decimal comma, "1.5" is
        // read here as 1 and 5 decimals, whereas "1.234" was already taken above as 1234.
        QString u = t;
        u.replace(QLocale().groupSeparator(), otroSeparador());
        const QStringList partes = u.split(otroSeparador());
        if (partes.size() != 2 || !soloCifras(partes[0]) || !soloCifras(partes[1]) ||
            partes[1].isEmpty())
            return std::nullopt;
        r.entero = partes[0];
        r.decimales = partes[1];
    }
    // Refuses three or more decimals, as in "0.123", and a text with no digits at all, such as
    // "-".
    if (r.decimales.size() > 2 || (r.entero.isEmpty() && r.decimales.isEmpty()))
        return std::nullopt;
    return r;
}

} // namespace

TCajaDeImporte::TCajaDeImporte(QWidget* padre) : QLineEdit(padre)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The menu and dropping are closed because they would change the text without passing through
    // keyPressEvent, where its form is kept.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    EstablecerValor(0);
}

int TCajaDeImporte::posicionDelSeparador() const
{
    const int i = text().lastIndexOf(decimal());
    // Without a decimal point the whole text counts as the whole part, and the decimals come out
    // as "00".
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
    // Always two characters, so that keyPressEvent can write to either place by its index.
    return (r + QStringLiteral("00")).left(2);
}

// Callers check the maximum beforehand. The cursor is given by its distance from the right end,
// because new separators or dropped zeros change the length to its left: typing 9 before the comma
// of "999,00" gives "9.999,00" with the cursor still before the comma, 3 from the end.
void TCajaDeImporte::mostrar(const QString& entero, const QString& decimales, bool negativo,
                             int caracteresALaDerecha)
{
    const QString texto = (negativo ? QStringLiteral("-") : QString()) +
                          agrupar(sinCerosALaIzquierda(entero)) + decimal() +
                          (decimales + QStringLiteral("00")).left(2);
    setText(texto);
    // The bounds matter when the text shrinks: Delete at the start of "1.234,00" asks for 7 from
    // the end of "234,00", which has 6 characters.
    setCursorPosition(qBound(0, int(texto.size()) - caracteresALaDerecha, int(texto.size())));
}

double TCajaDeImporte::Valor() const
{
    // Put together in whole centavos, so a "-0,00" on its way to a negative amount gives plain 0.
    const qint64 centavos =
        sinCerosALaIzquierda(digitosEnteros()).toLongLong() * 100 + digitosDecimales().toLongLong();
    return CajaDiaria::DeCentavos(negativo() ? -centavos : centavos);
}

void TCajaDeImporte::EstablecerValor(double valor)
{
    const qint64 centavos = std::llabs(CajaDiaria::ACentavos(valor));
    // The centavos are padded on the left: 1234.05 needs "05", as a bare "5" would be shown as 50.
    // A negative value that comes to 0 centavos loses its sign.
    mostrar(QString::number(centavos / 100),
            QStringLiteral("%1").arg(centavos % 100, 2, 10, QChar(u'0')),
            valor < 0 && centavos != 0, 0);
}

bool TCajaDeImporte::EstablecerTexto(const QString& texto)
{
    const std::optional<TImporteEscrito> leido = leerImporte(texto);
    // On failure the box keeps the amount it had; telling the user is left to the caller.
    if (!leido || !dentroDelMaximo(leido->entero, leido->decimales)) return false;
    mostrar(leido->entero, leido->decimales, leido->negativo, 0);
    return true;
}

QString TCajaDeImporte::MensajeImporteNoValido()
{
    return QStringLiteral("Importe no válido: los decimales van después de \"%1\" (dos como "
                          "máximo) y \"%2\" solo separa los miles, como en %3")
        .arg(decimal(), QLocale().groupSeparator(), QLocale().toString(1234.56, 'f', 2));
}

void TCajaDeImporte::rechazar() const
{
    TOperador::Actual().Aviso(MensajeImporteNoValido());
}

void TCajaDeImporte::focusInEvent(QFocusEvent* evento)
{
    // The cursor may now be elsewhere, so digits typed next no longer follow the separator.
    cifrasTrasElPunto_ = -1;
    QLineEdit::focusInEvent(evento);
    selectAll();
}

void TCajaDeImporte::mousePressEvent(QMouseEvent* evento)
{
    cifrasTrasElPunto_ = -1;
    QLineEdit::mousePressEvent(evento);
}

void TCajaDeImporte::keyPressEvent(QKeyEvent* evento)
{
    // Shift and the like change no typing in progress.
    if (evento->text().isEmpty() && evento->key() >= Qt::Key_Shift &&
        evento->key() <= Qt::Key_ScrollLock) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    // -1 means no ambiguous separator is pending. Every key from here on ends the count, unless
    // its own branch sets it again.
    const int trasElPunto = std::exchange(cifrasTrasElPunto_, -1);
    if (evento->matches(QKeySequence::Paste)) {
        if (!EstablecerTexto(QApplication::clipboard()->text())) rechazar();
        return;
    }
    // Swallowed: cutting would take characters out of the fixed form, and setText in mostrar()
    // clears the undo history anyway.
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
            // The new digit becomes the whole part, with the cursor before the decimal point: "5"
            // gives "5,00".
            mostrar(t, QString(), false, 3);
            return;
        }
        if (pos <= sep) {
            // Digits of the whole part left of the cursor.
            int antes = 0;
            for (int i = 0; i < pos; ++i)
                if (text()[i].isDigit()) ++antes;
            // The cursor's place is turned into a count of digits, as the text also holds
            // separators and a sign. A digit that would exceed the maximum is dropped without a
            // message.
            entero.insert(antes, t);
            if (dentroDelMaximo(entero, decimales))
                mostrar(entero, decimales, negativo(), largo - pos);
        } else {
            // The decimal place right of the cursor: 0 or 1, and 2 at the end of the text.
            const int i = pos - sep - 1;
            if (i >= 2 && trasElPunto == 2) {
                // A third digit after a dot: the dot separated thousands.
                // After a whole part of 0 it can be neither.
                if (sinCerosALaIzquierda(entero) == QLatin1String("0")) {
                    rechazar();
                    return;
                }
                // With a decimal comma, typing 1.234 shows "1,00", then "1,20" and "1,23"; at the
                // 4 the parts are joined as "1" + "23" + "4" and shown as "1.234,00".
                const QString miles = entero + decimales + t;
                if (dentroDelMaximo(miles, QString())) mostrar(miles, QString(), negativo(), 3);
                return;
            }
            if (i >= 2) {
                rechazar(); // a third decimal
                return;
            }
            // Overwrites the digit there instead of inserting, as there are always two decimals.
            decimales[i] = t[0];
            if (dentroDelMaximo(entero, decimales))
                mostrar(entero, decimales, negativo(), largo - pos - 1);
            // The count goes on only while the digits come one after another from the separator.
            if (trasElPunto == i) cifrasTrasElPunto_ = i + 1;
        }
        return;
    }
    if (esSeparadorDecimal(evento)) {
        // Over a full selection it starts "0,00" with the cursor after the comma; in the whole
        // part it only moves the cursor there, and among the decimals it does nothing.
        if (todo)
            mostrar(QString(), QString(), false, 2);
        else if (pos <= sep)
            setCursorPosition(sep + 1);
        return;
    }
    if (esSeparadorAmbiguo(evento)) {
        // Read as the decimal point until a third digit follows it.
        if (todo) {
            mostrar(QString(), QString(), false, 2);
        } else if (pos <= sep) {
            setCursorPosition(sep + 1);
        } else {
            rechazar();
            return;
        }
        cifrasTrasElPunto_ = 0;
        return;
    }
    if (t == QLatin1String("-")) {
        // Over a full selection it starts a negative amount; otherwise it switches the sign, and
        // the cursor stays beside the same digit.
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
            // Takes the nearest digit to the left, past any separator: right after the dot of
            // "1.234,00" it removes the 1 and leaves "234,00".
            entero.remove(antes - 1, 1);
            mostrar(entero, decimales, negativo(), largo - pos);
        } else if (pos == sep + 1) {
            // The decimal point cannot be deleted, so the cursor just steps over it.
            setCursorPosition(sep);
        } else {
            // A decimal is set to 0 and not removed, and the cursor moves left: at the end of
            // "1,23" this gives "1,20" with the cursor before the 0.
            decimales[pos - sep - 2] = u'0';
            mostrar(entero, decimales, negativo(), largo - pos + 1);
        }
        return;
    }
    if (evento->key() == Qt::Key_Delete) {
        // With the cursor right before the decimal point neither branch applies, and nothing
        // changes.
        if (pos < sep) {
            int antes = 0;
            for (int i = 0; i < pos; ++i)
                if (text()[i].isDigit()) ++antes;
            if (antes < entero.size()) entero.remove(antes, 1);
            mostrar(entero, decimales, negativo(), largo - pos - 1);
        } else if (pos > sep && pos < largo) {
            // The decimal on the right becomes 0 and the cursor steps past it, so repeated presses
            // clear both.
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

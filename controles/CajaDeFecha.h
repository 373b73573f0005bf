#pragma once

#include <QDate>
#include <QDateEdit>

// A date box that takes a date typed as it is written: "/", "-" or "."
// ends the part being typed (day, month) and moves on to the next one,
// and one typed right after a part that filled itself is not counted
// twice. The day typed stands even when the month typed after it is
// shorter than the one shown before (29/02/2024). Text that is not a whole
// date when the box is left or Enter is pressed (a two-digit year, a day
// the month does not have) is refused with a message, and the box goes
// back to the date it had before the typing.
class TCajaDeFecha : public QDateEdit
{
    Q_OBJECT

public:
    explicit TCajaDeFecha(QWidget* padre = nullptr);

signals:
    // The user left the box (not a pop-up or another window taking the
    // focus for a moment), once its date is settled.
    void Dejada();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    // The separator the display format puts after part `seccion`.
    QString separadorDespuesDe(int seccion) const;
    // Settles what was typed: false, after the message and with the date
    // it had before the typing put back, when it is not a whole date.
    bool aceptarTexto();
    void rechazar(const QString& mensaje);

    // Since the first key of the present typing.
    bool tecleando_ = false;
    QDate antes_;
    // The day as typed (0: none typed).
    int diaTecleado_ = 0;
    // The last key filled its part and the box moved on by itself.
    bool avanzoSolo_ = false;
};

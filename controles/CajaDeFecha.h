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
//
// With a calendar pop-up, F4 and Alt+Down (or Alt+Up) open the calendar, as
// they open a drop-down list; they never step the date.
class TCajaDeFecha : public QDateEdit
{
    Q_OBJECT

public:
    explicit TCajaDeFecha(QWidget* padre = nullptr);

    // The date is chosen in the calendar only: typing and the wheel change
    // nothing; the keys a calendar takes (the arrows, PgUp, PgDn) open it and
    // move in it; Enter, Escape and one Tab go on as from any box.
    void SoloCalendario();
    // Opens the calendar pop-up, when the box has one.
    void AbrirCalendario();

signals:
    // The user left the box (not a pop-up or another window taking the
    // focus for a moment), once its date is settled; `motivo` says how.
    void Dejada(Qt::FocusReason motivo);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    // A key for the calendar-only box: true when it was taken.
    bool teclaDeCalendario(QKeyEvent* evento);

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
    bool soloCalendario_ = false;
};

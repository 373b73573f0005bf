#include "Teclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QtTest>

void Teclear(QWidget* control, const QString& texto)
{
    for (const QChar c : texto) {
        if (c == u'\n') {
            QTest::keyClick(control, Qt::Key_Return);
            continue;
        }
        // A key event carries any text; the key code is left to the text.
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent soltada(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &pulsada);
        QApplication::sendEvent(control, &soltada);
    }
}

#pragma once

// While it lives, every modal dialog that opens is noted by its class name,
// handed to `accion` and rejected if still open, so that a test can press a
// button that opens one and go on.
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

class TCerradorDeDialogos
{
public:
    explicit TCerradorDeDialogos(std::function<void(QDialog*)> accion =
                                     [](QDialog* d) { d->reject(); })
        : accion_(std::move(accion))
    {
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialogo) return;
            Abiertos << QString::fromLatin1(dialogo->metaObject()->className());
            accion_(dialogo);
            // An action that left it open must not hold the test up.
            if (dialogo->isVisible()) dialogo->reject();
        });
        reloj_.start(20);
    }

    QStringList Abiertos;

private:
    std::function<void(QDialog*)> accion_;
    QTimer reloj_;
};

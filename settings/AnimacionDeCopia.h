#pragma once

#include <QTimer>
#include <QWidget>

// Papers flying from one folder to another while files are copied. It plays
// by itself, on the window's own thread, as long as that thread is free.
class TAnimacionDeCopia : public QWidget
{
    Q_OBJECT

public:
    explicit TAnimacionDeCopia(QWidget* padre = nullptr);

    void Iniciar();
    void Detener();
    bool Activa() const { return reloj_.isActive(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QTimer reloj_;
    int cuadro_ = 0;
};

#pragma once

#include <QTabWidget>
#include <QVector>

// A page control whose tabs go on as many rows as the width needs, so
// that every caption is in view (no scroll arrows). Each row with more than
// one row in all spans the whole width; the row of the tab chosen is the
// one next to the pages, the others above it in their turn. The tabs take
// the keyboard focus as a tab bar does: left and right arrows, Home and End
// choose a page.
class TPaginasEnFilas : public QTabWidget
{
    Q_OBJECT

public:
    explicit TPaginasEnFilas(QWidget* padre = nullptr);

    // Where tab `indice` is drawn, in this widget's coordinates.
    QRect RectanguloDePestana(int indice) const;
    int Filas() const { return filas_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void tabInserted(int indice) override;
    void tabRemoved(int indice) override;

private:
    QSize tamanoDePestana(int indice) const;
    // The tabs laid out for the present width, and the pages placed under them.
    void colocar();
    QRect areaDePaginas() const;

    QVector<QRect> pestanas_;
    int filas_ = 0;
    int altoDePestanas_ = 0;
    bool colocando_ = false;
};

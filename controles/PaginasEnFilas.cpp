#include "PaginasEnFilas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

TPaginasEnFilas::TPaginasEnFilas(QWidget* padre) : QTabWidget(padre)
{
    // The tabs are drawn here; the tab bar would scroll them instead. The
    // focus the tab bar took comes here.
    tabBar()->hide();
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        colocar();
        update();
    });
}

QSize TPaginasEnFilas::tamanoDePestana(int indice) const
{
    // As the tab bar sizes its tabs.
    QStyleOptionTab opcion;
    opcion.initFrom(this);
    opcion.shape = QTabBar::RoundedNorth;
    opcion.text = tabText(indice);
    const int margenH = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opcion, this);
    const int margenV = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opcion, this);
    const QFontMetrics letras = fontMetrics();
    const QSize contenido(letras.size(Qt::TextShowMnemonic, opcion.text).width() + margenH,
                          letras.height() + margenV);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opcion, contenido, this);
}

QRect TPaginasEnFilas::RectanguloDePestana(int indice) const
{
    return pestanas_.value(indice);
}

QRect TPaginasEnFilas::areaDePaginas() const
{
    const int solapa = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int arriba = std::max(0, altoDePestanas_ - solapa);
    return QRect(0, arriba, width(), height() - arriba);
}

void TPaginasEnFilas::colocar()
{
    if (colocando_) return;
    colocando_ = true;
    const int n = count();
    pestanas_.fill(QRect(), n);
    // Consecutive tabs on a row while they fit; a tab wider than the
    // control has a row of its own.
    QVector<QVector<int>> filas;
    QVector<int> anchos(n);
    int alto = 0, x = 0;
    for (int i = 0; i < n; ++i) {
        const QSize t = tamanoDePestana(i);
        anchos[i] = t.width();
        alto = std::max(alto, t.height());
        if (filas.isEmpty() || (x + t.width() > width() && !filas.last().isEmpty())) {
            filas.append(QVector<int>());
            x = 0;
        }
        filas.last() << i;
        x += t.width();
    }
    filas_ = int(filas.size());
    int elegida = filas_ - 1;
    for (int f = 0; f < filas_; ++f)
        if (filas[f].contains(currentIndex())) elegida = f;
    // The rows after the chosen one first, in their turn; the chosen row last.
    for (int puesto = 0; puesto < filas_; ++puesto) {
        const QVector<int>& fila = filas[(elegida + 1 + puesto) % filas_];
        int ocupado = 0;
        for (int i : fila)
            ocupado += anchos[i];
        const int sobrante = filas_ > 1 ? std::max(0, width() - ocupado) : 0;
        int izquierda = 0;
        for (int k = 0; k < fila.size(); ++k) {
            // The room left shared out, the last tab taking what rounding leaves.
            const int extra = k + 1 == fila.size()
                                  ? sobrante - sobrante / int(fila.size()) * (int(fila.size()) - 1)
                                  : sobrante / int(fila.size());
            const int ancho = anchos[fila[k]] + extra;
            pestanas_[fila[k]] = QRect(izquierda, puesto * alto, ancho, alto);
            izquierda += ancho;
        }
    }
    altoDePestanas_ = filas_ * alto;
    if (auto* pila = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int marco = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        pila->setGeometry(areaDePaginas().adjusted(marco, marco, -marco, -marco));
    }
    colocando_ = false;
    updateGeometry();
}

QSize TPaginasEnFilas::sizeHint() const
{
    return QTabWidget::sizeHint() + QSize(0, altoDePestanas_);
}

QSize TPaginasEnFilas::minimumSizeHint() const
{
    return QTabWidget::minimumSizeHint() + QSize(0, altoDePestanas_);
}

bool TPaginasEnFilas::event(QEvent* evento)
{
    const bool r = QTabWidget::event(evento);
    // The tab widget puts its pages under its own (hidden) tab bar each
    // time it lays itself out; they go back under the rows of tabs.
    switch (evento->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Polish:
        colocar();
        break;
    default:
        break;
    }
    return r;
}

void TPaginasEnFilas::tabInserted(int indice)
{
    QTabWidget::tabInserted(indice);
    colocar();
    update();
}

void TPaginasEnFilas::tabRemoved(int indice)
{
    QTabWidget::tabRemoved(indice);
    colocar();
    update();
}

void TPaginasEnFilas::paintEvent(QPaintEvent*)
{
    QStylePainter pintor(this);
    QStyleOptionTabWidgetFrame marco;
    initStyleOption(&marco);
    marco.rect = areaDePaginas();
    marco.tabBarSize = QSize(0, 0);
    marco.tabBarRect = QRect();
    marco.selectedTabRect = RectanguloDePestana(currentIndex());
    pintor.drawPrimitive(QStyle::PE_FrameTabWidget, marco);

    const int actual = currentIndex();
    const int solapa = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    auto dibujar = [&](int i) {
        QStyleOptionTab opcion;
        opcion.initFrom(this);
        if (i != actual) opcion.state &= ~QStyle::State_HasFocus;
        opcion.shape = QTabBar::RoundedNorth;
        opcion.text = tabText(i);
        opcion.rect = pestanas_[i];
        if (!isTabEnabled(i)) opcion.state &= ~QStyle::State_Enabled;
        if (i == actual) opcion.state |= QStyle::State_Selected;
        // Neighbours on the same row.
        const bool antes = i > 0 && pestanas_[i - 1].top() == opcion.rect.top();
        const bool despues = i + 1 < count() && pestanas_[i + 1].top() == opcion.rect.top();
        opcion.position = antes && despues ? QStyleOptionTab::Middle
                          : antes          ? QStyleOptionTab::End
                          : despues        ? QStyleOptionTab::Beginning
                                           : QStyleOptionTab::OnlyOneTab;
        opcion.selectedPosition = antes && i - 1 == actual     ? QStyleOptionTab::PreviousIsSelected
                                  : despues && i + 1 == actual ? QStyleOptionTab::NextIsSelected
                                                               : QStyleOptionTab::NotAdjacent;
        // A tab bar clips its tabs to itself; some styles paint the chosen
        // tab's foot further down than the edge of the pages it covers.
        pintor.setClipRect(opcion.rect.adjusted(-2, 0, 2, i == actual ? solapa : 0));
        pintor.drawControl(QStyle::CE_TabBarTab, opcion);
        pintor.setClipping(false);
    };
    for (int i = 0; i < count(); ++i)
        if (i != actual) dibujar(i);
    // The chosen tab last, over the edge of the pages.
    if (actual >= 0 && actual < count()) dibujar(actual);
}

void TPaginasEnFilas::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        for (int i = 0; i < count(); ++i)
            if (pestanas_[i].contains(evento->position().toPoint()) && isTabEnabled(i)) {
                setCurrentIndex(i);
                return;
            }
    QTabWidget::mousePressEvent(evento);
}

void TPaginasEnFilas::keyPressEvent(QKeyEvent* evento)
{
    // The enabled tab the key leads to, as a tab bar goes.
    int paso = 0, desde = currentIndex();
    switch (evento->key()) {
    case Qt::Key_Left:
        paso = -1;
        break;
    case Qt::Key_Right:
        paso = 1;
        break;
    case Qt::Key_Home:
        paso = 1;
        desde = -1;
        break;
    case Qt::Key_End:
        paso = -1;
        desde = count();
        break;
    default:
        QTabWidget::keyPressEvent(evento);
        return;
    }
    for (int i = desde + paso; i >= 0 && i < count(); i += paso)
        if (isTabEnabled(i)) {
            setCurrentIndex(i);
            break;
        }
}

void TPaginasEnFilas::focusInEvent(QFocusEvent* evento)
{
    QTabWidget::focusInEvent(evento);
    update();
}

void TPaginasEnFilas::focusOutEvent(QFocusEvent* evento)
{
    QTabWidget::focusOutEvent(evento);
    update();
}

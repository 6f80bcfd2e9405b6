#include "plot/plotview.h"

#include "plot/core/plotstyle.h"
#include "plot/plotrender.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace pvz::plot {

bool PlotMouseController::mousePressed(PlotView&, const QMouseEvent&, PlotPoint) {
    return false;
}
bool PlotMouseController::mouseMoved(PlotView&, const QMouseEvent&, PlotPoint) {
    return false;
}
bool PlotMouseController::mouseReleased(PlotView&, const QMouseEvent&, PlotPoint) {
    return false;
}
bool PlotMouseController::mouseDoubleClicked(PlotView&, const QMouseEvent&, PlotPoint) {
    return false;
}
void PlotMouseController::paintOverlay(PlotView&, QPainter&) {}
void PlotMouseController::plotReplaced(PlotView&) {}

QSize PlotView::drawnSize(const Plot& plot) {
    const PlotRect& e = plot.drawn.extent;
    return QSize(std::max(e.right + 1, 0), std::max(e.bottom + 1, 0))
        .boundedTo({MaxPictureSide, MaxPictureSide});
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setObjectName("PlotView");
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers the whole view
    setMouseTracking(true);                // moves without a button reach the controller too
    resize(0, 0);
}

PlotView::~PlotView() = default;

void PlotView::setPlot(Plot* plot) {
    if (plot != plot_ && controller_) controller_->plotReplaced(*this);
    plot_ = plot;
    drawPicture();
}

void PlotView::plotChanged() {
    drawPicture();
}

void PlotView::setMouseController(std::unique_ptr<PlotMouseController> controller) {
    controller_ = std::move(controller);
    update();
}

// The layout pass: the plot drawn into the picture, which must hold everything drawn; when the
// plot turns out larger than the first guess it is drawn once more at its size.
void PlotView::drawPicture() {
    if (!plot_) {
        picture_ = QImage();
        resize(0, 0);
        update();
        return;
    }
    const QColor background = palette().color(QPalette::Window);
    const qreal ratio = devicePixelRatioF();
    const QSize largest(MaxPictureSide, MaxPictureSide);
    const PlotRect frame = limitCoordinates(plot_->frame);
    QSize size = plotAreaSize(*plot_).expandedTo(QSize(frame.right + 150, frame.bottom + 150));
    for (int pass = 0; pass < 2; ++pass) {
        size = size.boundedTo(largest).expandedTo(QSize(1, 1));
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        {
            QPainter painter(&image);
            renderPlot(*plot_, painter);
        }
        picture_ = std::move(image);
        const QSize needed = drawnSize(*plot_);
        if (needed.width() <= size.width() && needed.height() <= size.height()) break;
        size = size.expandedTo(needed);
    }
    resize(drawnSize(*plot_).boundedTo(size));
    update();
}

void PlotView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    const qreal ratio = picture_.isNull() ? 1 : picture_.devicePixelRatio();
    const QRect shown = exposed.intersected(QRect(QPoint(0, 0), picture_.deviceIndependentSize().toSize()));
    if (shown != exposed) painter.fillRect(exposed, palette().color(QPalette::Window));
    if (!shown.isEmpty())
        painter.drawImage(
            QRectF(shown), picture_,
            QRectF(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio, shown.height() * ratio));
    if (controller_) controller_->paintOverlay(*this, painter);
}

void PlotView::dispatch(QMouseEvent* event, Handler handler) {
    const QPoint p = event->position().toPoint();
    if (controller_ && (controller_.get()->*handler)(*this, *event, PlotPoint{p.x(), p.y()}))
        event->accept();
    else
        event->ignore();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    dispatch(event, &PlotMouseController::mousePressed);
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    dispatch(event, &PlotMouseController::mouseMoved);
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    dispatch(event, &PlotMouseController::mouseReleased);
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
    dispatch(event, &PlotMouseController::mouseDoubleClicked);
}

void PlotView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && plot_) drawPicture();
}

} // namespace pvz::plot

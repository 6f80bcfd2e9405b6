#include "plot/plotmouseeditor.h"

#include "plot/plotview.h"

#include <QMouseEvent>
#include <QRubberBand>

namespace pvz::plot {

namespace {

PlotPoint plotPoint(QPoint p) {
    return {p.x(), p.y()};
}

// Hands the view's mouse events to the editor (while it exists); a drag in progress ends when
// the view shows another plot or none.
class EditorController : public PlotMouseController {
public:
    explicit EditorController(PlotMouseEditor& editor) : editor_(&editor) {}
    bool mousePressed(PlotView&, const QMouseEvent& event, PlotPoint at) override {
        if (editor_) editor_->mousePress(QPoint(at.x, at.y), event.button());
        return !editor_.isNull();
    }
    bool mouseMoved(PlotView&, const QMouseEvent&, PlotPoint at) override {
        if (editor_) editor_->mouseMove(QPoint(at.x, at.y));
        return !editor_.isNull();
    }
    bool mouseReleased(PlotView&, const QMouseEvent& event, PlotPoint at) override {
        if (editor_) editor_->mouseRelease(QPoint(at.x, at.y), event.button());
        return !editor_.isNull();
    }
    bool mouseDoubleClicked(PlotView&, const QMouseEvent& event, PlotPoint at) override {
        if (editor_) editor_->mouseDoubleClick(QPoint(at.x, at.y), event.button());
        return !editor_.isNull();
    }
    void plotReplaced(PlotView&) override {
        if (editor_) editor_->cancelDrag();
    }

private:
    QPointer<PlotMouseEditor> editor_;
};

} // namespace

Qt::CursorShape qtCursor(PointerShape shape) {
    switch (shape) {
    case PointerShape::CrossHair:
        return Qt::CrossCursor;
    case PointerShape::FourWayArrow:
        return Qt::SizeAllCursor;
    case PointerShape::DiagonalArrow:
        return Qt::SizeFDiagCursor;
    case PointerShape::DragShape:
        return Qt::DragMoveCursor;
    default:
        return Qt::ArrowCursor;
    }
}

PlotMouseEditor::PlotMouseEditor(PlotView* host, std::function<Plot*()> plot, QObject* parent)
    : QObject(parent), host_(host), plot_(std::move(plot)) {
    band_ = new QRubberBand(QRubberBand::Rectangle, host);
    band_->setObjectName("plotRubberBand");
    band_->hide();
}

PlotMouseEditor::~PlotMouseEditor() {
    delete band_; // a child of the host, unless the host has gone first
}

void PlotMouseEditor::attach() {
    if (host_) host_->setMouseController(std::make_unique<EditorController>(*this));
}

Qt::CursorShape PlotMouseEditor::cursorAt(QPoint pos) const {
    const Plot* plot = plot_ ? plot_() : nullptr;
    return plot ? qtCursor(hoverShape(*plot, plotPoint(pos))) : Qt::ArrowCursor;
}

void PlotMouseEditor::setCursor(Qt::CursorShape shape) {
    if (host_ && host_->cursor().shape() != shape) host_->setCursor(shape);
}

void PlotMouseEditor::showBand(const PlotRect& r) {
    if (!band_) return;
    band_->setGeometry(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    band_->show();
    band_->raise();
}

void PlotMouseEditor::cancelDrag() {
    drag_.reset();
    dragPlot_ = nullptr;
    dragButton_ = Qt::NoButton;
    if (band_) band_->hide();
}

void PlotMouseEditor::requestDialog(QPoint pos) {
    Plot* plot = plot_ ? plot_() : nullptr;
    if (!plot) return;
    plot->editing.lastPress = plotPoint(pos);
    const int text = textItemAt(*plot, plotPoint(pos));
    // The host may replace or remove the plot from here on.
    if (text >= 0)
        emit textDialogRequested(text);
    else
        emit modifyPlotRequested();
}

void PlotMouseEditor::mousePress(QPoint pos, Qt::MouseButton button) {
    if (drag_) return; // another button while one is held
    if (button == Qt::RightButton) {
        requestDialog(pos);
        return;
    }
    Plot* plot = plot_ ? plot_() : nullptr;
    if (!plot) return;
    drag_ = PlotDrag::begin(*plot, plotPoint(pos));
    if (!drag_) return;
    dragPlot_ = plot;
    dragButton_ = button;
    setCursor(qtCursor(drag_->pressShape()));
    if (drag_->bandShown()) showBand(drag_->band());
}

void PlotMouseEditor::mouseMove(QPoint pos) {
    Plot* plot = plot_ ? plot_() : nullptr;
    if (drag_ && plot != dragPlot_) cancelDrag();
    if (!drag_) {
        setCursor(cursorAt(pos));
        return;
    }
    const std::optional<PointerShape> shape = drag_->moveShape();
    setCursor(shape ? qtCursor(*shape) : cursorAt(pos));
    showBand(drag_->moveTo(plotPoint(pos)));
}

void PlotMouseEditor::mouseRelease(QPoint pos, Qt::MouseButton button) {
    if (!drag_ || button != dragButton_) return;
    Plot* plot = plot_ ? plot_() : nullptr;
    if (plot != dragPlot_) {
        cancelDrag();
        return;
    }
    const bool changed = drag_->finish(*plot, plotPoint(pos));
    cancelDrag();
    setCursor(cursorAt(pos));
    if (changed) emit plotChanged();
}

void PlotMouseEditor::mouseDoubleClick(QPoint pos, Qt::MouseButton) {
    // The first click of the pair has been handled as a click; this one only opens a dialog.
    cancelDrag();
    requestDialog(pos);
}

} // namespace pvz::plot

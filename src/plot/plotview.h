#pragma once
// The plot on the screen: the widget inside the plot window's scroll area that shows one plot at
// scale 1. Its own coordinates are the plot's coordinates (the pixels of the plot records)
// whatever the scroll position, so positions of mouse events can be compared with the frame and
// the text boxes as they stand.
//
// The view draws its plot into a picture in a layout pass, whenever a plot is shown or changed
// (setPlot, plotChanged), and takes the size of everything drawn, from the origin: no more, so
// that a window large enough for the drawing shows no scroll bars. Paint events only copy that
// picture to the screen and add the mouse controller's overlay, so they never change the plot,
// its bounding box or the scroll range.
//
// Hosting a mouse-editing controller
// ----------------------------------
//   view.setMouseController(std::make_unique<MyController>(...));
// The controller gets every press, move (also without a button), release and double click
// over the plot with the position in plot coordinates, and may draw over the plot in
// paintOverlay (ask for it with view.update()). After changing the plot's records it calls
// view.plotChanged(), which draws the plot again and resizes the view to match. The plot
// window's controller is its mouse editor (PlotMouseEditor::attach), whose rubber band is a
// widget of its own over the view.
#include "plot/core/plotmodel.h"
#include "plot/core/plotstyle.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QMouseEvent;
class QPainter;

namespace pvz::plot {

class PlotView;

// Receives the mouse events of a plot view. Each event handler returns true when it used the
// event; the default handlers use none and draw nothing.
class PlotMouseController {
public:
    virtual ~PlotMouseController() = default;
    virtual bool mousePressed(PlotView& view, const QMouseEvent& event, PlotPoint at);
    virtual bool mouseMoved(PlotView& view, const QMouseEvent& event, PlotPoint at);
    virtual bool mouseReleased(PlotView& view, const QMouseEvent& event, PlotPoint at);
    virtual bool mouseDoubleClicked(PlotView& view, const QMouseEvent& event, PlotPoint at);
    // Drawn over the plot at the end of every paint; the painter works in plot coordinates.
    virtual void paintOverlay(PlotView& view, QPainter& painter);
    // The view shows another plot, or none: a press or drag in progress is over.
    virtual void plotReplaced(PlotView& view);
};

class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);
    ~PlotView() override;

    // Shows a plot (nullptr: none) and draws it at once. The caller keeps the plot, which must
    // stay where it is while it is shown.
    void setPlot(Plot* plot);
    Plot* plot() const { return plot_; }

    // Draws the shown plot again from its records (after an edit) and takes the size it needs.
    void plotChanged();

    // The controller that receives the mouse events (nullptr: none); the view owns it.
    void setMouseController(std::unique_ptr<PlotMouseController> controller);

    // The widest and highest picture the view keeps; a plot reaching farther is cut there.
    static constexpr int MaxPictureSide = PlotPictureLimit;
    // The view's size for a plot as last drawn on the screen: from the origin to the last pixel
    // drawn, at most MaxPictureSide each way.
    static QSize drawnSize(const Plot& plot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Handler = bool (PlotMouseController::*)(PlotView&, const QMouseEvent&, PlotPoint);
    void dispatch(QMouseEvent* event, Handler handler);
    void drawPicture();

    Plot* plot_ = nullptr;
    QImage picture_;
    std::unique_ptr<PlotMouseController> controller_;
};

} // namespace pvz::plot

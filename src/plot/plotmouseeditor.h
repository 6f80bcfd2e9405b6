#pragma once
// Mouse editing of the plot shown in a widget: a press inside the frame and a drag move the
// frame with every text, a drag of the frame's bottom-right corner resizes it with the texts
// keeping their places, a drag of a text item moves that text. While the button is held a
// rubber band follows the pointer over the unchanged picture; the plot's records change at the
// release. A double click, or a press of the right button, asks for the text dialog of the text
// item under the pointer, or for the Modify Plot dialog when there is none.
//
// The host is the plot view, whose coordinates are plot coordinates. attach() makes the editor
// the view's mouse controller; the editor sets the view's pointer shape.
#include "plot/core/plotediting.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRubberBand>

#include <functional>
#include <optional>

namespace pvz::plot {

class PlotView;

class PlotMouseEditor : public QObject {
    Q_OBJECT
public:
    // plot gives the plot shown in the host at the moment, nullptr for none; it is asked at
    // every event, so the host may switch plots between events.
    PlotMouseEditor(PlotView* host, std::function<Plot*()> plot, QObject* parent = nullptr);
    ~PlotMouseEditor() override;

    // Takes the view's mouse events: the editor becomes its mouse controller. A drag in progress
    // ends when the view shows another plot or none.
    void attach();

    // The handlers; positions in plot coordinates.
    void mousePress(QPoint pos, Qt::MouseButton button);
    void mouseMove(QPoint pos);
    void mouseRelease(QPoint pos, Qt::MouseButton button);
    void mouseDoubleClick(QPoint pos, Qt::MouseButton button);

    // The pointer over pos when nothing is dragged.
    Qt::CursorShape cursorAt(QPoint pos) const;
    bool dragging() const { return drag_.has_value(); }
    // Drops a drag in progress without changing the plot (the plot is about to go or change).
    void cancelDrag();
    // The band shown while dragging (for hosts that paint their own).
    QRubberBand* rubberBand() const { return band_; }

signals:
    // The plot's records changed: the host repaints it from them.
    void plotChanged();
    // The text dialog is wanted for this text item of the plot.
    void textDialogRequested(int textIndex);
    // The Modify Plot dialog is wanted for the plot.
    void modifyPlotRequested();

private:
    void setCursor(Qt::CursorShape shape);
    void showBand(const PlotRect& r);
    // The dialog for the item at pos (the double-click action).
    void requestDialog(QPoint pos);

    QPointer<PlotView> host_;
    std::function<Plot*()> plot_;
    QPointer<QRubberBand> band_;
    std::optional<PlotDrag> drag_;
    Plot* dragPlot_ = nullptr;                  // the plot the drag started on
    Qt::MouseButton dragButton_ = Qt::NoButton; // the button that holds it
};

// The Qt pointer of a pointer shape.
Qt::CursorShape qtCursor(PointerShape shape);

} // namespace pvz::plot

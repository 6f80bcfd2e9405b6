#pragma once
// Mouse editing of the plot shown in a widget: a press inside the frame and a drag move the
// frame with every text, a drag of the frame's bottom-right corner resizes it with the texts
// keeping their places, a drag of a text item moves that text. While the button is held a
// rubber band follows the pointer over the unchanged picture; the plot's records change at the
// release. A double click, or a press of the right button, asks for the text dialog of the text
// item under the pointer, or for the Modify Plot dialog when there is none.
//
// The host widget's coordinates are plot coordinates. attach() makes the editor take the host's
// mouse events and set its pointer shape; a host may instead pass its events to the handlers.
#include "plot/core/plotediting.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRubberBand>

#include <functional>
#include <optional>

class QWidget;

namespace pvz::plot {

class PlotMouseEditor : public QObject {
    Q_OBJECT
public:
    // plot gives the plot shown in the host at the moment, nullptr for none; it is asked at
    // every event, so the host may switch plots between events.
    PlotMouseEditor(QWidget* host, std::function<Plot*()> plot, QObject* parent = nullptr);
    ~PlotMouseEditor() override;

    // Takes the host's mouse events (and turns on its mouse tracking for the pointer shapes).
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCursor(Qt::CursorShape shape);
    void showBand(const PlotRect& r);
    // The dialog for the item at pos (the double-click action).
    void requestDialog(QPoint pos);

    QPointer<QWidget> host_;
    std::function<Plot*()> plot_;
    QPointer<QRubberBand> band_;
    std::optional<PlotDrag> drag_;
    Plot* dragPlot_ = nullptr;                  // the plot the drag started on
    Qt::MouseButton dragButton_ = Qt::NoButton; // the button that holds it
};

// The Qt pointer of a pointer shape.
Qt::CursorShape qtCursor(PointerShape shape);

} // namespace pvz::plot

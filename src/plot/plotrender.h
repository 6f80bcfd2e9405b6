#pragma once
// The drawing of a whole plot onto any QPainter: the frame is cleared, every curve draws its
// axes (the first curve the X axis and the left Y axis, a second curve with its own scale the
// right one), its line, its symbols and the frame again; then the text items follow (titles,
// legends with a sample of their curve, free texts). Tick labels are drawn with the digits at
// which they read their ticks' values and tell them apart (drawnLabelFormat) and at one stride
// per axis at which they do not touch (labelsAtStride), and an axis title beside the frame moves away from
// the frame until it keeps clear of that side's labels. On the screen the pass first moves the plot right and
// down as far as its labels and titles would reach past the left or top edge, and records the
// bounding box of everything drawn (Plot::drawn.extent); on paper it scales the plot and centres
// it on the page, leaving the screen layout as it was. Both moves follow the present fonts: each
// screen drawing takes back the moves of the last one before it measures again (Plot::viewShift,
// TextItem::clearance). Tick lengths and font sizes are drawn bounded (plotstyle.h), whatever
// the plot holds.
//
// Use:
// - a window paints with PlotOutput::Screen (the paint event's region as `exposed`) and takes
//   its size from the bounding box after a drawing (PlotView::drawnSize);
// - the clipboard gets an image of plotAreaSize, filled white, drawn with PlotOutput::Clipboard;
// - paper takes PlotOutput::Paper with the printer scale and the page placement; the plot must
//   have been drawn on the screen before (its bounding box places it on the page);
// - editing changes the plot's values (frame, axes and styles of the curves, text items) and
//   draws again.
#include "plot/core/plotmodel.h"
#include "plot/drawcontext.h"

#include <QRegion>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

class QPainter;

namespace pvz::plot {

// Where a plot goes on a printed page, in printer pixels.
struct PagePlacement {
    int printableWidth = 0; // the page width less both side margins
    int leftMargin = 0;
    int top = 0; // the top of the plot's block of lines
};

// One major tick as the drawing made it.
struct TickReport {
    int curve = 0; // the curve's number in its plot
    Axis axis = AxisX;
    Extended value = 0;
    int pixel = 0;
    // The label as drawn: the formatted value, or "1.5 x 10^3", "10^-5", "-10^12" for an
    // exponent label; empty when no label was drawn.
    std::string label;
    PlotRect labelBox; // the box the drawn label fills, in the coordinates of the output
};

struct RenderOptions {
    PlotOutput output = PlotOutput::Screen;
    double scale = 1;   // on paper: printer pixels per screen pixel
    PagePlacement page; // on paper
    // On the screen: the part being repainted. A curve's line, symbols and the frame are drawn
    // only when the frame lies in it; nothing given means all of it.
    std::optional<QRegion> exposed;
    // Told of every major tick of the X axis (first curve) and of each curve's Y axis.
    std::function<void(const TickReport&)> onTick;
};

// Draws the plot. Returns the scale used: on paper the given one, or less when the plot would
// be wider than the printable width.
double renderPlot(Plot& plot, QPainter& painter, const RenderOptions& options = {});

// Draws the plot into a throw-away image only for what the drawing records: on the screen or
// the clipboard, the bounding box of everything drawn.
void measurePlot(Plot& plot, const RenderOptions& options = {});

// The size of a picture of the plot as last drawn (the clipboard's image): everything drawn and
// a margin of 50 pixels right and below.
QSize plotAreaSize(const Plot& plot);

} // namespace pvz::plot

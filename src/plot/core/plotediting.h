#pragma once
// Rearranging a plot with the pointer: what a press at a point grabs (the frame's resize
// handle, a text item, the frame itself), the pointer shape over a point, and the drags that
// move the frame with its texts, resize the frame with the texts keeping their places, and move
// one text item. All positions are plot coordinates (screen pixels at scale 1, whatever the
// scroll position). The plot's records change only when a drag finishes.
//
// Frames stay usable: every frame an edit leaves is normalised (left < right, top < bottom), at
// least MinFrameWidth x MinFrameHeight, and lies with everything an edit moves inside
// 0..PlotAreaLimit, the area a plot is shown in.
#include "plot/core/plotmodel.h"
#include "plot/core/plotstyle.h"

#include <optional>

namespace pvz::plot {

inline constexpr int MinFrameWidth = 40;
inline constexpr int MinFrameHeight = 40;

// Index of the first text item, in drawing order, whose box holds p; -1 for none.
int textItemAt(const Plot& plot, PlotPoint p);

enum class DragKind { None, MoveFrame, ResizeFrame, MoveText };

// What a press at p grabs, in this order: the resize handle (even under a text), a text item,
// the inside of the frame; None elsewhere. textIndex is the text item for MoveText.
struct PressTarget {
    DragKind kind = DragKind::None;
    int textIndex = -1;
};
PressTarget pressTargetAt(const Plot& plot, PlotPoint p);

enum class PointerShape { Arrow, CrossHair, FourWayArrow, DiagonalArrow, DragShape };

// The pointer over p while nothing is dragged: the arrow over a text item, the four-headed arrow
// over the resize handle, the cross-hair inside the frame, else the arrow.
PointerShape hoverShape(const Plot& plot, PlotPoint p);

// The frame with its edges in order and at least the minimum size, moved into the plot's
// coordinate range; the left and top edges stay where they can.
PlotRect normalisedFrame(PlotRect frame);

// Moves a text box by (dx, dy). A centring mark (an edge that the next drawing measures) stays a
// mark: only the anchor moves. A measured right or bottom edge never lands on the mark: the box
// then moves one pixel less far right (down) or one pixel farther left (up).
void moveTextBox(TextItem& text, int dx, int dy);

// The frame resized by dragging its bottom-right corner to corner: left and top stay, the
// corner is held to the minimum size and the coordinate range.
PlotRect resizedFrame(const PlotRect& frame, PlotPoint corner);

// After the frame went from oldFrame to newFrame (same left and top edge), each text item keeps
// its place relative to the frame's top-left corner, inside the frame or outside: its box moves,
// its size does not. When the plot has text items, the axis label sizes are raised to at least
// 8 pixels.
void rescaleTextItems(Plot& plot, const PlotRect& oldFrame, const PlotRect& newFrame);

// One drag, from the press that starts it to the release that applies it.
class PlotDrag {
public:
    // Starts the drag that a press at p grabs; nothing when the press grabs nothing. Records the
    // press in the plot's editing fields (last press, selected text, frame at the press).
    static std::optional<PlotDrag> begin(Plot& plot, PlotPoint press);

    DragKind kind() const { return kind_; }
    int textIndex() const { return textIndex_; }
    // The pointer shape at the press that started the drag, and while the pointer moves (a text
    // drag then shows the hover shape).
    PointerShape pressShape() const;
    std::optional<PointerShape> moveShape() const;

    // The pointer moved to p; returns the rubber band to show.
    PlotRect moveTo(PlotPoint p);
    // The rubber band: where the frame or the text box would go if the pointer were released at
    // the last position it moved to.
    PlotRect band() const { return band_; }
    // False before the first move of a frame move (its band is not shown until then).
    bool bandShown() const { return bandShown_; }

    // The pointer was released at p: the frame or the text moves there. Returns true when the
    // plot's records changed.
    bool finish(Plot& plot, PlotPoint release);

private:
    PlotDrag(DragKind kind, const Plot& plot, PlotPoint press, int textIndex);
    PlotRect bandAt(PlotPoint p) const;

    DragKind kind_;
    PlotPoint press_;
    int textIndex_;
    PlotRect frameAtPress_;
    PlotRect textBoxAtPress_;
    // How far a frame move may go left and up without pushing the frame or a text off the
    // coordinate range.
    int minDx_ = 0, minDy_ = 0, maxDx_ = 0, maxDy_ = 0;
    PlotRect band_;
    bool bandShown_ = false;
};

} // namespace pvz::plot

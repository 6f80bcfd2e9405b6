/*
 * Works out what a pointer press or hover over a plot hits, and carries one drag from press to
 * release. pressTargetAt picks the DragKind that PlotDrag::begin starts. moveTo then recomputes
 * the rubber band through bandAt from the offset to the press point, and finish applies the band
 * at the release to the plot's frame and text boxes. normalisedFrame, resizedFrame and the
 * clamping helpers keep frames in order, at least MinFrameWidth by MinFrameHeight and inside
 * 0..PlotAreaLimit, and every text move goes through moveTextBox so centring marks survive.
 */
#include "plot/core/plotediting.h"

#include <algorithm>
#include <cstdint>

namespace pvz::plot {

namespace {

// Clamps a 64-bit value into lo..hi and narrows it to int. The upper bound is raised to lo when hi
// lies below it, since std::clamp needs lo <= hi: clampCoordinate(5, 60, 50) gives 60.
int clampCoordinate(std::int64_t v, int lo = 0, int hi = PlotAreaLimit) {
    return static_cast<int>(std::clamp<std::int64_t>(v, lo, std::max(lo, hi)));
}

// The horizontal and vertical extent a text occupies for range checks: a centring mark has only
// its anchor.
PlotRect extentOf(const PlotRect& box) {
    PlotRect r = box;
    if (r.right == TextItem::CentreMark) r.right = r.left;
    if (r.bottom == TextItem::CentreMark) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool insideRange(const PlotRect& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= PlotAreaLimit && r.bottom <= PlotAreaLimit;
}

} // namespace

int textItemAt(const Plot& plot, PlotPoint p) {
    for (std::size_t i = 0; i < plot.texts.size(); ++i)
        if (plot.texts[i].box.contains(p)) return static_cast<int>(i);
    return -1;
}

PressTarget pressTargetAt(const Plot& plot, PlotPoint p) {
    // The handle is tested first, so a press on a text lying over the handle resizes the frame.
    if (resizeHandleOf(plot.frame).contains(p)) return {DragKind::ResizeFrame, -1};
    if (const int t = textItemAt(plot, p); t >= 0) return {DragKind::MoveText, t};
    if (plot.frame.contains(p)) return {DragKind::MoveFrame, -1};
    return {};
}

PointerShape hoverShape(const Plot& plot, PlotPoint p) {
    // Unlike pressTargetAt, texts are tested before the handle, so over a text that covers the
    // handle the arrow shows although a press there grabs the handle.
    if (textItemAt(plot, p) >= 0) return PointerShape::Arrow;
    if (resizeHandleOf(plot.frame).contains(p)) return PointerShape::FourWayArrow;
    if (plot.frame.contains(p)) return PointerShape::CrossHair;
    return PointerShape::Arrow;
}

PlotRect normalisedFrame(PlotRect f) {
    // Edges are put in order first. Left and top are then held far enough below PlotAreaLimit to
    // leave room for the minimum size, and right and bottom are pushed out to it. Example: left
    // 100, top 100, right 120, bottom 300 becomes right 140, the other edges staying.
    if (f.left > f.right) std::swap(f.left, f.right);
    if (f.top > f.bottom) std::swap(f.top, f.bottom);
    f.left = clampCoordinate(f.left, 0, PlotAreaLimit - MinFrameWidth);
    f.top = clampCoordinate(f.top, 0, PlotAreaLimit - MinFrameHeight);
    f.right = clampCoordinate(f.right, f.left + MinFrameWidth);
    f.bottom = clampCoordinate(f.bottom, f.top + MinFrameHeight);
    return f;
}

void moveTextBox(TextItem& text, int dx, int dy) {
    PlotRect& b = text.box;
    const bool centredAcross = b.right == TextItem::CentreMark,
               centredDown = b.bottom == TextItem::CentreMark;
    b.left = movedCoordinate(b.left, dx);
    if (!centredAcross) b.right = movedCoordinate(b.right, dx);
    b.top = movedCoordinate(b.top, dy);
    if (!centredDown) b.bottom = movedCoordinate(b.bottom, dy);
    // A measured edge that came to lie on the centring mark would have the next drawing centre the
    // text: the box is kept one pixel larger instead, as the drawing keeps it.
    if (!centredAcross && b.right == TextItem::CentreMark) ++b.right;
    if (!centredDown && b.bottom == TextItem::CentreMark) ++b.bottom;
}

PlotRect resizedFrame(const PlotRect& frame, PlotPoint corner) {
    PlotRect f = normalisedFrame(frame);
    f.right = clampCoordinate(corner.x, f.left + MinFrameWidth);
    f.bottom = clampCoordinate(corner.y, f.top + MinFrameHeight);
    return f;
}

void rescaleTextItems(Plot& plot, const PlotRect& oldFrame, const PlotRect& newFrame) {
    const std::int64_t L = oldFrame.left, T = oldFrame.top;
    const std::int64_t oldWidth = oldFrame.right - L, oldHeight = oldFrame.bottom - T;
    const std::int64_t newWidth = newFrame.right - L, newHeight = newFrame.bottom - T;
    for (TextItem& t : plot.texts) {
        const std::int64_t x = t.box.left, y = t.box.top;
        std::int64_t dx = 0, dy = 0;
        // Example: with old width 200 and new width 400, a text 50 pixels right of the left edge
        // gets offset 100, so dx is 50. With old width 3, new width 4 and offset 1, 4/3 truncates
        // to 1 and the text stays. A zero old width or height leaves that axis unmoved, and
        // vertical offsets are rounded rather than truncated.
        if (oldWidth != 0) dx = newWidth * (x - L) / oldWidth + L - x; // truncating, as whole pixels
        if (oldHeight != 0)
            dy = roundToInt(static_cast<Extended>(newHeight) * static_cast<Extended>(y - T) /
                                static_cast<Extended>(oldHeight) +
                            static_cast<Extended>(T - y));
        // A text pushed off the coordinate range stops at its edge.
        const PlotRect e = extentOf(t.box);
        // The new left may range from 0 to PlotAreaLimit less the extent's width, so the whole
        // extent stays in range. The max with 0 keeps the clamp valid for an extent wider than the
        // range, which then sticks at 0.
        dx = std::clamp<std::int64_t>(x + dx, 0, std::max(PlotAreaLimit - (e.right - e.left), 0)) - x;
        dy = std::clamp<std::int64_t>(y + dy, 0, std::max(PlotAreaLimit - (e.bottom - e.top), 0)) - y;
        moveTextBox(t, static_cast<int>(dx), static_cast<int>(dy));
    }
    if (!plot.texts.empty())
        for (int role : {LabelRoleX, LabelRoleLeftY, LabelRoleRightY}) {
            LabelFont& f = plot.labelFont[static_cast<std::size_t>(role)];
            f.size = std::max(f.size, 8);
        }
}

// ---- PlotDrag ------------------------------------------------------------------------------------

PlotDrag::PlotDrag(DragKind kind, const Plot& plot, PlotPoint press, int textIndex)
    : kind_(kind), press_(press), textIndex_(textIndex), frameAtPress_(normalisedFrame(plot.frame)) {
    if (kind_ == DragKind::MoveText) textBoxAtPress_ = plot.texts[static_cast<std::size_t>(textIndex_)].box;
    if (kind_ == DragKind::MoveFrame) {
        // The frame and every text inside the coordinate range stay inside it.
        PlotRect all = frameAtPress_;
        // Texts whose extent already lies outside the range are left out of the union, so they
        // never stop the frame from moving.
        for (const TextItem& t : plot.texts)
            if (const PlotRect e = extentOf(t.box); insideRange(e)) all.unite(e);
        // The union may move left until its left edge reaches 0 and right until its right edge
        // reaches PlotAreaLimit. The normalised frame lies in range, so minDx_ and minDy_ are
        // never positive and maxDx_ and maxDy_ never negative.
        minDx_ = -all.left;
        minDy_ = -all.top;
        maxDx_ = PlotAreaLimit - all.right;
        maxDy_ = PlotAreaLimit - all.bottom;
    }
    band_ = kind_ == DragKind::MoveText ? textBoxAtPress_ : frameAtPress_;
    bandShown_ = kind_ != DragKind::MoveFrame;
}

std::optional<PlotDrag> PlotDrag::begin(Plot& plot, PlotPoint press) {
    EditingRecord& e = plot.editing;
    // These fields are written before the target is checked, so a press that grabs nothing still
    // records its point, the text under it (or -1) and the frame.
    e.lastPress = press;
    e.rightAtPress = plot.frame.right;
    e.bottomAtPress = plot.frame.bottom;
    e.selectedText = textItemAt(plot, press);
    e.frameBand = plot.frame;
    const PressTarget target = pressTargetAt(plot, press);
    if (target.kind == DragKind::None) return std::nullopt;
    PlotDrag d(target.kind, plot, press, target.textIndex);
    if (d.kind_ == DragKind::ResizeFrame) e.frameAtPress = d.frameAtPress_;
    if (d.kind_ == DragKind::MoveText) e.textBand = d.textBoxAtPress_;
    return d;
}

PointerShape PlotDrag::pressShape() const {
    switch (kind_) {
    case DragKind::ResizeFrame:
        return PointerShape::DiagonalArrow;
    case DragKind::MoveText:
        return PointerShape::DragShape;
    case DragKind::MoveFrame:
        return PointerShape::FourWayArrow;
    default:
        return PointerShape::Arrow;
    }
}

std::optional<PointerShape> PlotDrag::moveShape() const {
    if (kind_ == DragKind::MoveFrame) return PointerShape::DragShape;
    if (kind_ == DragKind::ResizeFrame) return PointerShape::DiagonalArrow;
    return std::nullopt;
}

PlotRect PlotDrag::bandAt(PlotPoint p) const {
    const std::int64_t dx = static_cast<std::int64_t>(p.x) - press_.x;
    const std::int64_t dy = static_cast<std::int64_t>(p.y) - press_.y;
    switch (kind_) {
    case DragKind::MoveFrame:
        // The offset is held to the limits the constructor found, so the frame and the texts that
        // started in range stay in range.
        return movedRect(frameAtPress_, clampCoordinate(dx, minDx_, maxDx_),
                         clampCoordinate(dy, minDy_, maxDy_));
    case DragKind::ResizeFrame:
        return resizedFrame(frameAtPress_, p);
    case DragKind::MoveText: {
        const PlotRect e = extentOf(textBoxAtPress_);
        // The extent's left and top are clamped so the whole extent stays in range, and the box
        // then moves by the clamped offset through moveTextBox, which keeps centring marks.
        // Example: extent left 10 and dx -30 give left 0, a move of -10.
        const int left = clampCoordinate(e.left + dx, 0, PlotAreaLimit - (e.right - e.left));
        const int top = clampCoordinate(e.top + dy, 0, PlotAreaLimit - (e.bottom - e.top));
        TextItem t;
        t.box = textBoxAtPress_;
        moveTextBox(t, left - e.left, top - e.top);
        return t.box;
    }
    default:
        return band_;
    }
}

PlotRect PlotDrag::moveTo(PlotPoint p) {
    band_ = bandAt(p);
    bandShown_ = true;
    return band_;
}

bool PlotDrag::finish(Plot& plot, PlotPoint release) {
    // The band is computed afresh at the release point, so a release without any earlier move
    // still applies.
    band_ = bandAt(release);
    const PlotRect frameBefore = plot.frame;
    switch (kind_) {
    case DragKind::MoveFrame: {
        const int dx = band_.left - frameAtPress_.left, dy = band_.top - frameAtPress_.top;
        plot.frame = band_;
        plot.editing.frameBand = band_;
        // The texts move by the frame's clamped offset, so their places relative to the frame
        // stay.
        if (dx != 0 || dy != 0)
            for (TextItem& t : plot.texts) moveTextBox(t, dx, dy);
        return dx != 0 || dy != 0 || plot.frame != frameBefore;
    }
    case DragKind::ResizeFrame:
        plot.editing.frameBand = band_;
        // An unchanged band only writes back the normalised frame, leaving texts and label sizes
        // alone.
        if (band_ == frameAtPress_) {
            plot.frame = band_;
            return plot.frame != frameBefore;
        }
        rescaleTextItems(plot, frameAtPress_, band_);
        plot.frame = band_;
        return true;
    case DragKind::MoveText: {
        // The index is checked against the plot passed here; an index outside its text list
        // changes nothing and reports no change.
        if (textIndex_ < 0 || static_cast<std::size_t>(textIndex_) >= plot.texts.size()) return false;
        TextItem& text = plot.texts[static_cast<std::size_t>(textIndex_)];
        plot.editing.textBand = band_;
        const bool changed = text.box != band_;
        text.box = band_;
        if (changed) text.clearance = {}; // where the text is put, it stands
        return changed;
    }
    default:
        return false;
    }
}

} // namespace pvz::plot

#include "plot/core/plotmodel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace pvz::plot {

int Curve::pointCount() const {
    const std::size_t n = std::min(x.size(), y.size());
    return static_cast<int>(std::min<std::size_t>(n, MaxCurvePoints));
}

TextItem makeTextItem(std::string_view text, TextOrientation orientation, int legendOf, int font, int size,
                      int style, int colour) {
    TextItem t;
    t.text.assignUtf8(text);
    t.orientation = orientation;
    t.legendOf = static_cast<std::int16_t>(legendOf);
    t.font = static_cast<std::int16_t>(font);
    t.size = static_cast<std::int16_t>(size);
    t.style = static_cast<std::int16_t>(style);
    t.colour = static_cast<std::int16_t>(colour);
    return t;
}

const Curve* Plot::curveNumbered(int n) const {
    for (const Curve& c : curves)
        if (c.number == n) return &c;
    return nullptr;
}

void Plot::renumberCurves() {
    std::int16_t n = 0;
    for (Curve& c : curves) c.number = ++n;
}

std::int32_t movedCoordinate(std::int32_t v, int d) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + d, INT32_MIN, INT32_MAX));
}

PlotRect movedRect(const PlotRect& r, int dx, int dy) {
    return {movedCoordinate(r.left, dx), movedCoordinate(r.top, dy), movedCoordinate(r.right, dx),
            movedCoordinate(r.bottom, dy)};
}

PlotRect resizeHandleOf(const PlotRect& frame) {
    return {movedCoordinate(frame.right, -10), movedCoordinate(frame.bottom, -10),
            movedCoordinate(frame.right, 10), movedCoordinate(frame.bottom, 10)};
}

namespace {

// A bold 16-pixel title centred on (x, y) at its first drawing.
TextItem axisTitle(const PStr<80>& text, TextOrientation orientation, std::int32_t x, std::int32_t y) {
    TextItem t = makeTextItem("", orientation, 0, 1, 16, 1, 0);
    t.text = text;
    t.box = {x, y, TextItem::CentreMark, TextItem::CentreMark};
    return t;
}

} // namespace

std::optional<Plot> makePlot(std::vector<Curve> curves, PlotOrigin origin, std::string_view title,
                             const std::function<int(std::string_view)>& legendTextWidth) {
    if (curves.empty()) return std::nullopt;
    Plot p;
    p.title.assignUtf8(title);
    p.origin = origin;
    p.curves = std::move(curves);
    p.renumberCurves();
    p.drawn.outputFrame = p.frame;
    p.drawn.resizeHandle = resizeHandleOf(p.frame);

    const PlotRect& f = p.frame;
    const Curve& first = p.curves.front();
    const std::int32_t middleY = (f.bottom + f.top) / 2;
    p.texts.push_back(axisTitle(first.axis[AxisX].title, TextOrientation::Horizontal, (f.left + f.right) / 2,
                                f.bottom + 37));
    p.texts.push_back(
        axisTitle(first.axis[AxisY].title, TextOrientation::Vertical, std::max(f.left - 50, 5), middleY));
    if (p.curves.size() > 1 && p.curves[1].ownYScale)
        p.texts.push_back(
            axisTitle(p.curves[1].axis[AxisY].title, TextOrientation::Vertical, f.right + 60, middleY));

    // The legend: one row above the frame, each entry behind a 25-pixel gap for its sample and
    // LegendEntryGap pixels clear of the entry before it.
    if (p.curves.size() > 1) {
        constexpr std::int32_t SampleWidth = 25;
        std::int32_t left = f.left + SampleWidth;
        for (const Curve& c : p.curves) {
            TextItem t =
                makeTextItem("", TextOrientation::Horizontal, c.number, LegendFont, LegendSize, 0, 0);
            t.text = c.axis[AxisY].title;
            const std::int32_t width = legendTextWidth ? legendTextWidth(t.text.utf8()) : 0;
            t.box.left = left;
            t.box.top = f.top - 20;
            t.box.right = t.box.left + width;
            t.box.bottom = t.box.top + 16;
            left += width + LegendEntryGap + SampleWidth;
            p.texts.push_back(t);
        }
    }
    return p;
}

} // namespace pvz::plot

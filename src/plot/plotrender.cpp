#include "plot/plotrender.h"

#include "plot/core/plotaxes.h"
#include "plot/core/plotcurve.h"
#include "plot/core/plotediting.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace pvz::plot {

namespace {

constexpr Rgb White{255, 255, 255};

// r grown to hold box; box itself when r holds nothing yet.
void widen(std::optional<PlotRect>& r, const PlotRect& box) {
    if (r)
        r->unite(box);
    else
        r = box;
}

// A screen coordinate on the page: its distance from the bounding box's edge, scaled and
// truncated.
int pageCoordinate(int v, int edge, double scale) {
    return roundCoordinate(std::trunc((static_cast<double>(v) - edge) * scale));
}

// The tick labels drawn on each axis of a drawing, by curve ordinal and axis, in tick order of
// the labelled ticks.
using DrawnLabels = std::map<std::pair<int, int>, std::vector<bool>>;

class Renderer {
public:
    Renderer(Plot& plot, QPainter& painter, const RenderOptions& options, double scale, const PlotRect& frame)
        : plot_(plot), options_(options), frame_(frame),
          dc_(painter, options.output, scale, &plot.drawn.extent) {}

    void run();
    // How far the tick labels and the titles kept clear of them reach, when anything was drawn.
    const std::optional<PlotRect>& layoutReach() const { return reach_; }
    // The drawing notes which tick labels it draws on each axis.
    void recordLabels(DrawnLabels* into) { recordLabels_ = into; }
    // The drawing draws no fewer tick labels on an axis than another drawing of the plot did.
    void drawNoFewerLabelsThan(const DrawnLabels* there) { labelsThere_ = there; }

private:
    // A tick label measured at its place: the box it fills and where its parts go.
    struct PlacedLabel {
        LabelRole role = LabelRoleX;
        std::string text; // as formatted
        std::optional<ExponentLabel> exponent;
        int x = 0, y = 0; // the anchor of a plain label, the start of an exponent label's line
        HAlign hAlign = HAlign::Left;
        VAlign vAlign = VAlign::Top;
        int width = 0; // along the line
        PlotRect box;
        // Exponent labels: the widths of the mantissa, "10" and the small "x", the height of
        // the small font's "10", and the place of the raised exponent.
        int mantissaWidth = 0, tenWidth = 0, smallTimesWidth = 0, smallHeight = 0;
        int exponentX = 0, raisedY = 0;
    };
    // Where a tick's label goes: the role and the anchor point; nothing when the curve draws no
    // labels on that axis.
    struct LabelAnchor {
        LabelRole role = LabelRoleX;
        int x = 0, y = 0;
    };

    void drawCurve(Curve& curve, int ordinal);
    // Each major tick of an axis: its label (when the tick has one and the label is drawn at the
    // axis's stride), its report, its marks and the minor ticks up to it from the previous one
    // (start: the frame edge of the minimum). When labelled, the anchor gives each label its
    // place and the labels are in the axis's drawn format.
    template <class Anchor, class Marks>
    void eachTick(const AxisScale& scale, Axis which, int ordinal, int start, bool labelled, Anchor anchor,
                  Marks marks);
    void drawXAxis(const AxisScale& scale, int majorLength);
    void drawYAxis(const Curve& curve, int ordinal, const AxisScale& scale, int majorLength);
    void drawMinorTicks(const CurveAxis& axis, Axis which, int ordinal, int from, int to);
    // Measures a label in the current font, which is the axis font of its role.
    PlacedLabel placeTickLabel(LabelRole role, int x, int y, const std::string& text);
    // Draws a measured label; returns it as drawn.
    std::string drawTickLabel(const PlacedLabel& label);
    void drawCurveLine(const Curve& curve, const AxisScale& xs, const AxisScale& ys, bool smooth);
    void drawCurveSymbols(const Curve& curve, const AxisScale& xs, const AxisScale& ys);
    void drawFrame();
    void drawTextItems();
    void drawTextItem(TextItem& item);
    // The text as drawn: cut with an ellipsis where it would run longer than the plot area.
    std::string fittedText(const std::string& text, bool symbolFace, int& width);
    void keepTitleClearOfLabels(TextItem& item, PlotRect& box);
    void labelDrawn(LabelRole role, const PlotRect& box, int width);
    void report(int ordinal, Axis axis, const Tick& t, const std::string& drawnLabel);

    FontLook labelFont(LabelRole role, int size) const {
        const LabelFont& f = plot_.labelFont[role];
        return plotFont(f.font, boundedFontSize(size), f.style, f.colour, TextOrientation::Horizontal,
                        dc_.scale(), dc_.onPaper());
    }
    FontLook labelFont(LabelRole role) const { return labelFont(role, plot_.labelFont[role].size); }
    // The font of an exponent and its multiplication sign.
    FontLook smallLabelFont(LabelRole role) const {
        const int size = boundedFontSize(plot_.labelFont[role].size);
        return labelFont(role, size * 2 / 3 >= 16 ? size * 2 / 3 : size - 2);
    }
    int scaled(double screenPixels) const { return roundToInt(screenPixels * dc_.scale()); }
    bool frameExposed() const {
        if (options_.output != PlotOutput::Screen || !options_.exposed) return true;
        return options_.exposed->intersects(
            QRect(frame_.left, frame_.top, frame_.right - frame_.left, frame_.bottom - frame_.top));
    }

    Plot& plot_;
    const RenderOptions& options_;
    PlotRect frame_; // in the coordinates of the output
    DrawContext dc_;
    std::optional<PlotRect> lastLabel_;             // the last tick label drawn on the axis in progress
    std::array<std::optional<PlotRect>, 4> labels_; // all tick labels drawn, by role
    std::optional<PlotRect> reach_;
    DrawnLabels* recordLabels_ = nullptr;
    const DrawnLabels* labelsThere_ = nullptr;
};

void Renderer::run() {
    DrawingRecord& d = plot_.drawn;
    d.widestLeftLabel = 0;
    d.outputFrame = frame_;
    if (!dc_.onPaper()) d.extent = frame_; // the bounding box starts again from the frame
    d.resizeHandle = resizeHandleOf(frame_);
    dc_.fillRect(frame_, White);
    d.curveOrdinal = 0;
    d.rightScaleDrawn = false;
    labels_ = {};
    reach_.reset();
    int ordinal = 0;
    for (std::size_t i = 0; i < plot_.curves.size(); ++i) {
        Curve& c = plot_.curves[i];
        d.curveOrdinal = ++ordinal;
        c.number = static_cast<std::int16_t>(ordinal);
        drawCurve(c, ordinal);
    }
    drawTextItems();
}

void Renderer::report(int ordinal, Axis axis, const Tick& t, const std::string& drawnLabel) {
    if (!options_.onTick) return;
    const PlotRect box = drawnLabel.empty() || !lastLabel_ ? PlotRect{} : *lastLabel_;
    options_.onTick({ordinal, axis, t.value, t.pixel, drawnLabel, box});
}

void Renderer::drawCurve(Curve& curve, int ordinal) {
    DrawingRecord& d = plot_.drawn;
    d.curveLine = curve.line;
    d.curveSymbol = curve.symbol;
    d.curveColour = curve.colour;
    const int majorLength = scaled(boundedTickLength(plot_.majorTickSize));
    const bool smooth = drawnSmooth(curve);
    d.curveSmoothed = smooth;
    dc_.setCurrentColour(0);
    const AxisScale xs = AxisScale::x(curve.axis[AxisX], frame_);
    const AxisScale ys = AxisScale::y(curve.axis[AxisY], frame_);
    if (curve.number == 1) drawXAxis(xs, majorLength);
    drawYAxis(curve, ordinal, ys, majorLength);
    if (frameExposed()) {
        drawCurveLine(curve, xs, ys, smooth);
        if (curve.symbol > 0) drawCurveSymbols(curve, xs, ys);
        drawFrame();
        dc_.setPen(1, dc_.currentColour());
    }
    dc_.setCurrentColour(0);
}

template <class Anchor, class Marks>
void Renderer::eachTick(const AxisScale& scale, Axis which, int ordinal, int start, bool labelled,
                        Anchor anchor, Marks marks) {
    const CurveAxis& axis = scale.axis();
    std::vector<Tick> ticks;
    // Only an axis whose labels are drawn needs the format in which they read its ticks.
    TickGenerator generator(scale, labelled ? drawnLabelFormat(axis) : TickLabelFormat{axis.labelFormat});
    for (Tick t; generator.next(t);) ticks.push_back(t);

    // The labels are measured first: which of them are drawn depends on all of them.
    std::vector<PlacedLabel> placed;
    std::vector<std::size_t> tickOfLabel;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (!ticks[i].labelled) continue;
        const std::optional<LabelAnchor> a = anchor(ticks[i]);
        if (!a) continue;
        placed.push_back(placeTickLabel(a->role, a->x, a->y, ticks[i].label));
        tickOfLabel.push_back(i);
    }
    std::vector<PlotRect> boxes;
    for (const PlacedLabel& p : placed) boxes.push_back(p.box);
    const bool lastAtMaximum =
        !tickOfLabel.empty() && tickOfLabel.back() + 1 == ticks.size() && ticks.back().value >= axis.maximum;
    const std::pair<int, int> key{ordinal, static_cast<int>(which)};
    const std::vector<bool>* there = nullptr;
    if (labelsThere_)
        if (const auto found = labelsThere_->find(key); found != labelsThere_->end()) there = &found->second;
    const std::vector<bool> drawn = there ? labelsAtStride(boxes, labelGap(dc_.scale()), lastAtMaximum, *there)
                                          : labelsAtStride(boxes, labelGap(dc_.scale()), lastAtMaximum);
    if (recordLabels_) (*recordLabels_)[key] = drawn;

    int previous = start;
    dc_.setPen(1, plot_.borderColour);
    std::size_t next = 0; // the next measured label
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const Tick& t = ticks[i];
        std::string label;
        if (next < placed.size() && tickOfLabel[next] == i) {
            if (drawn[next]) label = drawTickLabel(placed[next]);
            ++next;
        }
        report(ordinal, which, t, label);
        marks(t);
        drawMinorTicks(axis, which, ordinal, previous, t.pixel);
        previous = t.pixel;
    }
}

void Renderer::drawXAxis(const AxisScale& scale, int majorLength) {
    dc_.setFont(labelFont(LabelRoleX));
    const int labelOffset = roundToInt(1.5 * dc_.textHeight("TEST"));
    lastLabel_.reset();
    auto anchor = [&](const Tick& t) {
        return std::optional<LabelAnchor>(LabelAnchor{LabelRoleX, t.pixel, frame_.bottom + labelOffset});
    };
    auto marks = [&](const Tick& t) {
        dc_.moveTo(t.pixel, frame_.bottom);
        if (!scale.axis().gridLines) {
            dc_.lineTo(t.pixel, frame_.bottom - majorLength);
            dc_.moveTo(t.pixel, frame_.top);
            dc_.lineTo(t.pixel, frame_.top + majorLength);
        } else if (t.pixel > frame_.left && t.pixel < frame_.right) {
            dc_.setPen(6, plot_.gridLineColour);
            dc_.moveTo(t.pixel, frame_.top);
            dc_.lineTo(t.pixel, frame_.bottom - 1);
        }
    };
    eachTick(scale, AxisX, 1, frame_.left, true, anchor, marks);
}

void Renderer::drawYAxis(const Curve& curve, int ordinal, const AxisScale& scale, int majorLength) {
    const bool first = curve.number <= 1;
    const bool gridLines = scale.axis().gridLines;
    lastLabel_.reset();
    // The first curve labels the left edge, a second one with its own scale the right edge.
    const bool labels = ordinal == 1 || (ordinal == 2 && curve.ownYScale);
    const bool right = ordinal == 2;
    const LabelRole role = right ? LabelRoleRightY : LabelRoleLeftY;
    if (labels) dc_.setFont(labelFont(role));
    auto anchor = [&](const Tick& t) -> std::optional<LabelAnchor> {
        if (!labels) return std::nullopt;
        const int x = right ? frame_.right + scaled(3) : frame_.left - scaled(3);
        return LabelAnchor{role, x, roundToInt(t.pixel - dc_.scale())};
    };
    auto marks = [&](const Tick& t) {
        dc_.moveTo(frame_.left, t.pixel);
        if (first && !gridLines) dc_.lineTo(frame_.left + majorLength, t.pixel);
        dc_.moveTo(frame_.right, t.pixel);
        if (first && !gridLines) dc_.lineTo(frame_.right - majorLength, t.pixel);
        if (first && gridLines && t.pixel > frame_.top && t.pixel < frame_.bottom) {
            dc_.setPen(6, plot_.gridLineColour);
            dc_.moveTo(frame_.right - 1, t.pixel);
            dc_.lineTo(frame_.left + 1, t.pixel);
        }
    };
    eachTick(scale, AxisY, ordinal, frame_.bottom, labels, anchor, marks);
    if (ordinal == 2) plot_.drawn.rightScaleDrawn = true;
}

void Renderer::drawMinorTicks(const CurveAxis& axis, Axis which, int ordinal, int from, int to) {
    dc_.setPen(1, plot_.borderColour);
    const int count = minorTickCount(from, to, axis.minorTicks);
    if (axis.logarithmic || count <= 0) return;
    const int length = scaled(boundedTickLength(plot_.minorTickSize));
    for (int i = 1; i <= count; ++i) {
        const int p = minorTickPixel(from, to, i, count);
        if (which == AxisX) {
            dc_.moveTo(p, frame_.bottom);
            dc_.lineTo(p, frame_.bottom - length);
            dc_.moveTo(p, frame_.top);
            dc_.lineTo(p, frame_.top + length);
            continue;
        }
        if (ordinal == 1) {
            dc_.moveTo(frame_.left, p);
            dc_.lineTo(frame_.left + length, p);
        }
        if (ordinal <= 2) {
            dc_.moveTo(frame_.right, p);
            dc_.lineTo(frame_.right - length, p);
        }
    }
}

Renderer::PlacedLabel Renderer::placeTickLabel(LabelRole role, int x, int y, const std::string& text) {
    PlacedLabel p;
    p.role = role;
    p.text = text;
    p.vAlign = role == LabelRoleX ? VAlign::Bottom : VAlign::Centre;
    p.exponent = splitExponentLabel(text);
    if (!p.exponent) {
        p.hAlign = role == LabelRoleX       ? HAlign::Centre
                   : role == LabelRoleLeftY ? HAlign::Right
                                            : HAlign::Left;
        p.x = x;
        p.y = y;
        p.width = dc_.textWidth(text);
        p.box = alignedTextBox(x, y, p.width, dc_.textHeight(text), p.hAlign, p.vAlign);
        return p;
    }

    // Mantissa, a small multiplication sign, "10" and the exponent raised in a smaller font.
    const ExponentLabel& e = *p.exponent;
    const FontLook axisFont = dc_.font();
    const int tenHeight = dc_.textHeight("10");
    p.mantissaWidth = dc_.textWidth(e.mantissa);
    p.tenWidth = dc_.textWidth("10");
    const int exponentWidth = dc_.textWidth(e.exponent);
    const int timesWidth = e.timesSign ? dc_.textWidth("x") : 0;
    p.width = p.mantissaWidth + p.tenWidth + exponentWidth + timesWidth;
    dc_.setFont(smallLabelFont(role));
    p.smallHeight = dc_.textHeight("10");
    p.smallTimesWidth = dc_.textWidth("x");
    const int smallExponentWidth = dc_.textWidth(e.exponent);
    dc_.setFont(axisFont);
    if (role == LabelRoleX) x -= p.width / 2;
    if (role == LabelRoleLeftY) x -= p.width;
    p.hAlign = HAlign::Left;
    p.x = x;
    p.y = y;
    // The box of the whole label: its line and the raised exponent.
    p.exponentX = x + p.mantissaWidth + (e.timesSign ? p.smallTimesWidth : 0) + p.tenWidth;
    p.raisedY = roundToInt(dc_.scale()) + y - (3 * tenHeight) / 8;
    p.box = alignedTextBox(x, y, p.width, tenHeight, HAlign::Left, p.vAlign);
    p.box.unite(
        alignedTextBox(p.exponentX, p.raisedY, smallExponentWidth, p.smallHeight, HAlign::Left, p.vAlign));
    return p;
}

std::string Renderer::drawTickLabel(const PlacedLabel& p) {
    dc_.setTextAlignment(p.hAlign, p.vAlign);
    if (!p.exponent) {
        dc_.textOut(p.x, p.y, p.text);
        labelDrawn(p.role, p.box, p.width);
        return p.text;
    }
    const ExponentLabel& e = *p.exponent;
    const FontLook axisFont = dc_.font();
    int x = p.x;
    if (!e.mantissa.empty()) {
        dc_.textOut(x, p.y, e.mantissa);
        x += p.mantissaWidth;
    }
    if (e.timesSign) {
        dc_.setFont(smallLabelFont(p.role));
        dc_.textOut(x, p.y - p.smallHeight / 10, "x");
        x += p.smallTimesWidth;
        dc_.setFont(axisFont);
    }
    dc_.textOut(x, p.y, "10");
    dc_.setFont(smallLabelFont(p.role));
    dc_.textOut(p.exponentX, p.raisedY, e.exponent);
    dc_.setFont(axisFont);
    labelDrawn(p.role, p.box, p.width);
    return e.text();
}

void Renderer::labelDrawn(LabelRole role, const PlotRect& box, int width) {
    lastLabel_ = box;
    widen(labels_[role], box);
    widen(reach_, box);
    if (role == LabelRoleLeftY) plot_.drawn.widestLeftLabel = std::max(plot_.drawn.widestLeftLabel, width);
}

void Renderer::drawCurveLine(const Curve& curve, const AxisScale& xs, const AxisScale& ys, bool smooth) {
    if (curve.line == NoLine) return;
    dc_.clipToFrame(frame_);
    if (const int style = curveLinePenStyle(curve.line)) dc_.setPen(style, curve.colour);
    dc_.setCurrentColour(curve.colour);
    const auto path = curvePath(curve, xs, ys, smooth);
    if (path.size() >= 2) dc_.polyline(path);
    dc_.unclip();
}

void Renderer::drawCurveSymbols(const Curve& curve, const AxisScale& xs, const AxisScale& ys) {
    dc_.clipToFrame(frame_);
    for (const PlotPoint& p : symbolPositions(curve, xs, ys, frame_))
        dc_.drawSymbol(p.x, p.y, curve.symbol, curve.colour);
    dc_.unclip();
}

void Renderer::drawFrame() {
    const PlotRect& f = frame_;
    dc_.setPen(plot_.thickBorder ? 3 : 1, plot_.borderColour);
    dc_.moveTo(f.left, f.bottom);
    dc_.lineTo(f.right, f.bottom);
    dc_.lineTo(f.right, f.top);
    dc_.moveTo(f.left, f.bottom);
    dc_.lineTo(f.left, f.top);
    dc_.lineTo(f.right, f.top);
}

void Renderer::drawTextItems() {
    if (!dc_.onPaper()) {
        for (TextItem& t : plot_.texts) drawTextItem(t);
        return;
    }
    // On paper each item is drawn from a copy placed on the page; the screen layout stays.
    const PlotRect extent = limitCoordinates(plot_.drawn.extent);
    const double s = dc_.scale();
    const PagePlacement& page = options_.page;
    const int offsetX = plot_.drawn.pageOffsetX;
    auto toPage = [&](int x, int y) {
        return PlotPoint{pageCoordinate(x, extent.left, s) + page.leftMargin + offsetX,
                         pageCoordinate(y, extent.top, s) + page.top};
    };
    for (TextItem& t : plot_.texts) {
        t.boxAtLastPrint = t.box;
        TextItem onPage = t;
        const PlotPoint a = toPage(t.box.left, t.box.top), b = toPage(t.box.right, t.box.bottom);
        onPage.box = {a.x, a.y, b.x, b.y};
        drawTextItem(onPage);
    }
}

void Renderer::drawTextItem(TextItem& item) {
    dc_.setFont(plotFont(item.font, boundedFontSize(item.size), item.style, item.colour, item.orientation,
                         dc_.scale(), dc_.onPaper()));
    dc_.setTextAlignment(HAlign::Left, VAlign::Top);
    int w = 0;
    const std::string text = fittedText(item.text.bytes(), dc_.font().symbolEncoding, w);
    int h = dc_.textHeight(text);
    PlotRect& box = item.box;
    box = limitCoordinates(box);
    const bool vertical = item.orientation == TextOrientation::Vertical;
    if (vertical && w > h) std::swap(w, h);
    if (box.right == TextItem::CentreMark) box.left = box.left - w / 2 - 1;
    if (box.bottom == TextItem::CentreMark) box.top = box.top - h / 2 - 1;
    box.bottom = box.top + h + 2;
    box.right = box.left + w + 2;
    keepTitleClearOfLabels(item, box);
    // A measured edge on the centring mark would have the next drawing centre the text again: the
    // box is kept one pixel larger instead.
    if (box.right == TextItem::CentreMark) ++box.right;
    if (box.bottom == TextItem::CentreMark) ++box.bottom;
    if (vertical) {
        dc_.textOut(box.left, box.bottom, text);
    } else {
        dc_.textOut(box.left, box.top, text);
        const Curve* curve = item.legendOf > 0 ? plot_.curveNumbered(item.legendOf) : nullptr;
        if (curve) {
            // A sample of the curve's line and symbol in the gap left of the text.
            if (const int style = curveLinePenStyle(curve->line)) dc_.setPen(style, curve->colour);
            const int y = (box.top + box.bottom) / 2;
            if (curve->line != NoLine) {
                dc_.moveTo(box.left - scaled(24), y);
                dc_.lineTo(box.left - scaled(2), y);
            }
            const int symbolX = box.left - scaled(14);
            dc_.drawSymbol(symbolX, y, curve->symbol, curve->colour);
            dc_.growExtent(symbolX, y);
        }
    }
    dc_.growExtent(box.left, box.top);
    dc_.growExtent(box.right, box.bottom);
}

std::string Renderer::fittedText(const std::string& text, bool symbolFace, int& width) {
    width = dc_.textWidth(text);
    const int longest = scaled(PlotAreaLimit);
    if (width <= longest) return text;
    // The longest start of the text that fits with the ellipsis ("..." of the face's encoding).
    const std::string ellipsis(1, symbolFace ? '\xBC' : '\x85');
    std::size_t fits = 0, tooLong = text.size();
    while (tooLong - fits > 1) {
        const std::size_t n = fits + (tooLong - fits) / 2;
        (dc_.textWidth(text.substr(0, n) + ellipsis) <= longest ? fits : tooLong) = n;
    }
    const std::string cut = text.substr(0, fits) + ellipsis;
    width = dc_.textWidth(cut);
    return cut;
}

// An axis title is a text beside the frame, centred along one side of it: left or right of the
// frame for a Y title, below it for the X title. Where such a text runs into the tick labels of
// its side, it moves away from the frame until it keeps clear of them, and the screen layout
// makes room for it as for the labels (keepInView). Legends and texts placed anywhere else stay
// where they are. On the screen the text first goes back to where it stood before the last
// drawing moved it, so that it follows labels that have become narrower.
void Renderer::keepTitleClearOfLabels(TextItem& item, PlotRect& box) {
    if (!dc_.onPaper()) {
        box = movedRect(box, -item.clearance.x, -item.clearance.y);
        item.clearance = {};
    }
    if (item.legendOf > 0) return;
    const int gap = labelGap(dc_.scale());
    const std::int64_t cx = (static_cast<std::int64_t>(box.left) + box.right) / 2;
    const std::int64_t cy = (static_cast<std::int64_t>(box.top) + box.bottom) / 2;
    const bool alongY = cy >= frame_.top && cy <= frame_.bottom;
    const bool alongX = cx >= frame_.left && cx <= frame_.right;
    auto runsInto = [&](LabelRole role) {
        return labels_[role] && !labelKeepsClear(labels_[role], box, gap);
    };
    int dx = 0, dy = 0;
    if (alongY && cx < frame_.left) {
        if (runsInto(LabelRoleLeftY)) dx = labels_[LabelRoleLeftY]->left - gap - box.right;
    } else if (alongY && cx > frame_.right) {
        if (runsInto(LabelRoleRightY)) dx = labels_[LabelRoleRightY]->right + gap - box.left;
    } else if (alongX && cy > frame_.bottom) {
        if (runsInto(LabelRoleX)) dy = labels_[LabelRoleX]->bottom + gap - box.top;
    } else {
        return;
    }
    box = movedRect(box, dx, dy);
    if (!dc_.onPaper()) item.clearance = {dx, dy};
    // Text output reaches two pixels past the measured box (a vertical text above its top).
    widen(reach_, PlotRect{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2});
}

// The frame on the page: the plot scaled from its screen bounding box and centred in the
// printable width; a plot wider than that is scaled down to fit it.
PlotRect placeOnPage(Plot& plot, const PagePlacement& page, double& scale) {
    DrawingRecord& d = plot.drawn;
    const PlotRect extent = limitCoordinates(d.extent);
    const PlotRect screen = limitCoordinates(plot.frame);
    const int width = extent.right - extent.left;
    d.screenFrame = plot.frame;
    auto place = [&](double s) {
        auto toPage = [&](int x, int y) {
            return PlotPoint{pageCoordinate(x, extent.left, s) + page.leftMargin,
                             pageCoordinate(y, extent.top, s) + page.top};
        };
        const PlotPoint topLeft = toPage(screen.left, screen.top);
        const PlotPoint bottomRight = toPage(screen.right, screen.bottom);
        d.pageOffsetX = (page.printableWidth - roundToInt(width * s)) / 2;
        return PlotRect{topLeft.x + d.pageOffsetX, topLeft.y, bottomRight.x + d.pageOffsetX, bottomRight.y};
    };
    PlotRect frame = place(scale);
    if (d.pageOffsetX < 0 && width > 0) {
        scale = static_cast<double>(page.printableWidth) / width;
        frame = place(scale);
    }
    d.pageOffsetY = page.top;
    return frame;
}

// A painter on a throw-away image, for drawings made only for what they record.
struct ProbePainter {
    QImage image{1, 1, QImage::Format_RGB32};
    QPainter painter{&image};
};

// A screen drawing of plot at frame made only for what it records: the axes, labels and texts
// (no curve reaches beyond the frame). How far its tick labels and the titles kept clear of them
// reach; labels, when given, gets the tick labels it draws on each axis.
std::optional<PlotRect> probeScreenDrawing(Plot& plot, const PlotRect& frame, DrawnLabels* labels = nullptr) {
    ProbePainter probe;
    RenderOptions options;
    options.exposed = QRegion();
    Renderer probeRun(plot, probe.painter, options, 1, frame);
    if (labels) probeRun.recordLabels(labels);
    probeRun.run();
    return probeRun.layoutReach();
}

// The frame and the texts moved together.
void movePlot(Plot& plot, int dx, int dy) {
    plot.frame = movedRect(plot.frame, dx, dy);
    for (TextItem& t : plot.texts) moveTextBox(t, dx, dy);
}

// Moves the plot right and down as far as its tick labels and the titles kept clear of them
// reach beyond the left or top edge of the view, so that the whole drawing shows. Only a frame
// inside the plot area moves, and never beyond it. The move of the last drawing is taken back
// first while the frame stands where it left it: the plot follows the present fonts.
void keepInView(Plot& plot) {
    const PlotPoint lastShift = plot.viewShift;
    plot.viewShift = {};
    if ((lastShift.x != 0 || lastShift.y != 0) && plot.frame == plot.shiftedFrame)
        movePlot(plot, -lastShift.x, -lastShift.y);
    const PlotRect frame = plot.frame;
    if (normalisedFrame(frame) != frame) return;
    const std::optional<PlotRect> reach = probeScreenDrawing(plot, frame);
    if (!reach) return;
    const int dx = std::clamp(-reach->left, 0, PlotAreaLimit - frame.right);
    const int dy = std::clamp(-reach->top, 0, PlotAreaLimit - frame.bottom);
    if (dx == 0 && dy == 0) return;
    movePlot(plot, dx, dy);
    plot.viewShift = {dx, dy};
    plot.shiftedFrame = plot.frame;
}

} // namespace

double renderPlot(Plot& plot, QPainter& painter, const RenderOptions& options) {
    if (options.output == PlotOutput::Screen) keepInView(plot);
    double scale = 1;
    PlotRect frame = limitCoordinates(plot.frame);
    DrawnLabels onScreen;
    if (options.output == PlotOutput::Paper) {
        // The screen's tick labels, from a drawing of a copy (the plot keeps its screen layout):
        // the page, whose fonts measure a little differently, draws no fewer.
        Plot copy = plot;
        probeScreenDrawing(copy, limitCoordinates(copy.frame), &onScreen);
        scale = options.scale > 0 && std::isfinite(options.scale) ? options.scale : 1;
        frame = placeOnPage(plot, options.page, scale);
    }
    Renderer renderer(plot, painter, options, scale, frame);
    if (options.output == PlotOutput::Paper) renderer.drawNoFewerLabelsThan(&onScreen);
    renderer.run();
    return scale;
}

void measurePlot(Plot& plot, const RenderOptions& options) {
    ProbePainter probe;
    renderPlot(plot, probe.painter, options);
}

QSize plotAreaSize(const Plot& plot) {
    const PlotRect& e = plot.drawn.extent;
    return {std::max(e.right + 50, 0), std::max(e.bottom + 50, 0)};
}

} // namespace pvz::plot

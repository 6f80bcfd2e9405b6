/*
 * Implements DrawContext, a wrapper around a QPainter for one plot drawing. The constructor saves
 * the painter and sets a black one-pixel pen, a white brush and the default plot font; the
 * destructor restores the painter. Pens, brushes and fonts come from the plot tables (plotPen,
 * plotColour, plotFont) and are held in qpen_, font_ and metrics_, so text measuring and drawing
 * use the last font set. Pen moves, lines and texts widen the optional extent box, while polylines
 * and symbols do not. Frame clipping is narrowed from, and returned to, the clip the painter had
 * when the context began.
 */
#include "plot/drawcontext.h"

#include "plot/core/plotcurve.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <string>

namespace pvz::plot {

QColor toQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

Qt::PenStyle qtPattern(LinePattern p) {
    switch (p) {
    case LinePattern::Dotted:
        return Qt::DotLine;
    case LinePattern::Dashed:
        return Qt::DashLine;
    case LinePattern::DashDot:
        return Qt::DashDotLine;
    case LinePattern::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

namespace {

QPoint toQPoint(PlotPoint p) {
    return {p.x, p.y};
}

// Fonts from damaged records stay within what the font engine handles.
constexpr int MaxFontPixels = 4000;

} // namespace

DrawContext::DrawContext(QPainter& painter, PlotOutput output, double scale, PlotRect* extent)
    : painter_(painter), output_(output), scale_(scale),
      extent_(output == PlotOutput::Paper ? nullptr : extent) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBackgroundMode(Qt::TransparentMode);
    // The clip the painter came with is kept so clipToFrame can intersect it and unclip can return
    // to it rather than switching clipping off.
    hadClip_ = painter_.hasClipping();
    if (hadClip_) baseClip_ = painter_.clipRegion();
    qpen_ = QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter_.setPen(qpen_);
    painter_.setBrush(Qt::white);
    // This fills metrics_, which textWidth, textHeight and textOut dereference, so measuring works
    // right after construction.
    setFont(plotFont(1, 12, 0, 0, TextOrientation::Horizontal, scale_, onPaper()));
}

DrawContext::~DrawContext() {
    painter_.restore();
}

void DrawContext::setPen(int penStyle, int colourNo) {
    const PenLook look = plotPen(penStyle, scale_);
    // Keep leaves the previous pen's pattern in place; the width and colour are replaced every
    // time.
    if (look.pattern != LinePattern::Keep) qpen_.setStyle(qtPattern(look.pattern));
    qpen_.setWidth(look.width);
    // Thin lines end one pixel short of their end point; wide ones end round.
    qpen_.setCapStyle(look.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    qpen_.setJoinStyle(look.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    qpen_.setColor(toQColor(plotColour(colourNo)));
    painter_.setPen(qpen_);
}

void DrawContext::setPenColour(Rgb colour) {
    qpen_.setColor(toQColor(colour));
    painter_.setPen(qpen_);
}

void DrawContext::setBrush(Rgb colour) {
    painter_.setBrush(toQColor(colour));
}

QFont qtFont(const FontLook& look) {
    QFont f(QString::fromStdString(look.family));
    // The clamp to 1..MaxFontPixels keeps a zero or negative size from producing an invalid font.
    f.setPixelSize(std::clamp(look.pixelSize, 1, MaxFontPixels));
    f.setBold(look.bold);
    f.setItalic(look.italic);
    f.setUnderline(look.underline);
    f.setFixedPitch(look.fixedPitch);
    f.setStyleHint(look.fixedPitch ? QFont::Monospace : QFont::AnyStyle);
    f.setKerning(false);
    return f;
}

void DrawContext::setFont(const FontLook& look) {
    // The metrics test makes the first call build the font; later calls with an equal look skip
    // rebuilding the QFont and its metrics.
    if (metrics_ && look == fontLook_) return;
    fontLook_ = look;
    font_ = qtFont(look);
    metrics_.emplace(font_, painter_.device());
}

QString DrawContext::displayText(std::string_view text) const {
    // Texts are single-byte: the symbol face maps the bytes through symbolToUnicode, and every
    // other face reads them as Windows-1252.
    const std::string utf8 = fontLook_.symbolEncoding ? symbolToUnicode(text) : cp1252ToUtf8(text);
    return QString::fromStdString(utf8);
}

int DrawContext::textWidth(std::string_view text) const {
    return metrics_->horizontalAdvance(displayText(text));
}

int DrawContext::textHeight(std::string_view) const {
    // The height is the font's line height, whatever the text holds.
    return metrics_->height();
}

void DrawContext::setTextAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
}

void DrawContext::textOut(int x, int y, std::string_view text) {
    const QString s = displayText(text);
    const int width = metrics_->horizontalAdvance(s);
    const int height = metrics_->height();
    const PlotRect box = alignedTextBox(x, y, width, height, hAlign_, vAlign_);
    // Removing the clip here means a frame clip set before text output is gone afterwards.
    unclip();
    painter_.save();
    painter_.setFont(font_);
    // The text colour replaces the pen only inside the save and restore pair, so the line pen is
    // unchanged after the text.
    painter_.setPen(toQColor(fontLook_.colour));
    if (fontLook_.vertical) {
        // Reading upwards: the box turns about its top-left corner.
        painter_.translate(box.left, box.top);
        painter_.rotate(-90);
        painter_.drawText(0, metrics_->ascent(), s);
        painter_.restore();
        // After the rotation the box width runs upwards from the top-left corner and the height
        // runs to the right. A box 50 wide at (10, 200) with height 14 widens the extent to x
        // 10..24 and y 150..200.
        growExtent(box.left, box.top - (box.right - box.left));
        growExtent(box.left + height, box.top);
        return;
    }
    painter_.drawText(box.left, box.top + metrics_->ascent(), s);
    painter_.restore();
    growExtent(box.left, box.top);
    growExtent(box.right, box.bottom);
}

void DrawContext::moveTo(int x, int y) {
    pen_ = {x, y};
    growExtent(x, y);
}

void DrawContext::lineTo(int x, int y) {
    painter_.drawLine(pen_.x, pen_.y, x, y);
    pen_ = {x, y};
    growExtent(x, y);
}

void DrawContext::polyline(std::span<const PlotPoint> points) {
    if (points.empty()) return;
    QPolygon poly;
    poly.reserve(static_cast<int>(points.size()));
    for (const PlotPoint& p : points) poly.append(toQPoint(p));
    // A single point draws nothing but still moves the pen position.
    if (points.size() > 1) painter_.drawPolyline(poly);
    pen_ = points.back();
}

void DrawContext::growExtent(int x, int y) {
    if (extent_) extent_->include({x, y});
}

void DrawContext::clipToFrame(const PlotRect& f) {
    // PlotRect right and bottom are exclusive, so the width is right - left and the height is
    // bottom - top.
    const QRect r(f.left, f.top, f.right - f.left, f.bottom - f.top);
    if (hadClip_)
        painter_.setClipRegion(baseClip_.intersected(r));
    else
        painter_.setClipRect(r);
}

void DrawContext::unclip() {
    if (hadClip_)
        painter_.setClipRegion(baseClip_);
    else
        painter_.setClipping(false);
}

void DrawContext::fillRect(const PlotRect& r, Rgb colour) {
    painter_.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), toQColor(colour));
}

void DrawContext::drawShape(const SymbolLook& look, int x, int y, int r) {
    switch (look.shape) {
    case SymbolShape::None:
        return;
    case SymbolShape::Circle:
        painter_.drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
        return;
    case SymbolShape::Cross:
        painter_.drawLine(x - r, y - r, x + r, y + r);
        painter_.drawLine(x + r, y - r, x - r, y + r);
        return;
    default:
        break;
    }
    // Every other shape is drawn as a five-corner polygon from symbolPolygon; odd-even fill
    // decides what is inside where edges cross.
    const auto corners = symbolPolygon(look.shape, x, y, r);
    QPoint pts[5];
    for (std::size_t i = 0; i < 5; ++i) pts[i] = toQPoint((*corners)[i]);
    painter_.drawPolygon(pts, 5, Qt::OddEvenFill);
}

void DrawContext::drawSymbol(int x, int y, int symbolNo, int colourNo) {
    currentColour_ = colourNo;
    const SymbolLook look = symbolLook(symbolNo);
    if (look.shape == SymbolShape::None) return;
    // The half size scales from 3 screen pixels: scale 3 gives 9.
    const int r = roundToInt(3 * scale_);
    const Rgb white{255, 255, 255};
    setPen(1, colourNo);
    // A white shape one scaled pixel larger is drawn first, so the coloured symbol sits on a white
    // ring above the lines beneath it.
    if (look.halo) {
        setPenColour(white);
        setBrush(white);
        drawShape(look, x, y, r + roundToInt(scale_));
        // setPenColour changed only the colour, so the plot pen is set again before the symbol
        // itself.
        setPen(1, colourNo);
    }
    setBrush(look.filled ? plotColour(colourNo) : white);
    drawShape(look, x, y, r);
    if (look.diamondHighlight) {
        setPenColour(white);
        // The white stroke runs from the bottom point to the right point, shifted one pixel right;
        // the pen stays white until the next setPen.
        painter_.drawLine(x + 1, y + r, x + r + 1, y);
    }
}

} // namespace pvz::plot

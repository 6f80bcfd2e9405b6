#pragma once
// The drawing context of one plot drawing: the QPainter it draws on (a window, an image or a
// printer page), the output kind and scale, and the state the plot's drawing primitives share:
// pen and brush by the plot's tables, the font and text colour, the text alignment, the pen
// position, the colour of the curve in progress and the bounding box of everything drawn.
// Geometric antialiasing is off while the context lives, so the pixels of lines and symbols are
// the same on every run; the painter gets its settings back when the context ends.
#include "plot/core/plotcurve.h"
#include "plot/core/plotmodel.h"
#include "plot/core/plotstyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QRegion>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

class QPainter;

namespace pvz::plot {

enum class PlotOutput { Screen, Clipboard, Paper };

// A colour of the plot tables as Qt's.
QColor toQColor(Rgb colour);
// The Qt dash pattern of a plot line pattern (solid for any other).
Qt::PenStyle qtPattern(LinePattern pattern);
// The Qt font of a plot font (its face, pixel size and style; not its colour or direction).
QFont qtFont(const FontLook& look);

class DrawContext {
public:
    // extent: the bounding box to widen with every pen move, line and text (not on paper);
    // nullptr keeps none.
    DrawContext(QPainter& painter, PlotOutput output, double scale, PlotRect* extent);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    bool onPaper() const { return output_ == PlotOutput::Paper; }
    // Output pixels per screen pixel.
    double scale() const { return scale_; }

    // ---- Pens and colours ------------------------------------------------------------------
    // A pen by the plot's pen table (plotPen) in a plot colour.
    void setPen(int penStyle, int colourNo);
    // A pen of the current width and pattern in any colour (the white of halos and highlights).
    void setPenColour(Rgb colour);
    void setBrush(Rgb colour);
    // Colour number of the curve in progress (0 while axes are drawn).
    int currentColour() const { return currentColour_; }
    void setCurrentColour(int colourNo) { currentColour_ = colourNo; }

    // ---- Fonts and text --------------------------------------------------------------------
    // Makes the font current; its colour becomes the text colour.
    void setFont(const FontLook& font);
    const FontLook& font() const { return fontLook_; }
    // Extent of a Windows-1252 text in the current font (along the writing direction).
    int textWidth(std::string_view text) const;
    int textHeight(std::string_view text) const;
    void setTextAlignment(HAlign h, VAlign v);
    // Aligned text output: (x, y) is the aligned point of the text's box (its width + 4 by its
    // height). Drawn transparently, outside any frame clip; widens the bounding box.
    void textOut(int x, int y, std::string_view text);

    // ---- Pen moves -------------------------------------------------------------------------
    // moveTo and lineTo widen the bounding box with the point.
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Lines through the points in one stroke (a dash pattern runs on across the corners). For
    // curves, which are drawn clipped to the frame: what shows of them lies in the frame, so
    // they do not widen the bounding box (a value far outside the axis range would otherwise
    // stretch the scroll area and shrink the printed plot for nothing that is seen).
    void polyline(std::span<const PlotPoint> points);
    void growExtent(int x, int y);

    // ---- Clipping --------------------------------------------------------------------------
    // Narrows drawing to the frame (its right and bottom edges excluded) and back.
    void clipToFrame(const PlotRect& frame);
    void unclip();

    // ---- Shapes ----------------------------------------------------------------------------
    // Fills the rectangle without its right and bottom edges.
    void fillRect(const PlotRect& r, Rgb colour);
    // One plot symbol centred on (x, y) in a plot colour, at the context's scale; the colour
    // becomes the current colour. Symbols do not widen the bounding box.
    void drawSymbol(int x, int y, int symbolNo, int colourNo);

private:
    QString displayText(std::string_view text) const;
    void drawShape(const SymbolLook& look, int x, int y, int halfSize);

    QPainter& painter_;
    PlotOutput output_;
    double scale_;
    PlotRect* extent_;
    QPen qpen_;
    int currentColour_ = 0;
    FontLook fontLook_;
    QFont font_;
    std::optional<QFontMetrics> metrics_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    PlotPoint pen_;
    bool hadClip_ = false;
    QRegion baseClip_;
};

} // namespace pvz::plot

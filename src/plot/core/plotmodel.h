#pragma once
// The plot data: a plot (frame, axis label fonts, tick sizes, its curves and its text items),
// its curves (each owning its X and Y values) and its text items (titles, legends, free texts).
// Everything is held by value; nothing refers to a font, a window or another record, so a plot
// can be copied for an undo, drawn on any surface and written to a case file as it stands.
//
// Conventions of the whole plot code:
// - Pixel positions are screen pixels at scale 1 with y growing downwards. The frame is held as
//   a rectangle: left and right edge, top edge (the larger values' side) and bottom edge.
// - Axis indices are AxisX and AxisY; axis label roles are LabelRoleX, LabelRoleLeftY and
//   LabelRoleRightY.
// - Colour numbers 0..15 index the plot colour table (plotstyle.h); font numbers, sizes and
//   style words are decoded there too.
#include "model/appstate.h"
#include "model/cp1252.h"
#include "model/numfmt.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pvz::plot {

struct PlotPoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const PlotPoint&) const = default;
};

// Left, top, right, bottom. A point lies inside when left <= x < right and top <= y < bottom.
struct PlotRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PlotRect&) const = default;
    bool contains(PlotPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Grows the rectangle so that it holds p on its edges.
    void include(PlotPoint p) {
        if (p.x < left) left = p.x;
        if (p.x > right) right = p.x;
        if (p.y < top) top = p.y;
        if (p.y > bottom) bottom = p.y;
    }
    // Grows the rectangle so that it holds r as well.
    void unite(const PlotRect& r) {
        include({r.left, r.top});
        include({r.right, r.bottom});
    }
};

// v moved by d, held within the int32 range: coordinates from a damaged file may lie at its ends.
std::int32_t movedCoordinate(std::int32_t v, int d);
// r moved by (dx, dy), each edge held within the int32 range.
PlotRect movedRect(const PlotRect& r, int dx, int dy);

enum Axis : int { AxisX = 0, AxisY = 1 };

// The kind of curve its builder made; the drawing follows the line style and symbol instead.
enum class CurveKind : std::uint8_t { LinesAndSymbols = 0, Lines = 1, Symbols = 2, Bars = 3 };

enum class TextOrientation : std::uint8_t { Horizontal = 0, Vertical = 1 };

// Line styles of a curve.
enum CurveLine : std::int16_t { NoLine = 0, SolidLine = 1, ThickLine = 2, DottedLine = 3, DashedLine = 4 };

// The largest number of points one curve holds (the capacity of a value column in a case file).
inline constexpr int MaxCurvePoints = 10000;

// One axis of a curve.
struct CurveAxis {
    bool logarithmic = false; // base 10
    bool gridLines = false;   // grid lines across the frame instead of major tick marks
    double minimum = 0;
    double maximum = 1;
    std::int16_t majorIntervals = 5; // linear axis: number of intervals between major ticks
    std::int16_t minorTicks = 0;     // linear axis: minor ticks between two majors
    NumberFormat labelFormat{FixedDecimal, 0};
    std::int16_t quantity = 0; // the source quantity the builder took the values from
    PStr<80> title;            // axis title; the Y title is also the curve's legend text
};

// One curve: its values and how it is drawn. Each curve carries its own axes: the first curve of
// a plot owns the X axis and the left Y axis; a second curve with ownYScale labels the right one.
struct Curve {
    std::vector<double> x, y;
    CurveKind kind = CurveKind::LinesAndSymbols;
    bool smooth = false;    // drawn as a cubic spline through the points (up to 60 points)
    bool ownYScale = false; // as the second curve: its Y scale is labelled on the right
    std::array<CurveAxis, 2> axis{};
    std::int16_t firstSourceRow = 0, lastSourceRow = 0; // rows of the source the builder used
    std::int16_t number = 0; // 1-based place in its plot; renumbered at every drawing
    std::int16_t line = SolidLine;
    std::int16_t symbol = 0; // 0 none, 1..15 (larger numbers repeat the 15)
    std::int16_t colour = 0;

    // Number of points: the shorter column, at most MaxCurvePoints.
    int pointCount() const;
};

// One text item: a title, a legend entry or a free text.
struct TextItem {
    PStr<80> text; // Windows-1252
    // Position in screen pixels. right == CentreMark asks the next drawing to centre the text
    // horizontally on left, bottom == CentreMark vertically on top; every drawing replaces the
    // rectangle by the measured box.
    PlotRect box{200, 150, CentreMark, CentreMark};
    PlotRect boxAtLastPrint{200, 150, CentreMark, CentreMark}; // the screen box when last printed
    std::int16_t legendOf = 0; // > 0: the legend of the curve with this number
    std::int16_t colour = 0;
    std::int16_t size = 12; // character height in screen pixels
    std::int16_t font = 1;
    std::int16_t style = 0; // 1 bold + 2 italic + 4 underline; 8 the symbol face, plain
    bool opaque = true;     // kept for the text dialog; texts are always drawn transparently
    bool framed = false;    // kept for the text dialog; not drawn
    TextOrientation orientation = TextOrientation::Horizontal;
    // How far the last drawing moved an axis title away from the frame to keep it clear of the
    // tick labels; the next drawing starts again from where it stood before. Not saved; a text
    // placed by hand starts without one.
    PlotPoint clearance;

    static constexpr std::int32_t CentreMark = 999;
};

// A new text item centred on (200, 150) until it is placed. text is UTF-8 and is cut to 80
// characters.
TextItem makeTextItem(std::string_view text, TextOrientation orientation, int legendOf, int font, int size,
                      int style, int colour);

// Roles of the axis label fonts.
enum LabelRole : int { LabelRoleX = 1, LabelRoleLeftY = 2, LabelRoleRightY = 3 };

struct LabelFont {
    std::int32_t font = 1;
    std::int32_t size = 12;
    std::int32_t style = 0;
    std::int32_t colour = 0;
};

// The fields the last drawing of a plot left behind. They are saved with the case as they are.
struct DrawingRecord {
    PlotRect extent;                               // bounding box of everything drawn on the screen
    PlotRect outputFrame;                          // the frame in the coordinates of the last output
    PlotRect resizeHandle;                         // the square that a frame resize is started from
    PlotRect screenFrame;                          // the screen frame, held while the plot is drawn on paper
    std::int32_t pageOffsetX = 0, pageOffsetY = 0; // where the plot sits on a printed page
    std::int32_t curveOrdinal = 0;                 // the last curve drawn and its style
    std::int32_t curveLine = 0, curveSymbol = 0, curveColour = 0;
    bool curveSmoothed = false;
    std::int32_t widestLeftLabel = 0; // width of the widest left-axis label
    bool rightScaleDrawn = false;
};

// The fields the mouse editing of a plot keeps in it. They are saved with the case as they are.
struct EditingRecord {
    std::int32_t selectedText = 0; // index of the text item under the last press, -1 none
    PlotRect frameBand;            // rubber band of a frame move or resize
    PlotRect textBand;             // rubber band of a text move
    PlotRect frameAtPress;         // the frame when a resize started
    PlotPoint lastPress;
    std::int32_t rightAtPress = 0, bottomAtPress = 0;
};

// How a plot came to be.
enum PlotOrigin : std::int32_t { MonthlyPlot = 1, ParametricStudy = 2 };

// The longest title a plot holds (its tab caption), in Windows-1252 characters.
inline constexpr int MaxPlotTitleLength = 255;

struct Plot {
    PStr<MaxPlotTitleLength> title; // the tab caption
    std::int32_t origin = 0;
    PlotRect frame{100, 50, 600, 400};
    std::int32_t borderColour = 0;
    bool thickBorder = false;
    std::int32_t tickWidth = 1;
    std::int32_t majorTickSize = 4, minorTickSize = 3; // screen pixels
    std::int32_t gridLineWidth = 0;
    std::int32_t gridLineColour = 9;
    std::array<LabelFont, 4> labelFont{}; // by LabelRole; [0] unused
    std::vector<Curve> curves;
    std::vector<TextItem> texts; // drawn in this order
    DrawingRecord drawn;
    EditingRecord editing;
    // How far the last screen drawing moved the whole plot right and down to bring its labels and
    // titles into view, and the frame it left; while the frame is still there the next drawing
    // moves the plot back first. Not saved.
    PlotPoint viewShift;
    PlotRect shiftedFrame;

    // The first curve whose number is n, or nullptr.
    const Curve* curveNumbered(int n) const;
    // Numbers the curves 1, 2, ... in list order.
    void renumberCurves();
};

// The resize handle of a frame: the 20 x 20 square around its bottom-right corner.
PlotRect resizeHandleOf(const PlotRect& frame);

// The font number and size of the legend entries a new plot gets, and the pixels between the end
// of one entry's text and the sample of the next.
inline constexpr int LegendFont = 1;
inline constexpr int LegendSize = 14;
inline constexpr int LegendEntryGap = 12;

// A new plot around the curves a plot set-up built: the default frame, axis label fonts and
// tick sizes, the axis titles (X and left Y from the first curve, a right-hand Y title when the
// second curve has its own scale) and, for more than one curve, a legend in one row above the
// frame. legendTextWidth measures a legend text (UTF-8) as it is drawn on the screen (LegendFont,
// LegendSize). Returns nothing for an empty curve list.
std::optional<Plot> makePlot(std::vector<Curve> curves, PlotOrigin origin, std::string_view title,
                             const std::function<int(std::string_view)>& legendTextWidth);

} // namespace pvz::plot

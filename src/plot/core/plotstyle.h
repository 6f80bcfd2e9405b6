#pragma once
// The plot's drawing tables: colours, pens, fonts and style words, text alignment, and the
// conversion of coordinates to whole pixels. Independent of any drawing surface.
#include "model/appstate.h"
#include "plot/core/plotmodel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pvz::plot {

// ---- Whole pixels ------------------------------------------------------------------------------
// The farthest a computed coordinate may lie from the origin.
inline constexpr int CoordinateLimit = 32600;
// Nearest integer, halves to the even neighbour; limited to the int32 range, NaN gives 0.
std::int32_t roundToInt(Extended v);
// roundToInt limited to -CoordinateLimit..CoordinateLimit.
std::int32_t roundCoordinate(Extended v);
// The rectangle with each edge limited to -CoordinateLimit..CoordinateLimit (rectangles from a
// damaged file stay where arithmetic on them cannot overflow).
PlotRect limitCoordinates(const PlotRect& r);

// ---- Sizes a drawing takes from a plot record ----------------------------------------------------
// Tick lengths, label and text sizes are bounded before they are drawn, as coordinates are, so
// that a damaged record costs no more to draw than a sound one and no arithmetic on it
// overflows. The plot keeps the values it holds.
inline constexpr int MaxTickLength = 100;    // screen pixels, either side of the frame edge
inline constexpr int MaxDrawnFontSize = 400; // screen pixels (the dialogs give 6 to 99)
int boundedTickLength(std::int32_t length);
int boundedFontSize(std::int32_t size);

// The area a plot is placed in, each way, in screen pixels: frames and the corners of texts stay
// inside it, and no text is drawn longer than it (a longer one is cut with an ellipsis).
inline constexpr int PlotAreaLimit = 4000;
// The largest picture of a plot, each way, in screen pixels: the plot window's view and the plot
// tool's images. It holds all that a plot in the area draws (labels and titles beyond a frame at
// the area's edge included) and the margin of the tool's pictures.
inline constexpr int PlotPictureLimit = PlotAreaLimit + 2000;

// Why a plot cannot be shown as it stands: a frame that is no rectangle inside 0..PlotAreaLimit,
// a text item placed outside it, a tick length or font size beyond the bounds above, or an axis
// minimum or maximum that is no finite number. Nothing when it can. The program and the plot
// tool leave such a plot out (a plot read from a damaged file) instead of drawing it bounded.
std::optional<std::string> plotDrawingFault(const Plot& plot);

// ---- Colours -----------------------------------------------------------------------------------
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr int PlotColourCount = 16;
// Colour of a colour number 0..15; any other number gives black.
Rgb plotColour(int colourNo);
// English name of a colour number ("black", "blue", ...), for lists and messages.
const char* plotColourName(int colourNo);
// The colour number a plot builder gives its curve number n (1, 2, ...): blue, red, green,
// purple, maroon, teal, navy, olive, fuchsia, gray, then again; each stands out on white paper
// (contrast at least 3:1), unlike yellow, lime, aqua or silver.
int defaultCurveColour(int curveNo);

// ---- Pens --------------------------------------------------------------------------------------
enum class LinePattern { Keep, Solid, Dotted, Dashed, DashDot, DashDotDot };
struct PenLook {
    LinePattern pattern = LinePattern::Solid;
    int width = 1; // output pixels
};
// Pen styles: 1 solid, 2 dotted, 3 thick solid, 4 dashed, 5 dash-dot, 6 thin solid (grid lines),
// 7 dash-dot-dot; 0 and others keep the pattern. The width is the plot scale truncated, minus
// 1, at least 1; thick pens are twice the scale truncated, at most 5; style 6 is 1.
PenLook plotPen(int penStyle, double scale);
// Pen style of a curve line (CurveLine); 0 for no line or an unknown number (the pen stays).
int curveLinePenStyle(int line);

// ---- Fonts -------------------------------------------------------------------------------------
struct TextStyle {
    bool bold = false, italic = false, underline = false;
    bool symbolFace = false; // style word 8: the symbol face, plain
    bool operator==(const TextStyle&) const = default;
};
// 8 = the symbol face, plain; otherwise 4 underline + 2 italic + 1 bold, decoded from the top.
TextStyle decodeTextStyle(int styleWord);
int encodeTextStyle(bool bold, bool italic, bool underline);

// The faces the plots are drawn with, all installed with the program's fonts.
inline constexpr const char* SansFace = "Liberation Sans";
inline constexpr const char* SerifFace = "Liberation Serif";
inline constexpr const char* MonoFace = "Liberation Mono";

struct FontLook {
    std::string family;
    bool fixedPitch = false;
    bool symbolEncoding = false; // Latin letters stand for Greek ones (symbolToUnicode)
    int pixelSize = 12;          // character height without internal leading, output pixels
    bool bold = false, italic = false, underline = false;
    bool vertical = false; // rotated by 90 degrees, reading upwards
    Rgb colour;
    bool operator==(const FontLook&) const = default;
};
// Font numbers: 1 sans ("Arial"), 2 serif ("Times"), 3 fixed pitch, 4 and 8 the symbol face,
// others the default sans face. The size is multiplied by the scale only on paper.
FontLook plotFont(int fontNo, int size, int styleWord, int colourNo, TextOrientation orientation,
                  double scale, bool onPaper);

// Windows-1252 text written in the symbol face, as Unicode (UTF-8): letters become Greek ones
// and the symbol characters theirs, by the standard symbol encoding.
std::string symbolToUnicode(std::string_view cp1252);

// ---- Aligned text ------------------------------------------------------------------------------
enum class HAlign { Left = 1, Centre = 2, Right = 3 };
enum class VAlign { Top = 1, Centre = 2, Bottom = 3 };
// The box that aligned text output fills: (x, y) is the aligned point of a box of the text's
// width + 4 and its height; the result's top-left is where the text starts.
PlotRect alignedTextBox(int x, int y, int textWidth, int textHeight, HAlign h, VAlign v);

} // namespace pvz::plot

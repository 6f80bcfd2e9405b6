/*
 * Turns the numbers of a plot record into drawing values: coordinates are rounded and limited,
 * tick lengths and font sizes bounded, colour, pen, font and style numbers looked up, symbol-face
 * text converted to UTF-8, and aligned text boxes placed. plotDrawingFault judges a plot with the
 * same bounding functions the drawing uses, so a tick length or font size it accepts is one that
 * bounding leaves unchanged. plotFont builds on decodeTextStyle and plotColour. No function keeps
 * state; the only shared data are the constant tables.
 */
#include "plot/core/plotstyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace pvz::plot {

// NaN is answered first because std::clamp passes NaN through and casting it to an integer is
// undefined. Clamping to the int32 range keeps the cast defined. Examples: 2.5 gives 2, 3.5 gives
// 4, -2.5 gives -2, and 1e12 gives 2147483647.
std::int32_t roundToInt(Extended v) {
    if (std::isnan(v)) return 0;
    constexpr Extended lo = std::numeric_limits<std::int32_t>::min();
    constexpr Extended hi = std::numeric_limits<std::int32_t>::max();
    const Extended r = std::nearbyint(std::clamp(v, lo, hi)); // the default mode: halves to even
    return static_cast<std::int32_t>(r);
}

// The value is clamped before rounding, so 40000.7 gives 32600 and -1e30 gives -32600.
std::int32_t roundCoordinate(Extended v) {
    if (std::isnan(v)) return 0;
    return roundToInt(std::clamp<Extended>(v, -CoordinateLimit, CoordinateLimit));
}

// Each edge is clamped on its own and the edges are not reordered, so a rectangle whose left lies
// beyond its right stays that way.
PlotRect limitCoordinates(const PlotRect& r) {
    auto limit = [](std::int32_t v) { return std::clamp(v, -CoordinateLimit, CoordinateLimit); };
    return {limit(r.left), limit(r.top), limit(r.right), limit(r.bottom)};
}

int boundedTickLength(std::int32_t length) {
    return std::clamp(length, -MaxTickLength, MaxTickLength);
}

int boundedFontSize(std::int32_t size) {
    return std::clamp(size, 1, MaxDrawnFontSize);
}

// The checks run in a fixed order: frame, tick lengths, axis label fonts, curve bounds, then text
// items. Only the first fault found is returned as a message.
std::optional<std::string> plotDrawingFault(const Plot& plot) {
    auto within = [](std::int32_t v) { return v >= 0 && v <= PlotAreaLimit; };
    const std::string area = "0.." + std::to_string(PlotAreaLimit);
    const PlotRect& f = plot.frame;
    // Every edge must lie within the area, and the width and height must be positive; a frame of
    // (10, 10, 10, 50) is refused because left equals right.
    if (!(within(f.left) && within(f.top) && within(f.right) && within(f.bottom) && f.left < f.right &&
          f.top < f.bottom))
        return "its frame (" + std::to_string(f.left) + ", " + std::to_string(f.top) + ", " +
               std::to_string(f.right) + ", " + std::to_string(f.bottom) + ") is no rectangle inside " + area;
    // A length is refused exactly when boundedTickLength would change it, so any length accepted
    // here is drawn as stored.
    for (std::int32_t length : {plot.majorTickSize, plot.minorTickSize})
        if (length != boundedTickLength(length))
            return "its tick length " + std::to_string(length) + " is not within -" +
                   std::to_string(MaxTickLength) + ".." + std::to_string(MaxTickLength);
    auto sizeFault = [](const std::string& whose, std::int32_t size) -> std::optional<std::string> {
        if (size == boundedFontSize(size)) return std::nullopt;
        return "the font size " + std::to_string(size) + " of " + whose + " is not within 1.." +
               std::to_string(MaxDrawnFontSize);
    };
    // The label font array is indexed by the role value, one entry for each of the three labelled
    // axes.
    for (int role : {LabelRoleX, LabelRoleLeftY, LabelRoleRightY})
        if (auto fault = sizeFault("its axis labels", plot.labelFont[static_cast<std::size_t>(role)].size))
            return fault;
    // Curves are numbered from 1 in the messages. Only the minimum and maximum of the X and Y axes
    // are checked, and NaN is reported differently from an infinity.
    for (std::size_t i = 0; i < plot.curves.size(); ++i)
        for (int a : {AxisX, AxisY}) {
            const CurveAxis& axis = plot.curves[i].axis[static_cast<std::size_t>(a)];
            const std::pair<const char*, double> limits[] = {{"minimum", axis.minimum},
                                                             {"maximum", axis.maximum}};
            for (const auto& [name, limit] : limits)
                if (!std::isfinite(limit))
                    return "the " + std::string(a == AxisX ? "X" : "Y") + "-axis " + name + " of its curve " +
                           std::to_string(i + 1) + " is " + (std::isnan(limit) ? "no number" : "infinite");
        }
    // A text's box is where its last drawing measured it (or a centring mark): its corner lies
    // inside the area, its far edges where a drawing from there can reach.
    auto reachable = [](std::int32_t v) { return v >= 0 && v <= CoordinateLimit; };
    // For each text the font size is checked before the box. Only the top-left corner must lie
    // inside the area; the far edges may extend to CoordinateLimit or hold the centring mark.
    for (std::size_t i = 0; i < plot.texts.size(); ++i) {
        const TextItem& t = plot.texts[i];
        const std::string which = "its text item " + std::to_string(i + 1);
        if (auto fault = sizeFault(which, t.size)) return fault;
        const bool placed = within(t.box.left) && within(t.box.top) &&
                            (t.box.right == TextItem::CentreMark || reachable(t.box.right)) &&
                            (t.box.bottom == TextItem::CentreMark || reachable(t.box.bottom));
        if (!placed)
            return which + " (" + std::to_string(t.box.left) + ", " + std::to_string(t.box.top) + ", " +
                   std::to_string(t.box.right) + ", " + std::to_string(t.box.bottom) + ") lies outside " +
                   area;
    }
    return std::nullopt;
}

namespace {

struct NamedColour {
    const char* name;
    Rgb rgb;
};
// A colour number is the index into this table. The table holds exactly PlotColourCount entries.
constexpr NamedColour Colours[PlotColourCount] = {
    {"black", {0, 0, 0}},      {"blue", {0, 0, 255}},     {"red", {255, 0, 0}},
    {"green", {0, 128, 0}},    {"purple", {128, 0, 128}}, {"maroon", {128, 0, 0}},
    {"yellow", {255, 255, 0}}, {"lime", {0, 255, 0}},     {"olive", {128, 128, 0}},
    {"aqua", {0, 255, 255}},   {"gray", {128, 128, 128}}, {"fuchsia", {255, 0, 255}},
    {"navy", {0, 0, 128}},     {"teal", {0, 128, 128}},   {"silver", {192, 192, 192}},
    {"yellow", {255, 255, 0}},
};

// This guards every index into Colours. A negative number or one of 16 and above falls back to
// black: Rgb{} for the colour and "black" for the name.
bool knownColour(int n) {
    return n >= 0 && n < PlotColourCount;
}

} // namespace

Rgb plotColour(int colourNo) {
    return knownColour(colourNo) ? Colours[colourNo].rgb : Rgb{};
}

const char* plotColourName(int colourNo) {
    return knownColour(colourNo) ? Colours[colourNo].name : "black";
}

// The double modulo keeps the index in 0..9 even when curveNo is 0 or negative, because % of a
// negative number is negative in C++. Curve 1 gives index 0 (blue), curve 11 gives blue again, and
// curve 0 gives index 9.
int defaultCurveColour(int curveNo) {
    static constexpr int OnWhite[] = {1, 2, 3, 4, 5, 13, 12, 8, 11, 10};
    constexpr int count = static_cast<int>(std::size(OnWhite));
    return OnWhite[((curveNo - 1) % count + count) % count];
}

// The scale is capped at 1e6 so that converting it to int stays in range. Thick style 3 uses twice
// the truncated scale, at most 5: scale 1.5 gives 3 and scale 4 gives 5. Other styles use the
// truncated scale minus 1, at least 1: scale 3.7 gives 2 and scale 1 gives 1.
PenLook plotPen(int penStyle, double scale) {
    using enum LinePattern;
    static constexpr LinePattern Patterns[8] = {Keep,   Solid,   Dotted, Solid,
                                                Dashed, DashDot, Solid,  DashDotDot};
    PenLook p;
    p.pattern = penStyle >= 0 && penStyle < 8 ? Patterns[penStyle] : Keep;
    const double s = std::min(scale, 1e6);
    if (penStyle == 3)
        p.width = std::min(static_cast<int>(s * 2), 5); // thick
    else if (penStyle == 6)
        p.width = 1; // grid lines
    else
        p.width = std::max(static_cast<int>(s) - 1, 1);
    return p;
}

// The returned numbers are the pen styles that plotPen reads.
int curveLinePenStyle(int line) {
    switch (line) {
    case SolidLine:
        return 1;
    case ThickLine:
        return 3;
    case DottedLine:
        return 2;
    case DashedLine:
        return 4;
    default:
        return 0;
    }
}

// Word 8 is handled first and gives the symbol face with no other flags. Other words are decoded
// by taking off 4, then 2, and a remainder of 1 means bold. For example 7 gives underline, italic
// and bold, while 6 gives underline and italic.
TextStyle decodeTextStyle(int w) {
    TextStyle s;
    if (w == 8) {
        s.symbolFace = true;
        return s;
    }
    if (w >= 4) {
        s.underline = true;
        w -= 4;
    }
    if (w >= 2) {
        s.italic = true;
        w -= 2;
    }
    s.bold = w == 1;
    return s;
}

// For words 0 to 7 this is the inverse of decodeTextStyle.
int encodeTextStyle(bool bold, bool italic, bool underline) {
    return (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0);
}

FontLook plotFont(int fontNo, int size, int styleWord, int colourNo, TextOrientation orientation,
                  double scale, bool onPaper) {
    FontLook f;
    const TextStyle style = decodeTextStyle(styleWord);
    // A symbol-face style word overrides the font number, so the symbol encoding is used whatever
    // font was stored.
    if (style.symbolFace) fontNo = 8;
    switch (fontNo) {
    case 1:
        f.family = SansFace;
        break;
    case 2:
        f.family = SerifFace;
        break;
    case 3:
        f.family = MonoFace;
        f.fixedPitch = true;
        break;
    case 4:
    case 8:
        f.family = SerifFace;
        f.symbolEncoding = true;
        break;
    default:
        f.family = SansFace;
        break;
    }
    f.bold = style.bold;
    f.italic = style.italic;
    f.underline = style.underline;
    // On screen the stored size is used as it is. On paper it is scaled and then rounded with
    // halves going to even, so size 10 at scale 1.25 gives 12.5, which becomes 12.
    f.pixelSize = onPaper ? roundToInt(static_cast<Extended>(size) * scale) : size;
    f.vertical = orientation == TextOrientation::Vertical;
    f.colour = plotColour(colourNo);
    return f;
}

namespace {

// Unicode of each character of the symbol encoding from 0x20 to 0x7E.
constexpr char32_t SymbolLow[95] = {
    U' ',      U'!',      U'\u2200', U'#',      U'\u2203', U'%',      U'&',      U'\u220B', // 20-27
    U'(',      U')',      U'\u2217', U'+',      U',',      U'\u2212', U'.',      U'/',      // 28-2F
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',      // 30-37
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',      // 38-3F
    U'\u2245', U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393', // 40-47
    U'\u0397', U'\u0399', U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F', // 48-4F
    U'\u03A0', U'\u0398', U'\u03A1', U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9', // 50-57
    U'\u039E', U'\u03A8', U'\u0396', U'[',      U'\u2234', U']',      U'\u22A5', U'_',      // 58-5F
    U'\u203E', U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3', // 60-67
    U'\u03B7', U'\u03B9', U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD', U'\u03BF', // 68-6F
    U'\u03C0', U'\u03B8', U'\u03C1', U'\u03C3', U'\u03C4', U'\u03C5', U'\u03D6', U'\u03C9', // 70-77
    U'\u03BE', U'\u03C8', U'\u03B6', U'{',      U'|',      U'}',      U'\u223C',            // 78-7E
};

// Unicode of the symbol encoding from 0xA0 to 0xF2; 0 where the encoding holds a piece of a
// large bracket or nothing (the byte is then shown as Windows-1252).
constexpr char32_t SymbolHigh[83] = {
    U'\u20AC', U'\u03D2', U'\u2032', U'\u2264', U'\u2044', U'\u221E', U'\u0192', U'\u2663', // A0-A7
    U'\u2666', U'\u2665', U'\u2660', U'\u2194', U'\u2190', U'\u2191', U'\u2192', U'\u2193', // A8-AF
    U'\u00B0', U'\u00B1', U'\u2033', U'\u2265', U'\u00D7', U'\u221D', U'\u2202', U'\u2022', // B0-B7
    U'\u00F7', U'\u2260', U'\u2261', U'\u2248', U'\u2026', U'\u23D0', U'\u23AF', U'\u21B5', // B8-BF
    U'\u2135', U'\u2111', U'\u211C', U'\u2118', U'\u2297', U'\u2295', U'\u2205', U'\u2229', // C0-C7
    U'\u222A', U'\u2283', U'\u2287', U'\u2284', U'\u2282', U'\u2286', U'\u2208', U'\u2209', // C8-CF
    U'\u2220', U'\u2207', U'\u00AE', U'\u00A9', U'\u2122', U'\u220F', U'\u221A', U'\u22C5', // D0-D7
    U'\u00AC', U'\u2227', U'\u2228', U'\u21D4', U'\u21D0', U'\u21D1', U'\u21D2', U'\u21D3', // D8-DF
    U'\u25CA', U'\u2329', U'\u00AE', U'\u00A9', U'\u2122', U'\u2211', 0,         0,         // E0-E7
    0,         0,         0,         0,         0,         0,         0,         0,         // E8-EF
    0,         U'\u232A', U'\u222B',                                                        // F0-F2
};

} // namespace

// Bytes are converted one at a time. A byte with a non-zero table entry becomes that code point in
// UTF-8. A zero entry, or a byte outside 0x20..0x7E and 0xA0..0xF2, is converted as a single
// Windows-1252 byte.
std::string symbolToUnicode(std::string_view cp1252) {
    std::string out;
    for (char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = 0;
        if (b >= 0x20 && b <= 0x7E)
            c = SymbolLow[b - 0x20];
        else if (b >= 0xA0 && b <= 0xF2)
            c = SymbolHigh[b - 0xA0];
        if (c)
            appendUtf8(out, c);
        else
            out += cp1252ToUtf8(std::string_view(&ch, 1));
    }
    return out;
}

// The width is widened by 4 pixels, while the height is used as given. Integer division truncates:
// a text 7 wide, centred at x = 100, has w = 11 and spans 95..106. A text 9 high, centred at y =
// 50, spans 46..55.
PlotRect alignedTextBox(int x, int y, int textWidth, int textHeight, HAlign h, VAlign v) {
    const int w = textWidth + 4;
    const int left = h == HAlign::Centre ? x - w / 2 : h == HAlign::Right ? x - w : x;
    const int top = v == VAlign::Centre ? y - textHeight / 2 : v == VAlign::Bottom ? y - textHeight : y;
    return {left, top, left + w, top + textHeight};
}

} // namespace pvz::plot

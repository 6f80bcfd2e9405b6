/*
 * Tests how stored plot attributes become drawing choices: colour numbers become RGB, pen styles
 * and scale become a pattern and width, and style words and font numbers become font looks. It
 * also covers symbol-encoded text turned into Unicode and the rounding and clamping of
 * coordinates, lengths and sizes. plotDrawingFault is the single check that decides whether a plot
 * can be drawn, and its cases cover each out-of-range frame, tick, size, text box and axis bound.
 * The last test checks the default curve colours for contrast on white.
 */
#include "plot/core/plotstyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

// Colour numbers 0 to 15 index the table, with 15 repeating 6. The other numbers tested, including
// negatives and INT_MIN, fall back to black.
TEST(PlotStyle, ColourTable) {
    EXPECT_EQ(plotColour(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(plotColour(1), (Rgb{0, 0, 255}));
    EXPECT_EQ(plotColour(3), (Rgb{0, 128, 0}));
    EXPECT_EQ(plotColour(9), (Rgb{0, 255, 255}));
    EXPECT_EQ(plotColour(14), (Rgb{192, 192, 192}));
    EXPECT_EQ(plotColour(6), (Rgb{255, 255, 0}));
    EXPECT_EQ(plotColour(15), plotColour(6));
    for (int n : {16, -1, 1000, std::numeric_limits<int>::min()})
        EXPECT_EQ(plotColour(n), (Rgb{0, 0, 0})) << n;
    EXPECT_STREQ(plotColourName(9), "aqua");
}

// Styles 1 to 7 choose a pattern, and 0 or an unknown 9 keeps the current one. In these cases the
// width grows with the scale for styles 1, 2 and 3: style 1 draws 5 wide at 6.25 but still 1 at
// 2.9. Style 6 stays 1 wide at both scales.
TEST(PlotStyle, PenWidthsAndPatterns) {
    struct Case {
        int style;
        double scale;
        LinePattern pattern;
        int width;
    } cases[] = {
        {1, 1, LinePattern::Solid, 1},      {2, 1, LinePattern::Dotted, 1},
        {3, 1, LinePattern::Solid, 2},      {4, 1, LinePattern::Dashed, 1},
        {5, 1, LinePattern::DashDot, 1},    {6, 1, LinePattern::Solid, 1},
        {7, 1, LinePattern::DashDotDot, 1}, {0, 1, LinePattern::Keep, 1},
        {9, 1, LinePattern::Keep, 1},       {1, 6.25, LinePattern::Solid, 5},
        {3, 6.25, LinePattern::Solid, 5},   {6, 6.25, LinePattern::Solid, 1},
        {2, 6.25, LinePattern::Dotted, 5},  {1, 2.9, LinePattern::Solid, 1},
        {3, 2.4, LinePattern::Solid, 4},
    };
    for (const auto& c : cases) {
        const PenLook p = plotPen(c.style, c.scale);
        EXPECT_EQ(p.pattern, c.pattern) << c.style << " at " << c.scale;
        EXPECT_EQ(p.width, c.width) << c.style << " at " << c.scale;
    }
    // An unknown line kind such as 7 maps to pen style 0, the style that keeps the current
    // pattern.
    EXPECT_EQ(curveLinePenStyle(SolidLine), 1);
    EXPECT_EQ(curveLinePenStyle(ThickLine), 3);
    EXPECT_EQ(curveLinePenStyle(DottedLine), 2);
    EXPECT_EQ(curveLinePenStyle(DashedLine), 4);
    EXPECT_EQ(curveLinePenStyle(NoLine), 0);
    EXPECT_EQ(curveLinePenStyle(7), 0);
}

// Bits 1, 2 and 4 of the word set bold, italic and underline, so 5 is bold with underline. Among
// the cases only the exact word 8 gives the symbol face, and 12 decodes the same as 6.
TEST(PlotStyle, StyleWordsAndFaces) {
    struct Case {
        int word;
        TextStyle style;
    } cases[] = {
        {0, {false, false, false, false}}, {1, {true, false, false, false}}, {5, {true, false, true, false}},
        {7, {true, true, true, false}},    {12, {false, true, true, false}}, {8, {false, false, false, true}},
        {6, {false, true, true, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeTextStyle(c.word), c.style) << c.word;
    EXPECT_EQ(encodeTextStyle(true, false, true), 5);
    EXPECT_EQ(encodeTextStyle(false, true, true), 6);

    // Font numbers 1 and 6 draw the sans face, 2 the serif, 3 a fixed-pitch mono face and 4 the
    // symbol encoding.
    const FontLook arialBold = plotFont(1, 16, 1, 2, TextOrientation::Vertical, 1, false);
    EXPECT_EQ(arialBold.family, SansFace);
    EXPECT_TRUE(arialBold.bold);
    EXPECT_TRUE(arialBold.vertical);
    EXPECT_EQ(arialBold.pixelSize, 16);
    EXPECT_EQ(arialBold.colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(plotFont(2, 12, 0, 0, TextOrientation::Horizontal, 1, false).family, SerifFace);
    const FontLook fixed = plotFont(3, 12, 0, 0, TextOrientation::Horizontal, 1, false);
    EXPECT_EQ(fixed.family, MonoFace);
    EXPECT_TRUE(fixed.fixedPitch);
    EXPECT_TRUE(plotFont(4, 12, 0, 0, TextOrientation::Horizontal, 1, false).symbolEncoding);
    // Style word 8: the symbol face, plain, whatever the font number.
    const FontLook symbol = plotFont(1, 12, 8, 0, TextOrientation::Horizontal, 1, false);
    EXPECT_TRUE(symbol.symbolEncoding);
    EXPECT_FALSE(symbol.bold || symbol.italic || symbol.underline);
    EXPECT_EQ(plotFont(6, 12, 0, 0, TextOrientation::Horizontal, 1, false).family, SansFace);
    // The size grows with the scale on paper only.
    EXPECT_EQ(plotFont(1, 12, 0, 0, TextOrientation::Horizontal, 6.25, true).pixelSize, 75);
    EXPECT_EQ(plotFont(1, 12, 0, 0, TextOrientation::Horizontal, 6.25, false).pixelSize, 12);
}

// Symbol-encoded letters become Greek, so h becomes eta and m becomes mu, and the hyphen becomes a
// minus sign. Digits, spaces, the point and "=" pass through unchanged.
TEST(PlotStyle, SymbolEncodingWritesGreek) {
    EXPECT_EQ(symbolToUnicode("abgDW"), "\u03B1\u03B2\u03B3\u0394\u03A9");
    EXPECT_EQ(symbolToUnicode("h = 0.5 m"), "\u03B7 = 0.5 \u03BC");
    EXPECT_EQ(symbolToUnicode("\xB0\xB1\xA5"), "\u00B0\u00B1\u221E");
    EXPECT_EQ(symbolToUnicode("-"), "\u2212");
    EXPECT_EQ(symbolToUnicode(""), "");
}

// The alignment places the box relative to the anchor (100, 100), and the box is wider than the
// measured text. A width of 36 yields a box 40 wide and 37 yields 41, while the heights 16 and 15
// are kept as they are.
TEST(PlotStyle, AlignedTextBoxes) {
    EXPECT_EQ(alignedTextBox(100, 100, 36, 16, HAlign::Centre, VAlign::Centre), (PlotRect{80, 92, 120, 108}));
    EXPECT_EQ(alignedTextBox(100, 100, 36, 16, HAlign::Left, VAlign::Top), (PlotRect{100, 100, 140, 116}));
    EXPECT_EQ(alignedTextBox(100, 100, 36, 16, HAlign::Right, VAlign::Bottom), (PlotRect{60, 84, 100, 100}));
    EXPECT_EQ(alignedTextBox(100, 100, 37, 15, HAlign::Centre, VAlign::Centre), (PlotRect{80, 93, 121, 108}));
}

// roundToInt rounds halves to the even neighbour, so 2.5 gives 2 and -2.5 gives -2. It clamps to
// the int32 range and maps NaN to 0. roundCoordinate clamps further to ±32600, infinities
// included.
TEST(PlotStyle, RoundingToWholePixels) {
    EXPECT_EQ(roundToInt(2.5), 2);
    EXPECT_EQ(roundToInt(3.5), 4);
    EXPECT_EQ(roundToInt(-2.5), -2);
    EXPECT_EQ(roundToInt(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundToInt(std::nan("")), 0);
    EXPECT_EQ(roundCoordinate(1e12), 32600);
    EXPECT_EQ(roundCoordinate(-std::numeric_limits<double>::infinity()), -32600);
    EXPECT_EQ(roundCoordinate(123.5), 124);
}

// Tick lengths keep their sign but are clamped to MaxTickLength. Font sizes are held to
// 1..MaxDrawnFontSize, so both 0 and INT32_MIN draw at size 1.
TEST(PlotStyle, DrawnLengthsAndSizesAreBounded) {
    EXPECT_EQ(boundedTickLength(4), 4);
    EXPECT_EQ(boundedTickLength(-3), -3);
    EXPECT_EQ(boundedTickLength(INT32_MAX), MaxTickLength);
    EXPECT_EQ(boundedTickLength(INT32_MIN), -MaxTickLength);
    EXPECT_EQ(boundedFontSize(12), 12);
    EXPECT_EQ(boundedFontSize(0), 1);
    EXPECT_EQ(boundedFontSize(INT32_MIN), 1);
    EXPECT_EQ(boundedFontSize(INT32_MAX), MaxDrawnFontSize);
}

// The one check by which the program and the plot tool leave out a damaged plot: each kind of
// damage a file can hold, and the sound plots at its edges.
TEST(PlotStyle, PlotsThatCannotBeDrawnAsTheyStand) {
    // Each case starts from a plot with two curves and two text boxes, damages one value, and
    // looks for a fragment of the fault message. Text items are numbered from 1 in messages, so
    // texts[1] is text item 2. A box measured a little past the edge (right 4100) and a centred
    // box with CentreMark both pass, but a box ending at 2e9 fails.
    constexpr std::int32_t Low = INT32_MIN, High = INT32_MAX;
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        void (*damage)(Plot&);
        const char* fault; // part of the message; nullptr: drawable
    } cases[] = {
        {"sound", [](Plot&) {}, nullptr},
        {"frame at the edge of the area",
         [](Plot& p) {
             p.frame = {0, 0, PlotAreaLimit, PlotAreaLimit};
         },
         nullptr},
        {"centred text",
         [](Plot& p) {
             p.texts[0].box = {200, 150, TextItem::CentreMark, TextItem::CentreMark};
         },
         nullptr},
        {"text measured past the edge",
         [](Plot& p) {
             p.texts[0].box = {3990, 10, 4100, 30};
         },
         nullptr},
        {"frame +-2^31",
         [](Plot& p) {
             p.frame = {Low, Low, High, High};
         },
         "its frame (-2147483648"},
        {"frame at 2e9",
         [](Plot& p) {
             p.frame = {100, 50, 2000000000, 400};
         },
         "its frame"},
        {"negative frame",
         [](Plot& p) {
             p.frame = {-600, -400, -100, -50};
         },
         "is no rectangle inside 0..4000"},
        {"frame past the area", [](Plot& p) { p.frame.right = PlotAreaLimit + 1; }, "its frame"},
        {"inverted frame",
         [](Plot& p) {
             p.frame = {600, 400, 100, 50};
         },
         "is no rectangle"},
        {"major tick -2^31", [](Plot& p) { p.majorTickSize = Low; }, "tick length -2147483648"},
        {"minor tick 2e9", [](Plot& p) { p.minorTickSize = 2000000000; }, "tick length 2000000000"},
        {"label size 2e9", [](Plot& p) { p.labelFont[LabelRoleRightY].size = 2000000000; },
         "font size 2000000000 of its axis labels"},
        {"label size 0", [](Plot& p) { p.labelFont[LabelRoleX].size = 0; }, "font size 0 of its axis labels"},
        {"text size 32767", [](Plot& p) { p.texts[1].size = 32767; }, "font size 32767 of its text item 2"},
        {"text size -32767", [](Plot& p) { p.texts[1].size = -32767; },
         "font size -32767 of its text item 2"},
        {"text at -2^31", [](Plot& p) { p.texts[0].box.left = Low; }, "text item 1 (-2147483648"},
        {"text at 2e9",
         [](Plot& p) {
             p.texts[1].box = {2000000000, 10, 2000000040, 30};
         },
         "text item 2"},
        {"text box ending at 2e9", [](Plot& p) { p.texts[0].box.right = 2000000000; },
         "lies outside 0..4000"},
        {"X minimum NaN", [](Plot& p) { p.curves[0].axis[AxisX].minimum = std::nan(""); },
         "the X-axis minimum of its curve 1 is no number"},
        {"Y maximum +Inf", [](Plot& p) { p.curves[1].axis[AxisY].maximum = Inf; },
         "the Y-axis maximum of its curve 2 is infinite"},
        {"Y minimum -Inf", [](Plot& p) { p.curves[0].axis[AxisY].minimum = -Inf; },
         "the Y-axis minimum of its curve 1 is infinite"},
    };
    for (const Case& c : cases) {
        Plot p;
        p.curves.resize(2);
        p.texts.resize(2);
        p.texts[0].box = {300, 420, 340, 440};
        p.texts[1].box = {40, 200, 60, 260};
        c.damage(p);
        const auto fault = plotDrawingFault(p);
        if (!c.fault) {
            EXPECT_FALSE(fault.has_value()) << c.name << ": " << fault.value_or("");
            continue;
        }
        ASSERT_TRUE(fault.has_value()) << c.name;
        EXPECT_NE(fault->find(c.fault), std::string::npos) << c.name << ": " << *fault;
    }
}

// A curve coloured by its builder must be easy to see on white paper: a contrast ratio with
// white of at least 3:1 (relative luminance of sRGB), for as many curves as a plot gets.
TEST(PlotStyle, DefaultCurveColoursStandOutOnWhite) {
    // The contrast with white is (1 + 0.05) / (L + 0.05), so 3:1 needs a relative luminance L of
    // at most 0.30. Channels go through the sRGB curve to linear values first. Curve numbers up to
    // twice the table size are checked, past the table's own length.
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    for (int n = 1; n <= 2 * PlotColourCount; ++n) {
        const int colour = defaultCurveColour(n);
        ASSERT_TRUE(colour >= 0 && colour < PlotColourCount) << n;
        const Rgb c = plotColour(colour);
        const double luminance = 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
        EXPECT_GE(1.05 / (luminance + 0.05), 3.0) << "curve " << n << ": " << plotColourName(colour);
    }
    // The six quantities of a monthly plot get six different colours.
    std::vector<int> six;
    for (int n = 1; n <= 6; ++n) six.push_back(defaultCurveColour(n));
    std::sort(six.begin(), six.end());
    // After sorting, std::unique returns the end unchanged only when no two neighbours are equal,
    // that is, when all six colours differ.
    EXPECT_EQ(std::unique(six.begin(), six.end()), six.end());
}

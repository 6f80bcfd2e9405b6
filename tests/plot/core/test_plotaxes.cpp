#include "plot/core/plotaxes.h"

#include "model/numfmt.h"
#include "plot/core/plotstyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

namespace {

CurveAxis linearAxis(double lo, double hi, int intervals, NumberFormat form = {FixedDecimal, 0}) {
    CurveAxis a;
    a.minimum = lo;
    a.maximum = hi;
    a.majorIntervals = static_cast<std::int16_t>(intervals);
    a.labelFormat = form;
    return a;
}

CurveAxis logAxis(double lo, double hi, NumberFormat form = {FixedDecimal, 0}) {
    CurveAxis a = linearAxis(lo, hi, 5, form);
    a.logarithmic = true;
    return a;
}

const PlotRect Frame{100, 50, 600, 400};

std::vector<Tick> ticksOf(const AxisScale& s) {
    std::vector<Tick> out;
    TickGenerator g(s);
    Tick t;
    while (g.next(t)) out.push_back(t);
    return out;
}

std::vector<int> pixels(const std::vector<Tick>& ticks) {
    std::vector<int> p;
    for (const Tick& t : ticks) p.push_back(t.pixel);
    return p;
}

std::vector<std::string> labelled(const std::vector<Tick>& ticks) {
    std::vector<std::string> out;
    for (const Tick& t : ticks)
        if (t.labelled) out.push_back(t.label);
    return out;
}

} // namespace

TEST(AxisScale, MapsValuesToPixelsAndClampsFarValues) {
    const AxisScale x = AxisScale::x(linearAxis(0, 12, 12), Frame);
    const AxisScale y = AxisScale::y(linearAxis(0, 100, 4), Frame);
    const double huge = 1e6 * 12;
    struct Case {
        const AxisScale& axis;
        double value;
        int pixel;
    } cases[] = {
        {x, 0, 100},      {x, 12, 600},
        {x, 6, 350},      {x, 1, 142}, // 141.67
        {x, 0.6, 125},    {x, 12.024, 601},
        {x, huge, 32600}, {x, -huge, -32600},
        {y, 0, 400},      {y, 100, 50},
        {y, 50, 225},     {y, 1e8, -32600},
        {y, -1e8, 32600}, {x, std::numeric_limits<double>::infinity(), 32600},
    };
    for (const auto& c : cases) EXPECT_EQ(c.axis.pixel(c.value), c.pixel) << c.value;
    // Halves go to the even neighbour: each unit is half a pixel.
    const AxisScale half = AxisScale::x(linearAxis(0, 1024, 8), {100, 0, 612, 0});
    EXPECT_EQ(half.pixel(1), 100);
    EXPECT_EQ(half.pixel(3), 102);
    EXPECT_EQ(half.pixel(5), 102);
}

TEST(AxisScale, LogarithmicAxisSkipsValuesWithoutALogarithm) {
    const AxisScale y = AxisScale::y(logAxis(1, 1000), Frame);
    ASSERT_TRUE(y.usable());
    EXPECT_EQ(y.decades(), 3);
    EXPECT_EQ(y.pixel(1), 400);
    EXPECT_EQ(y.pixel(1000), 50);
    EXPECT_EQ(y.pixelOf(10).value(), 283); // a third of the way up
    EXPECT_FALSE(y.pixelOf(0).has_value());
    EXPECT_FALSE(y.pixelOf(-5).has_value());
    EXPECT_FALSE(y.pixelOf(std::nan("")).has_value());
}

TEST(AxisScale, UnusableLimitsGiveNoPixelsAndNoTicks) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const CurveAxis cases[] = {
        linearAxis(nan, 10, 5), linearAxis(0, nan, 5), linearAxis(-inf, 10, 5), linearAxis(0, inf, 5),
        linearAxis(5, 5, 5),    linearAxis(10, 0, 5),  logAxis(0, 100),         logAxis(-1, 100),
        logAxis(1, inf),        logAxis(nan, 10),
    };
    for (const CurveAxis& a : cases) {
        const AxisScale s = AxisScale::x(a, Frame);
        EXPECT_FALSE(s.usable()) << a.minimum << ".." << a.maximum;
        EXPECT_FALSE(s.pixelOf(1).has_value());
        EXPECT_TRUE(ticksOf(s).empty());
    }
}

TEST(Ticks, LinearAxesFromTheirMinimumToTheirMaximum) {
    const auto twelve = ticksOf(AxisScale::x(linearAxis(0, 12, 12), Frame));
    EXPECT_EQ(pixels(twelve),
              (std::vector<int>{100, 142, 183, 225, 267, 308, 350, 392, 433, 475, 517, 558, 600}));
    EXPECT_EQ(labelled(twelve),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));

    const auto quarters = ticksOf(AxisScale::x(linearAxis(0, 100, 4), Frame));
    std::vector<double> values;
    for (const Tick& t : quarters) values.push_back(static_cast<double>(t.value));
    EXPECT_EQ(values, (std::vector<double>{0, 25, 50, 75, 100}));

    // A negative count of intervals counts as its size; the last tick is exactly the maximum.
    const auto tenths = ticksOf(AxisScale::x(linearAxis(0, 1, -10, {FixedDecimal, 1}), Frame));
    ASSERT_GE(tenths.size(), 11u);
    EXPECT_EQ(tenths.back().value, 1.0L);
    EXPECT_EQ(tenths.back().label, "1.0");
    EXPECT_EQ(tenths[3].label, "0.3");

    // A hidden format draws tick marks without labels.
    EXPECT_TRUE(labelled(ticksOf(AxisScale::x(linearAxis(0, 10, 5, {NoShow, 0}), Frame))).empty());
}

namespace {
std::string labelRuleFault(const CurveAxis& axis, const TickLabelFormat& format);
std::string labelsOf(const CurveAxis& axis);
} // namespace

TEST(Ticks, LogarithmicAxesTickMantissasOrDecades) {
    const auto three = ticksOf(AxisScale::y(logAxis(1, 1000), Frame));
    EXPECT_EQ(three.size(), 28u);
    EXPECT_EQ(labelled(three), (std::vector<std::string>{"1", "10", "100", "1000"}));

    const auto five = ticksOf(AxisScale::y(logAxis(1, 1e5), Frame));
    EXPECT_EQ(five.size(), 6u);
    EXPECT_EQ(labelled(five), (std::vector<std::string>{"1", "10", "100", "1000", "10000", "100000"}));

    const auto narrow = ticksOf(AxisScale::y(logAxis(2, 50), Frame));
    std::vector<long> values;
    for (const Tick& t : narrow) values.push_back(std::lround(static_cast<double>(t.value)));
    EXPECT_EQ(values, (std::vector<long>{2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50}));
    EXPECT_EQ(narrow.back().value, 50.0L);

    // Fewer than two powers of ten among the ticks: every tick is labelled (the drawing then
    // leaves out those that would touch), in the digits that read them. Two or more: the
    // minimum and the powers of ten.
    struct Case {
        double minimum, maximum;
        std::vector<std::string> labels; // at each place of the axis, as drawn
    } cases[] = {
        {2, 50, {"2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30", "40", "50"}},
        {3000, 6000, {"3000", "4000", "5000", "6000"}},
        {0.1, 0.3, {"0.1", "0.2", "0.3"}},
        {3000, 9500, {"3000", "4000", "5000", "6000", "7000", "8000", "9000", "9500"}},
        {1.5, 2.5, {"1.5", "2.0", "2.5"}},
        {1, 10, {"1", "10"}},
        {0.9, 10.5, {"0.9", "1.0", "10.0"}},
        {2, 1000, {"2", "10", "100", "1000"}},
    };
    for (const Case& c : cases) {
        const CurveAxis axis = logAxis(c.minimum, c.maximum);
        std::vector<std::string> labels;
        for (const TickPlace& p : tickPlaces(axis))
            if (p.labelled) labels.push_back(tickLabelText(p.value, drawnLabelFormat(axis)));
        EXPECT_EQ(labels, c.labels) << c.minimum << " .. " << c.maximum;
        EXPECT_EQ(labelRuleFault(axis, drawnLabelFormat(axis)), "") << c.minimum << " .. " << c.maximum;
    }

    // Exponent labels on a wide axis.
    const auto wide = ticksOf(AxisScale::y(logAxis(1e-3, 1e3, {FloatDecimal, 0}), Frame));
    EXPECT_EQ(labelled(wide),
              (std::vector<std::string>{"1E-03", "1E-02", "1E-01", "1E+00", "1E+01", "1E+02", "1E+03"}));
}

// Narrow axes far from 0: a sum of steps would stop short of the maximum by more than labels
// tell apart, and the maximum would follow as one more tick a hair away. Each tick is made from
// its number: every axis has its intervals + 1 ticks at distinct places, the last one the maximum,
// and labels that read them.
TEST(Ticks, NarrowAxesFarFromZeroHaveOneTickAPlace) {
    struct Case {
        CurveAxis axis;
        const char* labels;
    } cases[] = {
        {linearAxis(123456789.123, 123456789.124, 3),
         "123456789.12300 123456789.12333 123456789.12367 123456789.12400"},
        {linearAxis(123456789.123, 123456789.124, 4),
         "123456789.12300 123456789.12325 123456789.12350 123456789.12375 123456789.12400"},
        {linearAxis(1e12, 1e12 + 1, 7),
         "1000000000000.000 1000000000000.143 1000000000000.286 1000000000000.429 1000000000000.571 "
         "1000000000000.714 1000000000000.857 1000000000001.000"},
        {linearAxis(77, 77.0000000001, 9), nullptr},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.axis.minimum) + " in " + std::to_string(c.axis.majorIntervals);
        const auto ticks = ticksOf(AxisScale::x(c.axis, Frame));
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(c.axis.majorIntervals + 1)) << name;
        EXPECT_EQ(ticks.back().value, static_cast<Extended>(c.axis.maximum)) << name;
        EXPECT_EQ(ticks.back().pixel, Frame.right) << name;
        EXPECT_EQ(tickPlaces(c.axis).size(), ticks.size()) << name;
        EXPECT_TRUE(labelsReadable(c.axis)) << name;
        EXPECT_EQ(labelRuleFault(c.axis, drawnLabelFormat(c.axis)), "") << name;
        if (c.labels) {
            EXPECT_EQ(labelsOf(c.axis), c.labels) << name;
        }
    }
    // Ranges and parts whose values are 10^10 to 10^13 times their span.
    int axes = 0;
    for (const double low : {1.0, 7.0, 77.0, 123456789.123, 1e12, -3.3e15})
        for (const double ratio : {1e10, 3e10, 1e11, 7e11, 1e12, 5e12, 1e13}) {
            const double span = std::fabs(low) / ratio;
            const double high = low + span;
            if (!(high > low)) continue;
            for (int parts = 1; parts <= 40; ++parts) {
                const CurveAxis axis = linearAxis(low, high, parts);
                const auto ticks = ticksOf(AxisScale::y(axis, Frame));
                const std::string name = std::to_string(low) + " + " + std::to_string(span) + " in " +
                                         std::to_string(parts);
                ASSERT_EQ(ticks.size(), static_cast<std::size_t>(parts + 1)) << name;
                for (std::size_t i = 1; i < ticks.size(); ++i) ASSERT_GT(ticks[i].value, ticks[i - 1].value) << name;
                ASSERT_EQ(ticks.back().value, static_cast<Extended>(high)) << name;
                EXPECT_EQ(tickPlaces(axis).size(), ticks.size()) << name;
                ++axes;
            }
        }
    EXPECT_GT(axes, 1500);
}

TEST(Ticks, EveryAxisEndsAndIsCapped) {
    // The step vanishes next to the limits: the axis ends at its maximum at once.
    const double next = std::nextafter(1e20, 2e20);
    const auto lost = ticksOf(AxisScale::x(linearAxis(1e20, next, 10000), Frame));
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost.back().value, static_cast<Extended>(next));
    EXPECT_EQ(lost.back().pixel, 600);
    // Far more intervals than the drawing takes: capped.
    EXPECT_EQ(ticksOf(AxisScale::x(linearAxis(0, 1, 30000), Frame)).size(),
              static_cast<std::size_t>(MaxTicksPerAxis));
    // The most parts the dialogs give keep their last tick, whatever the step's rounding.
    for (const auto& [lo, hi] : {std::pair{0.0, 1.0}, {-1.1, 1.1}, {0.0, 1000.0}, {3.3, 7.7}, {1e-9, 3e-9}}) {
        const auto all = ticksOf(AxisScale::y(linearAxis(lo, hi, MaxMajorIntervals), Frame));
        ASSERT_GE(all.size(), static_cast<std::size_t>(MaxMajorIntervals + 1)) << lo << ".." << hi;
        EXPECT_EQ(all.back().value, static_cast<Extended>(hi)) << lo << ".." << hi;
        EXPECT_EQ(all.back().pixel, Frame.top) << lo << ".." << hi;
    }
    // No intervals: no ticks.
    EXPECT_TRUE(ticksOf(AxisScale::x(linearAxis(0, 1, 0), Frame)).empty());
    // A logarithmic axis over the whole range of doubles.
    EXPECT_LE(ticksOf(AxisScale::x(logAxis(1e-300, 1e300), Frame)).size(),
              static_cast<std::size_t>(MaxTicksPerAxis));
}

TEST(TickLabels, ZeroShowsWithoutSignOrExponent) {
    // -1.1..1.1 in 22 parts: the twelfth tick is 0, not a rounding error of the step.
    const auto ticks = ticksOf(AxisScale::x(linearAxis(-1.1, 1.1, 22, {FixedDecimal, 1}), Frame));
    ASSERT_EQ(ticks.size(), 23u);
    EXPECT_EQ(ticks[11].value, 0.0L);
    EXPECT_EQ(ticks[11].label, "0.0");
    EXPECT_EQ(ticks[10].label, "-0.1");
    EXPECT_EQ(ticks[11].pixel, 350);
    for (const Tick& t : ticks) EXPECT_NE(t.label, "-0.0");

    struct Case {
        double value;
        NumberFormat format;
        const char* label;
    } cases[] = {
        {0, {FloatDecimal, 0}, "0"},        // not "0E+00", drawn as 0 x 10^0
        {0, {FloatDecimal, 2}, "0.00"},     //
        {-0.0, {FloatDecimal, 1}, "0.0"},   //
        {-0.04, {FixedDecimal, 1}, "0.0"},  // rounds to zero in the format
        {-1e-20, {FixedDecimal, 0}, "0"},   //
        {-0.06, {FixedDecimal, 1}, "-0.1"}, // a value that shows as one keeps its sign
        {2e-7, {FloatDecimal, 1}, "2.0E-07"}, {-0.0, {FixedDecimal, 2}, "0.00"},
        {10, {FixedDecimal, 0}, "10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tickLabelText(c.value, c.format), c.label) << c.value;
        EXPECT_FALSE(splitExponentLabel(tickLabelText(0, c.format)).has_value());
    }
}

TEST(TickLabels, ExponentLabelsSplitIntoWhatIsDrawn) {
    struct Case {
        const char* label;
        const char* mantissa;
        bool times;
        const char* exponent;
        const char* text;
    } cases[] = {
        {"1.5E+03", "1.5", true, "3", "1.5 x 10^3"},
        {"1E-05", "", false, "-5", "10^-5"},
        {"-1E+12", "-", false, "12", "-10^12"},
        {"2.50E+100", "2.50", true, "100", "2.50 x 10^100"},
        {"1E+00", "", false, "0", "10^0"},
        {"-3.0E-11", "-3.0", true, "-11", "-3.0 x 10^-11"},
        {"1.0E+10", "1.0", true, "10", "1.0 x 10^10"},
    };
    for (const auto& c : cases) {
        const auto e = splitExponentLabel(c.label);
        ASSERT_TRUE(e.has_value()) << c.label;
        EXPECT_EQ(e->mantissa, c.mantissa) << c.label;
        EXPECT_EQ(e->timesSign, c.times) << c.label;
        EXPECT_EQ(e->exponent, c.exponent) << c.label;
        EXPECT_EQ(e->text(), c.text) << c.label;
    }
    EXPECT_FALSE(splitExponentLabel("12.5").has_value());
    EXPECT_FALSE(splitExponentLabel("inf").has_value());
}

TEST(TickLabels, MinorTicksAndSpacingRules) {
    EXPECT_EQ(minorTickPixel(100, 142, 1, 1), 121);
    EXPECT_EQ(minorTickPixel(100, 200, 1, 3), 125);
    EXPECT_EQ(minorTickPixel(100, 200, 3, 3), 175);
    EXPECT_EQ(minorTickPixel(400, 313, 1, 1), 357); // upwards: truncated towards the start
    EXPECT_EQ(minorTickPixel(100, 100, 1, 4), 100); // the first tick: on the frame edge
    // No more minor ticks than pixels between the majors (a damaged count draws no longer).
    EXPECT_EQ(minorTickCount(100, 142, 4), 4);
    EXPECT_EQ(minorTickCount(400, 330, 32767), 70);
    EXPECT_EQ(minorTickCount(100, 100, 4), 0);
    EXPECT_EQ(minorTickCount(100, 142, -3), 0);
}

TEST(TickLabels, LabelsKeepAGapFromTheLastDrawnOne) {
    const PlotRect last{100, 400, 130, 414};
    struct Case {
        PlotRect label;
        bool drawn;
    } cases[] = {
        {{132, 400, 160, 414}, true},  // right of it with the gap
        {{131, 400, 160, 414}, false}, // one pixel short of the gap
        {{120, 400, 150, 414}, false}, // overlapping ("10.0012.95")
        {{100, 384, 130, 398}, true},  // above it with the gap
        {{100, 390, 130, 404}, false}, // Y labels 10 pixels apart, 14 high ("80000/77000")
        {{60, 400, 98, 414}, true},    // left of it: the order along the axis does not matter
        {{100, 416, 130, 430}, true},  // below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelKeepsClear(last, c.label, 2), c.drawn) << c.label.left << "," << c.label.top;
    EXPECT_TRUE(labelKeepsClear(std::nullopt, {0, 0, 10, 10}, 2)); // the first label of an axis
    // Boxes at the ends of the coordinate range do not overflow the test.
    EXPECT_TRUE(labelKeepsClear(PlotRect{INT32_MIN, INT32_MIN, INT32_MIN + 5, INT32_MIN + 5},
                                {INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX}, 2));
    EXPECT_EQ(labelGap(1), 2);
    EXPECT_EQ(labelGap(6.25), 12);
    EXPECT_EQ(labelGap(0.1), 1);
}

TEST(TickLabels, LabelledTickValues) {
    // Five steps of 0.00008 added up would stop a rounding error short of 38.7746: each tick is
    // made from its number, and the last is the maximum.
    const CurveAxis narrow = linearAxis(38.7742, 38.7746, 5, {FixedDecimal, 1});
    EXPECT_EQ(ticksOf(AxisScale::y(narrow, Frame)).size(), 6u);
    const std::vector<Extended> values = labelledTickValues(narrow);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_DOUBLE_EQ(static_cast<double>(values.front()), 38.7742);
    EXPECT_NEAR(static_cast<double>(values.back()), 38.7746, 1e-12);
    // A logarithmic axis: its labelled ticks only.
    const std::vector<Extended> log = labelledTickValues(logAxis(2, 1000));
    EXPECT_EQ(log, (std::vector<Extended>{2, 10, 100, 1000}));
    EXPECT_TRUE(labelledTickValues(linearAxis(5, 5, 5)).empty());
    CurveAxis hidden = linearAxis(0, 10, 5, {NoShow, 1});
    EXPECT_TRUE(labelledTickValues(hidden).empty());
}

namespace {

// Why the labels of an axis, drawn in its drawn format, break the rule, or "" when they keep it:
// each label reads its tick's value to within 2 % of the interval between the ticks (on a
// logarithmic axis the distance to the nearest tick), no two labels are equal, and with one digit
// fewer (where the axis's own format allows it) one of these would fail.
std::string labelRuleFault(const CurveAxis& axis, const TickLabelFormat& format) {
    const AxisScale scale = AxisScale::x(axis, Frame);
    std::vector<Tick> ticks;
    TickGenerator g(scale, format);
    for (Tick t; g.next(t);) ticks.push_back(t);
    // The maximum after steps that stopped a rounding error short of it stands at their place.
    const Extended sameplace = (axis.maximum - axis.minimum) * 1e-9L;
    if (ticks.size() > 1 && ticks.back().value - ticks[ticks.size() - 2].value <= sameplace) ticks.pop_back();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const Tick& t = ticks[i];
        if (!t.labelled) continue;
        Extended gap = std::numeric_limits<Extended>::infinity();
        if (i > 0) gap = std::min(gap, t.value - ticks[i - 1].value);
        if (i + 1 < ticks.size()) gap = std::min(gap, ticks[i + 1].value - t.value);
        Extended shown = 0;
        if (!parseReal(t.label, shown)) return "\"" + t.label + "\" is no number";
        if (std::fabs(shown - t.value) > 0.02L * gap)
            return "\"" + t.label + "\" is too far from " + std::to_string(static_cast<double>(t.value));
        if (!seen.insert(t.label).second) return "\"" + t.label + "\" twice";
    }
    return "";
}

std::string labelsOf(const CurveAxis& axis) {
    std::string out;
    TickGenerator g(AxisScale::x(axis, Frame), drawnLabelFormat(axis));
    for (Tick t; g.next(t);) out += (out.empty() ? "" : " ") + t.label;
    return out;
}

} // namespace

// One rule for every axis: studies over k/9 steps, tiny and huge ranges, in every format the
// dialogs offer from F 0 to F 6 and E 0 to E 6.
TEST(TickLabels, EveryLabelReadsItsTickWithTheFewestDigits) {
    const CurveAxis axes[] = {
        linearAxis(0, 1, 9),                    // a study of 0 .. 1: ticks at k/9
        linearAxis(16.6, 16.9, 9),              //
        linearAxis(-5, 5, 9),                   //
        linearAxis(77, 77.000001, 9),           // a study over a millionth of a degree
        linearAxis(38.7742, 38.7746, 5),        // narrow study results
        linearAxis(38.77447366, 38.7744737, 5), //
        linearAxis(1, 1.000000005, 5),          //
        linearAxis(1e-9, 2e-9, 4),              // tiny values
        linearAxis(590, 9e98, 9),               // a monthly plot up to 9e98
        linearAxis(0, 9e98, 9),                 //
        linearAxis(1e30, 1e31, 9),              //
        linearAxis(-1e40, 1e40, 4),             //
        linearAxis(0, 100, 4),                  //
        linearAxis(1, 12, 11),                  // months
        linearAxis(-1.1, 1.1, 22),              // a zero tick reached by steps
        logAxis(0.6, 100),                      //
        logAxis(2, 50),                         //
        logAxis(1, 1e6),                        //
        logAxis(3000, 6000),                    // within a decade: every tick labelled
        logAxis(0.1, 0.3),                      //
        logAxis(1.5, 2.5),                      //
        logAxis(1e-98, 1e98),                   // past the digits of a double
        linearAxis(1e32, 5e32, 5),              //
        linearAxis(0, 1e-300, 5),               //
    };
    for (const CurveAxis& base : axes)
        for (const NumberStyle style : {FixedDecimal, FloatDecimal})
            for (std::int16_t digits = 0; digits <= 6; ++digits) {
                CurveAxis axis = base;
                axis.labelFormat = {style, digits};
                const std::string name = std::to_string(axis.minimum) + ".." + std::to_string(axis.maximum) +
                                         (style == FixedDecimal ? " F" : " E") + std::to_string(digits);
                const TickLabelFormat drawn = drawnLabelFormat(axis);
                EXPECT_TRUE(labelsReadable(axis)) << name;
                EXPECT_EQ(labelRuleFault(axis, drawn), "") << name;
                EXPECT_EQ(drawn.format.Style, style) << name;
                EXPECT_GE(drawn.format.Digits, digits) << name;
                // Never more digits than that takes.
                if (drawn.format.Digits > digits) {
                    TickLabelFormat fewer = drawn;
                    --fewer.format.Digits;
                    EXPECT_NE(labelRuleFault(axis, fewer), "") << name;
                }
                if (drawn.exponentDigits > 0) {
                    TickLabelFormat fewer = drawn;
                    --fewer.exponentDigits;
                    EXPECT_NE(labelRuleFault(axis, fewer), "") << name;
                }
            }
    // As drawn: the study's k/9 ticks with the decimals that read them, not 0.0 0.1 .. 0.4 0.6 ..
    EXPECT_EQ(labelsOf(linearAxis(0, 1, 9)), "0.000 0.111 0.222 0.333 0.444 0.556 0.667 0.778 0.889 1.000");
    // One digit tells 1e98 .. 9e98 apart (not 9.000000000000 x 10^98).
    EXPECT_EQ(labelsOf(linearAxis(590, 9e98, 9)),
              "590 1E+98 2E+98 3E+98 4E+98 5E+98 6E+98 7E+98 8E+98 9E+98");
    EXPECT_EQ(labelsOf(linearAxis(38.77447366, 38.7744737, 5, {FloatDecimal, 2})),
              "3.8774473660E+01 3.8774473668E+01 3.8774473676E+01 3.8774473684E+01 3.8774473692E+01 "
              "3.8774473700E+01");
}

TEST(TickLabels, PlacesAndTheirTolerances) {
    const std::vector<TickPlace> ninths = tickPlaces(linearAxis(0, 1, 9));
    ASSERT_EQ(ninths.size(), 10u);
    for (const TickPlace& p : ninths) {
        EXPECT_TRUE(p.labelled);
        EXPECT_NEAR(static_cast<double>(p.tolerance), 0.02 / 9, 1e-15);
    }
    // A logarithmic axis: the distance to the nearest tick, labelled or not.
    const std::vector<TickPlace> log = tickPlaces(logAxis(2, 500));
    ASSERT_EQ(log.size(), 22u); // 2 .. 9, 10 .. 90, 100 .. 500
    EXPECT_NEAR(static_cast<double>(log[0].tolerance), 0.02, 1e-15);
    EXPECT_FALSE(log[1].labelled);
    EXPECT_TRUE(log[8].labelled); // 10: 9 is the nearest
    EXPECT_NEAR(static_cast<double>(log[8].tolerance), 0.02, 1e-15);
    EXPECT_NEAR(static_cast<double>(log.back().tolerance), 2, 1e-15);
    EXPECT_TRUE(tickPlaces(linearAxis(5, 5, 5)).empty());
    // Field tolerances: the first and last tick, and a part of the interval.
    const FieldTolerances f = fieldTolerances(linearAxis(0, 1, 9));
    EXPECT_NEAR(static_cast<double>(f.minimum), 0.02 / 9, 1e-15);
    EXPECT_NEAR(static_cast<double>(f.maximum), 0.02 / 9, 1e-15);
    EXPECT_NEAR(static_cast<double>(f.interval), 0.02 / 9, 1e-15);
}

TEST(TickLabels, TicksCloserThanADoubleTellApartAreUnreadable) {
    // A study whose outputs agree to the last digit: no digits tell its ticks apart.
    const CurveAxis noise = linearAxis(38.774473671038869, 38.774473671038890, 5, {FixedDecimal, 1});
    EXPECT_FALSE(labelsReadable(noise));
    // Such an axis is drawn without labels rather than with labels that mislead.
    EXPECT_EQ(drawnLabelFormat(noise), (TickLabelFormat{{NoShow, 1}}));
    EXPECT_EQ(chooseLabelFormat(tickPlaces(noise), noise.labelFormat).format.format.Style, FixedDecimal);
    EXPECT_TRUE(labelsReadable(linearAxis(38.7744736, 38.7744738, 5, {FixedDecimal, 1})));
    // The largest digit count a damaged file holds does not overflow.
    const CurveAxis huge = linearAxis(1, 1.000000005, 5, {FixedDecimal, INT16_MAX});
    EXPECT_EQ(drawnLabelFormat(huge).format.Digits, INT16_MAX);
    // No labels: nothing to choose.
    const TickLabelFormat hidden{{NoShow, 1}};
    EXPECT_EQ(drawnLabelFormat(linearAxis(0, 1, 9, {NoShow, 1})), hidden);
    // A plot builder stores at most the digits the dialogs offer; the drawing adds the others.
    EXPECT_EQ(builtLabelFormat(linearAxis(1, 1.000000005, 5), MaxDigitsChoice),
              (NumberFormat{FixedDecimal, 9}));
    EXPECT_EQ(builtLabelFormat(linearAxis(0, 1, 9), MaxDigitsChoice), (NumberFormat{FixedDecimal, 3}));
}

TEST(TickLabels, ValuesTooLargeForFixedNotationTakeTheDigitsTheyNeed) {
    EXPECT_EQ(tickLabelText(9e98, NumberFormat{FixedDecimal, 0}), "9.000000000000E+98"); // as formatReal
    EXPECT_EQ(tickLabelText(9e98, TickLabelFormat{{FixedDecimal, 0}, 0}), "9E+98");
    EXPECT_EQ(tickLabelText(2.5e40, TickLabelFormat{{FixedDecimal, 3}, 1}), "2.5E+40");
    EXPECT_EQ(tickLabelText(590, TickLabelFormat{{FixedDecimal, 0}, 0}), "590");
    EXPECT_EQ(tickLabelText(0, TickLabelFormat{{FixedDecimal, 2}, 4}), "0.00");
}

// A fixed label shows no more digits than a double holds: past them its digits are rounding
// noise or a row of zeros, and it shows in exponent form with the mantissa digits that read.
TEST(TickLabels, LabelsTooLongForFixedNotationShowInExponentForm) {
    struct Text {
        const char* text;
        bool tooLong;
    } texts[] = {
        {"100000000000000005000000000000000", true},
        {"12345678901234567", false},
        {"123456789012345678", true},
        {"-12345678901234567.8", true},
        {"0.00000000000000001", false},
        {"0.000000000000000001", true},
        {"-0.5", false},
        {"0.00", false},
        {"9.000000000000E+98", true},
    };
    for (const Text& t : texts) EXPECT_EQ(fixedTextTooLong(t.text), t.tooLong) << t.text;
    EXPECT_EQ(tickLabelText(1.00000000000000005e32L, TickLabelFormat{{FixedDecimal, 0}, 1}), "1.0E+32");
    EXPECT_EQ(tickLabelText(4e14L, TickLabelFormat{{FixedDecimal, 2}, 1}), "400000000000000.00");

    // A study over 5e29 .. 1.5e30 of an area: results of 1e32 .. 5e32 in F 0, and its X axis in F 2.
    EXPECT_EQ(labelsOf(linearAxis(1.0000000000000001e32, 4.9999999999999997e32, 5)),
              "1.0E+32 1.8E+32 2.6E+32 3.4E+32 4.2E+32 5.0E+32");
    EXPECT_EQ(labelsOf(linearAxis(5e29, 1.5e30, 9, {FixedDecimal, 2})),
              "5.000E+29 6.111E+29 7.222E+29 8.333E+29 9.444E+29 1.056E+30 1.167E+30 1.278E+30 1.389E+30 "
              "1.500E+30");
    // Only the labels past the digits of a double.
    EXPECT_EQ(labelsOf(linearAxis(0, 2e15, 5, {FixedDecimal, 2})),
              "0.00 400000000000000.00 800000000000000.00 1.2E+15 1.6E+15 2.0E+15");

    // Axes a file may hold that no dialog makes: labels that read, none longer than a mantissa
    // with all its digits and an exponent.
    struct Axis {
        const char* name;
        CurveAxis axis;
        const char* labels; // as drawn; nullptr: not listed
    } axes[] = {
        {"0 .. 1e-300 at F 1", linearAxis(0, 1e-300, 5, {FixedDecimal, 1}),
         "0 2E-301 4E-301 6E-301 8E-301 1E-300"},
        {"0 .. 1 at F 100", linearAxis(0, 1, 5, {FixedDecimal, 100}), "0 2E-01 4E-01 6E-01 8E-01 1E+00"},
        {"0 .. 1 at F 32767", linearAxis(0, 1, 5, {FixedDecimal, INT16_MAX}),
         "0 2E-01 4E-01 6E-01 8E-01 1E+00"},
        {"0 .. 1 at E 100", linearAxis(0, 1, 5, {FloatDecimal, 100}), nullptr},
        {"1e-20 .. 2e-20", linearAxis(1e-20, 2e-20, 4), "1.00E-20 1.25E-20 1.50E-20 1.75E-20 2.00E-20"},
        {"log 1e-98 .. 1e98 at F 1", logAxis(1e-98, 1e98, {FixedDecimal, 1}), nullptr},
    };
    for (const Axis& a : axes) {
        EXPECT_TRUE(labelsReadable(a.axis)) << a.name;
        const TickLabelFormat drawn = drawnLabelFormat(a.axis);
        EXPECT_EQ(labelRuleFault(a.axis, drawn), "") << a.name;
        TickGenerator g(AxisScale::y(a.axis, Frame), drawn);
        for (Tick t; g.next(t);) EXPECT_LE(t.label.size(), 23u) << a.name << ": " << t.label;
        if (a.labels) {
            EXPECT_EQ(labelsOf(a.axis), a.labels) << a.name;
        }
    }
}

// A bound or an interval in a field: never 0 for another value, and read to within the
// tolerance the labels keep.
TEST(TickLabels, FieldsReadTheirValues) {
    const Extended ninth = 1.0L / 9;
    struct Case {
        Extended value;
        NumberFormat format;
        Extended tolerance;
        const char* text;
    } cases[] = {
        {ninth, {FixedDecimal, 0}, 0.02L * ninth, "0.11"}, // not "0"
        {ninth, {FixedDecimal, 1}, 0.02L * ninth, "0.11"}, // not "0.1", 10 % off
        {ninth, {FixedDecimal, 2}, 0.02L * ninth, "0.11"},
        {ninth, {FixedDecimal, 3}, 0.02L * ninth, "0.111"},
        {ninth, {FloatDecimal, 0}, 0.02L * ninth, "1.1E-01"},
        // Past the digits of a double: exponent form, as a label, without noise digits or rows of
        // zeros; without a tolerance with the digits that give the double back.
        {1e-30, {FixedDecimal, 2}, 0, "1E-30"},
        {1e-300, {FixedDecimal, 0}, 2e-302, "1E-300"},
        {1.1e36, {FixedDecimal, 12}, 0.02e36 / 9, "1.1E+36"},
        {9.9e35, {FixedDecimal, 0}, 0.02e35, "9.9E+35"},
        {123456789.123, {FixedDecimal, 0}, 0.02L / 3000, "123456789.123"}, // 12 digits: fixed
        {-0.4, {FixedDecimal, 0}, 0, "-0.4"},
        {0, {FixedDecimal, 2}, 0.1, "0.00"},
        {250, {FixedDecimal, 0}, 2, "250"},
        {4.99999999999767371e29, {FixedDecimal, 2}, 0, "4.999999999997674E+29"},
        {9e98, {FixedDecimal, 0}, 2e96, "9E+98"},
        {1e20, {FixedDecimal, 0}, 0, "1E+20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldText(c.value, c.format, c.tolerance), c.text) << static_cast<double>(c.value);
}

namespace {

// Label boxes 14 high centred on Y tick pixels (their order along the axis as drawn).
std::vector<PlotRect> yLabelBoxes(const std::vector<int>& pixels, int width = 20) {
    std::vector<PlotRect> boxes;
    for (const int p : pixels) boxes.push_back({97 - width, p - 7, 97, p + 7});
    return boxes;
}

std::vector<int> drawnIndices(const std::vector<bool>& drawn) {
    std::vector<int> out;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i]) out.push_back(static_cast<int>(i));
    return out;
}

} // namespace

TEST(TickLabels, LabelsAreDrawnAtOneStride) {
    // -1.1 .. 1.1 in steps of 0.1 over 350 pixels: ticks 15 or 16 pixels apart after rounding.
    std::vector<int> dense;
    for (const Tick& t : ticksOf(AxisScale::y(linearAxis(-1.1, 1.1, 22, {FixedDecimal, 1}), Frame)))
        dense.push_back(t.pixel);
    ASSERT_EQ(dense.size(), 23u);
    struct Case {
        const char* name;
        std::vector<PlotRect> boxes;
        bool lastAtMaximum;
        std::vector<int> drawn;
    } cases[] = {
        {"labels with room", yLabelBoxes({400, 330, 260, 190, 120, 50}), true, {0, 1, 2, 3, 4, 5}},
        {"a dense axis: every second label",
         yLabelBoxes(dense),
         true,
         {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
        {"the maximum on a tick of its own at the last step's place",
         yLabelBoxes({400, 330, 260, 190, 120, 50, 50}),
         true,
         {0, 1, 2, 3, 4, 5}},
        {"the maximum off the stride, clear of the last label",
         yLabelBoxes({400, 390, 380, 370, 360, 350, 340, 330, 320}),
         true,
         {0, 2, 4, 6, 8}},
        {"the maximum off the stride, too near the last label",
         yLabelBoxes({400, 390, 380, 370, 360, 350, 340, 330}),
         true,
         {0, 2, 4, 6}},
        {"the last label is not the maximum's",
         yLabelBoxes({400, 390, 380, 370, 360, 350, 340, 330}),
         false,
         {0, 2, 4, 6}},
        {"labels at one place", yLabelBoxes({400, 400, 400}), false, {0}},
        {"one label", yLabelBoxes({400}), true, {0}},
        {"none", {}, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnIndices(labelsAtStride(c.boxes, 2, c.lastAtMaximum)), c.drawn) << c.name;
    // The stride is the smallest that keeps the labels apart: X labels 30 wide, 12 apart.
    std::vector<PlotRect> wide;
    for (int i = 0; i < 20; ++i) wide.push_back({100 + 12 * i - 15, 420, 100 + 12 * i + 15, 434});
    EXPECT_EQ(drawnIndices(labelsAtStride(wide, 2, false)), (std::vector<int>{0, 3, 6, 9, 12, 15, 18}));
}

// Paper draws no fewer labels than the screen: its stride is at most the screen's, and the
// maximum's label is drawn where the screen draws it, even where the page's own measures would
// skip one more.
TEST(TickLabels, AStrideNoLargerThanAnotherOutputs) {
    auto xBoxes = [](int count, int spacing, int width) {
        std::vector<PlotRect> boxes;
        for (int i = 0; i < count; ++i)
            boxes.push_back({100 + spacing * i - width / 2, 420, 100 + spacing * i + width / 2, 434});
        return boxes;
    };
    auto at = [](int count, std::vector<int> indices) {
        std::vector<bool> drawn(static_cast<std::size_t>(count), false);
        for (const int i : indices) drawn[static_cast<std::size_t>(i)] = true;
        return drawn;
    };
    // The page's labels a little wider for their spacing than the screen's: alone they would
    // take a stride of 4, the screen took 3.
    const std::vector<PlotRect> page = xBoxes(20, 12, 36);
    ASSERT_EQ(drawnIndices(labelsAtStride(page, 2, false)), (std::vector<int>{0, 4, 8, 12, 16}));
    const std::vector<bool> screen = at(20, {0, 3, 6, 9, 12, 15, 18});
    EXPECT_EQ(drawnIndices(labelsAtStride(page, 2, false, screen)), (std::vector<int>{0, 3, 6, 9, 12, 15, 18}));
    // Room for more on the page: its own smaller stride.
    EXPECT_EQ(drawnIndices(labelsAtStride(xBoxes(20, 12, 20), 2, false, screen)),
              (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
    // The maximum's label drawn on the screen is drawn on the page.
    const std::vector<PlotRect> withMaximum = xBoxes(11, 12, 36);
    ASSERT_EQ(drawnIndices(labelsAtStride(withMaximum, 2, true)), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(drawnIndices(labelsAtStride(withMaximum, 2, true, at(11, {0, 3, 6, 9, 10}))),
              (std::vector<int>{0, 3, 6, 9, 10}));
    // A screen that drew a single label and the maximum's.
    EXPECT_EQ(drawnIndices(labelsAtStride(withMaximum, 2, true, at(11, {0, 10}))),
              (std::vector<int>{0, 4, 8, 10}));
    // Another count of labels is no guide.
    EXPECT_EQ(drawnIndices(labelsAtStride(page, 2, false, at(3, {0, 1, 2}))), (std::vector<int>{0, 4, 8, 12, 16}));
}

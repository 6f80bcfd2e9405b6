/*
 * Tests the settings dialog's model of a plot. plotSettingsOf reads the axes, curve styles and
 * label sizes into text entries, and the refusal helpers judge what was typed. applyPlotSettings
 * then either writes the entries back to the curves and label fonts, or returns one error naming
 * the axis and field; the tests check that a refused apply leaves the plot bytes unchanged. Curve
 * deletion, which renumbers curves and legends and brings the axes into agreement, is tested here
 * too. Most cases start from threeCurvePlot, whose second curve owns a right-hand Y scale unless
 * it is built with false.
 */
#include "plot/core/plotsettings.h"

#include "plotfixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace pvz;
using namespace pvz::plot;

using test::monthlyCurve;
using test::plotBytes;
using test::plotOf;
using test::threeCurvePlot;

// The entries are read from the curves that draw each axis. X runs 1 to 12 by 1, left Y starts at
// 0 by 50, and right Y reaches 50 by 5, each written in its axis's label format. Without a right
// scale, curve 2 counts against the left axis and no right-axis entry exists.
TEST(PlotSettings, TheDialogShowsTheLabelledAxes) {
    const Plot p = threeCurvePlot();
    const PlotSettings s = plotSettingsOf(p);
    EXPECT_EQ(s.x.minimum.text, "1");
    EXPECT_EQ(s.x.maximum.text, "12");
    EXPECT_EQ(s.x.interval.text, "1"); // in the labels' format
    EXPECT_EQ(s.leftY.minimum.text, "0.0");
    EXPECT_EQ(s.leftY.interval.text, "50.0");
    ASSERT_TRUE(s.rightY.has_value());
    EXPECT_EQ(s.rightY->maximum.text, "50.0");
    EXPECT_EQ(s.rightY->interval.text, "5.0");
    EXPECT_EQ(s.x.fontSize, "12");
    ASSERT_EQ(s.curves.size(), 3u);
    EXPECT_EQ(s.curves[2], (CurveStyle{SolidLine, 3, 3, false}));
    EXPECT_EQ(curveListEntry(p.curves[0]), "1. Solar vs. Month");
    EXPECT_EQ(curveListEntry(p.curves[2]), "3. Sold vs. Month");
    EXPECT_EQ(yAxisOf(p, 1), LabelRoleRightY);
    EXPECT_EQ(yAxisOf(threeCurvePlot(false), 1), LabelRoleLeftY);
    EXPECT_FALSE(plotSettingsOf(threeCurvePlot(false)).rightY.has_value());
}

// Over 0..10 an interval is taken when a whole number of steps from 1 to 1000 ends near the
// maximum. For 3.335, three steps end at 10.005, within 2 % of a part; for 3.4 they end at 10.2,
// which is refused. nearestMajorIntervals still offers a count up to twice the range: 20 gives 1
// part and 20.01 gives none. 0.01 gives exactly 1000 parts, while 0.0099 would give 1010 and is
// refused.
TEST(PlotSettings, TheIntervalGivesOneToAThousandMajorIntervals) {
    struct Case {
        double interval;
        std::optional<int> majors;
        std::optional<int> nearest;
    } cases[] = {
        {2.5, 4, 4},      {3, {}, 3}, // 3 1/3 is drawn: 10 % off
        {3.335, 3, 3},                // three steps end within 2 % of a part of the maximum
        {3.4, {}, 3},                 // three steps of it end 0.2 beyond the maximum
        {10, 1, 1},                   //
        {20, {}, 1},                  // twice the range
        {20.01, {}, {}},              //
        {0, {}, {}},      {-2.5, {}, {}},   {0.01, 1000, 1000},
        {0.0099, {}, {}}, {1e-300, {}, {}}, {std::numeric_limits<double>::quiet_NaN(), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(majorIntervalsFor(0, 10, c.interval), c.majors) << c.interval;
        EXPECT_EQ(nearestMajorIntervals(0, 10, c.interval), c.nearest) << c.interval;
    }
    // The width 1e308 - (-1e308) = 2e308 is infinite as a double, so no count comes back.
    EXPECT_EQ(majorIntervalsFor(-1e308, 1e308, 1), std::nullopt); // the range overflows
}

// An interval that does not divide the axis is refused with the whole parts on either side of it,
// each written so that typing it is taken.
TEST(PlotSettings, AnIntervalThatDividesNoWholePartsNamesTheNearestThatDo) {
    // A refusal names the whole-part counts on either side, written with enough digits that
    // retyping the written value is taken. For 0.1..0.3 by 0.07, the range 0.2 holds 2.86 parts,
    // so 2 parts (0.10) and 3 parts (0.0667, written 0.067) are named; 0.067 passes because three
    // steps end at 0.201. For 38..39 by 1.5 the lower count would be 0, so only 1 part is named.
    // For 0..100 by 0.7, 142 and 143 parts give 0.7042 and 0.6993.
    struct Case {
        double minimum, maximum, interval;
        const char* text;
        NumberFormat format;
        const char* message; // "" when taken
    } cases[] = {
        {0.1,
         0.3,
         0.07,
         "0.07",
         {FixedDecimal, 2},
         "the interval 0.07 does not divide the axis into whole parts; the nearest that do are 0.10 (2 "
         "parts) "
         "and 0.067 (3 parts)."},
        {38,
         39,
         1.5,
         " 1.5",
         {FixedDecimal, 1},
         "the interval 1.5 does not divide the axis into whole parts; the nearest that does is 1.0 (1 "
         "part)."},
        {0,
         100,
         0.7,
         "0.7",
         {FixedDecimal, 1},
         "the interval 0.7 does not divide the axis into whole parts; the nearest that do are 0.7042 (142 "
         "parts) and 0.6993 (143 parts)."},
        {0, 100, 0.99999, "0.99999", {FixedDecimal, 1}, ""},
        {0,
         10,
         0.0099,
         "0.0099",
         {FixedDecimal, 0},
         "the interval must be a positive number that divides the axis into 1 to 1000 parts."},
        {0,
         10,
         0,
         "0",
         {FixedDecimal, 0},
         "the interval must be a positive number that divides the axis into 1 to 1000 parts."},
        {0.1, 0.3, 0.067, "0.067", {FixedDecimal, 2}, ""},
        {0.1, 0.3, 0.05, "0.05", {FixedDecimal, 2}, ""},
        {0.1, 0.3, 0.1, "0.10", {FixedDecimal, 2}, ""},
        {0, 100, 0.69930, "0.69930", {FixedDecimal, 1}, ""},
        // Values past the digits of a double read in exponent form, as the labels show them:
        // no noise digits, no rows of zeros.
        {1e35,
         1e37,
         1e36,
         "1e36",
         {FixedDecimal, 0},
         "the interval 1e36 does not divide the axis into whole parts; the nearest that do are 1.1E+36 (9 "
         "parts) and 9.9E+35 (10 parts)."},
        {1e35,
         1e37,
         1e36,
         "1e36",
         {FloatDecimal, 12},
         "the interval 1e36 does not divide the axis into whole parts; the nearest that do are "
         "1.100000000000E+36 (9 parts) and 9.900000000000E+35 (10 parts)."},
        {0,
         1e-300,
         0.3e-300,
         "0.3e-300",
         {FixedDecimal, 6},
         "the interval 0.3e-300 does not divide the axis into whole parts; the nearest that do are 3.33E-301 "
         "(3 parts) and 2.5E-301 (4 parts)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intervalRefusal(c.minimum, c.maximum, c.interval, c.text, c.format), c.message) << c.text;
        // For each case a message is expected exactly when majorIntervalsFor finds no count, so
        // the dialog's refusal and the stored count agree.
        EXPECT_EQ(majorIntervalsFor(c.minimum, c.maximum, c.interval).has_value(), *c.message == '\0')
            << c.text;
    }
    // Text that is no number at all gets the general message, with no neighbours to offer.
    EXPECT_EQ(intervalRefusal(0, 10, std::nullopt, "abc", {FixedDecimal, 0}),
              "the interval must be a positive number that divides the axis into 1 to 1000 parts.");

    // In the dialog: Y 0.1 .. 0.3 by 0.07 is refused on the interval, and nothing changes.
    Plot p = threeCurvePlot();
    const auto before = plotBytes(p);
    PlotSettings s = plotSettingsOf(p);
    s.leftY.minimum = NumberEntry::typed("0.1");
    s.leftY.maximum = NumberEntry::typed("0.3");
    s.leftY.interval = NumberEntry::typed("0.07");
    const auto error = applyPlotSettings(p, s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->field, SettingsField::Interval);
    EXPECT_EQ(error->axis, LabelRoleLeftY);
    // Dialog messages carry the axis name in front of the wording of intervalRefusal.
    EXPECT_EQ(error->message.rfind("Y axis: the interval 0.07 does not divide", 0), 0u) << error->message;
    EXPECT_EQ(plotBytes(p), before);
    s.leftY.interval = NumberEntry::typed("0.067"); // as offered
    ASSERT_FALSE(applyPlotSettings(p, s).has_value());
    // 0.1..0.3 by 0.067 is stored as 3 major intervals on the first curve, which draws the left
    // axis.
    EXPECT_EQ(p.curves[0].axis[AxisY].majorIntervals, 3);
}

// Each case pairs one bad entry with valid changes to grid lines, a curve colour and a font size.
// The unchanged bytes afterwards show that every entry is checked before any is written, and the
// error names only the bad entry's axis and field.
TEST(PlotSettings, RefusedEntriesChangeNothing) {
    struct Case {
        const char* what;
        void (*edit)(PlotSettings&);
        LabelRole axis;
        SettingsField field;
    } cases[] = {
        {"interval abc", [](PlotSettings& s) { s.leftY.interval = NumberEntry::typed("abc"); },
         LabelRoleLeftY, SettingsField::Interval},
        {"interval 0", [](PlotSettings& s) { s.x.interval = NumberEntry::typed("0"); }, LabelRoleX,
         SettingsField::Interval},
        {"minimum not a number", [](PlotSettings& s) { s.leftY.minimum = NumberEntry::typed("1,5"); },
         LabelRoleLeftY, SettingsField::Minimum},
        {"infinite maximum", [](PlotSettings& s) { s.leftY.maximum = NumberEntry::typed("INF"); },
         LabelRoleLeftY, SettingsField::Maximum},
        {"maximum equal to the minimum", [](PlotSettings& s) { s.x.maximum = NumberEntry::typed("1"); },
         LabelRoleX, SettingsField::Maximum},
        {"logarithmic minimum 0",
         [](PlotSettings& s) {
             // A logarithmic X axis with minimum 0 is refused on the minimum field, not on the
             // scale.
             s.x.minimum = NumberEntry::typed("0");
             s.x.logarithmic = true;
         },
         LabelRoleX, SettingsField::Minimum},
        {"size 100", [](PlotSettings& s) { s.x.fontSize = "100"; }, LabelRoleX, SettingsField::FontSize},
        {"size 5", [](PlotSettings& s) { s.rightY->fontSize = "5"; }, LabelRoleRightY,
         SettingsField::FontSize},
        {"size 12a", [](PlotSettings& s) { s.leftY.fontSize = "12a"; }, LabelRoleLeftY,
         SettingsField::FontSize},
    };
    for (const Case& c : cases) {
        Plot p = threeCurvePlot();
        const auto before = plotBytes(p);
        PlotSettings s = plotSettingsOf(p);
        // Valid changes elsewhere, to show that they wait for every entry to pass.
        s.x.gridLines = true;
        s.curves[0].colour = 9;
        s.leftY.fontSize = c.axis == LabelRoleLeftY ? s.leftY.fontSize : "20";
        c.edit(s);
        const auto error = applyPlotSettings(p, s);
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->axis, c.axis) << c.what;
        EXPECT_EQ(error->field, c.field) << c.what;
        EXPECT_FALSE(error->message.empty());
        EXPECT_EQ(plotBytes(p), before) << c.what;
    }
}

// A bound refusal says what is wrong with the text: no number at all, or a number beyond the
// limit a plot holds.
TEST(PlotSettings, ABoundRefusalNamesItsReason) {
    // A bound must be a finite number strictly between -1e99 and 1e99, so 1e99 itself is refused.
    // A non-zero text that converts to 0 as a double, such as 2e-324, gets its own message. The
    // smallest denormal 5e-324 and a written zero such as 0e-5000 are taken as they stand.
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "Y axis: the maximum must be a number."},
        {"", "Y axis: the maximum must be a number."},
        {"1e300", "Y axis: the maximum must lie above -1e99 and below 1e99."},
        {"1e99", "Y axis: the maximum must lie above -1e99 and below 1e99."},
        {"INF", "Y axis: the maximum must be a number."},
        // numbers other than 0 that a double holds only as 0 are refused, never kept as 0
        {"1e-400", "Y axis: the maximum is too close to 0 to be held: it would be kept as 0."},
        {"2e-324", "Y axis: the maximum is too close to 0 to be held: it would be kept as 0."},
        {"1e-5000", "Y axis: the maximum is too close to 0 to be held: it would be kept as 0."},
        {"-1e-99999", "Y axis: the maximum is too close to 0 to be held: it would be kept as 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Plot p = threeCurvePlot();
        PlotSettings s = plotSettingsOf(p);
        s.leftY.maximum = NumberEntry::typed(c.typed);
        const auto error = applyPlotSettings(p, s);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->message, c.message);
    }
    // numberRefusal words the reason without an axis name; applyPlotSettings puts "Y axis: " in
    // front of the same wording.
    EXPECT_EQ(numberRefusal("low value", "-1e500"), "the low value must lie above -1e99 and below 1e99.");
    // what a double holds, denormals and zeros too, is taken
    EXPECT_EQ(plotNumber("5e-324"), 5e-324);
    EXPECT_EQ(plotNumber("0e-5000"), 0.0);
    EXPECT_EQ(plotNumber("1e-5000"), std::nullopt);
    EXPECT_EQ(numberRefusal("minimum", "1e-5000"),
              "the minimum is too close to 0 to be held: it would be kept as 0.");
}

// Making an axis logarithmic is refused on the Scale field when a curve drawn against it holds a
// value of 0 or below, and the message names that curve: curve 3 holds a zero and is drawn on the
// left. Once that zero is mended, the right axis fails in turn on curve 2's -1.
TEST(PlotSettings, ALogarithmicAxisNeedsPositiveValuesOnEveryCurveDrawnAgainstIt) {
    Plot p = threeCurvePlot();
    p.curves[2].y[5] = 0;  // a zero month on the left axis
    p.curves[1].y[0] = -1; // and a negative one on the right
    PlotSettings s = plotSettingsOf(p);
    s.leftY.minimum = NumberEntry::typed("1");
    setEntryLogarithmic(s.leftY, true);
    auto error = applyPlotSettings(p, s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->axis, LabelRoleLeftY);
    EXPECT_EQ(error->field, SettingsField::Scale);
    EXPECT_NE(error->message.find("curve 3"), std::string::npos);

    p.curves[2].y[5] = 1;
    s.rightY->minimum = NumberEntry::typed("1");
    s.rightY->interval = NumberEntry::typed("7"); // 1 .. 50 in whole parts, once linear again
    s.rightY->logarithmic = true;
    error = applyPlotSettings(p, s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->axis, LabelRoleRightY);

    // With the right axis linear again, the left scale turns logarithmic on curves 1 and 3 only,
    // and curve 2 stays linear.
    s.rightY->logarithmic = false;
    ASSERT_FALSE(applyPlotSettings(p, s).has_value());
    EXPECT_TRUE(p.curves[0].axis[AxisY].logarithmic);
    EXPECT_TRUE(p.curves[2].axis[AxisY].logarithmic);
    EXPECT_FALSE(p.curves[1].axis[AxisY].logarithmic);
    EXPECT_EQ(p.curves[0].axis[AxisY].labelFormat, (NumberFormat{FixedDecimal, 0})); // chosen with Log
}

// This runs with and without a right-hand scale. X from 1 to 13 by 3 gives 12 / 3 = 4 major
// intervals, and left Y from -25 to 200 by 25 (typed 2.5E+1) gives 225 / 25 = 9. The right-axis
// curve keeps its interval 5 over the new range 5..80, giving 75 / 5 = 15. Without a right axis,
// curve 2 follows the left entries and the right label size stays 12.
TEST(PlotSettings, AxisSettingsReachEveryCurveDrawnAgainstTheAxis) {
    for (bool secondOwnsScale : {true, false}) {
        Plot p = threeCurvePlot(secondOwnsScale);
        PlotSettings s = plotSettingsOf(p);
        s.x.maximum = NumberEntry::typed("13");
        s.x.interval = NumberEntry::typed("3");
        s.x.gridLines = true;
        setEntryFormat(s.x, {FloatDecimal, 2});
        s.leftY.minimum = NumberEntry::typed("-25");
        s.leftY.interval = NumberEntry::typed("2.5E+1");
        s.x.fontSize = "9";
        s.leftY.fontSize = "10";
        if (s.rightY) {
            s.rightY->maximum = NumberEntry::typed("80");
            s.rightY->fontSize = "11";
        }
        ASSERT_FALSE(applyPlotSettings(p, s).has_value());
        for (std::size_t i = 0; i < 3; ++i) {
            const CurveAxis& x = p.curves[i].axis[AxisX];
            EXPECT_EQ(x.maximum, 13);
            EXPECT_EQ(x.majorIntervals, 4);
            EXPECT_TRUE(x.gridLines);
            EXPECT_EQ(x.labelFormat, (NumberFormat{FloatDecimal, 2}));
            const CurveAxis& y = p.curves[i].axis[AxisY];
            if (i == 1 && secondOwnsScale) {
                EXPECT_EQ(y.minimum, 5);
                EXPECT_EQ(y.maximum, 80);
                EXPECT_EQ(y.majorIntervals, 15); // the interval 5 it showed, over the new range
            } else {
                EXPECT_EQ(y.minimum, -25);
                EXPECT_EQ(y.maximum, 200);
                EXPECT_EQ(y.majorIntervals, 9);
            }
        }
        EXPECT_EQ(p.labelFont[LabelRoleX].size, 9);
        EXPECT_EQ(p.labelFont[LabelRoleLeftY].size, 10);
        EXPECT_EQ(p.labelFont[LabelRoleRightY].size, secondOwnsScale ? 11 : 12);
    }
}

TEST(PlotSettings, ANarrowerFormatDoesNotRoundTheBoundsAway) {
    Plot p = threeCurvePlot();
    p.curves[0].axis[AxisY].minimum = 0.25;
    p.curves[0].axis[AxisY].maximum = 187.5;
    PlotSettings s = plotSettingsOf(p);
    setEntryFormat(s.leftY, {FixedDecimal, 0});
    EXPECT_EQ(s.leftY.minimum.text, "0.2"); // never 0 for another value
    EXPECT_EQ(s.leftY.maximum.text, "188");
    s.leftY.maximum.text = "150"; // typed: the text counts
    s.leftY.interval = NumberEntry::typed("29.95");
    ASSERT_FALSE(applyPlotSettings(p, s).has_value());
    EXPECT_EQ(p.curves[0].axis[AxisY].minimum, 0.25);
    EXPECT_EQ(p.curves[0].axis[AxisY].maximum, 150);
    EXPECT_EQ(p.curves[0].axis[AxisY].labelFormat, (NumberFormat{FixedDecimal, 0}));
}

// Only the edited entries change; curve 2 keeps the style it was built with.
TEST(PlotSettings, CurveStylesGoToTheirCurves) {
    Plot p = threeCurvePlot();
    PlotSettings s = plotSettingsOf(p);
    s.curves[0] = {DottedLine, 14, 15, true};
    s.curves[2] = {NoLine, 0, 4, false};
    ASSERT_FALSE(applyPlotSettings(p, s).has_value());
    EXPECT_EQ(curveStyleOf(p.curves[0]), (CurveStyle{DottedLine, 14, 15, true}));
    EXPECT_EQ(curveStyleOf(p.curves[1]), (CurveStyle{SolidLine, 2, 2, false}));
    EXPECT_EQ(curveStyleOf(p.curves[2]), (CurveStyle{NoLine, 0, 4, false}));
}

// Deleting the first of three curves renumbers the rest from 1 and removes its legend, leaving 5
// of 6 text items; the former curve 2, titled Load, becomes curve 1. The loop checks that each
// remaining legend points at an existing curve whose Y title it shows.
TEST(PlotSettings, DeletingACurveTakesItsLegendAlong) {
    Plot p = threeCurvePlot();
    ASSERT_EQ(p.texts.size(), 6u); // X, Y and right Y titles, three legends
    ASSERT_TRUE(deleteCurve(p, 0));
    ASSERT_EQ(p.curves.size(), 2u);
    EXPECT_EQ(p.curves[0].number, 1);
    EXPECT_EQ(p.curves[1].number, 2);
    EXPECT_EQ(p.curves[0].axis[AxisY].title.utf8(), "Load");
    ASSERT_EQ(p.texts.size(), 5u);
    // Every legend left names the curve whose sample it shows.
    int legends = 0;
    for (const TextItem& t : p.texts)
        if (t.legendOf > 0) {
            ++legends;
            ASSERT_NE(p.curveNumbered(t.legendOf), nullptr);
            EXPECT_EQ(t.text, p.curveNumbered(t.legendOf)->axis[AxisY].title);
        }
    EXPECT_EQ(legends, 2);
}

// When the curve owning the right scale goes, no right axis remains, and the remaining left curve
// with its own maximum of 999 takes the first curve's maximum.
TEST(PlotSettings, DeletingACurveKeepsTheAxesInAgreement) {
    Plot p = threeCurvePlot();
    p.curves[2].axis[AxisY].maximum = 999; // drawn on the left but with a range of its own
    ASSERT_TRUE(deleteCurve(p, 1));        // the curve with the right-hand scale goes
    ASSERT_EQ(p.curves.size(), 2u);
    EXPECT_FALSE(hasRightAxis(p));
    EXPECT_EQ(p.curves[1].axis[AxisY].maximum, p.curves[0].axis[AxisY].maximum);
}

// deleteCurve returns false both for the last remaining curve, leaving the plot unchanged, and for
// an index past the end.
TEST(PlotSettings, TheOnlyCurveIsNotDeletedButThePlotIsToGo) {
    Plot p = plotOf({monthlyCurve("Solar", 1)});
    const auto before = plotBytes(p);
    EXPECT_FALSE(deleteCurve(p, 0));
    EXPECT_EQ(plotBytes(p), before);
    EXPECT_FALSE(deleteCurve(p, 3));
}

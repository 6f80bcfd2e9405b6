#include "plot/core/monthlyplot.h"

#include "engine/performance.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "plot/core/plotaxes.h"
#include "plot/core/plotcurve.h"
#include "plot/core/plotstyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

namespace {

// A quantity whose months run evenly from first to last.
MonthlyQuantity ramp(double first, double last, int number = 1) {
    MonthlyQuantity q;
    q.number = number;
    q.name = "Solar";
    q.unit = " [kW-hrs]";
    for (int m = 1; m <= 12; ++m)
        q.values[static_cast<std::size_t>(m)] = first + (last - first) * (m - 1) / 11.0;
    return q;
}

MonthlyQuantity constant(double v) {
    MonthlyQuantity q = ramp(v, v);
    return q;
}

// A case with known results in every month total: column c of month m holds 100 c + m.
std::unique_ptr<AppState> resultsCase(int systemType = 1) {
    auto st = std::make_unique<AppState>();
    st->calc.systemType = static_cast<std::int16_t>(systemType);
    for (std::size_t m = 1; m <= 13; ++m)
        for (int c = 1; c <= 6; ++c) st->perf.hourly[m][0][c] = 100.0 * c + static_cast<double>(m);
    return st;
}

MonthlyPlotRequest request(std::vector<int> quantities, std::string minimum, std::string maximum,
                           std::string interval = "100") {
    MonthlyPlotRequest r;
    r.quantities = std::move(quantities);
    r.minimum = NumberEntry::typed(std::move(minimum));
    r.maximum = NumberEntry::typed(std::move(maximum));
    r.interval = std::move(interval);
    return r;
}

} // namespace

TEST(MonthlyPlotSetup, SuggestsRoundedRangeIntervalAndDecimals) {
    struct Case {
        const char* what;
        std::vector<MonthlyQuantity> selected;
        bool log;
        const char* intervalBefore;
        double minimum, maximum;
        const char* interval;
        int digits;
    };
    const Case cases[] = {
        {"solar 212..687", {ramp(212, 687)}, false, "5", 200, 700, "100", 0},
        {"fractions 21.3..47.8", {ramp(21.3, 47.8)}, false, "5", 20, 50, "5", 0},
        {"reflectance 0.2..0.3: a fifth of the step", {ramp(0.2, 0.3)}, false, "5", 0.2, 0.4, "0.04", 2},
        {"second quantity widens the rounded range",
         {ramp(212, 687), ramp(800, 1234, 3)},
         false,
         "5",
         0,
         2000,
         "400",
         0},
        {"log axis: no finer step, no interval", {ramp(212, 687)}, true, "5", 200, 700, "5", 0},
        // The hidden interval field is left as it is and says nothing about the labels.
        {"log axis after an interval of 0", {ramp(212, 687)}, true, "0", 200, 700, "0", 0},
        {"log axis after an interval of 0.020", {ramp(3100, 5900)}, true, "0.020", 3000, 6000, "0.020", 0},
        {"log axis after an unreadable interval", {ramp(212, 687)}, true, "x", 200, 700, "x", 0},
        {"log axis: a whole step down to 0 gives way to the lowest value's leading digit",
         {ramp(5234, 27000)},
         true,
         "5",
         5000,
         30000,
         "5",
         0},
        {"log axis below 1: the decimals the labels need", {ramp(0.15, 0.25)}, true, "0.020", 0.1, 1, "0.020", 1},
        {"negative temperatures", {ramp(-12.5, 27)}, false, "5", -20, 30, "10", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MonthlySuggestion s = suggestMonthlyAxis(c.selected, c.log, c.intervalBefore);
        EXPECT_TRUE(s.any);
        EXPECT_TRUE(s.logRuledOut.empty());
        EXPECT_NEAR(static_cast<double>(s.minimum), c.minimum, 1e-9);
        EXPECT_NEAR(static_cast<double>(s.maximum), c.maximum, 1e-9);
        EXPECT_EQ(s.interval, c.interval);
        EXPECT_EQ(s.format.Style, FixedDecimal);
        EXPECT_EQ(s.format.Digits, c.digits);
        // The suggested axis's labels read its ticks: nothing is left for the drawing to add.
        CurveAxis axis;
        axis.logarithmic = c.log;
        axis.minimum = static_cast<double>(s.minimum);
        axis.maximum = static_cast<double>(s.maximum);
        axis.majorIntervals = 5;
        Extended interval = 0;
        if (!c.log && parseReal(s.interval, interval) && interval > 0)
            axis.majorIntervals =
                static_cast<std::int16_t>(std::nearbyint((axis.maximum - axis.minimum) / interval));
        axis.labelFormat = s.format;
        EXPECT_EQ(drawnLabelFormat(axis), TickLabelFormat{s.format});
    }
}

// The interval field shows the suggestion in the labels' format, with more decimals only where
// the labels' would change the interval the range is split by.
TEST(MonthlyPlotSetup, SuggestedIntervalIsShownAsTheLabelsShowNumbersAndStaysExact) {
    const std::pair<double, double> ranges[] = {{212, 687},  {21.3, 47.8}, {0.2, 0.3},      {0.013, 0.061},
                                                {-12.5, 27}, {1.1, 5.7},   {3, 3.9},        {650, 6930},
                                                {0.5, 9.9},  {120, 130},   {0.0012, 0.0098}};
    for (const auto& [first, last] : ranges) {
        SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last));
        const MonthlySuggestion s = suggestMonthlyAxis({ramp(first, last)}, false, "5");
        Extended interval = 0;
        ASSERT_TRUE(parseReal(s.interval, interval));
        const Extended parts = (s.maximum - s.minimum) / interval;
        EXPECT_NEAR(static_cast<double>(parts), std::nearbyint(static_cast<double>(parts)), 1e-9);
        const std::size_t point = s.interval.find('.');
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(s.interval.size() - point - 1);
        EXPECT_GE(decimals, s.format.Digits);
        if (decimals > s.format.Digits) {
            EXPECT_NE(s.interval.back(), '0') << s.interval;
        }
    }
}

// Fairbanks' ambient temperature: the spline through December's -19.3 °C dips below the -20 that
// the months alone suggest. With smoothing the suggestion covers the curve as it is drawn.
TEST(MonthlyPlotSetup, SmoothedCurvesStayInsideTheSuggestedRange) {
    const double fahrenheit[12] = {0.3, 4.2, 13.5, 33.3, 51.1, 60.7, 62.3, 57.6, 44.1, 26.5, 0.2, -2.7};
    MonthlyQuantity q = ramp(0, 0);
    for (std::size_t m = 1; m <= 12; ++m) q.values[m] = (fahrenheit[m - 1] - 32) * 5 / 9;
    const MonthlySuggestion plain = suggestMonthlyAxis({q}, false, "5");
    EXPECT_EQ(plain.minimum, -20);
    EXPECT_EQ(plain.maximum, 20);
    std::vector<Extended> months, values;
    for (std::size_t m = 1; m <= 12; ++m) {
        months.push_back(static_cast<Extended>(m));
        values.push_back(q.values[m]);
    }
    const auto spline = CubicSpline::fit(months, values);
    ASSERT_TRUE(spline.has_value());
    const MonthlySuggestion smooth = suggestMonthlyAxis({q}, false, "5", true);
    EXPECT_LT(smooth.minimum, -20);
    EXPECT_EQ(smooth.maximum, 20);
    for (int j = 0; j < SplineSamples; ++j) {
        const Extended u = 1 + Extended{11} / (SplineSamples - 1) * j;
        EXPECT_GE((*spline)(u), smooth.minimum) << "month " << static_cast<double>(u);
        EXPECT_LE((*spline)(u), smooth.maximum) << "month " << static_cast<double>(u);
    }
}

TEST(MonthlyPlotSetup, ConstantQuantityIsNotRoundedAndOkRejectsItsMaximum) {
    const MonthlySuggestion s = suggestMonthlyAxis({constant(40)}, false, "5");
    EXPECT_EQ(s.minimum, 40);
    EXPECT_EQ(s.maximum, 40);
    EXPECT_EQ(s.interval, "5");
    EXPECT_EQ(s.format.Digits, 2);
    const std::string shown = formatReal(s.minimum, s.format);
    const MonthlyPlotOutcome o = buildMonthlyCurves(*resultsCase(), request({1}, shown, shown, "5"));
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.refused, MonthlyField::Maximum);
    EXPECT_EQ(o.message, "Y axis: the maximum must be greater than the minimum.");
}

TEST(MonthlyPlotSetup, NothingSelectedSuggestsNothingAndBuildsNothing) {
    EXPECT_FALSE(suggestMonthlyAxis({}, false, "5").any);
    const MonthlyPlotOutcome o = buildMonthlyCurves(*resultsCase(), request({}, "0", "100"));
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.refused, MonthlyField::None);
    EXPECT_TRUE(o.message.empty());
}

TEST(MonthlyPlotSetup, QuantitiesOfTheResultsAndOfTheWeather) {
    auto st = resultsCase(1);
    std::vector<MonthlyQuantity> r = monthlyQuantities(*st, MonthlySource::Results);
    ASSERT_EQ(r.size(), 6u);
    const char* names[] = {"Solar", "Efficiency", "Load", "f", "Sell", "Buy"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r[i].name, names[i]);
        EXPECT_EQ(r[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(r[i].values[7], 100.0 * static_cast<double>(i + 1) + 7);
    }
    EXPECT_EQ(monthlyAxisTitle(r[0]), "Solar  [kW-hrs]");
    EXPECT_EQ(monthlyAxisTitle(r[3]), "f  [%]");
    st->calc.systemType = 3;
    EXPECT_EQ(monthlyQuantities(*st, MonthlySource::Results)[4].name, "Excess");

    st->loc.weather.horizontalRadiation[2] = 15400;
    st->loc.weather.meanTemperature[2] = 4.4;
    st->loc.weather.groundReflectance[2] = 0.3;
    std::vector<MonthlyQuantity> w = monthlyQuantities(*st, MonthlySource::Weather);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(monthlyAxisTitle(w[0]), "Hor. Solar  [kJ/m2]");
    EXPECT_EQ(monthlyAxisTitle(w[1]), "Amb. Temp.  [°C]");
    EXPECT_EQ(monthlyAxisTitle(w[2]), "Ground Reflec."); // a ratio: no empty brackets
    EXPECT_EQ(w[0].values[2], 15400);
    EXPECT_EQ(w[1].values[2], 4.4);
    EXPECT_EQ(w[2].values[2], 0.3);
    st->cs.unitSystem = Eng;
    w = monthlyQuantities(*st, MonthlySource::Weather);
    EXPECT_EQ(monthlyAxisTitle(w[0]), "Hor. Solar  [Btu/ft2]");
    EXPECT_EQ(monthlyAxisTitle(w[1]), "Amb. Temp.  [°F]");
}

TEST(MonthlyPlotSetup, CurvesShareTheFirstRangeAndCarryTheirMonths) {
    auto st = resultsCase();
    MonthlyPlotRequest rq = request({1, 3}, "200", "700", "100.000");
    rq.format = NumberFormat{FloatDecimal, 1};
    rq.gridLines = true;
    rq.smooth = true;
    const MonthlyPlotOutcome o = buildMonthlyCurves(*st, rq);
    ASSERT_TRUE(o.ok());
    ASSERT_EQ(o.curves.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Curve& c = o.curves[i];
        SCOPED_TRACE(i);
        const int n = static_cast<int>(i) + 1;
        const int q = i == 0 ? 1 : 3;
        EXPECT_EQ(c.number, n);
        EXPECT_EQ(c.colour, defaultCurveColour(n));
        EXPECT_EQ(c.symbol, n);
        EXPECT_EQ(c.line, SolidLine);
        EXPECT_EQ(c.kind, CurveKind::Lines);
        EXPECT_TRUE(c.smooth);
        EXPECT_FALSE(c.ownYScale);
        EXPECT_EQ(c.firstSourceRow, 1);
        EXPECT_EQ(c.lastSourceRow, 12);
        ASSERT_EQ(c.pointCount(), 12);
        for (std::size_t m = 1; m <= 12; ++m) {
            EXPECT_EQ(c.x[m - 1], static_cast<double>(m));
            EXPECT_EQ(c.y[m - 1], st->perf.hourly[m][0][q]);
        }
        const CurveAxis& x = c.axis[AxisX];
        EXPECT_EQ(x.title.utf8(), "Month");
        EXPECT_EQ(x.minimum, 1);
        EXPECT_EQ(x.maximum, 12);
        EXPECT_EQ(x.majorIntervals, 11);
        EXPECT_EQ(x.labelFormat, (NumberFormat{FixedDecimal, 0}));
        EXPECT_TRUE(x.gridLines);
        EXPECT_FALSE(x.logarithmic);
        const CurveAxis& y = c.axis[AxisY];
        EXPECT_EQ(y.quantity, q);
        EXPECT_EQ(y.minimum, 200); // the load of the second curve lies above 700: it keeps the range
        EXPECT_EQ(y.maximum, 700);
        EXPECT_EQ(y.majorIntervals, 5);
        EXPECT_EQ(y.labelFormat, (NumberFormat{FloatDecimal, 1}));
        EXPECT_TRUE(y.gridLines);
    }
    EXPECT_EQ(o.curves[0].axis[AxisY].title.utf8(), "Solar  [kW-hrs]");
    EXPECT_EQ(o.curves[1].axis[AxisY].title.utf8(), "Load  [kW-hrs]");
}

TEST(MonthlyPlotSetup, RefusesWhatCannotBePlotted) {
    auto st = resultsCase();
    struct Case {
        const char* what;
        const char* minimum;
        const char* maximum;
        const char* interval;
        bool log;
        MonthlyField refused;
        const char* message; // one line, worded as Modify Plot words it
    };
    const std::string parts =
        "Y axis: the interval must be a positive number that divides the axis into 1 to " +
        std::to_string(MaxMajorIntervals) + " parts.";
    const std::string tooClose = std::string("Y axis: ") + TicksTooClose;
    const Case cases[] = {
        {"unreadable minimum", "abc", "700", "100", false, MonthlyField::Minimum,
         "Y axis: the minimum must be a number."},
        {"minimum beyond a double", "1e400", "700", "100", false, MonthlyField::Minimum,
         "Y axis: the minimum must lie above -1e99 and below 1e99."},
        {"maximum of 1e300", "0", "1e300", "2e299", false, MonthlyField::Maximum,
         "Y axis: the maximum must lie above -1e99 and below 1e99."},
        {"maximum INF, as Modify Plot takes it", "0", "INF", "1e98", false, MonthlyField::Maximum,
         "Y axis: the maximum must be a number."},
        {"minimum -1e99", "-1e99", "700", "1e98", false, MonthlyField::Minimum,
         "Y axis: the minimum must lie above -1e99 and below 1e99."},
        {"maximum of exactly 1e99: as the message says", "0", "1e99", "1e98", false, MonthlyField::Maximum,
         "Y axis: the maximum must lie above -1e99 and below 1e99."},
        {"unreadable maximum", "200", "7OO", "100", false, MonthlyField::Maximum,
         "Y axis: the maximum must be a number."},
        {"maximum equal to the minimum", "200", "200.0", "100", false, MonthlyField::Maximum,
         "Y axis: the maximum must be greater than the minimum."},
        {"maximum below the minimum", "700", "200", "100", false, MonthlyField::Maximum,
         "Y axis: the maximum must be greater than the minimum."},
        {"log axis from 0", "0", "700", "100", true, MonthlyField::Minimum,
         "Y axis: a logarithmic axis needs a minimum greater than 0."},
        {"unreadable interval", "200", "700", "1OO", false, MonthlyField::Interval, parts.c_str()},
        {"interval of 0", "200", "700", "0", false, MonthlyField::Interval, parts.c_str()},
        {"negative interval", "200", "700", "-100", false, MonthlyField::Interval, parts.c_str()},
        {"interval far too small for the range", "200", "700", "0.0001", false, MonthlyField::Interval,
         parts.c_str()},
        {"interval larger than twice the range", "200", "700", "1001", false, MonthlyField::Interval,
         "Y axis: the interval 1001 does not divide the axis into whole parts; the nearest that does is "
         "500.00 (1 part)."},
        {"interval that divides the range into no whole parts", "0.1", "0.3", "0.07", false,
         MonthlyField::Interval,
         "Y axis: the interval 0.07 does not divide the axis into whole parts; the nearest that do are "
         "0.10 (2 parts) and 0.067 (3 parts)."},
        {"ticks closer than a double's digits tell apart", "1", "1.000000000000001", "2.220446049250313e-16",
         false, MonthlyField::Interval, tooClose.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonthlyPlotRequest rq = request({1}, c.minimum, c.maximum, c.interval);
        rq.logAxis = c.log;
        const MonthlyPlotOutcome o = buildMonthlyCurves(*st, rq);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.refused, c.refused);
        EXPECT_EQ(o.message, c.message);
    }

    // Limits just inside those Modify Plot takes; a logarithmic axis does without a usable interval.
    EXPECT_TRUE(buildMonthlyCurves(*st, request({1}, "-9.9e98", "9.9e98", "9.9e97")).ok());
    MonthlyPlotRequest log = request({1}, "100", "1000", "zero");
    log.logAxis = true;
    const MonthlyPlotOutcome o = buildMonthlyCurves(*st, log);
    ASSERT_TRUE(o.ok());
    EXPECT_TRUE(o.curves[0].axis[AxisY].logarithmic);
    EXPECT_EQ(o.curves[0].axis[AxisY].majorIntervals, 5);
}

TEST(MonthlyPlotSetup, LogAxisNamesTheFirstMonthWithoutALogarithm) {
    auto st = resultsCase();
    st->perf.hourly[4][0][5] = 0;
    st->perf.hourly[9][0][5] = -3;
    MonthlyPlotRequest rq = request({1, 5}, "1", "1000", "1");
    rq.logAxis = true;
    const MonthlyPlotOutcome o = buildMonthlyCurves(*st, rq);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.refused, MonthlyField::None);
    EXPECT_EQ(o.message, "Log of zero or negative number in point 4: Sell in Apr is 0 kW-hrs.");
    // Named whatever the limit fields hold: a log axis suggests none for such data.
    rq.minimum = rq.maximum = NumberEntry::typed("");
    EXPECT_EQ(buildMonthlyCurves(*st, rq).message, o.message);
    rq.logAxis = false;
    rq.minimum = NumberEntry::typed("1");
    rq.maximum = NumberEntry::typed("1000");
    EXPECT_TRUE(buildMonthlyCurves(*st, rq).ok());
}

// A log axis has no place for values of 0 or below: no range is suggested for a quantity that has
// one, and the suggestion names the first such month of the first such quantity with its value.
TEST(MonthlyPlotSetup, LogSuggestionNamesTheValueThatRulesItOut) {
    MonthlyQuantity fairbanks = ramp(0, 0);
    fairbanks.name = "Amb. Temp.";
    fairbanks.unit = " [°C]";
    const double celsius[12] = {-19.3, -15.4, -10.3, 0.7, 10.6, 15.9, 16.8, 14.2, 6.7, -3.1, -17.7, -19.3};
    for (std::size_t m = 1; m <= 12; ++m) fairbanks.values[m] = celsius[m - 1];
    MonthlyQuantity reflectance = ramp(0.2, 0.2, 3);
    reflectance.name = "Ground Reflec.";
    reflectance.unit = "";
    reflectance.values[7] = 0;
    MonthlyQuantity sell = ramp(10, 100, 5);
    sell.name = "Sell";
    sell.values[2] = -0.004;
    MonthlyQuantity noUnit = ramp(5, 5, 4);
    noUnit.name = "f";
    noUnit.unit = " ";
    noUnit.values[12] = 0;
    const struct {
        std::vector<MonthlyQuantity> selected;
        const char* note;
    } cases[] = {
        {{fairbanks}, "Amb. Temp. in Jan is -19.3 °C: a log axis shows values above 0 only."},
        {{reflectance}, "Ground Reflec. in Jul is 0: a log axis shows values above 0 only."},
        {{sell}, "Sell in Feb is -0.004 kW-hrs: a log axis shows values above 0 only."},
        {{noUnit}, "f in Dec is 0: a log axis shows values above 0 only."},
        // The first quantity in list order with such a value.
        {{ramp(200, 700), sell, fairbanks}, "Sell in Feb is -0.004 kW-hrs: a log axis shows values above 0 only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        for (const bool smooth : {false, true}) {
            const MonthlySuggestion s = suggestMonthlyAxis(c.selected, true, "0.020", smooth);
            EXPECT_TRUE(s.any);
            EXPECT_EQ(s.logRuledOut, c.note);
            EXPECT_EQ(s.interval, "0.020"); // the hidden field is left alone
        }
        // On a linear axis the same quantities have a range.
        const MonthlySuggestion linear = suggestMonthlyAxis(c.selected, false, "5");
        EXPECT_TRUE(linear.logRuledOut.empty());
        EXPECT_LT(linear.minimum, linear.maximum);
    }
}

TEST(MonthlyPlotSetup, WeatherMonthMissingFromTheLocationIsNamed) {
    auto st = resultsCase();
    for (std::size_t m = 1; m <= 12; ++m) {
        st->loc.weather.horizontalRadiation[m] = 10000;
        st->loc.weather.meanTemperature[m] = 10;
        st->loc.weather.groundReflectance[m] = 0.2;
    }
    st->loc.weather.meanTemperature[5] = -999;
    MonthlyPlotRequest rq = request({1, 2}, "-1000", "20000", "1000");
    rq.source = MonthlySource::Weather;
    MonthlyPlotOutcome o = buildMonthlyCurves(*st, rq);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.message, "The location has no Amb. Temp. value for May (-999): the month cannot be plotted.");
    // The same month on a logarithmic axis is named as missing, not as a bad logarithm.
    rq.minimum = NumberEntry::typed("1");
    rq.logAxis = true;
    o = buildMonthlyCurves(*st, rq);
    EXPECT_NE(o.message.find("Amb. Temp."), std::string::npos);
    rq.quantities = {1, 3};
    EXPECT_TRUE(buildMonthlyCurves(*st, rq).ok());
}

// The default case's results as the results grid shows them: each curve's twelve points are the
// month totals of its column.
TEST(MonthlyPlotSetup, DefaultCaseCurvesAreTheMonthTotals) {
    auto st = std::make_unique<AppState>();
    std::string error;
    ASSERT_TRUE(readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", *st, error)) << error;
    prepareCaseForCalculation(*st);
    ASSERT_TRUE(runPerformanceCalculation(*st, error)) << error;
    const std::vector<MonthlyQuantity> all = monthlyQuantities(*st, MonthlySource::Results);
    std::vector<MonthlyQuantity> solar{all[0]};
    const MonthlySuggestion s = suggestMonthlyAxis(solar, false, "5");
    ASSERT_TRUE(s.any);
    MonthlyPlotRequest rq = request({1, 2, 3, 4, 5, 6}, formatReal(s.minimum, s.format),
                                    formatReal(s.maximum, s.format), s.interval);
    const MonthlyPlotOutcome o = buildMonthlyCurves(*st, rq);
    ASSERT_TRUE(o.ok());
    ASSERT_EQ(o.curves.size(), 6u);
    for (std::size_t q = 1; q <= 6; ++q)
        for (std::size_t m = 1; m <= 12; ++m)
            EXPECT_EQ(o.curves[q - 1].y[m - 1], st->perf.hourly[m][0][static_cast<int>(q)]);
    // The suggested range holds every month of the first quantity.
    for (double v : o.curves[0].y) {
        EXPECT_GE(v, o.curves[0].axis[AxisY].minimum);
        EXPECT_LE(v, o.curves[0].axis[AxisY].maximum);
    }
}

// A limit other than 0 that a double holds only as 0 is refused, never kept as 0.
TEST(MonthlyPlotSetup, RefusesLimitsTooCloseToZero) {
    auto st = resultsCase();
    for (const char* tiny : {"1e-400", "2e-324", "1e-5000", "-1e-99999"}) {
        SCOPED_TRACE(tiny);
        MonthlyPlotOutcome o = buildMonthlyCurves(*st, request({1}, tiny, "700", "100"));
        EXPECT_EQ(o.refused, MonthlyField::Minimum);
        EXPECT_EQ(o.message, "Y axis: the minimum is too close to 0 to be held: it would be kept as 0.");
        o = buildMonthlyCurves(*st, request({1}, "-700", tiny, "100"));
        EXPECT_EQ(o.refused, MonthlyField::Maximum);
        EXPECT_EQ(o.message, "Y axis: the maximum is too close to 0 to be held: it would be kept as 0.");
    }
}

#include "plot/core/parametricstudy.h"

#include "plot/core/plotaxes.h"

#include "../../model/tempdir.h"
#include "casefixture.h"
#include "engine/calculation.h"
#include "engine/performance.h"
#include "model/calcmath.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "model/messages.h"
#include "model/real48.h"
#include "model/rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

namespace {

std::array<double, StudyRuns> tenOf(double v) {
    std::array<double, StudyRuns> a;
    a.fill(v);
    return a;
}

std::array<double, StudyRuns> spread(double first, double last) {
    std::array<double, StudyRuns> a;
    for (int i = 0; i < StudyRuns; ++i) a[static_cast<std::size_t>(i)] = first + (last - first) * i / 9.0;
    return a;
}

const StudyRow* rowNamed(const std::vector<StudyRow>& rows, const std::string& start) {
    for (const StudyRow& r : rows)
        if (r.caption.rfind(start, 0) == 0) return &r;
    return nullptr;
}

std::unique_ptr<AppState> defaultCase() {
    auto st = std::make_unique<AppState>();
    std::string error;
    if (!readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", *st, error)) return nullptr;
    prepareCaseForCalculation(*st);
    return st;
}

StudyRequest requestFor(const StudyRow& row, double low, double high, StudyOutput output) {
    StudyRequest r;
    r.row = row;
    r.low = low;
    r.high = high;
    r.output = output;
    return r;
}

// The results of the tool's report line "hourly 13 0 c1 .. c6": the year row.
std::vector<double> yearRowOfTool(const std::string& casePath, const test::TempDir& dir) {
    const std::string cmd =
        "'" + std::string(PVZ_PROGRAM_DIR) + "/pvz-calc' '" + casePath + "' 2>'" + dir.file("err.txt") + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (::pclose(p) != 0) return {};
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("hourly\t13\t0\t", 0) != 0) continue;
        std::vector<double> v;
        std::istringstream fields(line.substr(12));
        double x;
        while (fields >> x) v.push_back(x);
        return v;
    }
    return {};
}

} // namespace

TEST(ParametricStudy, TenValuesFromLowToHigh) {
    const std::array<double, StudyRuns> x = studyValues(0.10, 0.19);
    for (int i = 0; i < StudyRuns; ++i)
        EXPECT_NEAR(x[static_cast<std::size_t>(i)], 0.10 + 0.01 * i, 1e-15) << i;
    EXPECT_EQ(x.front(), 0.10);
    EXPECT_EQ(x.back(), 0.19);
}

TEST(ParametricStudy, OutputRangeIsRoundedOutward) {
    struct Case {
        const char* what;
        std::array<double, StudyRuns> values;
        double minimum, maximum;
    };
    const Case cases[] = {
        {"solar fractions 21.3 .. 47.8", spread(21.3, 47.8), 20, 50},
        {"ten equal 40s widen by a tenth", tenOf(40), 36, 44},
        {"ten zeros", tenOf(0), 0, 1},
        {"fractions below 1: a half step", spread(0.31, 0.62), 0, 1},
        {"fractions below 1: a fifth step", spread(0.31, 0.42), 0.2, 0.6},
        {"a range of 1e-10 or less is left as it is", spread(5, 5 + 1e-11), 5, 5 + 1e-11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StudyRange r = studyOutputRange(c.values);
        EXPECT_NEAR(static_cast<double>(r.minimum), c.minimum, 1e-12);
        EXPECT_NEAR(static_cast<double>(r.maximum), c.maximum, 1e-12);
    }
}

TEST(ParametricStudy, EqualNegativeOutputsGiveARangeAroundThem) {
    for (double v : {-1000.0, -0.5, -3.7e6}) {
        SCOPED_TRACE(v);
        const StudyRange r = studyOutputRange(tenOf(v));
        EXPECT_LT(r.minimum, r.maximum);
        EXPECT_LE(r.minimum, v);
        EXPECT_GE(r.maximum, v);
    }
    const StudyRange r = studyOutputRange(spread(-5200, -3100));
    EXPECT_LE(r.minimum, -5200);
    EXPECT_GE(r.maximum, -3100);
    EXPECT_LT(r.minimum, r.maximum);
}

TEST(ParametricStudy, RowsOfTheSystemWindowWithoutChoices) {
    AppState st;
    st.cs.windowType[1] = 1;
    st.cs.arrayKind = 1;
    std::vector<StudyRow> rows = studyRows(st);
    ASSERT_EQ(rows.size(), 10u); // rows 2 .. 8 and the three flat-plate rows
    EXPECT_EQ(rows.front().item, 2);
    EXPECT_EQ(rows.front().caption, "Cell temperature at NOCT conditions");
    EXPECT_EQ(rows.front().unit, "°C");
    EXPECT_EQ(rows.back().item, 11);
    const StudyRow* area = rowNamed(rows, "Array area");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->item, 9);
    EXPECT_EQ(area->format, (NumberFormat{FixedDecimal, 2}));
    EXPECT_EQ(area->testType, 7);
    EXPECT_EQ(studyAxisTitle(*area), "Array area (no. of panels X panel area) [m^2]");
    const StudyRow* efficiency = rowNamed(rows, "Array reference efficiency");
    ASSERT_NE(efficiency, nullptr);
    EXPECT_EQ(studyAxisTitle(*efficiency), "Array reference efficiency");

    // The CPC array's axis orientation is chosen from a list: not offered.
    st.cs.arrayKind = 2;
    rows = studyRows(st);
    EXPECT_EQ(rows.size(), 12u);
    for (const StudyRow& r : rows) EXPECT_EQ(r.caption.find("Axis orientation"), std::string::npos);
    EXPECT_NE(rowNamed(rows, "Concentration ratio"), nullptr);

    // Battery storage: its two rows, then the array rows from item 11; English units.
    st.cs.windowType[1] = 2;
    st.cs.arrayKind = 4;
    st.cs.unitSystem = Eng;
    rows = studyRows(st);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[7].item, 9);
    EXPECT_EQ(rows[9].item, 11);
    EXPECT_EQ(rows[9].unit, "ft^2");
    EXPECT_EQ(rows.front().unit, "°F");
}

TEST(ParametricStudy, BoundsAreCheckedLikeTheField) {
    AppState st;
    st.cs.windowType[1] = 1;
    st.cs.arrayKind = 1;
    const std::vector<StudyRow> rows = studyRows(st);
    const StudyRow& efficiency = *rowNamed(rows, "Array reference efficiency");
    const StudyRow& noct = *rowNamed(rows, "Cell temperature");
    const StudyRow& area = *rowNamed(rows, "Array area");
    // The row's own words, its limits written as the row shows numbers (not "0.0000E+00").
    EXPECT_EQ(studyBoundProblem(efficiency, 0.15), "");
    EXPECT_EQ(studyBoundProblem(efficiency, 1.5), "This parameter must be > 0 and <= 1");
    EXPECT_EQ(studyBoundProblem(area, -1), "This parameter value must be >= 0.");
    EXPECT_EQ(studyBoundProblem(noct, -1000), "This parameter must be > -990.0");
    EXPECT_EQ(studyBoundProblem(noct, 1e39), "This value is too large to be stored.");
    EXPECT_EQ(studyBoundProblem(noct, -40), "");
}

// Remembered bounds that are no values of the row, or that leave out its present value, give
// way to bounds around the present value that the row and the calculation accept.
TEST(ParametricStudy, BoundsOfferedForARow) {
    auto st = testfix::makeCase(1, 1, false);
    const int kind = st->cs.windowType[1];
    struct Case {
        const char* row;
        double present, low, high;      // the case's value and the remembered bounds
        double offeredLow, offeredHigh; // what the dialog offers
    };
    const Case cases[] = {
        {"Cell temperature", 45, 0.1, 0.5, 22.5, 67.5},
        // Half of 25 °C would be below the 20 °C ambient at NOCT conditions: the low bound is
        // moved halfway up until the calculation takes it.
        {"Cell temperature", 25, 0.1, 0.5, 21.9, 37.5},
        {"Array area", 20, 0.1, 0.9, 10, 30},
        {"Array area", 20, 12, 28, 12, 28}, // the user's bounds, kept
        {"Array area", 20, 30, 40, 10, 30}, // the present value left out
        {"Array reference efficiency", 0.12, 0.08, 0.16, 0.08, 0.16},
        {"Array reference efficiency", 0.12, 0.5, 0.1, 0.06, 0.18}, // low above high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " at " + std::to_string(c.present));
        std::vector<StudyRow> rows = studyRows(*st);
        StudyRow row = *rowNamed(rows, c.row);
        st->cs.params.set(1, kind, row.item, c.present);
        row = *rowNamed(studyRows(*st), c.row);
        EXPECT_NEAR(row.present, c.present, 1e-6);
        row.low = c.low;
        row.high = c.high;
        chooseStudyBounds(*st, row, calculateCase);
        EXPECT_TRUE(row.boundsChosen);
        EXPECT_NEAR(row.low, c.offeredLow, 1e-6);
        EXPECT_NEAR(row.high, c.offeredHigh, 1e-6);
    }
}

// The bounds offered for every row of every system kind lie within the range its row states
// (a percentage of deviation is never negative) and never read "-0"; a study refuses a bound
// outside the range with the row's words.
TEST(ParametricStudy, BoundsOfferedLieInsideTheStatedRange) {
    for (int kind = 1; kind <= 3; ++kind)
        for (int array = 1; array <= 4; ++array) {
            auto st = testfix::makeCase(kind, array, false);
            for (const StudyRow& listed : studyRows(*st)) {
                const RangeCheck range = rangeCheck(listed.testType);
                // At the low end of its range, and at 0, where the offer reaches below it.
                for (const double present : {0.0, range.lo}) {
                    SCOPED_TRACE(listed.caption + " at " + std::to_string(present) + ", system " +
                                 std::to_string(kind) + ", array " + std::to_string(array));
                    StudyRow row = listed;
                    row.present = present;
                    row.low = row.high = 0;
                    if (!studyBoundProblem(row, present).empty()) continue;
                    chooseStudyBounds(*st, row, {});
                    EXPECT_EQ(studyBoundProblem(row, row.low), "");
                    EXPECT_EQ(studyBoundProblem(row, row.high), "");
                    EXPECT_LT(row.low, row.high);
                    EXPECT_NE(formatReal(row.low, row.format).rfind("-0", 0), 0u)
                        << formatReal(row.low, row.format);
                    if (range.kind == RangeKind::Within) {
                        EXPECT_EQ(studyBoundProblem(row, range.lo - 0.4),
                                  "This parameter must be >= " + formatReal(range.lo, row.format) +
                                      " and <= " + formatReal(range.hi, row.format));
                    }
                }
            }
        }
    // The two rows of the report: offered 0 .. 1, not -0.50 or -0.
    auto st = testfix::makeCase(1, 1, false);
    for (const char* caption : {"% standard deviation of load", "Array azimuth"}) {
        SCOPED_TRACE(caption);
        const std::vector<StudyRow> rows = studyRows(*st);
        const StudyRow* found = rowNamed(rows, caption);
        ASSERT_NE(found, nullptr);
        StudyRow row = *found;
        row.present = 0;
        chooseStudyBounds(*st, row, {});
        EXPECT_EQ(row.low, 0);
        EXPECT_FALSE(std::signbit(row.low));
        EXPECT_EQ(row.high, 1);
    }
}

// The ten X labels of a study read the values of the runs: as many decimals as that takes,
// never fewer than the row shows, at most the nine the dialogs offer.
TEST(ParametricStudy, XLabelsGetTheDecimalsToReadTheValues) {
    struct Case {
        double low, high;
        int rowDecimals, decimals;
    };
    const Case cases[] = {
        {10, 100, 0, 0},      // 10, 20, .. 100
        {10, 28, 0, 0},       // 10, 12, .. 28
        {0, 1, 0, 3},         // 0.000, 0.111, .. 1.000: not 0.0, 0.1, .. 0.4, 0.6
        {16.6, 16.9, 1, 3},   // 16.600, 16.633, ..
        {0.1, 0.19, 2, 2},    // 0.10, 0.11, .. 0.19
        {0.1, 0.11, 2, 5},    // 0.10000, 0.10111, .. 0.11000
        {1, 1 + 1e-12, 0, 9}, // the most the dialogs offer; the drawing adds the others
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
        EXPECT_EQ(studyLabelDecimals(c.low, c.high, c.rowDecimals), c.decimals);
    }
    StudyRequest rq;
    rq.row.format = NumberFormat{FixedDecimal, 1};
    rq.low = 16.6;
    rq.high = 16.9;
    const Curve c = studyCurve(rq, studyValues(rq.low, rq.high), {});
    EXPECT_EQ(c.axis[AxisX].labelFormat, (NumberFormat{FixedDecimal, 3}));
}

// The bounds in the dialog's fields: in the row's format, never as 0 for another value, and
// reading their values as the X labels read the runs'.
TEST(ParametricStudy, BoundsShowAsTheLabelsReadThem) {
    StudyRow azimuth;
    azimuth.format = NumberFormat{FixedDecimal, 0};
    struct Case {
        double low, high;
        const char *lowText, *highText;
    } cases[] = {
        {0, 180, "0", "180"},
        {0.4, 1, "0.4", "1"},   // not "0"
        {0, 1.25, "0", "1.25"}, // not "1", a tick away from 1.25
        {-30, 30, "-30", "30"},
    };
    for (const Case& c : cases) {
        azimuth.low = c.low;
        azimuth.high = c.high;
        EXPECT_EQ(formatReal(c.low, studyBoundFormat(azimuth, c.low)), c.lowText);
        EXPECT_EQ(formatReal(c.high, studyBoundFormat(azimuth, c.high)), c.highText);
    }
}

// The Y axis runs over the rounded range of the outputs, its labels with the output's decimals or
// the fewest more that read its ticks.
TEST(ParametricStudy, YLabelsGetTheDecimalsToReadTheTicks) {
    struct Case {
        const char* what;
        StudyOutput output;
        double lowest, highest;
        double minimum, maximum;
        int decimals;
    };
    const Case cases[] = {
        {"solar fractions far apart", StudyOutput::SolarFraction, 21.3, 47.8, 20, 50, 1},
        {"solar fractions in the fourth decimal", StudyOutput::SolarFraction, 38.77425, 38.77442, 38.7742,
         38.7746, 5},
        {"efficiencies in the third decimal", StudyOutput::Efficiency, 16.6346, 16.6358, 16.634, 16.636, 4},
        {"energy in whole numbers", StudyOutput::EnergySold, 4125, 4890, 4100, 4900, 0},
        {"energy within a kW-hr", StudyOutput::EnergyBought, 1234.2, 1234.9, 1234, 1235, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<double, StudyRuns> y{};
        for (int i = 0; i < StudyRuns; ++i)
            y[static_cast<std::size_t>(i)] = c.lowest + (c.highest - c.lowest) * i / (StudyRuns - 1);
        StudyRequest rq;
        rq.output = c.output;
        rq.low = 0;
        rq.high = 1;
        const Curve curve = studyCurve(rq, studyValues(0, 1), y);
        const CurveAxis& axis = curve.axis[AxisY];
        EXPECT_NEAR(axis.minimum, c.minimum, 1e-9);
        EXPECT_NEAR(axis.maximum, c.maximum, 1e-9);
        EXPECT_EQ(axis.labelFormat, (NumberFormat{FixedDecimal, static_cast<std::int16_t>(c.decimals)}));
        // Nothing is left for the drawing to add.
        EXPECT_EQ(drawnLabelFormat(axis), TickLabelFormat{axis.labelFormat});
    }
}

// Outputs that agree to the last digits a double holds are no slope: the Y axis stands around
// them as around ten equal outputs, with labels that read its ticks.
TEST(ParametricStudy, OutputsThatDifferOnlyInRoundingLieFlatOnTheirAxis) {
    std::array<double, StudyRuns> y{};
    double v = 38.774473671038869;
    for (double& out : y) {
        out = v;
        v = std::nextafter(v, 100.0);
    }
    StudyRequest rq;
    rq.output = StudyOutput::SolarFraction;
    rq.low = 77;
    rq.high = 77.000001;
    const Curve curve = studyCurve(rq, studyValues(rq.low, rq.high), y);
    const CurveAxis& axis = curve.axis[AxisY];
    EXPECT_TRUE(labelsReadable(axis));
    EXPECT_NEAR(axis.minimum, 34, 1e-9); // as ten outputs of 38.77: 34.9 .. 42.65 in whole steps
    EXPECT_NEAR(axis.maximum, 43, 1e-9);
    EXPECT_EQ(axis.labelFormat, (NumberFormat{FixedDecimal, 1}));
    // Outputs apart by more than rounding keep their full-height axis.
    y[9] = y[0] + 2e-8;
    const Curve apartCurve = studyCurve(rq, studyValues(rq.low, rq.high), y);
    const CurveAxis& apart = apartCurve.axis[AxisY];
    EXPECT_LT(apart.maximum - apart.minimum, 1e-7);
    EXPECT_TRUE(labelsReadable(apart));
}

TEST(ParametricStudy, OutputsAndTheirAxes) {
    AppState st;
    st.perf.hourly[13][0][2] = 12.5;
    st.perf.hourly[13][0][4] = 47;
    st.perf.hourly[13][0][5] = 1500;
    st.perf.hourly[13][0][6] = 900;
    st.econ.lifeCycleSavings = -2500;
    EXPECT_EQ(studyOutputValue(st, StudyOutput::SolarFraction), 47);
    EXPECT_EQ(studyOutputValue(st, StudyOutput::Efficiency), 12.5);
    EXPECT_EQ(studyOutputValue(st, StudyOutput::EnergySold), 1500);
    EXPECT_EQ(studyOutputValue(st, StudyOutput::EnergyBought), 900);
    EXPECT_EQ(studyOutputValue(st, StudyOutput::LifeCycleSavings), -2500);
    EXPECT_STREQ(studyOutputInfo(StudyOutput::EnergySold).axisTitle, "Electricity Sold [kW-hrs]");
    EXPECT_EQ(studyOutputInfo(StudyOutput::SolarFraction).decimals, 1);
    EXPECT_STREQ(studyOutputInfo(StudyOutput::LifeCycleSavings).axisTitle, "Life-Cycle Savings [$]");
    st.cs.windowType[2] = 0;
    EXPECT_FALSE(studyOutputAvailable(st.cs, StudyOutput::LifeCycleSavings));
    EXPECT_TRUE(studyOutputAvailable(st.cs, StudyOutput::EnergyBought));
    st.cs.windowType[2] = 1;
    EXPECT_TRUE(studyOutputAvailable(st.cs, StudyOutput::LifeCycleSavings));
}

// A study over the array area of the default case: solar energy and energy sold rise with the
// area, the curve is built as plotted, and its tenth point is what the command-line calculator
// gives for the case saved with the high area.
TEST(ParametricStudy, ArrayAreaStudyOfTheDefaultCase) {
    auto st = defaultCase();
    ASSERT_TRUE(st);
    const std::vector<StudyRow> rows = studyRows(*st);
    const StudyRow* area = rowNamed(rows, "Array area");
    ASSERT_NE(area, nullptr);
    const int kind = st->cs.windowType[1];
    const ParamBlock before = st->cs.params;
    const std::int16_t systemType = st->calc.systemType;

    std::vector<double> solar;
    const CaseCalculation recordSolar = [&](AppState& s, std::string& error) {
        const bool ok = calculateCase(s, error);
        solar.push_back(s.perf.hourly[13][0][1]);
        return ok;
    };
    StudyRequest rq = requestFor(*area, 10, 100, StudyOutput::EnergySold);
    rq.symbols = false;
    rq.gridLines = false;
    rq.smooth = true;
    const StudyOutcome o = runParametricStudy(*st, rq, recordSolar);
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_EQ(solar.size(), static_cast<std::size_t>(StudyRuns)); // results were not valid: no recalculation
    for (std::size_t i = 1; i < solar.size(); ++i) {
        EXPECT_GT(solar[i], solar[i - 1]) << i;
        EXPECT_GE(o.y[i], o.y[i - 1]) << i;
    }
    EXPECT_GT(o.y.back(), o.y.front());
    EXPECT_EQ(st->cs.params, before);
    EXPECT_EQ(st->calc.systemType, systemType);
    EXPECT_FALSE(st->run.resultsValid);
    EXPECT_FALSE(o.resultsRecalculated);

    const Curve& c = o.curve;
    EXPECT_EQ(c.number, 1);
    ASSERT_EQ(c.pointCount(), StudyRuns);
    for (std::size_t i = 0; i < StudyRuns; ++i) {
        EXPECT_EQ(c.x[i], o.x[i]);
        EXPECT_EQ(c.y[i], o.y[i]);
    }
    EXPECT_EQ(c.firstSourceRow, 1);
    EXPECT_EQ(c.lastSourceRow, 10);
    EXPECT_EQ(c.symbol, 0);
    EXPECT_EQ(c.colour, 0);
    EXPECT_EQ(c.line, SolidLine);
    EXPECT_TRUE(c.smooth);
    EXPECT_TRUE(c.ownYScale);
    const CurveAxis& x = c.axis[AxisX];
    EXPECT_EQ(x.minimum, 10);
    EXPECT_EQ(x.maximum, 100);
    EXPECT_EQ(x.majorIntervals, 9);
    EXPECT_EQ(x.labelFormat, (NumberFormat{FixedDecimal, 2}));
    EXPECT_EQ(x.title.utf8(), studyAxisTitle(*area));
    EXPECT_FALSE(x.gridLines);
    const CurveAxis& y = c.axis[AxisY];
    EXPECT_EQ(y.majorIntervals, 5);
    EXPECT_EQ(y.labelFormat, (NumberFormat{FixedDecimal, 0}));
    EXPECT_EQ(y.title.utf8(), "Electricity Sold [kW-hrs]");
    EXPECT_LE(y.minimum, o.y.front());
    EXPECT_GE(y.maximum, o.y.back());

    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    AppState saved = *st;
    saved.cs.params.set(1, kind, area->item, 100);
    std::string error;
    ASSERT_TRUE(saveCaseFile(dir.file("area100.PVZ"), saved, WindowLayout{}, error)) << error;
    const std::vector<double> year = yearRowOfTool(dir.file("area100.PVZ"), dir);
    ASSERT_EQ(year.size(), 6u);
    EXPECT_DOUBLE_EQ(o.y.back(), year[4]);
}

TEST(ParametricStudy, ValidResultsAreTheCaseAgainAfterTheStudy) {
    auto st = testfix::makeCase(1, 1, true);
    std::string error;
    ASSERT_TRUE(calculateCase(*st, error)) << error;
    st->run.resultsValid = true;
    const PerformanceResults results = st->perf;
    const double savings = st->econ.lifeCycleSavings;

    const std::vector<StudyRow> rows = studyRows(*st);
    const StudyRow& efficiency = *rowNamed(rows, "Array reference efficiency");
    const StudyOutcome o =
        runParametricStudy(*st, requestFor(efficiency, 0.10, 0.19, StudyOutput::LifeCycleSavings));
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_TRUE(o.resultsRecalculated);
    EXPECT_TRUE(st->run.resultsValid);
    EXPECT_EQ(std::memcmp(&st->perf.hourly, &results.hourly, sizeof results.hourly), 0);
    EXPECT_EQ(st->econ.lifeCycleSavings, savings);
    // Savings rise with the efficiency.
    EXPECT_LT(o.y.front(), o.y.back());
    EXPECT_NEAR(o.curve.axis[AxisX].minimum, 0.10, 0);
    EXPECT_EQ(o.curve.axis[AxisX].labelFormat.Digits, 3);
}

// However a study ends, the parameter block (a series marker included) and the calculation's
// system kind are what they were, and no curve is made from the runs that did finish.
TEST(ParametricStudy, FailedRunsRestoreTheCaseAndNameTheValue) {
    struct Case {
        const char* what;
        int failingRun; // 0-based
        enum { Refuse, Throw, NotANumber } how;
        const char* expected;
    };
    const Case cases[] = {
        {"a run refused by the calculation", 3, Case::Refuse,
         "The calculation with Array reference efficiency = 0.13 failed: no sun"},
        {"a run that throws", 0, Case::Throw,
         "The calculation with Array reference efficiency = 0.1 failed: boom"},
        {"a run without a number", 9, Case::NotANumber,
         "The calculation with Array reference efficiency = 0.19 gives no valid number for the Solar "
         "Fraction."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = testfix::makeCase(1, 1, true);
        testfix::setMonthly(*st, 2, 1, 1, 3, {0, .1, .1, .1, .1, .12, .12, .12, .12, .1, .1, .1, .1});
        st->calc.systemType = 2; // left over from an earlier calculation: restored as it was
        st->run.resultsValid = true;
        const ParamBlock before = st->cs.params;
        int runs = 0;
        const CaseCalculation failing = [&](AppState& s, std::string& error) {
            const int run = runs++;
            if (run == c.failingRun && c.how == Case::Throw) throw std::range_error("boom");
            if (run == c.failingRun && c.how == Case::Refuse) {
                error = "no sun";
                return false;
            }
            s.perf.hourly[13][0][4] = run == c.failingRun ? std::nan("") : 40.0;
            return run < StudyRuns; // the recalculation after the study succeeds too
        };
        const std::vector<StudyRow> rows = studyRows(*st);
        const StudyRow& efficiency = *rowNamed(rows, "Array reference efficiency");
        const StudyOutcome o =
            runParametricStudy(*st, requestFor(efficiency, 0.10, 0.19, StudyOutput::SolarFraction), failing);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, c.expected);
        EXPECT_EQ(o.curve.pointCount(), 0);
        EXPECT_EQ(st->cs.params, before);
        EXPECT_TRUE(isSeriesMarker(st->cs.params.get(1, 1, 3)));
        EXPECT_EQ(st->calc.systemType, 2);
        EXPECT_EQ(runs, c.failingRun + 2); // the failing run, then the recalculation of the case
    }
}

// A CPC's concentration ratio: a bound of 0 is refused as the field refuses it, the bounds offered
// are ones the calculation takes, and a study reaching past 1/sin of the half-angle stops at the
// first run beyond it with the calculation's words, the case as it was.
TEST(ParametricStudy, ConcentrationRatioOfACpcStaysWithinItsHalfAngle) {
    auto st = testfix::makeCase(1, 2, false); // ratio 2.5 at a half-angle of 20°: 1/sin 20° = 2.92
    const std::vector<StudyRow> rows = studyRows(*st);
    StudyRow ratio = *rowNamed(rows, "Concentration ratio");
    EXPECT_EQ(studyBoundProblem(ratio, 0), "This parameter must have a positive value.");
    ratio.low = 1;
    ratio.high = 5;
    chooseStudyBounds(*st, ratio, calculateCase);
    for (const double bound : {ratio.low, ratio.high}) {
        auto trial = std::make_unique<AppState>(*st);
        trial->cs.params.set(1, 1, ratio.item, bound);
        std::string error;
        EXPECT_TRUE(calculateCase(*trial, error)) << bound << ": " << error;
    }

    const ParamBlock before = st->cs.params;
    const StudyOutcome o =
        runParametricStudy(*st, requestFor(ratio, 1, 5, StudyOutput::SolarFraction), calculateCase);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error,
              "The calculation with Concentration ratio = 3.22222 failed: Concentration ratio 3.22222 "
              "is more than a CPC with an acceptance half-angle of 20° can reach: the largest ratio "
              "allowed is 2.9238 (1/sin 20°, the limit of an ideal concentrator).");
    EXPECT_EQ(st->cs.params, before);
}

TEST(ParametricStudy, RefusesWhatItCannotRun) {
    auto st = testfix::makeCase(1, 1, false);
    const std::vector<StudyRow> rows = studyRows(*st);
    const StudyRow& efficiency = *rowNamed(rows, "Array reference efficiency");
    int runs = 0;
    const CaseCalculation counting = [&](AppState&, std::string&) { return ++runs > 0; };
    StudyOutcome o =
        runParametricStudy(*st, requestFor(efficiency, 0.1, 0.2, StudyOutput::LifeCycleSavings), counting);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.error.find("economics"), std::string::npos);
    o = runParametricStudy(*st, requestFor(efficiency, 0.2, 0.2, StudyOutput::Efficiency), counting);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(runs, 0);
}

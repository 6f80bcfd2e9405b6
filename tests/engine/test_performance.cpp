// The performance run: invariants over every system and array kind, the locations at the edges
// of the solar geometry, monthly series, and the inputs a run refuses (the unit systems are in
// test_calcunits.cpp).
#include "casefixture.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "engine/solar.h"
#include "model/casesetup.h"
#include "model/real48.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <stdexcept>

using namespace pvz;
using namespace pvz::testfix;

namespace {

const char* kSystemNames[4] = {"", "utility", "battery", "stand-alone"};
const char* kArrayNames[5] = {"", "flat-plate", "CPC", "one-axis", "two-axis"};

void runOk(AppState& st) {
    std::string error;
    ASSERT_TRUE(runPerformanceCalculation(st, error)) << error;
}

const HourResult& row(const AppState& st, int m, int h) {
    return st.perf.hourly[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)];
}

// The fixture's radiation at a latitude far from its own: no month above half of what reaches
// the top of the atmosphere there.
void keepRadiationPossible(AppState& st) {
    WeatherRecord& w = st.loc.weather;
    const double lat = w.latitude * solar::DegToRad;
    for (std::size_t m = 1; m <= 12; ++m) {
        const solar::MonthSun sun = solar::monthlySolarGeometry(
            MonthDeclination[m], sinDeclination()[m], cosDeclination()[m], std::sin(lat), std::cos(lat), 0);
        if (sun.sunRises) w.horizontalRadiation[m] = std::min(w.horizontalRadiation[m], sun.H0 / 2);
    }
}

// Relative closeness with a floor for values near 0.
void expectClose(double expected, double got, double rel = 1e-12) {
    EXPECT_NEAR(got, expected, rel * std::max(1.0, std::fabs(expected)));
}

} // namespace

TEST(PVCalc, InvariantsOnEverySystemAndArrayKind) {
    for (int sys = 1; sys <= 3; ++sys) {
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(::testing::Message() << kSystemNames[sys] << " / " << kArrayNames[kind]);
            auto st = makeCase(sys, kind, false);
            const ParamBlock before = st->cs.params;
            runOk(*st);
            EXPECT_TRUE(st->cs.params == before);

            double solar = 0, effSum = 0, load = 0, excess = 0, bought = 0;
            for (int m = 1; m <= 12; ++m) {
                const double d = DaysInMonth[static_cast<std::size_t>(m)] / 1000.0;
                double aux0 = 0, sold0 = 0;
                for (int h = 1; h <= 24; ++h) {
                    const HourResult& r = row(*st, m, h);
                    // the load is met or bought, hour by hour
                    expectClose(r[3], r[4] / 100 * r[3] + r[6]);
                    EXPECT_DOUBLE_EQ(
                        r[3], d * st->cs.load[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)]);
                    for (int c : {1, 3, 5, 6})
                        EXPECT_GE(r[c], 0) << "month " << m << " hour " << h << " column " << c;
                    EXPECT_GE(r[2], 0);
                    EXPECT_LT(r[2], 100);
                    EXPECT_GE(r[4], 0);
                    EXPECT_LE(r[4], 100 + 1e-9);
                    EXPECT_EQ(st->perf.auxEnergy[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)],
                              r[6]);
                    EXPECT_EQ(st->perf.soldEnergy[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)],
                              r[5]);
                    aux0 += r[6];
                    sold0 += r[5];
                }
                const HourResult& mr = row(*st, m, 0);
                expectClose(aux0, st->perf.auxEnergy[static_cast<std::size_t>(m)][0]);
                expectClose(sold0, st->perf.soldEnergy[static_cast<std::size_t>(m)][0]);
                EXPECT_EQ(mr[3], st->cs.load[static_cast<std::size_t>(m)][0]);
                expectClose(mr[3], mr[4] / 100 * mr[3] + mr[6]);
                if (sys != 2) {
                    EXPECT_EQ(mr[5], sold0);
                    EXPECT_EQ(mr[6], aux0);
                } else {
                    // the battery serves part of what the array alone left unmet
                    EXPECT_LE(mr[6], aux0 + 1e-9);
                    EXPECT_LE(mr[5], sold0 + 1e-9);
                }
                solar += mr[1];
                effSum += mr[2] * mr[1];
                load += mr[3];
                excess += mr[5];
                bought += (1 - mr[4] / 100) * mr[3];
            }
            // the year, formed from its months
            const HourResult& y = row(*st, 13, 0);
            expectClose(solar, y[1]);
            expectClose(effSum / solar, y[2]);
            expectClose(load, y[3]);
            expectClose(excess, y[5]);
            expectClose(bought, y[6]);
            expectClose((1 - y[6] / y[3]) * 100, y[4]);
            EXPECT_EQ(st->perf.annualLoad, y[3]);
            EXPECT_EQ(st->perf.annualAuxEnergy, y[6]);
            // a plausible year: efficiency below the reference product 0.12 x 0.9, not far below
            EXPECT_LT(y[2], 10.8);
            EXPECT_GT(y[2], kind == 2 ? 6.0 : 8.5);
            EXPECT_DOUBLE_EQ(st->perf.arrayArea, 30);
        }
    }
}

TEST(PVCalc, BatteryMeetsMoreOfTheLoadThanTheArrayAlone) {
    for (int kind = 1; kind <= 4; ++kind) {
        auto util = makeCase(1, kind, false);
        auto batt = makeCase(2, kind, false);
        runOk(*util);
        runOk(*batt);
        EXPECT_GT(row(*batt, 13, 0)[4], row(*util, 13, 0)[4]);
        // the hours are the same; only the month rows carry the storage correction
        EXPECT_EQ(row(*batt, 6, 12)[1], row(*util, 6, 12)[1]);
    }
}

// A larger array never meets less of the load, however large it grows: the share of the load
// met is worked out for the load, not as what is left of an output many orders larger. The
// year and each month, with a spread of the load (seven levels) and without.
TEST(PVCalc, FractionMetNeverFallsAsTheAreaGrows) {
    for (int system = 1; system <= 3; ++system)
        for (double sigma : {0.0, 20.0}) {
            SCOPED_TRACE(std::string(kSystemNames[system]) + ", sigma " + std::to_string(sigma));
            std::array<double, 14> last{};
            for (double area = 1; area <= 1.6e38; area *= 10) {
                SCOPED_TRACE(area);
                auto st = makeCase(system, 1, false);
                st->cs.params.set(1, system, 8, sigma);
                st->cs.params.set(1, system, system == 2 ? 11 : 9, area);
                runOk(*st);
                for (std::size_t m = 1; m <= 13; ++m) {
                    const double f = row(*st, static_cast<int>(m), 0)[4];
                    EXPECT_GE(f, last[m] - 1e-9) << "month " << m;
                    last[m] = f;
                }
            }
            // from the sunny hours alone the load is met whole at the end
            EXPECT_GT(last[13], 40);
        }
}

TEST(PVCalc, SunHoursAtTheEdgesOfTheGeometry) {
    // the equator: the sun is up from hour 7 to hour 18 in every month
    auto eq = makeCase(1, 1, false, 0.0);
    runOk(*eq);
    for (int m = 1; m <= 12; ++m)
        for (int h = 1; h <= 24; ++h) {
            const bool up = h >= 7 && h <= 18;
            EXPECT_EQ(row(*eq, m, h)[1] > 0, up) << "month " << m << " hour " << h;
        }
    // 70 N: no sunrise in January (nor December); the whole load is bought
    auto north = makeCase(1, 1, false, 70.0);
    keepRadiationPossible(*north);
    runOk(*north);
    for (int m : {1, 12})
        for (int h = 1; h <= 24; ++h) {
            const HourResult& r = row(*north, m, h);
            EXPECT_EQ(r[1], 0);
            EXPECT_EQ(r[2], 0);
            EXPECT_EQ(r[5], 0);
            EXPECT_EQ(r[4], 0);
            EXPECT_DOUBLE_EQ(r[6], r[3]);
        }
    EXPECT_GT(row(*north, 2, 0)[1], 0);
    // 80 N: the sun never sets in June
    auto polar = makeCase(1, 4, false, 80.0);
    keepRadiationPossible(*polar);
    runOk(*polar);
    for (int h = 1; h <= 24; ++h) EXPECT_GT(row(*polar, 6, h)[1], 0) << "hour " << h;
}

TEST(PVCalc, SouthFacingArrayIsSymmetricAboutNoon) {
    for (int kind : {1, 2, 4}) {
        auto st = makeCase(1, kind, false);
        runOk(*st);
        for (int m = 1; m <= 12; ++m)
            for (int h = 1; h <= 12; ++h)
                EXPECT_EQ(row(*st, m, h)[1], row(*st, m, 25 - h)[1]) << "month " << m << " hour " << h;
    }
}

TEST(PVCalc, HourWithoutEfficiencyBuysTheWholeLoad) {
    // a reference temperature far below the ambient leaves no efficiency in any hour
    auto st = makeCase(1, 1, false);
    st->cs.params.set(1, 1, 4, -300);
    runOk(*st);
    for (int m = 1; m <= 12; ++m)
        for (int h = 1; h <= 24; ++h) {
            const HourResult& r = row(*st, m, h);
            EXPECT_EQ(r[1], 0);
            EXPECT_EQ(r[2], 0);
            EXPECT_EQ(r[5], 0);
            EXPECT_EQ(r[4], 0);
            EXPECT_DOUBLE_EQ(r[6], r[3]);
        }
}

TEST(PVCalc, HourWithoutLoadSellsEverything) {
    auto st = makeCase(1, 1, false);
    st->cs.load[6][13] = 0;
    runOk(*st);
    const HourResult& r = row(*st, 6, 13);
    EXPECT_EQ(r[4], 100);
    EXPECT_EQ(r[6], 0);
    EXPECT_GT(r[5], 0);
}

TEST(PVCalc, SecondRunOverwritesEveryHour) {
    auto st = makeCase(1, 1, false);
    runOk(*st);
    auto fresh = makeCase(1, 1, false, 0.0);
    st->loc = fresh->loc;
    runOk(*st);
    runOk(*fresh);
    EXPECT_EQ(std::memcmp(&st->perf.hourly, &fresh->perf.hourly, sizeof fresh->perf.hourly), 0);
}

// ---- Monthly series ------------------------------------------------------------------------

TEST(PVCalcSeries, EachMonthUsesItsOwnValue) {
    // "% standard deviation of load" and "Array slope" given per month
    const std::array<double, 13> sigma = {0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 5};
    const std::array<double, 13> slope = {0, 60, 55, 45, 35, 25, 15, 10, 20, 30, 40, 50, 60};
    auto st = makeCase(1, 1, false);
    setMonthly(*st, 3, 1, 1, 8, sigma);
    setMonthly(*st, 7, 1, 1, 10, slope);
    const ParamBlock before = st->cs.params;
    runOk(*st);
    EXPECT_TRUE(st->cs.params == before); // the markers are back
    EXPECT_EQ(st->cs.params.get(1, 1, 8), -993);
    for (int m = 1; m <= 12; ++m) {
        auto plain = makeCase(1, 1, false);
        plain->cs.params.set(1, 1, 8, sigma[static_cast<std::size_t>(m)]);
        plain->cs.params.set(1, 1, 10, slope[static_cast<std::size_t>(m)]);
        runOk(*plain);
        for (int h = 0; h <= 24; ++h)
            for (int c = 1; c <= 6; ++c)
                EXPECT_EQ(row(*st, m, h)[c], row(*plain, m, h)[c]) << "month " << m << " hour " << h;
    }
}

TEST(PVCalcSeries, SeriesOfAnotherSystemKindIsLeftAlone) {
    auto st = makeCase(1, 1, false);
    auto ref = makeCase(1, 1, false);
    // a series of the battery slice's "% standard deviation of load", left from an earlier kind
    MonthArray a{};
    a.fill(90);
    a[0] = ownerKey(1, 2, 8);
    st->cs.monthlySeries[4] = a;
    st->cs.params.set(1, 2, 8, -994);
    const ParamBlock before = st->cs.params;
    runOk(*st);
    runOk(*ref);
    EXPECT_TRUE(st->cs.params == before);
    EXPECT_EQ(std::memcmp(&st->perf.hourly, &ref->perf.hourly, sizeof ref->perf.hourly), 0);
}

TEST(PVCalcSeries, EconomicsSeriesIsBackInPlaceAfterTheRun) {
    auto st = makeCase(1, 1, true);
    setMonthly(*st, 2, 2, 1, 21, {0, .1, .1, .1, .1, .1, .2, .2, .2, .1, .1, .1, .1});
    const ParamBlock before = st->cs.params;
    runOk(*st);
    EXPECT_TRUE(st->cs.params == before);
    EXPECT_EQ(st->cs.params.get(2, 1, 21), -992);
}

// ---- Refused inputs ---------------------------------------------------------------------------

TEST(PVCalcRefusals, DegenerateInputsAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        int sys, kind;
        std::function<void(AppState&)> change;
        std::vector<const char*> message;
    };
    const std::vector<Case> cases = {
        {"north pole", 1, 1, [](AppState& s) { s.loc.weather.latitude = 90; }, {"latitude", "90"}},
        {"south pole", 1, 4, [](AppState& s) { s.loc.weather.latitude = -90; }, {"latitude", "-90"}},
        {"CPC without concentration",
         1,
         2,
         [](AppState& s) { s.cs.params.set(1, 1, 13, 0); },
         {"Concentration ratio: This parameter must have a positive value (it is 0)."}},
        {"CPC without an axis orientation",
         1,
         2,
         [](AppState& s) { s.cs.params.set(1, 1, 12, 0); },
         {"Axis orientation (EW, NS): choose EW or NS (nothing is chosen)."}},
        {"CPC axis orientation past its list",
         2,
         2,
         [](AppState& s) { s.cs.params.set(1, 2, 14, 3); },
         {"Axis orientation (EW, NS): choose EW or NS (it is 3)."}},
        {"one-axis without concentration",
         3,
         3,
         [](AppState& s) { s.cs.params.set(1, 3, 12, 0); },
         {"Concentration Ratio", "above 0"}},
        {"two-axis without concentration",
         2,
         4,
         [](AppState& s) { s.cs.params.set(1, 2, 12, 0); },
         {"Concentration Ratio", "above 0"}},
        {"NOCT at 20 C",
         1,
         1,
         [](AppState& s) { s.cs.params.set(1, 1, 2, 20); },
         {"Cell temperature at NOCT conditions", "20 °C"}},
        {"NOCT below the ambient",
         1,
         1,
         [](AppState& s) { s.cs.params.set(1, 1, 2, 15); },
         {"Cell temperature at NOCT conditions", "must be above", "20 °C", "it is 15"}},
        {"no power conditioning",
         1,
         1,
         [](AppState& s) { s.cs.params.set(1, 1, 7, 0); },
         {"Power conditioning efficiency: This parameter must be > 0 and <= 1 (it is 0)."}},
        {"no battery",
         2,
         1,
         [](AppState& s) { s.cs.params.set(1, 2, 9, 0); },
         {"Effective battery capacity", "above 0"}},
        {"battery month without radiation",
         2,
         1,
         [](AppState& s) { s.loc.weather.horizontalRadiation[3] = 0; },
         {"battery", "Mar"}},
        {"battery in polar night",
         2,
         1,
         [](AppState& s) {
             s.loc.weather.latitude = 70;
             keepRadiationPossible(s);
         },
         {"battery", "Jan", "does not rise"}},
        {"missing radiation",
         1,
         1,
         [](AppState& s) { s.loc.weather.horizontalRadiation[4] = -999; },
         {"solar radiation", "Apr", "missing"}},
        {"negative radiation",
         1,
         1,
         [](AppState& s) { s.loc.weather.horizontalRadiation[5] = -3; },
         {"solar radiation", "May", "negative"}},
        {"missing temperature",
         1,
         1,
         [](AppState& s) { s.loc.weather.meanTemperature[6] = -999; },
         {"temperature", "Jun", "missing"}},
        {"missing reflectance",
         1,
         1,
         [](AppState& s) { s.loc.weather.groundReflectance[7] = -999; },
         {"reflectance", "Jul", "missing"}},
        {"negative reflectance",
         1,
         1,
         [](AppState& s) { s.loc.weather.groundReflectance[8] = -0.2; },
         {"reflectance", "Aug", "between 0 and 1", "(it is -0.2)"}},
        {"marker without a series",
         1,
         1,
         [](AppState& s) { s.cs.params.set(1, 1, 8, -995); },
         {"% standard deviation of load", "monthly values are missing"}},
        {"a month without power conditioning",
         1,
         1,
         [](AppState& s) {
             setMonthly(s, 2, 1, 1, 7, {0, .9, .9, 0, .9, .9, .9, .9, .9, .9, .9, .9, .9});
         },
         {"Power conditioning efficiency", "in Mar"}},
        {"a series value that is no number",
         1,
         1,
         [](AppState& s) {
             setMonthly(s, 2, 1, 1, 8, {0, 1, 1, 1, NAN, 1, 1, 1, 1, 1, 1, 1, 1});
         },
         {"% standard deviation of load", "Apr"}},
        {"a load that is no number",
         1,
         1,
         [](AppState& s) { s.cs.load[9][5] = NAN; },
         {"load", "Sep", "hour 4 - 5"}},
        {"no system kind", 1, 1, [](AppState& s) { s.calc.systemType = 0; }, {"system kind"}},
        {"rows not set up", 1, 1, [](AppState& s) { s.calc.mainRowCounts[1][1] = 0; }, {"rows"}},
        {"slice in other units", 1, 1, [](AppState& s) { s.cs.unitSystem = Eng; }, {"SI units", "English"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = makeCase(c.sys, c.kind, false);
        c.change(*st);
        const ParamBlock before = st->cs.params;
        const auto results = st->perf.hourly;
        std::string error;
        EXPECT_FALSE(runPerformanceCalculation(*st, error));
        for (const char* part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_TRUE(st->cs.params == before);
        EXPECT_EQ(std::memcmp(&results, &st->perf.hourly, sizeof results), 0);
    }
}

// An ideal two-dimensional concentrator of acceptance half-angle t concentrates at most 1/sin t;
// a CPC asking for more is refused, naming the ratio, the half-angle and the largest ratio
// allowed, written so that the value named is accepted. At the limit the case is calculated.
TEST(PVCalcRefusals, ACpcConcentratesNoMoreThanAnIdealConcentrator) {
    const double at20 = 1 / std::sin(20 * std::numbers::pi / 180); // 2.92380440...
    struct Case {
        const char* what;
        double ratio, halfAngle;
        std::string refusal; // empty: calculated
    };
    const std::vector<Case> cases = {
        {"at the limit of 20°", at20, 20, ""},
        {"the largest ratio the message names", 2.9238, 20, ""},
        {"just beyond 20°", at20 * (1 + 1e-6), 20,
         "Concentration ratio 2.92381 is more than a CPC with an acceptance half-angle of 20° can reach: "
         "the largest ratio allowed is 2.9238 (1/sin 20°, the limit of an ideal concentrator)."},
        {"the concentrator no one can build", 5, 20,
         "Concentration ratio 5 is more than a CPC with an acceptance half-angle of 20° can reach: the "
         "largest ratio allowed is 2.9238 (1/sin 20°, the limit of an ideal concentrator)."},
        {"at the limit of 30°", 2, 30, ""},
        {"just beyond 30°", 2.0001, 30,
         "Concentration ratio 2.0001 is more than a CPC with an acceptance half-angle of 30° can reach: the "
         "largest ratio allowed is 2 (1/sin 30°, the limit of an ideal concentrator)."},
        {"a hair beyond 30°", 2.000002, 30,
         "Concentration ratio 2.000002 is more than a CPC with an acceptance half-angle of 30° can reach: "
         "the "
         "largest ratio allowed is 2 (1/sin 30°, the limit of an ideal concentrator)."},
        {"no concentration at 90°", 1, 90, ""},
        {"a wider half-angle concentrates nothing", 1.01, 120,
         "Concentration ratio 1.01 is more than a CPC with an acceptance half-angle of 120° can reach: the "
         "largest ratio allowed is 1 (from a half-angle of 90° on, an ideal concentrator concentrates "
         "nothing)."},
        {"a half-angle of 0° takes in no light", 50, 0,
         "Acceptance half-angle: This parameter must be > 0 and <= 180 (it is 0)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = makeCase(1, 2, false);
        st->cs.params.set(1, 1, 13, c.ratio);
        st->cs.params.set(1, 1, 14, c.halfAngle);
        const ParamBlock before = st->cs.params;
        std::string error;
        EXPECT_EQ(runPerformanceCalculation(*st, error), c.refusal.empty()) << error;
        EXPECT_EQ(error, c.refusal);
        EXPECT_TRUE(st->cs.params == before);
    }
}

// Given per month, each month's pair is checked: the month that breaks the limit is named.
TEST(PVCalcRefusals, ACpcPairGivenPerMonthIsCheckedMonthByMonth) {
    auto st = makeCase(2, 2, false); // battery storage: the CPC rows are items 15 and 16
    st->cs.params.set(1, 2, 15, 3);
    setMonthly(*st, 4, 1, 2, 16, {0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15});
    runOk(*st); // 1/sin 15° = 3.86
    st->cs.monthlySeries[4]->at(7) = 20;
    std::string error;
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_EQ(error,
              "Concentration ratio 3 in Jul is more than a CPC with an acceptance half-angle of 20° can "
              "reach: the largest ratio allowed is 2.9238 (1/sin 20°, the limit of an ideal concentrator).");
    // a ratio given per month of 0 is refused as the field refuses it
    st->cs.monthlySeries[4]->at(7) = 15;
    setMonthly(*st, 5, 1, 2, 15, {0, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3, 3, 3});
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_EQ(error, "Concentration ratio: This parameter must have a positive value (it is 0 in Apr).");
}

// A concentrator's ratio below 1 makes the array take in more than the sunlight on it: the
// efficiency that comes out above 100 % is refused naming the ratio, not the cell's rows.
TEST(PVCalcRefusals, AnEfficiencyAbove100FromARatioBelowOneNamesTheRatio) {
    auto st = makeCase(1, 2, false);
    st->cs.params.set(1, 1, 3, 0.2); // reference efficiency
    st->cs.params.set(1, 1, 13, 0.105);
    std::string error;
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_EQ(error.rfind("The array efficiency of ", 0), 0u) << error;
    EXPECT_NE(error.find(" %: Concentration ratio is 0.105, and a concentrator's ratio below 1 gives the "
                         "array more than the sunlight on it. Enter a ratio of 1 or more."),
              std::string::npos)
        << error;

    // given per month, the month of the efficiency is the month named
    st = makeCase(1, 2, false);
    st->cs.params.set(1, 1, 3, 0.2);
    setMonthly(*st, 3, 1, 1, 13, {0, 1, 1, 1, 1, 1, 1, 1, 0.105, 1, 1, 1, 1});
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_EQ(error.rfind("The array efficiency of Aug", 0), 0u) << error;
    EXPECT_NE(error.find("Concentration ratio is 0.105 in Aug,"), std::string::npos) << error;

    // a ratio of 1 or more leaves the cell's rows as the cause
    st = makeCase(1, 1, false);
    st->cs.params.set(1, 1, 4, 5000);
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_NE(error.find("check the array's reference efficiency"), std::string::npos) << error;
}

TEST(PVCalcRefusals, NOCTJustAboveTheAmbientStillRuns) {
    // 68 F in English units converts to 20.000016 C: no division by zero there
    auto st = makeCase(1, 1, false);
    st->cs.params.set(1, 1, 2, 20.000016);
    runOk(*st);
}

TEST(PVCalcRefusals, ResultThatIsNoNumberIsAnError) {
    // every hourly load is a finite number, but the year's total overflows
    auto st = makeCase(1, 1, false);
    for (auto& month : st->cs.load)
        for (double& w : month) w = 1.5e308;
    const ParamBlock before = st->cs.params;
    std::string error;
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_NE(error.find("load of the year"), std::string::npos) << error;
    EXPECT_NE(error.find("not valid"), std::string::npos) << error;
    EXPECT_TRUE(st->cs.params == before);

    auto ok = makeCase(1, 1, false);
    runOk(*ok);
    EXPECT_TRUE(performanceResultsFinite(*ok, error));
    ok->perf.hourly[13][0][2] = NAN;
    EXPECT_FALSE(performanceResultsFinite(*ok, error));
    EXPECT_NE(error.find("array efficiency of the year"), std::string::npos) << error;
}

TEST(PVCalc, YearWithoutSolarEnergyHasEfficiencyZero) {
    // no radiation at all: the months have efficiency 0, and so has the year
    auto st = makeCase(1, 1, false);
    for (std::size_t m = 1; m <= 12; ++m) st->loc.weather.horizontalRadiation[m] = 0;
    runOk(*st);
    EXPECT_EQ(row(*st, 13, 0)[1], 0);
    EXPECT_EQ(row(*st, 13, 0)[2], 0);
    EXPECT_EQ(row(*st, 13, 0)[4], 0);
}

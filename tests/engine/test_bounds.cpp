// Cases that once gave impossible results, made by small edits of the bytes of the shipped
// default case: each is either refused with its message or calculated within the bounds that
// energy balance sets (engine/resultbounds.h).
#include "casefixture.h"
#include "engine/arrayperf.h"
#include "engine/calcmsg.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "engine/resultbounds.h"
#include "engine/solar.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "model/numfmt.h"
#include "model/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using namespace pvz;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes defaultCase() {
    std::ifstream in(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Offsets in a case file (model/casefile.h) and in its location record.
constexpr std::size_t kLoadAt = 17, kWindow1KindAt = 2619, kRecordAt = 2663, kParamsAt = 3286;
constexpr std::size_t kRecordH9 = 65;

void putReal(Bytes& b, std::size_t at, double v) {
    const auto r = encodeReal48(v);
    ASSERT_TRUE(r.has_value()) << v;
    std::memcpy(b.data() + at, r->data(), 6);
}
void putParam(Bytes& b, int window, int kind, int item, double v) {
    putReal(b, kParamsAt + ParamBlock::offset(window, kind, item), v);
}
void putLoad(Bytes& b, int m, int h, double w) {
    std::memcpy(b.data() + kLoadAt + (static_cast<std::size_t>(m) * 25 + static_cast<std::size_t>(h)) * 8, &w,
                8);
}
void putRadiation(Bytes& b, int m, double H) {
    putReal(b, kRecordAt + kRecordH9 + 6 * static_cast<std::size_t>(m), H);
}
// The radiation of month m that gives the clearness index KT at the default location (SI).
double radiationFor(const Bytes& b, int m, double KT) {
    const double lat = decodeReal48(b.data() + kRecordAt + 35);
    const auto mi = static_cast<std::size_t>(m);
    const double sinLat = std::sin(lat * solar::DegToRad), cosLat = std::cos(lat * solar::DegToRad);
    return KT * solar::monthlySolarGeometry(MonthDeclination[mi], sinDeclination()[mi], cosDeclination()[mi],
                                            sinLat, cosLat, 1)
                    .H0;
}

struct Outcome {
    bool calculated = false;
    std::string error;
    std::unique_ptr<AppState> st;
};

Outcome calculate(const Bytes& bytes) {
    Outcome o;
    o.st = std::make_unique<AppState>();
    WindowLayout layout;
    if (!parseCaseFile(bytes, o.st->cs, o.st->loc, layout, o.error)) return o;
    prepareCaseForCalculation(*o.st);
    if (!runPerformanceCalculation(*o.st, o.error)) return o;
    if (o.st->cs.windowType[2] == 1 && !runEconomicsCalculation(*o.st, o.error)) return o;
    o.calculated = true;
    return o;
}

} // namespace

TEST(ImpossibleResults, EditedDefaultCasesAreRefusedOrStayWithinTheBounds) {
    const Bytes base = defaultCase();
    ASSERT_GT(base.size(), CaseFileBaseSize);
    ASSERT_EQ(base[16], 0) << "the edits below are in SI units";
    struct Case {
        const char* what;
        std::function<void(Bytes&)> edit;
        const char* refusal; // nullptr: calculated within the bounds
    } cases[] = {
        {"the default case", [](Bytes&) {}, nullptr},
        {"May at 10 kJ/m2 a day", [](Bytes& b) { putRadiation(b, 5, 10); }, nullptr},
        {"May at 1e-10 kJ/m2 a day", [](Bytes& b) { putRadiation(b, 5, 1e-10); }, nullptr},
        {"June at a clearness index of 0.8", [](Bytes& b) { putRadiation(b, 6, radiationFor(b, 6, 0.8)); },
         nullptr},
        {"June at a clearness index of 0.999",
         [](Bytes& b) { putRadiation(b, 6, radiationFor(b, 6, 0.999)); }, nullptr},
        // more than reaches the top of the atmosphere
        {"June at a clearness index of 1.3", [](Bytes& b) { putRadiation(b, 6, radiationFor(b, 6, 1.3)); },
         "The solar radiation of the location \"Denver Intl AP CO\" in Jun is 53587.4 kJ/m^2: it must be "
         "below "
         "41302.9 kJ/m^2, the radiation that reaches the top of the atmosphere at latitude 39.833° in that "
         "month."},
        {"January at 5e6 kJ/m2 a day", [](Bytes& b) { putRadiation(b, 1, 5e6); },
         "The solar radiation of the location \"Denver Intl AP CO\" in Jan is 5e+06 kJ/m^2: it must be below "
         "15204.9 kJ/m^2, the radiation that reaches the top of the atmosphere at latitude 39.833° in that "
         "month."},
        {"a flipped byte in March's radiation",
         [](Bytes& b) { b[kRecordAt + kRecordH9 + 6 * 3] ^= 0x40; }, // the exponent: x 2^64
         "The solar radiation of the location \"Denver Intl AP CO\" in Mar is 3.09549e+23 kJ/m^2: it must be "
         "below "
         "27340.4 kJ/m^2, the radiation that reaches the top of the atmosphere at latitude 39.833° in that "
         "month."},
        // a cell far colder than its reference temperature: more electricity than sunlight
        {"a reference temperature of 5000 C", [](Bytes& b) { putParam(b, 1, 1, 4, 5000); },
         "The array efficiency of Jan would be 362.968 %, and no array turns more than the sunlight on it "
         "into "
         "electricity: check the array's reference efficiency, reference temperature and temperature "
         "coefficient."},
        {"a whole year at a clearness index of 0.85, with a spread load",
         [](Bytes& b) {
             for (int m = 1; m <= 12; ++m) putRadiation(b, m, radiationFor(b, m, 0.85));
             putParam(b, 1, 1, 8, 100);
         },
         nullptr},
        {"battery storage with a small battery in a clear June",
         [](Bytes& b) {
             b[kWindow1KindAt] = 2;
             putParam(b, 1, 2, 9, 1);
             putRadiation(b, 6, radiationFor(b, 6, 0.8));
         },
         nullptr},
        {"stand-alone in a dull May",
         [](Bytes& b) {
             b[kWindow1KindAt] = 3;
             putRadiation(b, 5, 10);
         },
         nullptr},
        {"a May whose only load is a trace at night",
         [](Bytes& b) {
             for (int h = 1; h <= 24; ++h) putLoad(b, 5, h, h == 21 ? 1.5e-154 : 0);
         },
         nullptr},
        {"a reference efficiency of 20", [](Bytes& b) { putParam(b, 1, 1, 3, 20); },
         "Array reference efficiency: This parameter must be > 0 and <= 1 (it is 20)."},
        {"an array area of -30", [](Bytes& b) { putParam(b, 1, 1, 9, -30); },
         "Array area (no. of panels X panel area): This parameter value must be >= 0 (it is -30)."},
        {"a load deviation of 1000 %", [](Bytes& b) { putParam(b, 1, 1, 8, 1000); },
         "% standard deviation of load: This parameter must be >= 0.00 and <= 100.00 (it is 1000)."},
        {"a slope of 200 degrees", [](Bytes& b) { putParam(b, 1, 1, 10, 200); },
         "Array slope: This parameter must be >= 0 and <= 180 (it is 200)."},
        {"a cell temperature at NOCT of 15 C", [](Bytes& b) { putParam(b, 1, 1, 2, 15); },
         "Cell temperature at NOCT conditions must be above the ambient temperature at NOCT conditions, "
         "20 °C (it is 15)."},
        {"a mortgage rate of 1e30 %", [](Bytes& b) { putParam(b, 2, 1, 5, 1e30); },
         "Annual mortgage interest rate: This parameter must be >= 0.0 and <= 100.0 (it is 1e+30)."},
        {"an electricity price of -1", [](Bytes& b) { putParam(b, 2, 1, 21, -1); },
         "Price of electricity: This parameter value must be >= 0 (it is -1)."},
        {"a negative hour of load", [](Bytes& b) { putLoad(b, 7, 14, -500); },
         "The load of Jul, hour 13 - 14, must not be negative (it is -500 W)."},
        {"an hour of load that is no number", [](Bytes& b) { putLoad(b, 2, 3, std::nan("")); },
         "The load of Feb, hour 2 - 3, is not a number."},
        {"an infinite hour of load", [](Bytes& b) { putLoad(b, 12, 24, INFINITY); },
         "The load of Dec, hour 23 - 24, is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = base;
        c.edit(bytes);
        const Outcome o = calculate(bytes);
        if (c.refusal) {
            EXPECT_FALSE(o.calculated);
            EXPECT_EQ(o.error, c.refusal);
            continue;
        }
        ASSERT_TRUE(o.calculated) << o.error;
        std::string error;
        EXPECT_TRUE(performanceResultsWithinBounds(*o.st, error)) << error;
        // every month: what is sold comes out of the conditioned output of the sunlight it saw
        for (std::size_t m = 1; m <= 12; ++m) {
            const HourResult& r = o.st->perf.hourly[m][0];
            EXPECT_LE(r[5], r[1] * r[2] / 100 * (1 + 1e-12) + 1e-9) << "month " << m;
        }
    }
}

// A location no place on Earth has is refused, naming the location; the limits themselves are
// calculated.
TEST(ImpossibleResults, LocationsNoPlaceHasAreRefused) {
    const Bytes base = defaultCase();
    ASSERT_GT(base.size(), CaseFileBaseSize);
    ASSERT_EQ(base[16], 0) << "the edits below are in SI units";
    constexpr std::size_t kLatitude = 35, kH9 = kRecordH9, kT9 = 143, kRho = 377;
    const auto put = [](std::size_t series, int m, double v) {
        return [=](Bytes& b) { putReal(b, kRecordAt + series + 6 * static_cast<std::size_t>(m), v); };
    };
    const Outcome plain = calculate(base);
    ASSERT_TRUE(plain.calculated) << plain.error;
    const std::string place = "the location \"" + plain.st->loc.weather.cityName.utf8() + "\"";
    const std::string temperature = "The mean temperature of " + place +
                                    " in Jul must lie between -90 °C and "
                                    "60 °C, the monthly means a place on "
                                    "Earth can have (it is ";
    const std::string reflectance =
        "The ground reflectance of " + place + " in Feb must lie between 0 and 1 (it is ";
    struct Case {
        const char* what;
        std::function<void(Bytes&)> edit;
        std::string refusal; // empty: calculated
    } cases[] = {
        {"reflectance 0", put(kRho, 2, 0), ""},
        {"reflectance 1", put(kRho, 2, 1), ""},
        {"reflectance 1.0001", put(kRho, 2, 1.0001), reflectance + "1.0001)."},
        {"reflectance 2", put(kRho, 2, 2), reflectance + "2)."},
        {"reflectance 1e30", put(kRho, 2, 1e30), reflectance + "1e+30)."},
        {"reflectance a hair above 1", put(kRho, 2, 1.000000001), reflectance + "1.000000001)."},
        {"temperature -90 C", put(kT9, 7, -90), ""},
        {"temperature 60 C", put(kT9, 7, 60), ""},
        {"temperature 1000 C", put(kT9, 7, 1000), temperature + "1000 °C)."},
        {"temperature 1e30 C", put(kT9, 7, 1e30), temperature + "1e+30 °C)."},
        {"temperature 1.7e38 C", put(kT9, 7, 1.7e38), temperature + "1.7e+38 °C)."},
        {"temperature a hair above 60 C", put(kT9, 7, 60.00001), temperature + "60.00001 °C)."},
        {"temperature -90.5 C", put(kT9, 7, -90.5), temperature + "-90.5 °C)."},
        {"latitude a hair beyond 90", put(kLatitude, 0, 90.0000001),
         "The latitude of " + place + " must be greater than -90° and less than 90° (it is 90.0000001°)."},
        {"latitude 90", put(kLatitude, 0, 90),
         "The latitude of " + place + " must be greater than -90° and less than 90° (it is 90°)."},
        {"a negative radiation, with its unit", put(kH9, 4, -5),
         "The solar radiation of " + place + " in Apr must not be negative (it is -5 kJ/m^2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = base;
        c.edit(bytes);
        const Outcome o = calculate(bytes);
        if (c.refusal.empty()) {
            EXPECT_TRUE(o.calculated) << o.error;
            continue;
        }
        EXPECT_FALSE(o.calculated);
        EXPECT_EQ(o.error, c.refusal);
    }
    // A latitude a hair short of the pole is named with the digits that keep it off the pole.
    Bytes polar = base;
    put(kLatitude, 0, 89.999999)(polar);
    put(kH9, 6, 60000)(polar);
    const Outcome o = calculate(polar);
    EXPECT_FALSE(o.calculated);
    EXPECT_NE(o.error.find(" kJ/m^2, the radiation that reaches the top of the atmosphere at latitude "
                           "89.999999° in that month."),
              std::string::npos)
        << o.error;
}

// A value refused a hair beyond its limit is written with the digits that tell it from the
// limit, and the limit so that it is allowed.
TEST(ImpossibleResults, MessagesTellAValueFromItsLimit) {
    const Bytes base = defaultCase();
    struct Case {
        const char* what;
        std::function<void(Bytes&)> edit;
        std::string refusal;
    } cases[] = {
        {"a reference efficiency a hair above 1", [](Bytes& b) { putParam(b, 1, 1, 3, 1.0000001); },
         "Array reference efficiency: This parameter must be > 0 and <= 1 (it is 1.0000001)."},
        {"a reference efficiency of 0", [](Bytes& b) { putParam(b, 1, 1, 3, 0); },
         "Array reference efficiency: This parameter must be > 0 and <= 1 (it is 0)."},
        {"a slope a hair above 180", [](Bytes& b) { putParam(b, 1, 1, 10, 180.0000001); },
         "Array slope: This parameter must be >= 0 and <= 180 (it is 180.0000001)."},
        {"a NOCT a hair above the ambient", [](Bytes& b) { putParam(b, 1, 1, 2, 19.9999999); },
         "Cell temperature at NOCT conditions must be above the ambient temperature at NOCT conditions, "
         "20 °C (it is 19.9999999)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = base;
        c.edit(bytes);
        const Outcome o = calculate(bytes);
        EXPECT_FALSE(o.calculated);
        EXPECT_EQ(o.error, c.refusal);
    }
}

TEST(ImpossibleResults, ValuesGivenPerMonthAreCheckedMonthByMonth) {
    auto st = testfix::makeCase(1, 1, true);
    testfix::setMonthly(*st, 1, 1, 1, 8, {0, 10, 10, 10, 150, 10, 10, 10, 10, 10, 10, 10, 10});
    std::string error;
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_EQ(
        error,
        "% standard deviation of load: This parameter must be >= 0.00 and <= 100.00 (it is 150 in Apr).");

    st = testfix::makeCase(1, 1, true);
    testfix::setMonthly(*st, 2, 2, 1, 29, {0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1});
    ASSERT_TRUE(runPerformanceCalculation(*st, error)) << error;
    EXPECT_FALSE(runEconomicsCalculation(*st, error));
    EXPECT_EQ(error, "$Sell/$Buy ratio: This parameter must have a positive value (it is 0 in Jul).");
}

// Rows of whole numbers take what their message states and nothing beyond it: the bound itself
// and 0.4 or 0.5 inside it are calculated, 0.4 or 0.5 outside it refused, with the row's words.
TEST(ImpossibleResults, WholeNumberRowsHoldTheirStatedBounds) {
    struct Row {
        int window, item;
        double lo, hi;
        const char* label;
        int digits;
        const char* years; // the words of the economics' own check of a number of years
    } rows[] = {
        {1, 8, 0, 100, "% standard deviation of load", 2, nullptr},
        {1, 10, 0, 180, "Array slope", 0, nullptr},
        {1, 11, 0, 180, "Array azimuth(South=0)", 0, nullptr},
        {2, 3, 1, 39, "Period of economic analysis", 1, " must be 1 to 39 years"}, // at least a year
        {2, 4, 0, 100, "% Down payment", 1, nullptr},
        {2, 6, 0, 39, "Term of mortgage", 0, " must be 0 to 39 years"},
        {2, 10, 0, 100, "Eff Fed.+State income tax rate", 1, nullptr},
        {2, 25, 1, 24, "Hour start on-peak rates (1..24)", 0, nullptr},
        {2, 26, 1, 24, "Hour stop on-peak rates (1..24)", 0, nullptr},
    };
    for (const Row& r : rows) {
        const NumberFormat form{FixedDecimal, static_cast<std::int16_t>(r.digits)};
        const std::string range = r.years ? std::string(r.years)
                                          : ": This parameter must be >= " + formatReal(r.lo, form) +
                                                " and <= " + formatReal(r.hi, form);
        for (const double bound : {r.lo, r.hi}) {
            const double outward = bound == r.lo ? -1 : 1;
            for (const double step : {0.0, -0.4, -0.5, 0.4, 0.5}) {
                const double v = bound + step * outward;
                SCOPED_TRACE(std::string(r.label) + " at " + std::to_string(v));
                auto st = testfix::makeCase(1, 1, true);
                st->cs.params.set(2, 1, 23, 1); // peak rates: the on-peak hours are read
                st->cs.params.set(r.window, 1, r.item, v);
                std::string error;
                const bool calculated =
                    runPerformanceCalculation(*st, error) && runEconomicsCalculation(*st, error);
                if (step <= 0) {
                    EXPECT_TRUE(calculated) << error;
                    continue;
                }
                EXPECT_FALSE(calculated);
                EXPECT_EQ(error, std::string(r.label) + range + " (it is " + calcmsg::num(v) + ").");
            }
        }
    }
    // A down payment of 100.4 % paid more than the investment and gave negative mortgage
    // payments; 100 % is the whole investment, and no mortgage.
    auto st = testfix::makeCase(1, 1, true);
    st->cs.params.set(2, 1, 4, 100);
    std::string error;
    ASSERT_TRUE(runPerformanceCalculation(*st, error)) << error;
    ASSERT_TRUE(runEconomicsCalculation(*st, error)) << error;
    EXPECT_EQ(st->econ.mortgagePayment, 0);
    EXPECT_DOUBLE_EQ(st->econ.downPaymentNet, st->econ.initialInvestment);
}

// A CPC's acceptance half-angle lies above 0: at 0 or below no concentration ratio is too large
// for it, and a ratio of 1e30 gave an incident radiation of 8.7e32.
TEST(ImpossibleResults, ACpcHalfAngleLiesAboveZero) {
    for (const double halfAngle : {0.0, -0.4, -0.5, 180.4}) {
        SCOPED_TRACE(halfAngle);
        auto st = testfix::makeCase(1, 2, false);
        st->cs.params.set(1, 1, 13, 1e30); // the concentration ratio
        st->cs.params.set(1, 1, 14, halfAngle);
        std::string error;
        EXPECT_FALSE(runPerformanceCalculation(*st, error));
        EXPECT_EQ(error, "Acceptance half-angle: This parameter must be > 0 and <= 180 (it is " +
                             calcmsg::num(halfAngle) + ").");
    }
    auto st = testfix::makeCase(1, 2, false);
    st->cs.params.set(1, 1, 13, 1); // from 90° on, a CPC concentrates nothing
    st->cs.params.set(1, 1, 14, 180);
    std::string error;
    EXPECT_TRUE(runPerformanceCalculation(*st, error)) << error;
}

TEST(ImpossibleResults, RowsTheRunDoesNotReadAreNotChecked) {
    // the rebate tiers without rebates, the on-peak rows without peak rates, the sell/buy ratio
    // of a system that sells nothing
    auto st = testfix::makeCase(2, 1, true);
    st->cs.params.set(2, 1, 14, 2);
    st->cs.params.set(2, 1, 15, 1e30);
    st->cs.params.set(2, 1, 23, 2);
    st->cs.params.set(2, 1, 25, 99);
    st->cs.params.set(2, 1, 29, -1);
    std::string error;
    ASSERT_TRUE(runPerformanceCalculation(*st, error)) << error;
    EXPECT_TRUE(runEconomicsCalculation(*st, error)) << error;
    // with rebates on, the first tier is read and refused
    st->cs.params.set(2, 1, 14, 1);
    EXPECT_FALSE(runEconomicsCalculation(*st, error));
    EXPECT_NE(error.find("% Rebate rate in tier 1"), std::string::npos) << error;
}

TEST(ImpossibleResults, TheBoundsCheckNamesTheFirstBrokenResult) {
    const Outcome o = calculate(defaultCase());
    ASSERT_TRUE(o.calculated) << o.error;
    struct Case {
        int m, h, c;
        double v;
        const char* message;
    } cases[] = {
        {6, 12, 4, 111.4, "The fraction of the load met of Jun, hour 11 - 12 is 111.4, outside 0 to 100 %."},
        {6, 12, 6, -2.67, "The energy bought of Jun, hour 11 - 12 is -2.67, below 0."},
        {5, 0, 2, 743,
         "The array efficiency of May is 743, above what the cell reaches at the ambient temperature."},
        {13, 0, 5, -1, "The energy sold or left over of the year is -1, below 0."},
        {3, 9, 1, NAN, "The solar energy of Mar, hour 8 - 9 is nan, not a finite number."},
    };
    for (const auto& c : cases) {
        AppState st = *o.st;
        st.perf.hourly[static_cast<std::size_t>(c.m)][static_cast<std::size_t>(c.h)][c.c] = c.v;
        std::string error;
        EXPECT_FALSE(performanceResultsWithinBounds(st, error));
        EXPECT_EQ(error, c.message);
    }
    // the cell at a cold January noon does better than at its reference temperature, but not by
    // a quarter
    AppState st = *o.st;
    st.perf.hourly[1][12][2] = 0.19 * 0.95 * 100 * 1.25;
    std::string error;
    EXPECT_FALSE(performanceResultsWithinBounds(st, error));
    EXPECT_NE(error.find("Jan, hour 11 - 12"), std::string::npos) << error;
}

TEST(ImpossibleResults, StorageGivesNoMoreThanItTookNorMoreThanTheShortfall) {
    struct Case {
        const char* what;
        double fm, loadM, excess, etaPc, capacity, KT, etaB;
    } cases[] = {
        {"clear month, battery about a day's load", 0.05, 500, 100, 0.9, 20000, 0.8, 0.85},
        {"clear month, large battery, small shortfall", 0.95, 500, 400, 0.9, 200000, 0.8, 0.85},
        {"dull month", 0.2, 500, 50, 0.9, 5000, 0.25, 0.85},
        {"a trace met of a huge load", 1e-169, 1.4e163, 0.32, 0.9, 1e4, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const arrayperf::StorageResult r =
            arrayperf::storageCorrection(c.fm, c.loadM, c.excess, c.etaPc, c.capacity, 0.030, c.KT, c.etaB);
        const double df = r.monthFraction - c.fm;
        EXPECT_GE(df, 0);
        EXPECT_LE(r.monthFraction, 1);
        EXPECT_LE(df * c.loadM, c.etaB * c.excess * (1 + 1e-12)); // no more out than went in
        EXPECT_GE(r.Excess, 0);
    }
}

TEST(ImpossibleResults, AChoiceHoldingAHugeNumberIsNoChoice) {
    // "Peak Rate Schedule" read from a file as 1.5e23: too large to be rounded, so neither "Yes"
    // nor "No", and the run asks for a choice
    auto st = testfix::makeCase(1, 1, true);
    st->cs.params.set(2, 1, 23, 1.5e23);
    st->cs.params.set(2, 1, 25, 99); // an on-peak hour that only peak rates would read
    std::string error;
    ASSERT_TRUE(runPerformanceCalculation(*st, error)) << error;
    EXPECT_FALSE(runEconomicsCalculation(*st, error));
    EXPECT_EQ(error, "Peak Rate Schedule (Yes, No): choose Yes or No (it is 1.5e+23).");
}

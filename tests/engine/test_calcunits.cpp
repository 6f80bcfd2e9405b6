// The calculation in the two unit systems: a case in English units is calculated switched to
// SI, so it gives the results of the same case switched to SI; calculating leaves the case in its
// units; the messages quote the values as the user sees them.
#include "casefixture.h"
#include "engine/calcmsg.h"
#include "engine/calculation.h"
#include "engine/solar.h"
#include "model/units.h"
#include "model/unitswitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace pvz;
using namespace pvz::testfix;

namespace {

const char* kSystemNames[4] = {"", "utility", "battery", "stand-alone"};
const char* kArrayNames[5] = {"", "flat-plate", "CPC", "one-axis", "two-axis"};

// The fixture case with a series in each window: the cell temperature at NOCT (a temperature, so
// the conversion's offset applies to every month) and the price of electricity.
std::unique_ptr<AppState> caseWithSeries(int sys, int kind, bool economics) {
    auto st = makeCase(sys, kind, economics);
    setMonthly(*st, 1, 1, sys, 2, {0, 44, 44, 45, 45, 46, 47, 47, 47, 46, 45, 44, 44});
    setMonthly(*st, 2, 2, 1, 21, {0, .10, .10, .11, .12, .12, .15, .15, .15, .12, .11, .10, .10});
    return st;
}

std::unique_ptr<AppState> switched(const AppState& st, UnitSystemType to) {
    auto copy = std::make_unique<AppState>(st);
    switchUnitSystem(*copy, to);
    return copy;
}

void calculate(AppState& st) {
    std::string error;
    ASSERT_TRUE(calculateCase(st, error)) << error;
}

// Every number of the results, named, in a fixed order: the hourly, monthly and yearly
// performance, the energy bought and sold, the month totals of the load, the annual values, the
// economics and the cash-flow table.
std::vector<std::pair<std::string, double>> resultNumbers(const AppState& st) {
    std::vector<std::pair<std::string, double>> out;
    const auto add = [&](const std::string& name, double v) { out.emplace_back(name, v); };
    const PerformanceResults& p = st.perf;
    for (std::size_t m = 1; m <= 13; ++m)
        for (std::size_t h = 0; h <= 24; ++h)
            for (int c = 1; c <= 6; ++c)
                add("hourly " + std::to_string(m) + "/" + std::to_string(h) + " col " + std::to_string(c),
                    p.hourly[m][h][c]);
    for (std::size_t m = 0; m <= 12; ++m) {
        add("load total " + std::to_string(m), st.cs.load[m][0]);
        for (std::size_t h = 0; h <= 24; ++h) {
            add("bought " + std::to_string(m) + "/" + std::to_string(h), p.auxEnergy[m][h]);
            add("sold " + std::to_string(m) + "/" + std::to_string(h), p.soldEnergy[m][h]);
        }
    }
    add("array area", p.arrayArea);
    add("annual load", p.annualLoad);
    add("annual bought", p.annualAuxEnergy);
    const EconomicsResults& e = st.econ;
    const std::pair<const char*, double> econ[] = {
        {"firstYearCostNoPV", e.firstYearCostNoPV},
        {"firstYearCostPV", e.firstYearCostPV},
        {"firstYearSoldValue", e.firstYearSoldValue},
        {"initialInvestment", e.initialInvestment},
        {"downPaymentNet", e.downPaymentNet},
        {"mortgagePayment", e.mortgagePayment},
        {"resaleValue", e.resaleValue},
        {"annualizedPayment", e.annualizedPayment},
        {"lifeCycleSavings", e.lifeCycleSavings},
        {"lccElectricity", e.lccElectricity},
        {"lccEquipment", e.lccEquipment},
        {"lccTotal", e.lccTotal},
        {"lccDownPayment", e.lccDownPayment},
        {"lccMortgage", e.lccMortgage},
        {"lccMaintenanceInsurance", e.lccMaintenanceInsurance},
        {"lccPropertyTax", e.lccPropertyTax},
        {"lccInterest", e.lccInterest},
        {"lccDepreciation", e.lccDepreciation},
        {"lccResale", e.lccResale},
        {"taxCredit", e.taxCredit},
        {"numYears", e.numYears},
        {"mortgageTerm", e.mortgageTerm},
    };
    for (const auto& [name, v] : econ) add(name, v);
    for (std::size_t r = 0; r < CashFlowRows; ++r)
        for (std::size_t c = 1; c <= 6; ++c)
            add("cash flow " + std::to_string(r) + "/" + std::to_string(c), e.cashFlow[r][c]);
    return out;
}

// Every result number of got within `rel` (relative) of want's; the first few that are not, named.
::testing::AssertionResult sameResults(const AppState& want, const AppState& got, double rel = 1e-9) {
    const auto a = resultNumbers(want), b = resultNumbers(got);
    std::ostringstream bad;
    int faults = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double x = a[i].second, y = b[i].second;
        if (x == y || std::fabs(x - y) <= rel * std::max(std::fabs(x), std::fabs(y))) continue;
        if (++faults <= 5) bad << "\n  " << a[i].first << ": " << x << " against " << y;
    }
    if (faults == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults << " numbers differ:" << bad.str();
}

// What the user has of the case: the case data (the load table without its month totals, which the
// calculation writes) and the location.
struct UserCase {
    CaseData cs;
    LocationData loc;
    explicit UserCase(const AppState& st) : cs(st.cs), loc(st.loc) {
        for (auto& month : cs.load) month[0] = 0;
    }
    bool operator==(const UserCase& o) const {
        return cs.unitSystem == o.cs.unitSystem && cs.params == o.cs.params && cs.load == o.cs.load &&
               cs.monthlySeries == o.cs.monthlySeries && cs.specialSeries == o.cs.specialSeries &&
               cs.windowType == o.cs.windowType && cs.arrayKind == o.cs.arrayKind &&
               loc.weather.horizontalRadiation == o.loc.weather.horizontalRadiation &&
               loc.weather.meanTemperature == o.loc.weather.meanTemperature &&
               loc.weather.secondTemperature == o.loc.weather.secondTemperature &&
               loc.weather.groundReflectance == o.loc.weather.groundReflectance &&
               loc.weather.baseTemperature == o.loc.weather.baseTemperature &&
               loc.annualMeanTemperature == o.loc.annualMeanTemperature &&
               loc.monthlyTemperatureSigma == o.loc.monthlyTemperatureSigma;
    }
};

} // namespace

TEST(CalcUnits, EnglishCaseGivesTheResultsOfTheCaseSwitchedToSI) {
    for (int sys = 1; sys <= 3; ++sys)
        for (int kind = 1; kind <= 4; ++kind)
            for (bool economics : {true, false}) {
                SCOPED_TRACE(::testing::Message() << kSystemNames[sys] << " / " << kArrayNames[kind]
                                                  << (economics ? " / economics" : ""));
                const auto si = caseWithSeries(sys, kind, economics);
                const auto english = switched(*si, Eng);
                ASSERT_EQ(english->cs.params.get(1, sys, 0), 1);
                const auto back = switched(*english, SI);
                const UserCase before(*english);
                calculate(*english);
                calculate(*back);
                EXPECT_TRUE(sameResults(*back, *english));
                // and the case is still the user's, in English units
                EXPECT_TRUE(UserCase(*english) == before);
                // the SI case it came from differs from both by the rounding of the converted inputs alone
                calculate(*si);
                EXPECT_TRUE(sameResults(*si, *english));
            }
}

TEST(CalcUnits, SwitchingBackAndForthAndCalculatingChangesNothing) {
    auto st = caseWithSeries(2, 3, true);
    calculate(*st);
    const AppState first = *st;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        switchUnitSystem(*st, Eng);
        calculate(*st);
        EXPECT_TRUE(sameResults(first, *st));
        switchUnitSystem(*st, SI);
        calculate(*st);
        EXPECT_TRUE(sameResults(first, *st));
    }
    // after the first round trip the values are the six-byte values of both unit systems
    const UserCase settled(*st);
    switchUnitSystem(*st, Eng);
    calculate(*st);
    switchUnitSystem(*st, SI);
    calculate(*st);
    EXPECT_TRUE(UserCase(*st) == settled);
}

TEST(CalcUnits, ResultsOfAnEnglishCaseAreInSIUnits) {
    // 100 ft^2 of array give the results of the 9.29 m^2 they are
    auto english = switched(*makeCase(1, 1, true), Eng);
    english->cs.params.set(1, 1, 9, 100);
    auto si = makeCase(1, 1, true);
    si->cs.params.set(1, 1, 9, toSI(4, 100));
    calculate(*english);
    calculate(*si);
    EXPECT_TRUE(sameResults(*si, *english));
    EXPECT_NEAR(english->perf.arrayArea, 9.29, 1e-9);
}

TEST(CalcUnits, RefusalsQuoteTheValuesAsTheUserSeesThem) {
    struct Case {
        const char* what;
        UnitSystemType units;
        std::function<void(AppState&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"NOCT below the ambient in F", Eng, [](AppState& s) { s.cs.params.set(1, 1, 2, 59); },
         "Cell temperature at NOCT conditions must be above the ambient temperature at NOCT conditions, "
         "68 °F (it is 59)."},
        {"NOCT below the ambient in C", SI, [](AppState& s) { s.cs.params.set(1, 1, 2, 15); },
         "Cell temperature at NOCT conditions must be above the ambient temperature at NOCT conditions, "
         "20 °C (it is 15)."},
        // at the ambient itself, refused alike in both units: 68 °F, which the unit switch makes
        // 20.000016 °C, is checked as entered
        {"NOCT at the ambient in F", Eng, [](AppState& s) { s.cs.params.set(1, 1, 2, 68); },
         "Cell temperature at NOCT conditions must be above the ambient temperature at NOCT conditions, "
         "68 °F (it is 68)."},
        {"NOCT at the ambient in C", SI, [](AppState& s) { s.cs.params.set(1, 1, 2, 20); },
         "Cell temperature at NOCT conditions must be above the ambient temperature at NOCT conditions, "
         "20 °C (it is 20)."},
        {"NOCT a hair below the ambient in F", Eng, [](AppState& s) { s.cs.params.set(1, 1, 2, 67.99999); },
         "Cell temperature at NOCT conditions must be above the ambient temperature at NOCT conditions, "
         "68 °F (it is 67.99999)."},
        {"a negative area in ft^2", Eng, [](AppState& s) { s.cs.params.set(1, 1, 9, -100); },
         "Array area (no. of panels X panel area): This parameter value must be >= 0 (it is -100)."},
        // the range of the coefficient holds in the units it is entered in: 150 per F is 270 per C
        {"a temperature coefficient out of range in F", Eng,
         [](AppState& s) { s.cs.params.set(1, 1, 5, 150); },
         "Array temperature coefficient * 1000: This parameter must be >= 0.000 and <= 100.000 (it is 150)."},
        {"a temperature below absolute zero in F", Eng,
         [](AppState& s) { s.loc.weather.meanTemperature[3] = -500; },
         "The mean temperature of the location \"Testville NM\" in Mar must lie between -130 °F and 140 °F, "
         "the "
         "monthly means a place on Earth can have (it is -500 °F)."},
        {"a temperature no place has in C", SI, [](AppState& s) { s.loc.weather.meanTemperature[7] = 1000; },
         "The mean temperature of the location \"Testville NM\" in Jul must lie between -90 °C and 60 °C, "
         "the "
         "monthly means a place on Earth can have (it is 1000 °C)."},
        {"a temperature a hair above the limit in F", Eng,
         [](AppState& s) { s.loc.weather.meanTemperature[7] = 140.0001; },
         "The mean temperature of the location \"Testville NM\" in Jul must lie between -130 °F and 140 °F, "
         "the "
         "monthly means a place on Earth can have (it is 140.0001 °F)."},
        {"a missing radiation in English units", Eng,
         [](AppState& s) { s.loc.weather.horizontalRadiation[4] = NoWeatherValue; },
         "The solar radiation of the location \"Testville NM\" in Apr is missing (-999)."},
        {"a negative radiation in English units", Eng,
         [](AppState& s) { s.loc.weather.horizontalRadiation[5] = -44; },
         "The solar radiation of the location \"Testville NM\" in May must not be negative (it is -44 "
         "Btu/ft^2)."},
        {"a negative radiation in SI", SI, [](AppState& s) { s.loc.weather.horizontalRadiation[6] = -5000; },
         "The solar radiation of the location \"Testville NM\" in Jun must not be negative (it is -5000 "
         "kJ/m^2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = switched(*makeCase(1, 1, true), c.units);
        c.change(*st);
        const UserCase before(*st);
        std::string error;
        EXPECT_FALSE(calculateCase(*st, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(UserCase(*st) == before);
    }
}

TEST(CalcUnits, EnglishValuesTheWindowsAcceptAreCalculated) {
    // 60 per F x 1000 is 108 per C: within the row's range as the user enters it
    auto english = switched(*makeCase(1, 1, false), Eng);
    english->cs.params.set(1, 1, 5, 60);
    calculate(*english);
    EXPECT_GT(english->perf.hourly[13][0][1], 0);
    // a cell temperature at NOCT a thousandth of a degree above the ambient's 68 °F
    english->cs.params.set(1, 1, 2, 68.001);
    calculate(*english);
    EXPECT_GT(english->perf.hourly[13][0][1], 0);
}

TEST(CalcUnits, TheStepsOfACalculationRunOnTheCaseInSI) {
    auto english = switched(*makeCase(3, 4, true), Eng);
    UnitSystemType seen = Eng;
    double radiation = 0;
    std::string error;
    ASSERT_TRUE(calculateCaseWith(*english, error, [&](AppState& si, std::string&) {
        seen = si.cs.unitSystem;
        radiation = si.loc.weather.horizontalRadiation[6];
        return true;
    }));
    EXPECT_EQ(seen, SI);
    EXPECT_NEAR(radiation, kH9[6], 1e-6);
    // a step that fails passes its message on
    EXPECT_FALSE(calculateCaseWith(*english, error, [](AppState&, std::string& e) {
        e = "refused";
        return false;
    }));
    EXPECT_EQ(error, "refused");
}

// A month's radiation on the ground must stay below what reaches the top of the atmosphere at the
// location's latitude (at 40 deg N in January about 15100 kJ/m^2 a day, over the month's days;
// 14971 on the day that stands for the month): at the limit and beyond it the case is refused
// with a message naming the location, the month and the limit, in the units the user sees; just
// below it the case is calculated.
TEST(CalcUnits, RadiationAboveTheTopOfTheAtmosphereIsRefused) {
    const double latitude = 40;
    const double lat = latitude * solar::DegToRad;
    const double dayH0 = solar::monthlySolarGeometry(MonthDeclination[1], sinDeclination()[1],
                                                     cosDeclination()[1], std::sin(lat), std::cos(lat), 0)
                             .H0; // kJ/m^2
    ASSERT_NEAR(dayH0, 14971, 1);
    const double limit = solar::monthlyRadiationLimit(1, latitude, dayH0);
    ASSERT_GT(limit, dayH0);
    ASSERT_LT(limit, dayH0 * 1.02);
    const auto caseWithJanuary = [&](UnitSystemType units, double radiation) {
        auto st = makeCase(1, 1, false);
        st->loc.weather.latitude = latitude;
        st = switched(*st, units);
        st->loc.weather.horizontalRadiation[1] = radiation;
        return st;
    };
    const auto refusal = [&](UnitSystemType units, double radiation) {
        auto st = caseWithJanuary(units, radiation);
        const UserCase before(*st);
        std::string error;
        EXPECT_FALSE(calculateCase(*st, error));
        EXPECT_TRUE(UserCase(*st) == before);
        return error;
    };
    const auto calculates = [&](UnitSystemType units, double radiation) {
        auto st = caseWithJanuary(units, radiation);
        std::string error;
        EXPECT_TRUE(calculateCase(*st, error)) << error;
        EXPECT_LT(st->perf.hourly[1][0][2], 100);
    };

    // SI: the limit itself and the last value below it
    EXPECT_EQ(
        refusal(SI, limit),
        "The solar radiation of the location \"Testville NM\" in Jan is 15103.5 kJ/m^2: it must be below "
        "15103.4 kJ/m^2, the radiation that reaches the top of the atmosphere at latitude 40° in that "
        "month.");
    calculates(SI, std::nextafter(limit, 0.0));
    for (const double damaged : {5e6, 1.66e23})
        EXPECT_NE(refusal(SI, damaged).find("in Jan is " + calcmsg::num(damaged) + " kJ/m^2"),
                  std::string::npos);

    // English units: 0.088 Btu/ft^2 to the kJ/m^2
    const double limitEng = limit * 0.088;
    EXPECT_EQ(
        refusal(Eng, limitEng * (1 + 1e-9)),
        "The solar radiation of the location \"Testville NM\" in Jan is 1329.10412 Btu/ft^2: it must be "
        "below "
        "1329.10411 Btu/ft^2, the radiation that reaches the top of the atmosphere at latitude 40° in that "
        "month.");
    calculates(Eng, limitEng * (1 - 1e-9));
    calculates(Eng, 1329.10411); // the limit as the message names it
    EXPECT_NE(refusal(Eng, 1.66e23).find("is 1.66e+23 Btu/ft^2"), std::string::npos);

    // A month whose sun does not rise uses no radiation: nothing to refuse there.
    auto polar = makeCase(1, 1, false);
    polar->loc.weather.latitude = 75;
    for (double& H : polar->loc.weather.horizontalRadiation) H = 0;
    polar->loc.weather.horizontalRadiation[12] = 50;
    std::string error;
    EXPECT_TRUE(calculateCase(*polar, error)) << error;
}

// A refused value and its limit are written with the digits that tell them apart: the value as
// written is still refused, and the limit as written still allowed.
TEST(CalcMessages, AValueAndItsLimitAreWrittenApart) {
    const auto above = [](double limit) { return [limit](double v) { return !(v <= limit); }; };
    const auto notBelow = [](double limit) { return [limit](double v) { return !(v < limit); }; };
    const auto offEarth = [](double v) { return !(std::fabs(v) < 90); };
    const auto roundsBelow0 = [](double v) { return std::nearbyint(v) < 0; };
    struct Case {
        const char* what;
        double value, limit;
        std::function<bool(double)> refused;
        std::string shownValue, shownLimit;
    } cases[] = {
        {"far apart", 5, 2.9238044001630872, above(2.9238044001630872), "5", "2.9238"},
        {"a hair above a round limit", 2.000002, 2, above(2), "2.000002", "2"},
        {"a hair beyond a pole", 90.0000001, 90, offEarth, "90.0000001", "90"},
        {"at a pole", 90, 90, offEarth, "90", "90"},
        {"at a limit six digits do not hold", 15103.4567, 15103.4567, notBelow(15103.4567), "15103.5",
         "15103.4"},
        {"a hair above such a limit", 41107.8500001, 41107.85, notBelow(41107.85), "41107.9", "41107.8"},
        {"at a limit of nine digits", 41107.8412, 41107.8412, notBelow(41107.8412), "41107.8412",
         "41107.8412"},
        {"a limit rounded down across a decade", 1.1, 0.99999996, above(0.99999996), "1.1", "0.999999"},
        {"a value that rounds into the range as six digits", -0.5000001, 0, roundsBelow0, "-0.5000001", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const calcmsg::ValueAndLimit t = calcmsg::apart(c.value, c.limit, c.refused);
        EXPECT_EQ(t.value, c.shownValue);
        EXPECT_EQ(t.limit, c.shownLimit);
        EXPECT_TRUE(c.refused(std::stod(t.value)));
    }
}

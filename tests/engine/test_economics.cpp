// The economics: present-worth factors, peak flags, rebates, the mortgage and the cash-flow
// table, the agreement of the table with the summary, and the inputs the economics refuse.
#include "casefixture.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "model/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace pvz;
using namespace pvz::testfix;

namespace {

void runBoth(AppState& st) {
    std::string error;
    ASSERT_TRUE(runPerformanceCalculation(st, error)) << error;
    ASSERT_TRUE(runEconomicsCalculation(st, error)) << error;
}

void setEcon(AppState& st, int item, double v) {
    st.cs.params.set(2, 1, item, v);
}

double cash(const AppState& st, int y, int c) {
    return st.econ.cashFlow[static_cast<std::size_t>(y)][static_cast<std::size_t>(c)];
}

// A $10000 investment: $100/m^2 over the 30 m^2 array and $7000 that do not depend on the area
// (a cost per unit area of 0 is out of its row's range).
std::unique_ptr<AppState> tenThousandCase() {
    auto st = makeCase(1, 1, true);
    setEcon(*st, 1, 100);
    setEcon(*st, 2, 7000);
    return st;
}

} // namespace

TEST(presentWorthFactor, WorkedValues) {
    struct Case {
        double N, i, d, pwf;
    } cases[] = {
        {20, 0, 8, 9.8181}, {20, 3, 8, 12.2500}, {10, 0, 8, 6.7101},
        {10, 5, 5, 9.5238}, // equal rates: N / 1.05
        {0, 3, 8, 0},       {0, 0, 0, 0},        {0, 5, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.N << ", " << c.i << ", " << c.d);
        EXPECT_NEAR(presentWorthFactor(c.N, c.i, c.d), c.pwf, 5e-5);
    }
    EXPECT_DOUBLE_EQ(presentWorthFactor(10, 0, 0), 10); // the equal-rate form at 0 %
}

TEST(onPeakFlags, HoursAndMonths) {
    struct Case {
        double start, stop;
        int count;
        std::vector<int> on;
    } cases[] = {
        {9, 17, 24, {9, 10, 11, 12, 13, 14, 15, 16}},
        {22, 6, 24, {1, 2, 3, 4, 5, 22, 23, 24}},
        {5, 5, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {6, 9, 12, {6, 7, 8}},
        {11, 3, 12, {1, 2, 11, 12}},
        {4, 4, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.stop);
        int flags[25];
        std::fill(std::begin(flags), std::end(flags), -1);
        onPeakFlags(c.start, c.stop, c.count, flags);
        std::vector<int> on;
        for (int k = 1; k <= c.count; ++k)
            if (flags[k] == 1)
                on.push_back(k);
            else
                EXPECT_EQ(flags[k], 0);
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(flags[0], -1);
    }
}

TEST(Rebates, TwoTiers) {
    struct Case {
        double inv, credit;
    } cases[] = {{10000, 3000}, {3000, 1500}, {4000, 2000}, {9000, 3000}, {20000, 3000}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rebateTaxCredit(c.inv, 4000, 9000, 50, 20), c.credit) << c.inv;
    // a second tier limit below the first leaves the second tier empty
    EXPECT_DOUBLE_EQ(rebateTaxCredit(10000, 4000, 3000, 50, 20), 2000);
}

TEST(Economics, MortgagePaymentsStopAfterTheTerm) {
    auto st = tenThousandCase(); // 20 % down, 8 % over 10 years, period 20
    runBoth(*st);
    const EconomicsResults& e = st->econ;
    EXPECT_NEAR(e.mortgagePayment, 1192.24, 0.005);
    EXPECT_DOUBLE_EQ(e.downPaymentNet, 2000);
    // the mortgage payment of year y, recovered from the table
    const double gE = 1.03;
    for (int y = 1; y <= 20; ++y) {
        const double noPV = e.firstYearCostNoPV * std::pow(gE, y - 1);
        double R5 = cash(*st, y, 5);
        if (y == 20) R5 -= e.resaleValue;
        const double R0 = noPV - cash(*st, y, 1) - cash(*st, y, 2) - cash(*st, y, 3) + cash(*st, y, 4) - R5;
        EXPECT_NEAR(R0, y <= 10 ? 1192.24 : 0.0, 0.005) << "year " << y;
    }
    // interest is deducted while the loan runs; afterwards only the property tax
    EXPECT_GT(cash(*st, 10, 4), cash(*st, 10, 2) * 0.3);
    EXPECT_NEAR(cash(*st, 11, 4), cash(*st, 11, 2) * 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(e.resaleValue, 3000); // end-of-period dollars
}

TEST(Economics, InterestFreeMortgageRepaysInEqualParts) {
    auto st = tenThousandCase();
    setEcon(*st, 5, 0);
    runBoth(*st);
    EXPECT_DOUBLE_EQ(st->econ.mortgagePayment, 800);
    // no interest: the tax savings are those of the property tax alone
    for (int y = 1; y <= 20; ++y) EXPECT_NEAR(cash(*st, y, 4), cash(*st, y, 2) * 0.3, 1e-9);
}

TEST(Economics, YearZeroAndTheTotalsRow) {
    auto st = tenThousandCase();
    setEcon(*st, 3, 39);
    setEcon(*st, 14, 1); // rebates on: 50 % of 4000 + 20 % of 5000
    runBoth(*st);
    const EconomicsResults& e = st->econ;
    EXPECT_DOUBLE_EQ(e.taxCredit, 3000);
    EXPECT_DOUBLE_EQ(e.downPaymentNet, 2000 - 3000);
    const double row0[7] = {0, 0, 0, 0, 3000, 3000 - 2000, 3000 - 2000};
    for (int c = 1; c <= 6; ++c) EXPECT_DOUBLE_EQ(cash(*st, 0, c), row0[c]) << c;
    // 39 years fill rows 0..39; the totals are row 40, the table's last
    for (int c = 1; c <= 6; ++c) {
        double sum = 0;
        for (int y = (c <= 3 ? 1 : 0); y <= 39; ++y) sum += cash(*st, y, c);
        EXPECT_NEAR(cash(*st, 40, c), sum, 1e-9 * std::max(1.0, std::fabs(sum))) << c;
    }
}

TEST(Economics, CommercialDepreciationSchedule) {
    auto st = tenThousandCase();
    setEcon(*st, 6, 0);  // no mortgage: no interest in the tax savings
    setEcon(*st, 19, 1); // commercial
    setEcon(*st, 20, -1008);
    const double pct[11] = {0, 20, 32, 19.2, 11.52, 11.52, 5.76, 0, 0, 0, 0};
    for (int k = 1; k <= 10; ++k) st->cs.specialSeries[3][static_cast<std::size_t>(k)] = pct[k];
    runBoth(*st);
    const EconomicsResults& e = st->econ;
    for (int y = 1; y <= 20; ++y) {
        // R4 = (R3 + R1 + R2 + dep) t / 100 for a commercial system without interest
        const double dep = cash(*st, y, 4) * 100 / 30 - cash(*st, y, 3) - cash(*st, y, 1) - cash(*st, y, 2);
        const double expected = (y <= 10 ? pct[y] * 100 : 0) - (y == 20 ? e.resaleValue : 0);
        EXPECT_NEAR(dep, expected, 1e-6) << "year " << y;
    }
    // the summary's present worth of the schedule
    double pw = 0;
    for (int k = 1; k <= 6; ++k) pw += pct[k] / 100 / std::pow(1.08, k);
    EXPECT_NEAR(e.lccDepreciation, pw * 10000 * 0.3, 1e-6);
}

TEST(Economics, NonCommercialDeductsOnlyInterestAndPropertyTax) {
    auto st = tenThousandCase();
    setEcon(*st, 20, 5); // a straight-line entry is ignored without a commercial system
    runBoth(*st);
    EXPECT_EQ(st->econ.lccDepreciation, 0);
    for (int y = 11; y <= 20; ++y) EXPECT_NEAR(cash(*st, y, 4), cash(*st, y, 2) * 0.3, 1e-9);
}

TEST(Economics, FirstYearCosts) {
    // battery storage: no peak weighting and nothing sold
    auto batt = makeCase(2, 1, true);
    setEcon(*batt, 23, 1);
    runBoth(*batt);
    const double price = roundToReal48(0.12); // as the parameter block holds it
    EXPECT_EQ(batt->econ.firstYearCostNoPV, batt->perf.annualLoad * price);
    EXPECT_EQ(batt->econ.firstYearCostPV, batt->perf.annualAuxEnergy * price);
    EXPECT_EQ(batt->econ.firstYearSoldValue, 0);
    EXPECT_EQ(batt->cs.load[0][0], batt->econ.firstYearCostNoPV);

    // stand-alone: the sell ratio counts as 0
    auto alone = makeCase(3, 1, true);
    runBoth(*alone);
    EXPECT_EQ(alone->econ.firstYearSoldValue, 0);
    EXPECT_GT(alone->perf.hourly[13][0][5], 0);

    // utility interface with on-peak rates: 1.5 times the price from 9 to 17 in June to August
    auto peak = makeCase(1, 1, true);
    setEcon(*peak, 23, 1);
    runBoth(*peak);
    auto flat = makeCase(1, 1, true);
    runBoth(*flat);
    double load = 0, onPeak = 0;
    for (int m = 1; m <= 12; ++m)
        for (int h = 1; h <= 24; ++h) {
            const double e = DaysInMonth[static_cast<std::size_t>(m)] / 1000.0 *
                             peak->cs.load[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)];
            load += e;
            if (m >= 6 && m <= 8 && h >= 9 && h <= 16) onPeak += e;
        }
    EXPECT_NEAR(flat->econ.firstYearCostNoPV, load * price, 1e-9);
    EXPECT_NEAR(peak->econ.firstYearCostNoPV, (load + 0.5 * onPeak) * price, 1e-9);
    EXPECT_GT(peak->econ.firstYearSoldValue, flat->econ.firstYearSoldValue);
    EXPECT_NEAR(flat->econ.firstYearSoldValue, flat->perf.soldEnergy[0][0], 0);
    EXPECT_NEAR(flat->econ.firstYearCostPV, flat->perf.auxEnergy[0][0] - flat->perf.soldEnergy[0][0], 1e-9);
}

TEST(Economics, EqualDiscountAndEscalationRates) {
    auto st = makeCase(1, 1, true);
    setEcon(*st, 22, 8); // electricity rises as fast as the discount rate
    runBoth(*st);
    EXPECT_NEAR(st->econ.lccElectricity, st->econ.firstYearCostPV * 20 / 1.08, 1e-9);
}

// ---- The table agrees with the summary ----------------------------------------------------------

// Cases that exercise every line of the summary: mortgages, rebates, commercial depreciation,
// resale, peak rates and the edges of the period.
struct EconVariant {
    const char* what;
    std::function<void(AppState&)> change;
};

const std::vector<EconVariant>& econVariants() {
    static const std::vector<EconVariant> variants = {
        {"defaults", [](AppState&) {}},
        {"commercial, schedule",
         [](AppState& s) {
             setEcon(s, 19, 1);
             for (int k = 1; k <= 10; ++k) s.cs.specialSeries[3][static_cast<std::size_t>(k)] = 10;
         }},
        {"commercial, schedule longer than the period",
         [](AppState& s) {
             setEcon(s, 19, 1);
             setEcon(s, 3, 5);
             for (int k = 1; k <= 10; ++k) s.cs.specialSeries[3][static_cast<std::size_t>(k)] = 10;
         }},
        {"commercial, straight line",
         [](AppState& s) {
             setEcon(s, 19, 1);
             setEcon(s, 20, 1);
         }},
        {"commercial, 10 % resale over 25 years at 5 %",
         [](AppState& s) {
             setEcon(s, 19, 1);
             setEcon(s, 20, 1);
             setEcon(s, 13, 10);
             setEcon(s, 3, 25);
             setEcon(s, 7, 5);
         }},
        {"no mortgage, property tax", [](AppState& s) { setEcon(s, 6, 0); }},
        {"term longer than the period",
         [](AppState& s) {
             setEcon(s, 6, 30);
             setEcon(s, 3, 12);
         }},
        {"one year", [](AppState& s) { setEcon(s, 3, 1); }},
        {"39 years, rebates, peak rates",
         [](AppState& s) {
             setEcon(s, 3, 39);
             setEcon(s, 14, 1);
             setEcon(s, 23, 1);
         }},
        {"equal rates",
         [](AppState& s) {
             setEcon(s, 22, 8);
             setEcon(s, 9, 8);
             setEcon(s, 12, 8);
         }},
    };
    return variants;
}

// Checks every variant, calculated for each of the three systems, traced by its system and name.
void forEachCalculatedVariant(const std::function<void(const AppState&)>& check) {
    for (int sys = 1; sys <= 3; ++sys)
        for (const auto& v : econVariants()) {
            SCOPED_TRACE(::testing::Message() << "system " << sys << ": " << v.what);
            auto st = makeCase(sys, 1, true);
            v.change(*st);
            runBoth(*st);
            check(*st);
        }
}

TEST(Economics, PresentWorthTotalEqualsLifeCycleSavings) {
    forEachCalculatedVariant([](const AppState& st) {
        const EconomicsResults& e = st.econ;
        EXPECT_NEAR(cash(st, e.numYears + 1, 6), e.lifeCycleSavings, 1e-7 * e.lccTotal);
    });
}

// The summary's breakdowns add up: the expenses less the credits listed are the equipment's
// life-cycle cost, electricity and equipment the total; the resale credited is the present
// worth of the resale value the summary lists for the end of the period.
TEST(Economics, BreakdownAddsUpToItsTotals) {
    forEachCalculatedVariant([](const AppState& st) {
        const EconomicsResults& e = st.econ;
        const double expenses =
            e.lccDownPayment + e.lccMortgage + e.lccMaintenanceInsurance + e.lccPropertyTax;
        const double credits = e.lccInterest + e.lccDepreciation + e.lccResale + e.taxCredit;
        const double tolerance = 1e-9 * (expenses + credits);
        EXPECT_NEAR(expenses - credits, e.lccEquipment, tolerance);
        EXPECT_NEAR(e.lccElectricity + e.lccEquipment, e.lccTotal, tolerance);

        const double resale = st.cs.params.get(2, 1, 13) / 100 * e.initialInvestment;
        const double taxFactor = st.cs.params.get(2, 1, 19) == 1 ? 1 - st.cs.params.get(2, 1, 10) / 100 : 1;
        EXPECT_NEAR(e.resaleValue, resale, 1e-9 * resale);
        EXPECT_NEAR(e.lccResale,
                    resale * taxFactor / std::pow(1 + st.cs.params.get(2, 1, 7) / 100, e.numYears),
                    1e-9 * resale);
        EXPECT_GT(e.lccResale, 0);
        EXPECT_LT(e.lccResale, e.resaleValue);
    });
}

// A resale of 10 % of a $12500 system after 25 years, discounted at 5 %, taxed at 30 %: $1250 at
// the end of the period, worth $258.39 today, and that is what the equipment cost is reduced by.
TEST(Economics, ResaleCreditIsThePresentWorth) {
    auto st = makeCase(1, 1, true); // 30 m^2 at $300
    setEcon(*st, 2, 3500);
    setEcon(*st, 3, 25);
    setEcon(*st, 7, 5);
    setEcon(*st, 10, 30);
    setEcon(*st, 13, 10);
    setEcon(*st, 19, 1); // commercial: the tax factor applies
    runBoth(*st);
    const EconomicsResults& e = st->econ;
    EXPECT_DOUBLE_EQ(e.initialInvestment, 12500);
    EXPECT_DOUBLE_EQ(e.resaleValue, 1250);
    EXPECT_NEAR(e.lccResale, 258.39, 0.005);
    auto without = makeCase(1, 1, true);
    for (int i : {2, 3, 7, 10, 19}) setEcon(*without, i, st->cs.params.get(2, 1, i));
    setEcon(*without, 13, 0);
    runBoth(*without);
    EXPECT_NEAR(without->econ.lccEquipment - e.lccEquipment, e.lccResale, 1e-9);
    EXPECT_EQ(without->econ.lccResale, 0);
}

// ---- Mended behaviour ---------------------------------------------------------------------------

TEST(EconomicsMended, MortgageTermZeroPaysEverythingAtTheStart) {
    auto st = tenThousandCase();
    setEcon(*st, 6, 0);
    setEcon(*st, 14, 1); // with rebates: 3000
    runBoth(*st);
    const EconomicsResults& e = st->econ;
    EXPECT_EQ(e.mortgagePayment, 0);
    EXPECT_EQ(e.lccMortgage, 0);
    EXPECT_EQ(e.lccInterest, 0);
    EXPECT_DOUBLE_EQ(e.lccDownPayment, 10000);
    EXPECT_DOUBLE_EQ(e.downPaymentNet, 10000 - 3000);
    EXPECT_DOUBLE_EQ(cash(*st, 0, 5), 3000 - 10000);
    EXPECT_DOUBLE_EQ(cash(*st, 0, 6), 3000 - 10000);
}

TEST(EconomicsMended, StraightLineDepreciationInTheTable) {
    auto st = tenThousandCase();
    setEcon(*st, 6, 0);
    setEcon(*st, 19, 1);
    setEcon(*st, 20, 1);
    runBoth(*st);
    for (int y = 1; y <= 20; ++y) {
        const double dep = cash(*st, y, 4) * 100 / 30 - cash(*st, y, 3) - cash(*st, y, 1) - cash(*st, y, 2);
        EXPECT_NEAR(dep, 10000.0 / 20 - (y == 20 ? st->econ.resaleValue : 0), 1e-6) << "year " << y;
    }
    EXPECT_NEAR(st->econ.lccDepreciation, presentWorthFactor(20, 0, 8) / 20 * 10000 * 0.3, 1e-9);
}

TEST(EconomicsMended, MonthlyPriceIsUsedMonthByMonth) {
    const std::array<double, 13> price = {0, .10, .10, .10, .10, .10, .20, .20, .20, .10, .10, .10, .10};
    const std::array<double, 13> sell = {0, .5, .5, .5, .5, .5, .5, 1, 1, 1, .5, .5, .5};
    for (int sys : {1, 2}) {
        SCOPED_TRACE(sys);
        auto st = makeCase(sys, 1, true);
        setMonthly(*st, 1, 2, 1, 21, price);
        setMonthly(*st, 2, 2, 1, 29, sell);
        runBoth(*st);
        double noPV = 0, bought = 0, sold = 0;
        for (int m = 1; m <= 12; ++m) {
            const auto i = static_cast<std::size_t>(m);
            const double p = roundToReal48(price[i]), r = roundToReal48(sell[i]);
            noPV += st->perf.hourly[i][0][3] * p;
            bought += (sys == 2 ? st->perf.hourly[i][0][6] : st->perf.auxEnergy[i][0]) * p;
            sold += st->perf.soldEnergy[i][0] * p * r;
        }
        EXPECT_NEAR(st->econ.firstYearCostNoPV, noPV, 1e-9 * noPV);
        EXPECT_NEAR(st->econ.firstYearSoldValue, sys == 1 ? sold : 0, 1e-9 * noPV);
        EXPECT_NEAR(st->econ.firstYearCostPV, bought - (sys == 1 ? sold : 0), 1e-9 * noPV);
        EXPECT_EQ(st->cs.params.get(2, 1, 21), -991);
    }
}

TEST(EconomicsMended, MonthlySeriesOfEqualValuesMatchesTheSingleValue) {
    auto plain = makeCase(1, 1, true);
    setEcon(*plain, 23, 1);
    auto monthly = makeCase(1, 1, true);
    setEcon(*monthly, 23, 1);
    std::array<double, 13> v{};
    v.fill(1.5);
    setMonthly(*monthly, 4, 2, 1, 24, v); // on-peak ratio
    v.fill(9);
    setMonthly(*monthly, 5, 2, 1, 25, v); // start hour
    v.fill(17);
    setMonthly(*monthly, 6, 2, 1, 26, v); // stop hour
    v.fill(0.12);
    setMonthly(*monthly, 7, 2, 1, 21, v); // price
    runBoth(*plain);
    runBoth(*monthly);
    EXPECT_NEAR(monthly->econ.firstYearCostNoPV, plain->econ.firstYearCostNoPV, 1e-9);
    EXPECT_NEAR(monthly->econ.lifeCycleSavings, plain->econ.lifeCycleSavings, 1e-7);
}

TEST(EconomicsMended, OnPeakHoursPerMonth) {
    // on-peak from 13 to 17 in July only; 2 times the price
    auto st = makeCase(1, 1, true);
    setEcon(*st, 23, 1);
    setEcon(*st, 24, 2);
    setEcon(*st, 27, 1);
    setEcon(*st, 28, 1); // every month is an on-peak month
    std::array<double, 13> start{}, stop{};
    start.fill(5);
    stop.fill(5); // start = stop: all hours on-peak ...
    start[7] = 13;
    stop[7] = 17;
    for (int m = 1; m <= 12; ++m)
        if (m != 7) stop[static_cast<std::size_t>(m)] = 6; // ... except: 5 to 6, hour 5 only
    setMonthly(*st, 1, 2, 1, 25, start);
    setMonthly(*st, 2, 2, 1, 26, stop);
    runBoth(*st);
    double expected = 0;
    for (int m = 1; m <= 12; ++m)
        for (int h = 1; h <= 24; ++h) {
            const bool on = m == 7 ? (h >= 13 && h < 17) : h == 5;
            expected += DaysInMonth[static_cast<std::size_t>(m)] / 1000.0 *
                        st->cs.load[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)] * (on ? 2 : 1);
        }
    EXPECT_NEAR(st->econ.firstYearCostNoPV, expected * roundToReal48(0.12), 1e-9);
}

// ---- Refused inputs -----------------------------------------------------------------------------

TEST(EconomicsRefusals, InputsTheTableCannotHold) {
    struct Case {
        const char* what;
        std::function<void(AppState&)> change;
        std::vector<const char*> message;
    };
    const std::vector<Case> cases = {
        {"period 0", [](AppState& s) { setEcon(s, 3, 0); }, {"Period of economic analysis", "1 to 39"}},
        {"period 0.4", [](AppState& s) { setEcon(s, 3, 0.4); }, {"Period of economic analysis", "0.4"}},
        {"period 40", [](AppState& s) { setEcon(s, 3, 40); }, {"Period of economic analysis", "40"}},
        {"negative term", [](AppState& s) { setEcon(s, 6, -1); }, {"Term of mortgage", "0 to 39"}},
        {"price marker without series",
         [](AppState& s) { setEcon(s, 21, -993); },
         {"Price of electricity", "monthly values are missing"}},
        {"marker on a yearly row",
         [](AppState& s) { setEcon(s, 7, -995); },
         {"Annual market discount rate", "cannot be given per month"}},
        {"slice in other units", [](AppState& s) { setEcon(s, 0, 1); }, {"economics parameters", "English"}},
        {"no rebate choice",
         [](AppState& s) { setEcon(s, 14, 0); },
         {"Consider rebates: choose Yes or No (nothing is chosen)."}},
        {"on-peak month past the list",
         [](AppState& s) {
             setEcon(s, 23, 1);
             setEcon(s, 27, 13);
         },
         {"Month start on-peak rates: choose Jan, Feb,", "Nov or Dec (it is 13)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = makeCase(1, 1, true);
        std::string error;
        ASSERT_TRUE(runPerformanceCalculation(*st, error)) << error;
        c.change(*st);
        const EconomicsResults before = st->econ;
        EXPECT_FALSE(runEconomicsCalculation(*st, error));
        for (const char* part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(std::memcmp(&before, &st->econ, sizeof before), 0);
    }
}

TEST(EconomicsRefusals, ResultThatIsNoNumberIsAnError) {
    auto st = makeCase(1, 1, true);
    setEcon(*st, 19, 1);
    st->cs.specialSeries[3][2] = NAN;
    std::string error;
    ASSERT_TRUE(runPerformanceCalculation(*st, error)) << error;
    EXPECT_FALSE(runEconomicsCalculation(*st, error));
    EXPECT_NE(error.find("depreciation"), std::string::npos) << error;
}

#include "model/casesetup.h"
#include "model/real48.h"
#include "model/rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

using namespace pvz;

namespace {

// A value as an input field shows it: fixed notation with the row's decimals.
std::string shown(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

MonthArray series(double key, double first, double step) {
    MonthArray a{};
    a[0] = key;
    for (int m = 1; m <= 12; ++m) a[static_cast<std::size_t>(m)] = roundToReal48(first + step * (m - 1));
    return a;
}

// A utility-interface case with economics on, stored in SI, with a flat-plate array.
class CaseSetup : public ::testing::Test {
protected:
    AppState st;
    CaseData& cs = st.cs;

    void SetUp() override {
        cs.unitSystem = SI;
        cs.windowType = {0, 1, 1};
        cs.arrayKind = 1;
        const double sys[] = {0, 0, 45, 0.12, 20, 4.5, 0.95, 0.9, 5, 10, 30, 0};
        for (int i = 1; i <= 11; ++i) cs.params.set(1, 1, i, sys[i]);
        cs.params.set(2, 1, 1, 25);   // cost per unit area, $/m^2
        cs.params.set(2, 1, 3, 20);   // period, years
        cs.params.set(2, 1, 14, 2);   // "Consider rebates" = No
        cs.params.set(2, 1, 21, 0.1); // price of electricity
    }
};

} // namespace

TEST_F(CaseSetup, ItemCountsArrayKindAndSystemKind) {
    for (int kind : {1, 2, 3}) {
        AppState s;
        s.cs.windowType = {0, static_cast<std::int16_t>(kind), 0};
        prepareCaseForCalculation(s);
        EXPECT_EQ(s.cs.arrayKind, 1) << kind; // raised from 0
        EXPECT_EQ(s.calc.systemType, kind);
        EXPECT_EQ(s.calc.mainRowCounts[1][static_cast<std::size_t>(kind)], kind == 2 ? 10 : 8);
        EXPECT_EQ(s.calc.mainRowCounts[2][1], 0) << "no economics window";
    }
    cs.arrayKind = 3;
    cs.windowType[1] = 2;
    prepareCaseForCalculation(st);
    EXPECT_EQ(cs.arrayKind, 3);
    EXPECT_EQ(st.calc.mainRowCounts[1][2], 10);
    EXPECT_EQ(st.calc.mainRowCounts[2][1], 29);
    EXPECT_EQ(st.calc.mainRowCounts[1][1], 0) << "only the windows that exist";
}

TEST_F(CaseSetup, UnusableKindsTouchNothing) {
    cs.windowType = {0, 0, 7};
    const ParamBlock before = cs.params;
    EXPECT_NO_THROW(prepareCaseForCalculation(st));
    EXPECT_EQ(st.calc.systemType, 0);
    EXPECT_EQ(cs.params, before);
    for (const auto& row : st.calc.mainRowCounts)
        for (auto n : row) EXPECT_EQ(n, 0);
}

TEST_F(CaseSetup, SeriesOwnersAreReestablished) {
    // Row 3 of window 1 kind 1 holds the marker of slot 5, whose key was lost.
    cs.params.set(1, 1, 3, -995);
    cs.monthlySeries[5] = series(-1, 0.1, 0.001);
    // Price of electricity (window 2, may be monthly) in slot 16: its marker is -1006 but its
    // test type is 7, so it names the monthly slot, not a special series.
    cs.params.set(2, 1, 21, -1006);
    cs.monthlySeries[16] = series(0, 0.1, 0);
    // The array area may not be given per month: slot 2 is not claimed.
    cs.params.set(1, 1, 9, -992);
    cs.monthlySeries[2] = series(-1, 1, 0);
    // A marker naming an unallocated slot, and one naming no slot at all.
    cs.params.set(1, 1, 8, -997);
    cs.params.set(1, 1, 2, -1010);
    // The depreciation schedule names the special series, never monthly slot 18.
    cs.params.set(2, 1, 20, -1008);
    cs.monthlySeries[18] = series(-1, 0, 0);
    // A choice row never holds a series.
    cs.params.set(2, 1, 23, -994);
    cs.monthlySeries[4] = series(-1, 0, 0);

    prepareCaseForCalculation(st);
    EXPECT_EQ((*cs.monthlySeries[5])[0], 1103);
    EXPECT_EQ((*cs.monthlySeries[16])[0], 2121);
    EXPECT_EQ((*cs.monthlySeries[2])[0], -1);
    EXPECT_FALSE(cs.monthlySeries[7].has_value());
    EXPECT_EQ((*cs.monthlySeries[18])[0], -1);
    EXPECT_EQ((*cs.monthlySeries[4])[0], -1);
    EXPECT_EQ(markerSeriesNo(-1010), 0);
    EXPECT_EQ(markerSeriesNo(-990), 0);
    EXPECT_EQ(markerSeriesNo(-991), 1);
    EXPECT_EQ(markerSeriesNo(-1008), 18);
    EXPECT_EQ(markerSeriesNo(-1e30), 0);
    EXPECT_EQ(markerSeriesNo(5), 0);
}

TEST_F(CaseSetup, TemperatureAndAreaShowThePartsValuesBothWays) {
    convertSliceUnits(cs, 1, Eng);
    EXPECT_EQ(cs.params.get(1, 1, 0), 1.0);
    const double tF = cs.params.get(1, 1, 4); // array reference temperature, one decimal
    EXPECT_EQ(shown(tF, 1), "68.0");
    EXPECT_LT(tF, 68.0);
    EXPECT_EQ(tF, roundToReal48(20 / 0.555556 + 32));
    const double aFt = cs.params.get(1, 1, 9); // array area, two decimals
    EXPECT_EQ(shown(aFt, 2), "107.64");

    convertSliceUnits(cs, 1, SI);
    EXPECT_EQ(cs.params.get(1, 1, 0), 0.0);
    EXPECT_EQ(shown(cs.params.get(1, 1, 4), 1), "20.0");
    EXPECT_NEAR(cs.params.get(1, 1, 4), 20, 1e-9);
    EXPECT_EQ(shown(cs.params.get(1, 1, 9), 2), "10.00");
    EXPECT_NEAR(cs.params.get(1, 1, 9), 10, 1e-9);
}

TEST_F(CaseSetup, RoundTripRestoresEveryKindAndArray) {
    for (int kind = 1; kind <= 3; ++kind) {
        for (int arr = 1; arr <= 4; ++arr) {
            CaseData c;
            c.windowType = {0, static_cast<std::int16_t>(kind), 1};
            c.arrayKind = static_cast<std::int16_t>(arr);
            for (int i = 1; i <= 30; ++i) c.params.set(1, kind, i, 1.5 + 0.37 * i);
            for (int i = 1; i <= 30; ++i) c.params.set(2, 1, i, 2.5 + 0.41 * i);
            const CaseData orig = c;
            for (int window : {1, 2}) convertSliceUnits(c, window, Eng);
            for (int window : {1, 2}) convertSliceUnits(c, window, SI);
            for (int window : {1, 2}) {
                const int sliceKind = window == 1 ? kind : 1;
                EXPECT_EQ(c.params.get(window, sliceKind, 0), 0.0);
                for (int i = 1; i <= 30; ++i) {
                    const double a = orig.params.get(window, sliceKind, i),
                                 b = c.params.get(window, sliceKind, i);
                    EXPECT_NEAR(b, a, 1e-9 * std::max(1.0, a)) << kind << arr << ' ' << window << ' ' << i;
                }
            }
            // Rows beyond the window and slices of other kinds are not touched.
            EXPECT_EQ(c.params.get(1, kind, 30), orig.params.get(1, kind, 30));
        }
    }
}

TEST_F(CaseSetup, RowsWithoutConversionStayAsStored) {
    cs.params.set(1, 1, 1, 123.456); // the location row holds no parameter
    cs.params.set(1, 1, 8, -995);    // a series marker
    cs.monthlySeries[5] = series(1108, 5, 1);
    const ParamBlock before = cs.params;
    convertSliceUnits(cs, 1, Eng);
    convertSliceUnits(cs, 2, Eng);
    EXPECT_EQ(cs.params.get(1, 1, 1), before.get(1, 1, 1));
    EXPECT_EQ(cs.params.get(1, 1, 8), -995);
    EXPECT_EQ(cs.params.get(2, 1, 14), 2) << "choice index";
    EXPECT_EQ(cs.params.get(2, 1, 3), 20) << "years have factor 1";
    EXPECT_NEAR(cs.params.get(2, 1, 1), 25 / 10.764, 1e-9) << "$/m^2 to $/ft^2";
    EXPECT_EQ((*cs.monthlySeries[5])[1], 5) << "a percentage series keeps its values";
    // Converting into the unit system the slice already records changes nothing.
    const ParamBlock eng = cs.params;
    convertSliceUnits(cs, 1, Eng);
    EXPECT_EQ(cs.params, eng);
}

TEST_F(CaseSetup, MonthlySeriesOfAConvertedRowConverts) {
    cs.params.set(1, 1, 4, -993); // reference temperature given per month in slot 3
    cs.monthlySeries[3] = series(1104, 10, 1);
    cs.monthlySeries[6] = series(1204, 10, 1); // the battery-storage kind's row: not this slice
    cs.specialSeries[3] = series(0, 10, 1);
    cs.load[1][1] = 500;
    const auto orig = cs.monthlySeries;

    convertSliceUnits(cs, 1, Eng);
    const MonthArray& t = *cs.monthlySeries[3];
    EXPECT_EQ(t[0], 1104);
    for (int m = 1; m <= 12; ++m) {
        const double c = 10.0 + (m - 1);
        EXPECT_EQ(shown(t[static_cast<std::size_t>(m)], 1), shown(c * 1.8 + 32, 1)) << m;
    }
    EXPECT_EQ(cs.params.get(1, 1, 4), -993);
    EXPECT_EQ(*cs.monthlySeries[6], *orig[6]);
    EXPECT_EQ(cs.specialSeries[3], series(0, 10, 1));
    EXPECT_EQ(cs.load[1][1], 500);

    convertSliceUnits(cs, 1, SI);
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR((*cs.monthlySeries[3])[static_cast<std::size_t>(m)],
                    (*orig[3])[static_cast<std::size_t>(m)], 1e-9);
}

TEST_F(CaseSetup, ArrayRowsOfTheCurrentKindConvert) {
    // Battery storage with a CPC array: area at item 11, the axis choice at item 14.
    cs.windowType[1] = 2;
    cs.arrayKind = 2;
    cs.params.set(1, 2, 11, 100);
    cs.params.set(1, 2, 14, 2);
    cs.params.set(1, 2, 15, 3);
    convertSliceUnits(cs, 1, Eng);
    EXPECT_NEAR(cs.params.get(1, 2, 11), 100 / 0.0929, 1e-6);
    EXPECT_EQ(cs.params.get(1, 2, 14), 2);
    EXPECT_EQ(cs.params.get(1, 2, 15), 3);
    EXPECT_EQ(cs.params.get(1, 1, 9), 10) << "the utility-interface slice is not converted";
}

TEST_F(CaseSetup, RefusedConversionChangesNothing) {
    struct Case {
        int item;
        double v;
    } cases[] = {
        {4, -570},   // -994 F would read as a series marker
        {9, 1.5e38}, // beyond the six-byte range in ft^2
    };
    for (const auto& c : cases) {
        CaseData d = cs;
        d.params.set(1, 1, c.item, c.v);
        d.monthlySeries[3] = series(1104, 10, 1);
        const CaseData before = d;
        EXPECT_THROW(convertSliceUnits(d, 1, Eng), std::range_error) << c.item;
        EXPECT_EQ(d.params, before.params);
        EXPECT_EQ(d.monthlySeries, before.monthlySeries);
    }
}

TEST_F(CaseSetup, SlicesStoredInOtherUnitsFollowTheUnitSystem) {
    // Window 1 stored in English units, the economics in SI; the program runs in SI.
    cs.params.set(1, 1, 0, 1);
    cs.params.set(1, 1, 4, 77);
    cs.params.set(1, 2, 0, 1); // another kind's slice: no window, no conversion
    cs.params.set(1, 2, 4, 77);
    prepareCaseForCalculation(st);
    EXPECT_EQ(cs.params.get(1, 1, 0), 0);
    EXPECT_NEAR(cs.params.get(1, 1, 4), 0.555556 * 45, 1e-9);
    EXPECT_EQ(cs.params.get(1, 2, 4), 77);
    EXPECT_EQ(cs.params.get(2, 1, 1), 25);

    // The same case in English units converts the economics instead.
    cs.unitSystem = Eng;
    prepareCaseForCalculation(st);
    EXPECT_EQ(cs.params.get(1, 1, 0), 1);
    EXPECT_EQ(cs.params.get(2, 1, 0), 1);
    EXPECT_NEAR(cs.params.get(2, 1, 1), 25 / 10.764, 1e-9);
}

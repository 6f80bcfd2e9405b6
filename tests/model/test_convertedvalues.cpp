// The values a unit switch put into a case are told from the values the user gave: a converted
// value keeps its row's decimals on screen, a typed one shows the digits it holds, even where
// the conversion happens to land on a short decimal (20 °C is 67.9999712 °F).
#include "model/convertedvalues.h"
#include "model/heldvalue.h"
#include "model/unitswitch.h"

#include "casefixture.h"

#include <gtest/gtest.h>

using namespace pvz;

namespace {

constexpr int NoctRow = 2;       // window 1: cell temperature at NOCT conditions, °C / °F
constexpr int EfficiencyRow = 3; // window 1: reference efficiency, the same in both systems

std::string shown(const AppState& st, const ConvertedValues& c, int item, int digits) {
    const double v = st.cs.params.get(1, 1, item);
    return formatReal(v, shownValueFormat(v, {FixedDecimal, static_cast<std::int16_t>(digits)},
                                          c.isParameter(st.cs, 1, 1, item)));
}

} // namespace

TEST(ConvertedValues, TellConvertedValuesFromTypedOnes) {
    AppState st;
    st.cs = testfix::windowCase(1, 1, true);
    st.cs.params.set(1, 1, NoctRow, 20);
    st.cs.params.set(1, 1, EfficiencyRow, 0.1234567);
    MonthArray series{};
    series[0] = ownerKey(1, 1, NoctRow);
    for (int m = 1; m <= 12; ++m) series[static_cast<std::size_t>(m)] = 20 + m;
    st.cs.monthlySeries[1] = series;
    st.cs.params.set(1, 1, 8, -991); // another temperature row given per month
    ConvertedValues c;
    EXPECT_EQ(shown(st, c, NoctRow, 1), "20.0");
    EXPECT_EQ(shown(st, c, EfficiencyRow, 3), "0.1234567");

    const CaseData before = st.cs;
    switchUnitSystem(st, Eng);
    c.note(before, st.cs);
    // 20 °C is held as 67.9999712 °F, a decimal short enough to pass for typed: only the record
    // of the conversion shows it as 68.0.
    EXPECT_EQ(formatReal(st.cs.params.get(1, 1, NoctRow),
                         heldValueFormat(st.cs.params.get(1, 1, NoctRow), {FixedDecimal, 1})),
              "67.9999712");
    EXPECT_TRUE(c.isParameter(st.cs, 1, 1, NoctRow));
    EXPECT_EQ(shown(st, c, NoctRow, 1), "68.0");
    // A row whose unit is the same in both systems keeps the value it was given, and shows it.
    EXPECT_FALSE(c.isParameter(st.cs, 1, 1, EfficiencyRow));
    EXPECT_EQ(shown(st, c, EfficiencyRow, 3), "0.1234567");

    // A value the user gives in its place is no longer the converted one.
    st.cs.params.set(1, 1, NoctRow, 68.0000001);
    EXPECT_FALSE(c.isParameter(st.cs, 1, 1, NoctRow));
    EXPECT_EQ(shown(st, c, NoctRow, 1), "68.0000001");

    // The monthly series of a converted row is converted, and told so, month by month.
    if (st.cs.monthlySeries[1] && (*st.cs.monthlySeries[1])[1] != 21) {
        EXPECT_TRUE(c.isMonthlyValue(st.cs, 1, 1));
        (*st.cs.monthlySeries[1])[1] = 70;
        EXPECT_FALSE(c.isMonthlyValue(st.cs, 1, 1));
        EXPECT_TRUE(c.isMonthlyValue(st.cs, 1, 2));
    }
    c.clear();
    EXPECT_FALSE(c.isMonthlyValue(st.cs, 1, 2));
    EXPECT_FALSE(c.isParameter(st.cs, 1, 1, 4));
}

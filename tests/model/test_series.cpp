#include "model/real48.h"
#include "model/series.h"

#include "model/rows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pvz;

namespace {

class SeriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cs.windowType[1] = 1;
        cs.windowType[2] = 1;
        cs.params.set(1, 1, 3, 0.12); // array reference efficiency
        cs.params.set(1, 1, 8, 10.0); // % standard deviation of load
        cs.params.set(2, 1, 20, 5.0); // depreciation schedule
    }
    static std::vector<double> months(double base) {
        std::vector<double> v;
        for (int m = 1; m <= 12; ++m) v.push_back(base + m);
        return v;
    }
    void fillAllSlots() {
        for (int k = 1; k <= NumMonthlySlots; ++k) {
            cs.monthlySeries[k].emplace();
            cs.monthlySeries[k]->fill(0);
            (*cs.monthlySeries[k])[0] = 2100 + k;
        }
    }
    CaseData cs;
};

} // namespace

TEST_F(SeriesTest, FirstSeriesTakesFirstFreeSlotWithOwnerKey) {
    // slot 1 owned by someone else, slot 2 free (released earlier), slot 3 never allocated
    cs.monthlySeries[1].emplace();
    (*cs.monthlySeries[1])[0] = 2105;
    cs.monthlySeries[2].emplace();
    (*cs.monthlySeries[2])[0] = -1;

    const SeriesParam p{1, 3, 1};
    int exNo = 0;
    EXPECT_TRUE(seriesNeedsNewSlot(cs, p, exNo));
    const auto start = seriesStartValues(cs, p, exNo);
    for (int m = 1; m <= 12; ++m)
        EXPECT_DOUBLE_EQ(*start[m], cs.params.get(1, 1, 3)) << "starts as the constant";
    EXPECT_FALSE(start[0]);

    const auto v = months(0.1);
    ASSERT_TRUE(storeSeries(cs, p, exNo, v));
    EXPECT_EQ(exNo, 2);
    EXPECT_EQ(cs.params.get(1, 1, 3), -992.0);
    EXPECT_EQ((*cs.monthlySeries[2])[0], 1103);
    EXPECT_NEAR((*cs.monthlySeries[2])[7], 7.1, 1e-9);
    EXPECT_EQ((*cs.monthlySeries[1])[0], 2105) << "another owner's slot is untouched";
    EXPECT_FALSE(cs.monthlySeries[3]);

    // Opened again: its own values, no new slot.
    EXPECT_FALSE(seriesNeedsNewSlot(cs, p, exNo));
    EXPECT_NEAR(*seriesStartValues(cs, p, exNo)[12], 12.1, 1e-9);
    std::vector<double> w(12, 0.5);
    ASSERT_TRUE(storeSeries(cs, p, exNo, w));
    EXPECT_EQ(exNo, 2);
    EXPECT_FALSE(cs.monthlySeries[3]);
}

TEST_F(SeriesTest, ConstantReleasesSlotForReuse) {
    const SeriesParam a{1, 3, 1}, b{1, 8, 20};
    int exA = 0, exB = 0;
    ASSERT_TRUE(storeSeries(cs, a, exA, months(0)));
    ASSERT_EQ(exA, 1);
    makeConstant(cs, a, exA, 0.15);
    EXPECT_EQ(exA, 0);
    EXPECT_EQ((*cs.monthlySeries[1])[0], -1.0);
    EXPECT_NEAR(cs.params.get(1, 1, 3), 0.15, 1e-9);
    EXPECT_TRUE(monthlySlotFree(cs, 1));

    ASSERT_TRUE(storeSeries(cs, b, exB, months(10)));
    EXPECT_EQ(exB, 1) << "the released slot and its memory are used again";
    EXPECT_EQ((*cs.monthlySeries[1])[0], 1108);
    EXPECT_EQ(cs.params.get(1, 1, 8), -991.0);
}

TEST_F(SeriesTest, OneParameterNeverOwnsTwoSlots) {
    for (int k : {2, 5}) {
        cs.monthlySeries[k].emplace();
        cs.monthlySeries[k]->fill(1);
        (*cs.monthlySeries[k])[0] = 1103;
    }
    cs.params.set(1, 1, 3, -995.0);
    int exNo = 5;
    ASSERT_TRUE(storeSeries(cs, {1, 3, 1}, exNo, months(0)));
    EXPECT_EQ(exNo, 5);
    EXPECT_EQ((*cs.monthlySeries[2])[0], -1.0);
    EXPECT_EQ((*cs.monthlySeries[5])[0], 1103);

    // Constant frees every slot of the owner.
    (*cs.monthlySeries[2])[0] = 1103;
    makeConstant(cs, {1, 3, 1}, exNo, 0.2);
    EXPECT_EQ((*cs.monthlySeries[2])[0], -1.0);
    EXPECT_EQ((*cs.monthlySeries[5])[0], -1.0);
}

TEST_F(SeriesTest, AllSlotsOwnedRefusesNewSeriesAndChangesNothing) {
    fillAllSlots();
    const CaseData before = cs;
    int exNo = 0;
    EXPECT_EQ(firstFreeMonthlySlot(cs), 0);
    EXPECT_TRUE(seriesNeedsNewSlot(cs, {1, 3, 1}, exNo));
    EXPECT_FALSE(storeSeries(cs, {1, 3, 1}, exNo, months(0)));
    EXPECT_EQ(exNo, 0);
    EXPECT_FALSE(seriesStateDiffers(cs, before));

    // A field whose series number names a slot that someone else owns gets no access to it.
    exNo = 4;
    EXPECT_TRUE(seriesNeedsNewSlot(cs, {1, 3, 1}, exNo));
    EXPECT_FALSE(storeSeries(cs, {1, 3, 1}, exNo, months(0)));
    EXPECT_EQ((*cs.monthlySeries[4])[0], 2104);

    // The special series need no slot.
    exNo = 0;
    EXPECT_TRUE(storeSeries(cs, {2, 20, 18}, exNo, std::vector<double>(10, 3.0)));
}

TEST_F(SeriesTest, MonthlySlotSixteenIsNotASpecialSeries) {
    fillAllSlots();
    (*cs.monthlySeries[16])[0] = -1; // only slot 16 is free
    int exNo = 0;
    ASSERT_TRUE(storeSeries(cs, {1, 8, 20}, exNo, months(20)));
    EXPECT_EQ(exNo, 16);
    EXPECT_EQ(cs.params.get(1, 1, 8), -1006.0);
    const auto v = seriesStartValues(cs, {1, 8, 20}, exNo);
    EXPECT_NEAR(*v[12], 32.0, 1e-9) << "twelve monthly values, not the angle series";
    EXPECT_EQ(cs.specialSeries[1], MonthArray{});
}

TEST_F(SeriesTest, DepreciationScheduleUsesSpecialSeries) {
    const SeriesParam p{2, 20, 18};
    cs.specialSeries[3][4] = 9;
    int exNo = 0;
    EXPECT_EQ(*seriesStartValues(cs, p, exNo)[4], 9.0) << "shows the stored schedule";
    EXPECT_FALSE(seriesStartValues(cs, p, exNo)[11]);
    std::vector<double> years;
    for (int y = 1; y <= 10; ++y) years.push_back(y * 2.0);
    ASSERT_TRUE(storeSeries(cs, p, exNo, years));
    EXPECT_EQ(exNo, 18);
    EXPECT_EQ(cs.params.get(2, 1, 20), -1008.0);
    EXPECT_EQ(cs.specialSeries[3][10], 20.0);
    for (int k = 1; k <= NumMonthlySlots; ++k) EXPECT_FALSE(cs.monthlySeries[k]) << "no monthly slot taken";

    makeConstant(cs, p, exNo, 7.0);
    EXPECT_EQ(exNo, 0);
    EXPECT_EQ(cs.params.get(2, 1, 20), 7.0);
    EXPECT_EQ(cs.specialSeries[3][10], 20.0) << "the schedule keeps its values";
}

TEST_F(SeriesTest, MarkerWithoutItsSlotStartsEmpty) {
    cs.params.set(1, 1, 3, -997.0); // slot 7 was never allocated
    const auto v = seriesStartValues(cs, {1, 3, 1}, 7);
    for (int m = 1; m <= 12; ++m) EXPECT_FALSE(v[m]);
}

TEST_F(SeriesTest, ValuesAreHeldAtSixBytePrecision) {
    int exNo = 0;
    std::vector<double> v(12, 0.1);
    ASSERT_TRUE(storeSeries(cs, {1, 3, 1}, exNo, v));
    EXPECT_EQ((*cs.monthlySeries[1])[1], roundToReal48(0.1));
    EXPECT_NE((*cs.monthlySeries[1])[1], 0.1);
}

TEST(SeriesEntry, ChecksLikeTheParameterFields) {
    const NumberFormat three{FixedDecimal, 3};
    struct Case {
        const char* text;
        int testType;
        bool single;
        const char* message; // empty = accepted
        double value;
    } cases[] = {
        {"", 0, false, "This field is empty", 0},
        {"12a", 0, false, "Illegal characters have been entered.", 0},
        {"1.5 ", 0, false, "Illegal characters have been entered.", 0},
        {"1,5", 0, false, "Illegal characters have been entered.", 0},
        {"  1e2", 0, false, "", 100},
        {"1.5", 1, false, "This parameter must be > 0 and <= 1", 0},
        {"0", 1, false, "This parameter must be > 0 and <= 1", 0},
        {"1", 1, false, "", 1},
        {"100.6", 20, false, "This parameter must be >= 0.000 and <= 100.000", 0},
        {"0", 6, false, "This parameter must have a positive value.", 0},
        {"-0.01", 7, false, "This parameter value must be >= 0.", 0},
        {"0.5", 15, false, "This parameter must be >= 1.0", 0},
        {"1e39", 0, false, "This value is too large to be stored.", 0},
        {"-1000", 0, false, "", -1000},
        {"-1000", 0, true, "This parameter must be > -990.000", 0},
        {"-989.5", 0, true, "", -989.5},
        // so close to 0 that it would be stored as 0, as a double or as six bytes
        {"1e-400", 0, true, "This value is too close to 0 to be stored: it would be kept as 0.", 0},
        {"-1e-50", 0, true, "This value is too close to 0 to be stored: it would be kept as 0.", 0},
        {"1e-50", 0, false, "This value is too close to 0 to be stored: it would be kept as 0.", 0},
        {"1e-38", 0, true, "", 1e-38},
        {"0e-400", 0, true, "", 0},
        // too small for any real: refused alike, never kept as 0
        {"1e-5000", 0, true, "This value is too close to 0 to be stored: it would be kept as 0.", 0},
        {"1e-5000", 0, false, "This value is too close to 0 to be stored: it would be kept as 0.", 0},
        {"1e-99999", 0, true, "This value is too close to 0 to be stored: it would be kept as 0.", 0},
        {"-1e-5000", 0, false, "This value is too close to 0 to be stored: it would be kept as 0.", 0},
        {"0e-5000", 0, true, "", 0},
        // a row that refuses 0 says so first, as it does for "1e-400"
        {"1e-5000", 6, true, "This parameter must have a positive value.", 0},
        // whole-number rows take their stated bounds as they stand: no rounding lets 0.4 past
        {"100.4", 8, true, "This parameter must be >= 0.000 and <= 100.000", 0},
        {"-0.4", 8, true, "This parameter must be >= 0.000 and <= 100.000", 0},
        {"100", 8, true, "", 100},
        {"39.4", 2, true, "This parameter must be >= 0.000 and <= 39.000", 0},
        {"0.6", 19, true, "This parameter must be >= 1.000 and <= 24.000", 0},
        {"180.4", 13, true, "This parameter must be >= 0.000 and <= 180.000", 0},
        // a CPC's acceptance half-angle is above 0
        {"0", HalfAngleTestType, true, "This parameter must be > 0 and <= 180", 0},
        {"-0.4", HalfAngleTestType, true, "This parameter must be > 0 and <= 180", 0},
        {"180", HalfAngleTestType, true, "", 180},
    };
    for (const auto& c : cases) {
        double v = -12345;
        const std::string msg = checkSeriesEntry(c.text, c.testType, three, c.single, v);
        EXPECT_EQ(msg, c.message) << '"' << c.text << '"';
        if (msg.empty())
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -12345) << c.text;
    }
}

TEST(SeriesEntry, ShownAsHeld) {
    EXPECT_EQ(formatSeriesValue(2.5, 2), "2.50");
    EXPECT_EQ(formatSeriesValue(1234.5, 1), "1234.5");
    // The decimals a value has beyond the row's are shown, not rounded away.
    EXPECT_EQ(formatSeriesValue(roundToReal48(-3.14159), 0), "-3.14159");
    EXPECT_EQ(formatSeriesValue(roundToReal48(11.52), 0), "11.52");
    EXPECT_EQ(formatSeriesValue(roundToReal48(0.1234567), 3), "0.1234567");
    // A value no short decimal stands for (converted into other units) keeps the row's decimals.
    EXPECT_EQ(formatSeriesValue(roundToReal48(10 / 0.0929), 2), "107.64");
}

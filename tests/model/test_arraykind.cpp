// Choosing another array kind keeps what every stored value means: a row whose place held a row
// of another label starts from the new kind's own value, a row of the same label keeps its
// value, and a place the previous kind did not use keeps what it holds when the new row can
// take it.
#include "model/arraykind.h"
#include "model/rows.h"
#include "model/series.h"

#include <gtest/gtest.h>

#include <string>

using namespace pvz;

namespace {

// The first array item of each system slice is the item after its system rows.
int arrayItem(int system, int row) {
    return mainRowCount(1, system) + row;
}

// The six array places of every system slice, each a value that no kind starts from and that
// every row sharing the place accepts (an NS axis is 2, a concentration of 2 is in range).
constexpr double kHeld[7] = {0, 55, 25, 10, 2, 3, 20};

CaseData caseWithArrayKind(int kind) {
    CaseData cs;
    cs.windowType = {0, 1, 0};
    cs.arrayKind = static_cast<std::int16_t>(kind);
    for (int system = 1; system <= 3; ++system)
        for (int r = 1; r <= 6; ++r) cs.params.set(1, system, arrayItem(system, r), kHeld[r]);
    return cs;
}

} // namespace

// Every pair of kinds: for each row of the new kind, whether it keeps the value held in its
// place (K) or starts from the kind's own value (D). Labels decide: area, slope and azimuth
// keep; "Array axis slope" is not "Array slope"; a place the previous kind did not use keeps a
// value that is valid for the new row.
TEST(ArrayKindChange, EachPairOfKinds) {
    const struct {
        int from, to;
        const char* rows;
    } cases[] = {
        {1, 2, "KKKKKK"}, {1, 3, "KDDK"},   {1, 4, "KD"}, //
        {2, 1, "KKK"},    {2, 3, "KDDD"},   {2, 4, "KD"}, //
        {3, 1, "KDD"},    {3, 2, "KDDDKK"}, {3, 4, "KD"}, //
        {4, 1, "KDK"},    {4, 2, "KDKKKK"}, {4, 3, "KDKK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        CaseData cs = caseWithArrayKind(c.from);
        changeArrayKind(cs, c.to);
        EXPECT_EQ(cs.arrayKind, c.to);
        ASSERT_EQ(std::string(c.rows).size(), static_cast<std::size_t>(arrayRowCount(c.to)));
        for (int system = 1; system <= 3; ++system)
            for (int r = 1; r <= 6; ++r) {
                SCOPED_TRACE("system " + std::to_string(system) + ", row " + std::to_string(r));
                const double v = cs.params.get(1, system, arrayItem(system, r));
                if (r > arrayRowCount(c.to))
                    EXPECT_EQ(v, kHeld[r]) << "a place the new kind does not use is left alone";
                else if (c.rows[r - 1] == 'K')
                    EXPECT_EQ(v, kHeld[r]);
                else
                    EXPECT_EQ(v, arrayRowDefault(c.to, r));
            }
    }
}

// Flat-plate -> CPC -> flat-plate -> CPC gives the CPC back its own values, and the flat-plate
// its own; the two-axis concentration never comes from a slope.
TEST(ArrayKindChange, RoundTripsGiveEachKindItsValues) {
    CaseData cs = caseWithArrayKind(1);
    changeArrayKind(cs, 2);
    const double cpc[7] = {0, 12, 35, 15, 2, 3, 25}; // NS axis, concentration 3
    for (int r = 1; r <= 6; ++r) cs.params.set(1, 1, arrayItem(1, r), cpc[r]);
    changeArrayKind(cs, 1);
    changeArrayKind(cs, 2);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, r)), cpc[r]) << r;

    changeArrayKind(cs, 4);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 2)), 1) << "the concentration, not the slope of 35";
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 1)), 12) << "the area";
    changeArrayKind(cs, 2);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 2)), 40) << "the CPC's own slope";
    for (int r = 3; r <= 6; ++r) EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, r)), cpc[r]) << r;
}

// A place the previous kind did not use takes the new row's own value when what it holds is
// not a value of the row: a concentration out of range, an axis orientation that is no choice.
TEST(ArrayKindChange, UnusedPlacesKeepOnlyValidValues) {
    CaseData cs = caseWithArrayKind(4);
    cs.params.set(1, 1, arrayItem(1, 4), 500); // beyond 0..180
    changeArrayKind(cs, 3);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 4)), 1);

    cs = caseWithArrayKind(1);
    cs.params.set(1, 1, arrayItem(1, 4), 1.5); // between EW and NS
    cs.params.set(1, 1, arrayItem(1, 6), -5);  // a negative half-angle
    changeArrayKind(cs, 2);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 4)), 1);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 5)), 3);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 6)), 30);

    cs = caseWithArrayKind(0); // no kind yet: every place is unused
    changeArrayKind(cs, 4);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 2)), 25);
    changeArrayKind(cs, 9); // no such kind: nothing changes
    EXPECT_EQ(cs.arrayKind, 4);
}

// Monthly values go with their row: a slope given per month stays the CPC's slope, and goes
// (its slot freed) when the place becomes the two-axis concentration. A series in a place the
// previous kind did not use stays when the place still owns it.
TEST(ArrayKindChange, MonthlyValuesFollowTheirRow) {
    CaseData cs = caseWithArrayKind(1);
    const int slope = arrayItem(1, 2), ratio = arrayItem(1, 5);
    int slopeSlot = 0, ratioSlot = 0;
    std::array<double, 12> months{};
    months.fill(30);
    ASSERT_TRUE(storeSeries(cs, {1, slope, 13}, slopeSlot, months));
    changeArrayKind(cs, 2);
    EXPECT_TRUE(isSeriesMarker(cs.params.get(1, 1, slope)));
    ASSERT_TRUE(storeSeries(cs, {1, ratio, 7}, ratioSlot, months));
    changeArrayKind(cs, 1);
    changeArrayKind(cs, 2);
    EXPECT_TRUE(isSeriesMarker(cs.params.get(1, 1, ratio)));
    EXPECT_FALSE(monthlySlotFree(cs, ratioSlot));

    changeArrayKind(cs, 4);
    EXPECT_EQ(cs.params.get(1, 1, slope), 1);
    EXPECT_TRUE(monthlySlotFree(cs, slopeSlot));
    EXPECT_FALSE(monthlySlotFree(cs, ratioSlot)) << "the CPC's concentration keeps its months";

    // A marker whose slot another row took over is no value of the row.
    cs = caseWithArrayKind(1);
    cs.params.set(1, 1, arrayItem(1, 4), SeriesMarkerLimit - 3);
    cs.monthlySeries[3] = MonthArray{static_cast<double>(ownerKey(1, 1, 3))};
    changeArrayKind(cs, 3);
    EXPECT_EQ(cs.params.get(1, 1, arrayItem(1, 4)), 1);
    EXPECT_FALSE(monthlySlotFree(cs, 3));
}

// The starting values are those of the shipped default case; the two-axis array is flat panels
// on a tracker.
TEST(ArrayKindChange, StartingValues) {
    EXPECT_EQ(arrayRowDefault(4, 2), 1);
    EXPECT_EQ(arrayRowDefault(2, 4), 1) << "EW";
    EXPECT_EQ(arrayRowDefault(2, 5), 2);
    EXPECT_EQ(arrayRowDefault(3, 4), 1);
    EXPECT_EQ(arrayRowDefault(1, 4), 0);
    EXPECT_EQ(arrayRowDefault(5, 1), 0);
    for (int kind = 1; kind <= 4; ++kind)
        for (int r = 1; r <= arrayRowCount(kind); ++r) {
            RowDef row;
            ASSERT_TRUE(tableRow(0, kind, r, row));
            const double v = arrayRowDefault(kind, r);
            if (isChoiceCode(row.code))
                EXPECT_TRUE(v >= 1 && v <= choiceCount(row.code)) << kind << " " << r;
            else
                EXPECT_TRUE(rangeAccepts(rangeCheck(testTypeOf(row.code)), v)) << kind << " " << r;
        }
}

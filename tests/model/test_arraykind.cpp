// Choosing another array kind never shows a value under another row's label: each row of the
// kind chosen keeps the value of the row of the same label just shown, else gets back what the
// user had in it while the case was open, else starts from the kind's own value; in every system
// slice, in either unit system, monthly values included.
#include "arraykindpaths.h"

#include "model/arraykind.h"
#include "model/casesetup.h"
#include "model/rows.h"
#include "model/series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

using namespace pvz;
using testfix::enteredArrayValue;

namespace {

int arrayItem(int system, int row) {
    return mainRowCount(1, system) + row;
}

// A case of array kind `kind` whose system slices are in `units`, every array place stale, and
// then the user's own values in the rows of the kind.
CaseData caseOfKind(int kind, UnitSystemType units) {
    CaseData cs;
    cs.unitSystem = units;
    cs.windowType = {0, 1, 0};
    cs.arrayKind = static_cast<std::int16_t>(kind);
    for (int system = 1; system <= 3; ++system) {
        cs.params.set(1, system, 0, units == Eng ? 1 : 0);
        for (int r = 1; r <= 6; ++r)
            cs.params.set(1, system, arrayItem(system, r), testfix::staleArrayValue(system, r));
    }
    return cs;
}

void enterRows(CaseData& cs, int kind) {
    for (int system = 1; system <= 3; ++system)
        for (int r = 1; r <= arrayRowCount(kind); ++r)
            cs.params.set(1, system, arrayItem(system, r), enteredArrayValue(system, kind, r));
}

void expectRows(const CaseData& cs, int left, int kind, const std::string& letters, UnitSystemType units) {
    ASSERT_EQ(cs.arrayKind, kind);
    ASSERT_EQ(letters.size(), static_cast<std::size_t>(arrayRowCount(kind)));
    for (int system = 1; system <= 3; ++system)
        for (int r = 1; r <= arrayRowCount(kind); ++r) {
            const char letter = letters[static_cast<std::size_t>(r - 1)];
            EXPECT_EQ(cs.params.get(1, system, arrayItem(system, r)),
                      testfix::expectedArrayValue(letter, system, left, kind, r, units))
                << "system slice " << system << ", row " << r << " (" << letter << ")";
        }
}

// The months of a slope or concentration given per month.
std::array<double, 12> months(double base) {
    std::array<double, 12> m{};
    for (std::size_t i = 0; i < 12; ++i) m[i] = base + static_cast<double>(i);
    return m;
}

// The slot that place `item` of slice (1, 1) holds its months in, checked whole: the marker names
// it, it carries the place's owner key and the months. 0 when it does not.
int slotHolding(const CaseData& cs, int item, const std::array<double, 12>& values) {
    const int k = markerSeriesNo(cs.params.get(1, 1, item));
    if (k == 0 || monthlySlotFree(cs, k)) return 0;
    const MonthArray& slot = *cs.monthlySeries[static_cast<std::size_t>(k)];
    if (slot[0] != ownerKey(1, 1, item)) return 0;
    for (std::size_t m = 1; m <= 12; ++m)
        if (slot[m] != values[m - 1]) return 0;
    return k;
}

// No monthly slot is owned by an array place of slice (1, 1) but those listed.
bool onlyArraySlotsOf(const CaseData& cs, std::initializer_list<int> items) {
    for (int k = 1; k <= NumMonthlySlots; ++k) {
        if (monthlySlotFree(cs, k)) continue;
        const int key = static_cast<int>((*cs.monthlySeries[static_cast<std::size_t>(k)])[0]);
        const int item = key - ownerKey(1, 1, 0);
        if (item > mainRowCount(1, 1) && item <= 30 &&
            std::find(items.begin(), items.end(), item) == items.end())
            return false;
    }
    return true;
}

} // namespace

// Every path of three kinds, in every system slice and in both unit systems: after each change,
// each row of the kind chosen keeps (K), gets back (R) or starts from its kind's value (D), and no
// stale value of a place and no value of another label ever shows.
TEST(ArrayKindChange, EveryPathOfThreeKinds) {
    for (const UnitSystemType units : {SI, Eng})
        for (const auto& path : testfix::kArrayKindPaths) {
            SCOPED_TRACE(std::string(units == SI ? "SI, " : "English, ") + std::to_string(path.first) +
                         " -> " + std::to_string(path.second) + " -> " + std::to_string(path.third));
            CaseData cs = caseOfKind(path.first, units);
            enterRows(cs, path.first);
            ArrayRowMemory memory;
            changeArrayKind(cs, path.second, memory);
            expectRows(cs, path.first, path.second, path.secondRows, units);
            enterRows(cs, path.second);
            changeArrayKind(cs, path.third, memory);
            expectRows(cs, path.second, path.third, path.thirdRows, units);
        }
}

// The round trips, a kind chosen for the first time, and kinds that change nothing.
TEST(ArrayKindChange, RoundTripsAndFirstChoices) {
    const int slope = arrayItem(1, 2), axis = arrayItem(1, 4);
    CaseData cs = caseOfKind(1, SI);
    ArrayRowMemory memory;
    cs.params.set(1, 1, slope, 25);
    changeArrayKind(cs, 4, memory);
    EXPECT_EQ(cs.params.get(1, 1, slope), 1) << "the two-axis concentration, not the slope";
    changeArrayKind(cs, 1, memory);
    EXPECT_EQ(cs.params.get(1, 1, slope), 25);

    changeArrayKind(cs, 2, memory);
    cs.params.set(1, 1, axis, 2); // NS
    changeArrayKind(cs, 1, memory);
    changeArrayKind(cs, 3, memory);
    EXPECT_EQ(cs.params.get(1, 1, axis), 1) << "the one-axis concentration, not the CPC's axis";
    changeArrayKind(cs, 2, memory);
    EXPECT_EQ(cs.params.get(1, 1, axis), 2);
    EXPECT_EQ(cs.params.get(1, 1, slope), 25)
        << "the CPC's last slope: the one-axis axis slope (40) is another row";

    // Without a kind before, every row starts from the kind's value (in the slice's units: an
    // area of 30 m² in square feet); a kind outside 1..4, or the case's own, changes nothing.
    cs = caseOfKind(0, Eng);
    memory.clear();
    changeArrayKind(cs, 3, memory);
    expectRows(cs, 0, 3, "DDDD", Eng);
    EXPECT_NEAR(cs.params.get(1, 1, arrayItem(1, 1)), 322.9, 0.1);
    const CaseData before = cs;
    changeArrayKind(cs, 9, memory);
    changeArrayKind(cs, 3, memory);
    EXPECT_TRUE(cs.params == before.params);
    EXPECT_EQ(cs.arrayKind, 3);
}

// A unit switch between leaving a kind and coming back: what comes back is in the slice's new
// units, as the switch would have converted it. The area always keeps the value shown, so a
// remembered area comes back only when the kind left has none to give (a marker whose months are
// gone); one that does not fit the new units stops the change, and nothing changes.
TEST(ArrayKindChange, UnitSwitchBetweenLeavingAndComingBack) {
    const int area = arrayItem(1, 1), slope = arrayItem(1, 2);
    CaseData cs = caseOfKind(1, SI);
    ArrayRowMemory memory;
    cs.params.set(1, 1, area, 20);
    cs.params.set(1, 1, slope, 25);
    changeArrayKind(cs, 4, memory);
    convertSliceUnits(cs, 1, Eng);
    const double areaInFeet = cs.params.get(1, 1, area);
    EXPECT_EQ(areaInFeet, roundToReal48(toEng(4, 20)));
    cs.params.set(1, 1, area, -995); // no series of its own
    changeArrayKind(cs, 1, memory);
    EXPECT_EQ(cs.params.get(1, 1, area), areaInFeet);
    EXPECT_EQ(cs.params.get(1, 1, slope), 25);

    cs = caseOfKind(1, SI);
    memory.clear();
    cs.params.set(1, 1, area, 1.6e38);
    changeArrayKind(cs, 4, memory);
    cs.params.set(1, 1, area, 20);
    convertSliceUnits(cs, 1, Eng);
    cs.params.set(1, 1, area, -995);
    const CaseData before = cs;
    const ArrayRowMemory rememberedBefore = memory;
    EXPECT_THROW(changeArrayKind(cs, 1, memory), std::range_error);
    EXPECT_EQ(cs.arrayKind, 4);
    EXPECT_TRUE(cs.params == before.params);
    EXPECT_EQ(memory.of(1, 1).rows[1]->value, rememberedBefore.of(1, 1).rows[1]->value);
    EXPECT_FALSE(memory.of(1, 4).remembered) << "the kind being left is not remembered either";
}

// Monthly values go with their row: they leave with it (their slot freed, so the calculation
// never writes them into the place's new row), come back with it, and move with a row of the
// same label to its new place. Without a free slot to come back into, the row starts from its
// kind's value.
TEST(ArrayKindChange, MonthlyValuesFollowTheirRow) {
    const int slope = arrayItem(1, 2), axisPlace = arrayItem(1, 4);
    const auto slopeMonths = months(20), ratioMonths = months(2);
    CaseData cs = caseOfKind(1, SI);
    ArrayRowMemory memory;
    int slot = 0;
    ASSERT_TRUE(storeSeries(cs, {1, slope, 13}, slot, slopeMonths));
    changeArrayKind(cs, 4, memory);
    EXPECT_EQ(cs.params.get(1, 1, slope), 1);
    EXPECT_TRUE(onlyArraySlotsOf(cs, {}));
    changeArrayKind(cs, 1, memory);
    EXPECT_NE(slotHolding(cs, slope, slopeMonths), 0);

    // The one-axis concentration given per month is the two-axis concentration, one place on.
    changeArrayKind(cs, 3, memory);
    slot = 0;
    ASSERT_TRUE(storeSeries(cs, {1, axisPlace, 13}, slot, ratioMonths));
    changeArrayKind(cs, 4, memory);
    EXPECT_NE(slotHolding(cs, slope, ratioMonths), 0);
    EXPECT_TRUE(onlyArraySlotsOf(cs, {slope}));

    // Every slot in use when the flat-plate slope would come back.
    cs = caseOfKind(1, SI);
    memory.clear();
    slot = 0;
    ASSERT_TRUE(storeSeries(cs, {1, slope, 13}, slot, slopeMonths));
    changeArrayKind(cs, 4, memory);
    for (int k = 1; k <= NumMonthlySlots; ++k)
        if (monthlySlotFree(cs, k)) cs.monthlySeries[static_cast<std::size_t>(k)] = MonthArray{2000.0 + k};
    changeArrayKind(cs, 1, memory);
    EXPECT_EQ(cs.params.get(1, 1, slope), 40);
}

// The starting values are those of the shipped default case, each in range for its row; the
// two-axis array is flat panels on a tracker.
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

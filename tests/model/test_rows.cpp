/*
 * Tests the static row tables behind the input windows. rowDefinitionText writes a row as text
 * split by '|': label, unit, code, digits, 0, help, and TRUE followed by a literal backslash and
 * 0. tableRow gives the same row parsed into a RowDef; both return false for keys or rows without
 * an entry. Window 1 kinds 1 to 3 and window 2 kind 1 hold system rows, and window 0 kinds hold
 * array rows that windowRow appends after the system rows.
 */
#include "model/rows.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

using namespace pvz;

namespace {
// Splits at every '|' with no trimming, so trailing blanks in a label survive.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::string f;
    std::istringstream in(s);
    while (std::getline(in, f, '|')) out.push_back(f);
    return out;
}
} // namespace

// Row 0 is the table header: the caption, then the system row count in the unit position (8, 10 or
// 29, which mainRowCount must match). The array headers carry other numbers there.
TEST(RowDefs, HeaderAndRowTexts) {
    struct Case {
        int w, k, row;
        const char* text;
    } cases[] = {
        {1, 1, 0, "Utility Interface System|8|-256|8|0|19456|TRUE\\0"},
        {1, 3, 0, "Utility Interface System|8|-256|8|0|19456|TRUE\\0"}, // stand-alone shares it
        {1, 2, 0, "Battery Storage System|10|-256|8|0|19456|TRUE\\0"},
        {2, 1, 0, "Economics Parameters|29|12|146|0|0|TRUE\\0"},
        {0, 1, 0, "Flat-Plate Collector|3|4|-32768|0|25460|TRUE\\0"},
        {0, 3, 0, "1-Axis Concentrator|2|4|-32768|0|25460|TRUE\\0"},
        {1, 1, 1, "City|1|-10|0|0|1|TRUE\\0"},
        {1, 2, 9, "Effective battery capacity|38|7|1|0|9|TRUE\\0"},
        {1, 3, 8, "% standard deviation of load|9|20|2|0|8|TRUE\\0"},
        {0, 3, 4, "Concentration Ratio|1|13|0|0|105|TRUE\\0"}, // beyond the header's count of 2
        {0, 2, 4, "Axis orientation (EW, NS)|1|106|2|0|104|TRUE\\0"},
        {2, 1, 21, "Price of electricity |11|7|4|0|221|TRUE\\0"},
        {2, 1, 29, "$Sell/$Buy ratio |1|6|3|0|229|TRUE\\0"},
    };
    for (const auto& c : cases) {
        std::string s;
        ASSERT_TRUE(rowDefinitionText(c.w, c.k, c.row, s)) << c.w << c.k << c.row;
        EXPECT_EQ(s, c.text);
    }
}

TEST(RowDefs, KeyOrRowWithoutTableLeavesResultUntouched) {
    // Each key either names no table, such as window 3 or kind 4 of window 1, or asks one row past
    // the last. Examples are row 9 of an 8-row table and row 4 of the 3-row flat-plate array.
    const int keys[][3] = {{2, 2, 1},  {0, 0, 0}, {0, 5, 1}, {1, 0, 0},  {1, 4, 1},
                           {1, 9, 1},  {2, 0, 0}, {3, 1, 0}, {-1, 1, 0}, {1, 1, 9},
                           {1, 2, 11}, {0, 1, 4}, {0, 4, 3}, {2, 1, 30}, {1, 1, -1}};
    for (const auto& k : keys) {
        std::string s = "unchanged";
        EXPECT_FALSE(rowDefinitionText(k[0], k[1], k[2], s)) << k[0] << ' ' << k[1] << ' ' << k[2];
        EXPECT_EQ(s, "unchanged");
        RowDef r;
        r.label = "unchanged";
        EXPECT_FALSE(tableRow(k[0], k[1], k[2], r));
        EXPECT_EQ(r.label, "unchanged");
    }
}

TEST(RowDefs, LabelsKeepTheirTrailingBlanks) {
    RowDef r;
    ASSERT_TRUE(tableRow(2, 1, 1, r));
    // Economics row 1 is 19 characters including its trailing blank, so labels must not be
    // trimmed.
    EXPECT_EQ(r.label.size(), 19u);
    ASSERT_TRUE(tableRow(0, 1, 1, r));
    EXPECT_EQ(r.label, "Array area (no. of panels X panel area) ");
    EXPECT_EQ(r.label.size(), 40u);
    // Kinds 2 to 4 spell the same label without the blank, so the two spellings are distinct table
    // entries.
    for (int kind : {2, 3, 4}) {
        ASSERT_TRUE(tableRow(0, kind, 1, r));
        EXPECT_EQ(r.label, "Array area (no. of panels X panel area)") << kind;
    }
    std::set<int> blankEnded;
    for (int i = 1; i <= 29; ++i) {
        ASSERT_TRUE(tableRow(2, 1, i, r));
        if (r.label.back() == ' ') blankEnded.insert(i);
    }
    EXPECT_EQ(blankEnded, (std::set<int>{1, 2, 6, 7, 8, 13, 15, 16, 17, 18, 19, 21, 22, 29}));
}

TEST(RowDefs, ParsedFormMatchesTheText) {
    const int keys[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    for (const auto& k : keys) {
        // Rows are walked from the header until the text lookup fails, and tableRow must fail at
        // that same row, so both functions cover exactly the same rows.
        for (int row = 0;; ++row) {
            std::string s;
            RowDef r;
            if (!rowDefinitionText(k[0], k[1], row, s)) {
                EXPECT_FALSE(tableRow(k[0], k[1], row, r));
                break;
            }
            ASSERT_TRUE(tableRow(k[0], k[1], row, r));
            const auto f = split(s);
            ASSERT_EQ(f.size(), 7u) << s;
            EXPECT_EQ(f[0], r.label);
            EXPECT_EQ(std::stoi(f[1]), r.unit);
            EXPECT_EQ(std::stoi(f[2]), r.code);
            EXPECT_EQ(std::stoi(f[3]), r.digits);
            EXPECT_EQ(f[4], "0");
            EXPECT_EQ(std::stoi(f[5]), r.help);
            EXPECT_EQ(f[6], "TRUE\\0");
            // The header is skipped because its unit and code positions hold a count and other
            // header numbers rather than a unit or a choice code.
            if (row > 0) {
                EXPECT_NO_THROW(unitInfo(r.unit)) << s; // every row names a unit of the table
                if (isChoiceCode(r.code)) {
                    EXPECT_FALSE(choiceList(r.code).empty()) << s;
                }
            }
        }
    }
}

TEST(RowDefs, RowCounts) {
    EXPECT_EQ(mainRowCount(1, 1), 8);
    EXPECT_EQ(mainRowCount(1, 2), 10);
    EXPECT_EQ(mainRowCount(1, 3), 8);
    EXPECT_EQ(mainRowCount(2, 1), 29);
    EXPECT_EQ(mainRowCount(2, 2), 0);
    EXPECT_EQ(mainRowCount(1, 0), 0);
    EXPECT_EQ(mainRowCount(0, 3), 0); // array headers are not row counts
    // The index is the array kind: kind 2 has 6 rows, kind 3 has 4 although its header states 2,
    // and kinds 0 and 5 have none.
    const int arrays[] = {0, 3, 6, 4, 2, 0};
    for (int k = 0; k <= 5; ++k) EXPECT_EQ(arrayRowCount(k), arrays[k]) << k;
    EXPECT_EQ(arrayRowCount(-1), 0);
    // tableCaption returns the header caption, or an empty string when no table exists.
    // inputWindowTitle differs from it only where the shown cases say so.
    EXPECT_EQ(tableCaption(1, 3), "Utility Interface System");
    EXPECT_EQ(tableCaption(2, 1), "Economics Parameters");
    EXPECT_EQ(tableCaption(2, 0), "");
    EXPECT_EQ(inputWindowTitle(1, 1), "Utility Interface System");
    EXPECT_EQ(inputWindowTitle(1, 2), "Battery Storage System");
    EXPECT_EQ(inputWindowTitle(1, 3), "Stand-Alone System"); // on the utility-interface rows
    EXPECT_EQ(inputWindowTitle(2, 1), "Economics Parameters");
}

TEST(RowDefs, ArrayRowsFollowTheSystemRows) {
    // Battery storage with the CPC array: 10 + 6 rows, the array rows at items 11..16.
    EXPECT_EQ(windowRowCount(1, 2, 2), 16);
    RowDef r;
    // Items count from 1, so item 10 is the last battery row and item 11 the first array row. Item
    // 0 and items past the total have no row.
    ASSERT_TRUE(windowRow(1, 2, 2, 10, r));
    EXPECT_EQ(r.label, "Battery efficiency");
    ASSERT_TRUE(windowRow(1, 2, 2, 11, r));
    EXPECT_EQ(r.label, "Array area (no. of panels X panel area)");
    ASSERT_TRUE(windowRow(1, 2, 2, 16, r));
    EXPECT_EQ(r.label, "Acceptance half-angle");
    EXPECT_FALSE(windowRow(1, 2, 2, 17, r));
    EXPECT_FALSE(windowRow(1, 2, 2, 0, r));
    // Utility interface with the two-axis array: items 9 and 10.
    EXPECT_EQ(windowRowCount(1, 1, 4), 10);
    ASSERT_TRUE(windowRow(1, 1, 4, 10, r));
    EXPECT_EQ(r.label, "Concentration Ratio");
    // The economics window gets no array rows; without an array kind window 1 has none either.
    EXPECT_EQ(windowRowCount(2, 1, 4), 29);
    EXPECT_EQ(windowRowCount(1, 1, 0), 8);
}

TEST(RowDefs, ChoiceLists) {
    using V = std::vector<std::string>;
    const V yesNo{"Yes", "No"};
    // The negative code -102 gives the same list as 102.
    for (int c : {101, 102, 107, 110, 111, 114, -102}) EXPECT_EQ(choiceList(c), yesNo) << c;
    EXPECT_EQ(choiceList(106), (V{"EW", "NS"}));
    EXPECT_EQ(choiceList(103), (V{"In", "Out", "Both"}));
    EXPECT_EQ(choiceList(104), (V{"Elec", "Gas", "Oil", "Other"}));
    EXPECT_EQ(choiceList(105), (V{"Brief", "Detailed", "Cash Flow"}));
    EXPECT_EQ(choiceList(108), (V{"Glazings", "Constant", "Value(s)"}));
    EXPECT_EQ(choiceList(113), (V{"None", "Film", "Bubble"}));
    EXPECT_EQ(choiceList(115), (V{"Indoor", "Outdoor"}));
    EXPECT_EQ(choiceList(116), (V{"1", "2", "3", "4"}));
    const V& months = choiceList(112);
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front(), "Jan");
    EXPECT_EQ(months.back(), "Dec");
    // Codes without a list, such as 109, 117, 150 and 199, and codes outside 101..199 all give an
    // empty vector rather than throwing.
    for (int c : {109, 117, 150, 199, 100, 200, 0, 7, -10}) EXPECT_TRUE(choiceList(c).empty()) << c;
    // isChoiceCode holds for -150 even though 150 has no list, so it does not by itself promise a
    // non-empty list.
    EXPECT_TRUE(isChoiceCode(-150));
    EXPECT_FALSE(isChoiceCode(100));
    EXPECT_FALSE(isChoiceCode(200));
    // choiceCount must equal the list size for every code from -210 to 210, and is zero wherever
    // the list is empty.
    for (int c = -210; c <= 210; ++c) EXPECT_EQ(choiceCount(c), static_cast<int>(choiceList(c).size())) << c;
}

// Type 22, a CPC's acceptance half-angle, lies above 0 and at most at 180.
TEST(RowDefs, RangeChecks) {
    // Type 1 accepts (0, 1], -6 accepts 0.01, 7 accepts zero upward and 15 accepts one upward.
    // Types 0, 4, 18, 21 and 256 accept the huge and negative values shown, and NaN fails types 1,
    // 8 and 22.
    struct Case {
        int type;
        double v;
        bool ok;
    } cases[] = {
        {1, 0, false},    {1, 1, true},      {1, 1.5, false},    {1, 0.001, true},  {6, 0, false},
        {-6, 0.01, true}, {7, -0.01, false}, {7, 0, true},       {15, 0.99, false}, {15, 1, true},
        {0, -1e30, true}, {4, 1e30, true},   {18, -5, true},     {21, -1, true},    {256, -1, true},
        {1, NAN, false},  {8, NAN, false},   {22, NAN, false},   {22, 0, false},    {22, -0.4, false},
        {22, 1e-9, true}, {22, 180, true},   {22, 180.4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rangeAccepts(rangeCheck(c.type), c.v), c.ok) << c.type << ' ' << c.v;
    // The rows of whole numbers take exactly what their message states: each bound itself, and
    // nothing 0.4 or 0.5 beyond it, which rounding would have let through.
    for (int type : {2, -2, 3, 8, -8, 9, 13, 19, 20}) {
        const RangeCheck rc = rangeCheck(type);
        ASSERT_EQ(rc.kind, RangeKind::Within) << type;
        for (const double bound : {rc.lo, rc.hi}) {
            // outward is -1 at lo and +1 at hi, so subtracting a multiple of outward moves inside
            // the range and adding it moves outside.
            const double outward = bound == rc.lo ? -1 : 1;
            SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(bound));
            EXPECT_TRUE(rangeAccepts(rc, bound));
            EXPECT_TRUE(rangeAccepts(rc, bound - 0.4 * outward));
            EXPECT_TRUE(rangeAccepts(rc, bound - 0.5 * outward));
            EXPECT_FALSE(rangeAccepts(rc, bound + 0.4 * outward));
            EXPECT_FALSE(rangeAccepts(rc, bound + 0.5 * outward));
            // nextafter gives the nearest double past the bound, so even the smallest overshoot
            // must be rejected.
            EXPECT_FALSE(rangeAccepts(rc, std::nextafter(bound, bound + outward)));
        }
    }
    // The bounds the range message names.
    EXPECT_EQ(rangeCheck(2).hi, 39);
    EXPECT_EQ(rangeCheck(19).lo, 1);
    EXPECT_EQ(rangeCheck(13).hi, 180);
    EXPECT_EQ(rangeCheck(1).kind, RangeKind::AboveUpTo);
    EXPECT_EQ(rangeCheck(6).kind, RangeKind::Positive);
    EXPECT_EQ(rangeCheck(7).kind, RangeKind::NonNegative);
    EXPECT_EQ(rangeCheck(15).kind, RangeKind::AtLeastOne);
    EXPECT_EQ(rangeCheck(5).kind, RangeKind::None);
}

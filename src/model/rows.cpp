/*
 * Holds the row tables of the input windows as constant arrays and answers every lookup from them.
 * table picks an array by window and kind, and find picks a row by index, with row 0 as the
 * header. The public functions copy a row out, count rows or join a main table with an array
 * table. The system window's item numbers run through its main table first and then through the
 * array table of the chosen kind, so item n past the main count maps to array row n minus that
 * count. Choice lists, choice counts and range checks are separate switches keyed by the magnitude
 * of a row's code.
 */
#include "model/rows.h"

#include <cmath>
#include <span>
#include <string_view>

namespace pvz {

namespace {

// One row as stored. In a main table's header row, unit is the count of rows that follow it (8,
// 10, 29). code selects a choice list (101..199 by magnitude) or a range-check test type.
struct RowRec {
    std::string_view label;
    int unit, code, digits, help;
};

// Rows 1..8 of the utility-interface table; the battery-storage table starts with the same rows.
#define PVZ_SYSTEM_ROWS                                                                                      \
    {"City", 1, -10, 0, 1}, {"Cell temperature at NOCT conditions", 6, 0, 1, 2},                             \
        {"Array reference efficiency", 1, 1, 3, 3}, {"Array reference temperature", 6, 0, 1, 4},             \
        {"Array temperature coefficient * 1000", 37, 8, 3, 5}, {"Power tracking efficiency", 1, 1, 3, 6},    \
        {"Power conditioning efficiency", 1, 1, 3, 7}, {                                                     \
        "% standard deviation of load", 9, 20, 2, 8                                                          \
    }

// Header plus the eight shared rows. The stand-alone system (window 1, kind 3) reuses this table,
// so it shows the same rows under its own title.
const RowRec kUtility[] = {
    {"Utility Interface System", 8, -256, 8, 19456},
    PVZ_SYSTEM_ROWS,
};

// The eight shared rows are followed by two battery rows, which is why this header gives 10.
const RowRec kBattery[] = {
    {"Battery Storage System", 10, -256, 8, 19456},
    PVZ_SYSTEM_ROWS,
    {"Effective battery capacity", 38, 7, 1, 9},
    {"Battery efficiency", 1, 1, 2, 10},
};
#undef PVZ_SYSTEM_ROWS

// The array tables sit at window 0. Their header unit values are not used as row counts;
// arrayRowCount hard-codes those instead (3 rows here).
const RowRec kFlatPlate[] = {
    {"Flat-Plate Collector", 3, 4, -32768, 25460},
    {"Array area (no. of panels X panel area) ", 4, -7, 2, 101},
    {"Array slope", 2, 13, 0, 102},
    {"Array azimuth(South=0)", 2, 13, 0, 103},
};

const RowRec kCPC[] = {
    {"CPC Collector", 6, 4, -32768, 25460},
    {"Array area (no. of panels X panel area)", 4, -7, 2, 101},
    {"Array slope", 2, 13, 0, 102},
    {"Array azimuth(South=0)", 2, 13, 0, 103},
    {"Axis orientation (EW, NS)", 1, 106, 2, 104},
    // Above 0: a concentrator gathers sunlight onto the cells (the calculation divides by it).
    {"Concentration ratio", 1, 6, 0, 105},
    {"Acceptance half-angle", 2, HalfAngleTestType, 0, 106},
};

// Four rows follow this header although its unit reads 2, and arrayRowCount returns 4 for kind 3.
const RowRec kOneAxis[] = {
    {"1-Axis Concentrator", 2, 4, -32768, 25460}, {"Array area (no. of panels X panel area)", 4, -7, 2, 101},
    {"Array axis slope", 2, 13, 0, 107},          {"Array axis azimuth (South=0)", 2, 13, 0, 108},
    {"Concentration Ratio", 1, 13, 0, 105},
};

const RowRec kTwoAxis[] = {
    {"2-Axis Concentrator", 2, 4, -32768, 25460},
    {"Array area (no. of panels X panel area)", 4, -7, 2, 101},
    {"Concentration Ratio", 1, 13, 0, 105},
};

// The header's unit 29 matches the 29 rows below. Row 29, the sell/buy ratio, is the item
// EconomicsSellBuyRatio names.
const RowRec kEconomics[] = {
    {"Economics Parameters", 29, 12, 146, 0},
    {"Cost per unit area ", 25, -6, 0, 201},
    {"Area independent cost ", 15, -6, 1, 202},
    {"Period of economic analysis", 14, -2, 1, 203},
    {"% Down payment", 9, -8, 1, 204},
    {"Annual mortgage interest rate", 9, -8, 1, 205},
    {"Term of mortgage ", 14, -2, 0, 206},
    {"Annual market discount rate ", 9, -8, 1, 207},
    {"% Extra insur. and maint. in year 1 ", 9, -8, 1, 208},
    {"Annual % increase in insur. and maint.", 9, -8, 1, 209},
    {"Eff Fed.+State income tax rate", 9, -8, 1, 210},
    {"True % property tax rate", 9, -8, 1, 211},
    {"Annual % increase in property tax", 9, -8, 1, 212},
    {"% Resale value ", 9, -8, 1, 213},
    {"Consider rebates", 1, 102, 1, 214},
    {"% Rebate rate in tier 1 ", 9, -8, 1, 215},
    {"Maximum investment in tier 1 ", 15, -7, 0, 216},
    {"% Rebate rate in tier 2 ", 9, -8, 1, 217},
    {"Maximum investment in tier 2 ", 15, -7, 0, 218},
    {"Commercial system? ", 1, 111, 0, 219},
    {"Commercial depreciation schedule", 9, 18, 0, 220},
    {"Price of electricity ", 11, 7, 4, 221},
    {"Annual % increase in electricity ", 9, -8, 1, 222},
    {"Peak Rate Schedule (Yes, No)", 1, 110, 1, 223},
    {"$On-peak / $Off-peak ratio", 1, 6, 3, 224},
    {"Hour start on-peak rates (1..24)", 1, 19, 0, 225},
    {"Hour stop on-peak rates (1..24)", 1, 19, 0, 226},
    {"Month start on-peak rates", 1, 112, 0, 227},
    {"Month stop on-peak rates", 1, 112, 0, 228},
    {"$Sell/$Buy ratio ", 1, 6, 3, 229},
};

// The table of key 10 x window + kind; empty for a key without one.
std::span<const RowRec> table(int window, int kind) {
    // The bounds keep the key unique: kind must be a single digit, otherwise window 0 with kind 11
    // would give key 11 and the utility table.
    if (window < 0 || window > 2 || kind < 0 || kind > 9) return {};
    switch (10 * window + kind) {
    // Keys 1..4 are the array tables of window 0. Keys 11 and 13 share the utility table, 12 is
    // the battery table and 21 the economics table.
    case 1:
        return kFlatPlate;
    case 2:
        return kCPC;
    case 3:
        return kOneAxis;
    case 4:
        return kTwoAxis;
    case 11:
    case 13:
        return kUtility;
    case 12:
        return kBattery;
    case 21:
        return kEconomics;
    default:
        return {};
    }
}

const RowRec* find(int window, int kind, int row) {
    const auto t = table(window, kind);
    // Row 0, the header, is a valid row here. Negative rows, rows past the end and keys with no
    // table (an empty span) all give null.
    if (row < 0 || static_cast<std::size_t>(row) >= t.size()) return nullptr;
    return &t[static_cast<std::size_t>(row)];
}

} // namespace

bool rowDefinitionText(int window, int kind, int row, std::string& result) {
    const RowRec* r = find(window, kind, row);
    if (!r) return false;
    std::string s(r->label);
    // Fields are joined in a fixed order with a literal 0 between digits and help. For example,
    // window 1, kind 1, row 3 gives "Array reference efficiency|1|1|3|0|3|TRUE\0".
    for (int v : {r->unit, r->code, r->digits, 0, r->help}) {
        s += '|';
        s += std::to_string(v);
    }
    s += "|TRUE\\0";
    result = std::move(s);
    return true;
}

namespace {
// Shared by tableRow and windowRow: a null row from any failed lookup leaves out untouched and
// gives false.
bool copyRow(const RowRec* r, RowDef& out) {
    if (!r) return false;
    out.label = std::string(r->label);
    out.unit = r->unit;
    out.code = r->code;
    out.digits = r->digits;
    out.help = r->help;
    return true;
}
} // namespace

bool tableRow(int window, int kind, int row, RowDef& out) {
    return copyRow(find(window, kind, row), out);
}

int mainRowCount(int window, int kind) {
    if (window < 1) return 0; // the array tables' header counts are not row counts
    const RowRec* h = find(window, kind, 0);
    // For a main table the header's unit is its row count, e.g. 10 for window 1, kind 2. A missing
    // table gives 0.
    return h ? h->unit : 0;
}

// Counts are fixed per kind and equal the rows each array table holds after its header: flat-plate
// 3, CPC 6, one-axis 4, two-axis 2.
int arrayRowCount(int arrayKind) {
    switch (arrayKind) {
    case 1:
        return 3;
    case 2:
        return 6;
    case 3:
        return 4;
    case 4:
        return 2;
    default:
        return 0;
    }
}

std::string tableCaption(int window, int kind) {
    const RowRec* h = find(window, kind, 0);
    return h ? std::string(h->label) : std::string();
}

std::string inputWindowTitle(int window, int kind) {
    // Key 13 shares the utility table and so would share its caption, hence this separate title.
    if (window == 1 && kind == 3) return "Stand-Alone System";
    return tableCaption(window, kind);
}

int windowRowCount(int window, int kind, int arrayKind) {
    // Example: window 1, battery kind 2, with CPC array kind 2 gives 10 + 6 = 16. Window 2 takes
    // no array rows.
    return mainRowCount(window, kind) + (window == 1 ? arrayRowCount(arrayKind) : 0);
}

namespace {
// Row `item` of the window: its main table's rows, then (window 1) the array table's.
const RowRec* findWindowRow(int window, int kind, int arrayKind, int item) {
    // Items are 1-based, and item 0, the header, is refused. With window 1, kind 2, array kind 2,
    // item 10 is the battery efficiency row, and item 12 is row 12 - 10 = 2 of the CPC table, its
    // array slope.
    if (item < 1 || item > windowRowCount(window, kind, arrayKind)) return nullptr;
    const int n = mainRowCount(window, kind);
    return item <= n ? find(window, kind, item) : find(0, arrayKind, item - n);
}
} // namespace

bool windowRow(int window, int kind, int arrayKind, int item, RowDef& out) {
    return copyRow(findWindowRow(window, kind, arrayKind, item), out);
}

bool windowRowNumbers(int window, int kind, int arrayKind, int item, RowNumbers& out) {
    const RowRec* r = findWindowRow(window, kind, arrayKind, item);
    if (!r) return false;
    // Only the three numbers are copied, so no label string is built.
    out = {r->unit, r->code, r->digits};
    return true;
}

const std::vector<std::string>& choiceList(int code) {
    // The lists are function-local statics built once on the first call, so the returned
    // references stay valid for the rest of the program.
    static const std::vector<std::string> none;
    static const std::vector<std::string> yesNo = {"Yes", "No"};
    static const std::vector<std::string> inOut = {"In", "Out", "Both"};
    static const std::vector<std::string> fuel = {"Elec", "Gas", "Oil", "Other"};
    static const std::vector<std::string> report = {"Brief", "Detailed", "Cash Flow"};
    static const std::vector<std::string> axis = {"EW", "NS"};
    static const std::vector<std::string> glazing = {"Glazings", "Constant", "Value(s)"};
    static const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const std::vector<std::string> cover = {"None", "Film", "Bubble"};
    static const std::vector<std::string> place = {"Indoor", "Outdoor"};
    static const std::vector<std::string> oneToFour = {"1", "2", "3", "4"};
    // Codes are taken by magnitude, so -102 selects the same list as 102.
    switch (code < 0 ? -code : code) {
    case 101:
    case 102:
    case 107:
    case 110:
    case 111:
    case 114:
        return yesNo;
    case 103:
        return inOut;
    case 104:
        return fuel;
    case 105:
        return report;
    case 106:
        return axis;
    case 108:
        return glazing;
    case 112:
        return months;
    case 113:
        return cover;
    case 115:
        return place;
    case 116:
        return oneToFour;
    default:
        return none; // 109, 117..199 and every non-choice code
    }
}

// Kept in step with choiceList by hand: each count equals the size of the list that code returns,
// and is 0 where it returns none.
int choiceCount(int code) {
    switch (code < 0 ? -code : code) {
    case 101:
    case 102:
    case 106:
    case 107:
    case 110:
    case 111:
    case 114:
    case 115:
        return 2;
    case 103:
    case 105:
    case 108:
    case 113:
        return 3;
    case 104:
    case 116:
        return 4;
    case 112:
        return 12;
    default:
        return 0;
    }
}

namespace {
// Item number of the sell/buy ratio in the economics window, the 29th row of that table.
constexpr int EconomicsSellBuyRatio = 29;
} // namespace

// Only window 2's item 29 is affected. This pair splits it by system kind, so for that item
// exactly one of the two is true for any systemKind, and both are false for every other item.
bool rowShownWhateverChoice(int window, int item, int systemKind) {
    return window == 2 && item == EconomicsSellBuyRatio && systemKind == 1;
}

bool rowHiddenWhateverChoice(int window, int item, int systemKind) {
    return window == 2 && item == EconomicsSellBuyRatio && systemKind != 1;
}

// Test types are taken by magnitude, so row code -8 (the percentage rows) and 8 both give 0..100.
// Choice codes and the location code -10 fall to the default and are never range-checked.
RangeCheck rangeCheck(int testType) {
    switch (testType < 0 ? -testType : testType) {
    case 1:
        return {RangeKind::AboveUpTo, 0, 1};
    case 2:
        return {RangeKind::Within, 0, 39}; // the cash-flow table holds at most 39 years
    case 3:
        return {RangeKind::Within, 2, 25};
    case 6:
        return {RangeKind::Positive, 0, 0};
    case 7:
        return {RangeKind::NonNegative, 0, 0};
    case 8:
        return {RangeKind::Within, 0, 100};
    case 9:
        return {RangeKind::Within, 0, 12};
    case 13:
        return {RangeKind::Within, 0, 180};
    case 15:
        // The lo of 1 is only the bound the message names; rangeAccepts tests v >= 1 directly.
        return {RangeKind::AtLeastOne, 1, 0};
    case 19:
        return {RangeKind::Within, 1, 24};
    case 20:
        return {RangeKind::Within, 0, 100};
    case HalfAngleTestType:
        return {RangeKind::AboveUpTo, 0, 180};
    default:
        return {}; // 0, 4, 5, 10, 11, 12, 14, 16, 17, 18, 21 and above 22
    }
}

// Every comparison with NaN is false, so NaN fails every kind but None.
bool rangeAccepts(const RangeCheck& c, double v) {
    switch (c.kind) {
    case RangeKind::None:
        return true;
    case RangeKind::AboveUpTo:
        return v > c.lo && v <= c.hi;
    case RangeKind::Within:
        return v >= c.lo && v <= c.hi;
    case RangeKind::Positive:
        return v > 0;
    case RangeKind::NonNegative:
        return v >= 0;
    case RangeKind::AtLeastOne:
        return v >= 1;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

} // namespace pvz

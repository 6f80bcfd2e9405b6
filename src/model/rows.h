#pragma once
// The row definitions of the two parameter input windows. Each window is built from a table of
// rows; a row's position fixes the item number of its parameter in the window's slice of the
// parameter block. The system window (window 1) gets the rows of the array table of the current
// array kind appended after its own rows.
//
// Tables by window and kind: (1, 1) utility interface, (1, 2) battery storage, (1, 3)
// stand-alone (the utility-interface table), (2, 1) economics, and (0, 1..4) the array tables
// (flat-plate, CPC, one-axis tracking, two-axis tracking). Row 0 of a table is its header.

#include <string>
#include <vector>

namespace pvz {

// The row text "label|unit|code|digits|0|help|TRUE\0" (the last field is the four letters
// TRUE, a backslash and the digit 0). Returns false, leaving result untouched, for a
// window/kind without a table or a row the table does not have.
bool rowDefinitionText(int window, int kind, int row, std::string& result);

// A row in parsed form. In a main table's header row, unit holds the table's row count.
struct RowDef {
    std::string label;
    int unit = 0;
    int code = 0;
    int digits = 0;
    int help = 0;
};
// Same lookup as rowDefinitionText; out is untouched when it returns false.
bool tableRow(int window, int kind, int row, RowDef& out);

// Number of rows of a main table as its header row gives it (8, 10, 8, 29); 0 without a table.
int mainRowCount(int window, int kind);
// Number of array rows appended to the system window for an array kind: 3, 6, 4, 2; 0 for any
// other kind. (Not the count in the array tables' headers, which read 3, 6, 2, 2.)
int arrayRowCount(int arrayKind);
// Caption of a main table (its header label); empty without a table.
std::string tableCaption(int window, int kind);
// Title of input window `window` built with kind `kind`: its table's caption, except that the
// stand-alone system, built from the utility-interface rows, is titled "Stand-Alone System".
std::string inputWindowTitle(int window, int kind);

// Rows of input window `window` built with kind `kind`: the main table's rows, and for window 1 the
// array rows of arrayKind after them.
int windowRowCount(int window, int kind, int arrayKind);
// Row `item` (1..windowRowCount) of that window; false for any other item.
bool windowRow(int window, int kind, int arrayKind, int item, RowDef& out);
// The unit, code and digits of that row alone (no text is copied); false for any other item.
struct RowNumbers {
    int unit = 0; // the unit number (model/units.h)
    int code = 0;
    int digits = 0;
};
bool windowRowNumbers(int window, int kind, int arrayKind, int item, RowNumbers& out);

// Whether row `item` of input window `window` stays shown whatever the choice rows above it say,
// because the calculation of a system of kind systemKind (1 utility interface, 2 battery
// storage, 3 stand-alone) reads it: the economics' sell/buy ratio prices what a
// utility-interface system sells, with or without a peak rate schedule.
bool rowShownWhateverChoice(int window, int item, int systemKind);
// Whether row `item` of input window `window` stays hidden whatever the choice rows above it say,
// because the calculation of a system of kind systemKind never reads it: only a utility-interface
// system sells electricity, so no other kind shows the sell/buy ratio.
bool rowHiddenWhateverChoice(int window, int item, int systemKind);

// ---- Row codes ----------------------------------------------------------------------------
// A code of 101..199 (by magnitude) makes the row a choice list; the code selects the items.
inline bool isChoiceCode(int code) {
    const int a = code < 0 ? -code : code;
    return a > 100 && a < 200;
}
// The range-check type of a number row.
inline int testTypeOf(int code) {
    return code < 0 ? -code : code;
}
// Only rows with a code of 0 or more may be given per month.
inline bool canBeMonthly(int code) {
    return code >= 0;
}
// The location row (window 1, row 1) carries this code.
inline constexpr int LocationRowCode = -10;

// Items of the choice list selected by a choice code (by magnitude); empty for codes that select
// no items and for codes outside 101..199.
const std::vector<std::string>& choiceList(int code);
// The number of those items, found without building the lists (the calculation checks choices
// and allocates nothing).
int choiceCount(int code);

// ---- Range checks of number rows, by test type ----------------------------------------------
// A value passes only when it lies within the bounds its message states, as it stands: rows of
// whole numbers (years, hours, percentages, degrees) are not rounded first, so that 100.4 % is
// refused by "must be >= 0 and <= 100" as 100.6 % is.
enum class RangeKind {
    None,        // always accepted
    AboveUpTo,   // lo < value <= hi: a fraction (0, 1], a CPC's acceptance half-angle (0, 180]
    Within,      // lo <= value <= hi
    Positive,    // value > 0
    NonNegative, // value >= 0
    AtLeastOne,  // value >= 1
};
struct RangeCheck {
    RangeKind kind = RangeKind::None;
    double lo = 0, hi = 0; // the bounds the range message names (AboveUpTo and Within)
};
// The test type of a CPC's acceptance half-angle: above 0 (a concentrator with no acceptance
// angle takes in no light, and no concentration ratio is too large for it) and at most 180.
inline constexpr int HalfAngleTestType = 22;
RangeCheck rangeCheck(int testType);
// True when the value passes the check; NaN passes none but None.
bool rangeAccepts(const RangeCheck& check, double value);

} // namespace pvz

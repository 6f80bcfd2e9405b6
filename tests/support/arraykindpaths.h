#pragma once
// Every path of three array kinds (first -> second -> third, each a change), with what each row
// of the kinds chosen shows, for the tests of the array-kind change in the model and through the
// case document. The user has entered a value of his own in every row of each kind shown
// (enteredArrayValue: different for every row, kind and system slice, and no kind's starting
// value), so a value seen under a row tells where it came from:
//   K  the value of the row of the same label in the kind just left (the value shown stays);
//   R  the value the user had in the row when its kind was shown before (third = first);
//   D  the kind's own starting value.
// Qt-free: the core tests and the window tests share it.
#include "model/arraykind.h"
#include "model/real48.h"
#include "model/rows.h"
#include "model/units.h"

#include <array>
#include <string>

namespace pvz::testfix {

struct ArrayKindPath {
    int first, second, third;
    const char* secondRows; // the rows of the second kind after first -> second
    const char* thirdRows;  // the rows of the third kind after second -> third
};

// Kinds: 1 flat-plate (area, slope, azimuth), 2 CPC (area, slope, azimuth, axis orientation,
// concentration ratio, acceptance half-angle), 3 one-axis (area, axis slope, axis azimuth,
// Concentration Ratio), 4 two-axis (area, Concentration Ratio). The one-axis and two-axis
// "Concentration Ratio" rows share their label; the CPC's "Concentration ratio" is its own row.
inline constexpr std::array<ArrayKindPath, 36> kArrayKindPaths = {{
    {1, 2, 1, "KKKDDD", "KKK"}, {1, 2, 3, "KKKDDD", "KDDD"}, {1, 2, 4, "KKKDDD", "KD"},
    {1, 3, 1, "KDDD", "KRR"},   {1, 3, 2, "KDDD", "KDDDDD"}, {1, 3, 4, "KDDD", "KK"},
    {1, 4, 1, "KD", "KRR"},     {1, 4, 2, "KD", "KDDDDD"},   {1, 4, 3, "KD", "KDDK"},
    {2, 1, 2, "KKK", "KKKRRR"}, {2, 1, 3, "KKK", "KDDD"},    {2, 1, 4, "KKK", "KD"},
    {2, 3, 1, "KDDD", "KDD"},   {2, 3, 2, "KDDD", "KRRRRR"}, {2, 3, 4, "KDDD", "KK"},
    {2, 4, 1, "KD", "KDD"},     {2, 4, 2, "KD", "KRRRRR"},   {2, 4, 3, "KD", "KDDK"},
    {3, 1, 2, "KDD", "KKKDDD"}, {3, 1, 3, "KDD", "KRRR"},    {3, 1, 4, "KDD", "KD"},
    {3, 2, 1, "KDDDDD", "KKK"}, {3, 2, 3, "KDDDDD", "KRRR"}, {3, 2, 4, "KDDDDD", "KD"},
    {3, 4, 1, "KK", "KDD"},     {3, 4, 2, "KK", "KDDDDD"},   {3, 4, 3, "KK", "KRRK"},
    {4, 1, 2, "KDD", "KKKDDD"}, {4, 1, 3, "KDD", "KDDD"},    {4, 1, 4, "KDD", "KR"},
    {4, 2, 1, "KDDDDD", "KKK"}, {4, 2, 3, "KDDDDD", "KDDD"}, {4, 2, 4, "KDDDDD", "KR"},
    {4, 3, 1, "KDDK", "KDD"},   {4, 3, 2, "KDDK", "KDDDDD"}, {4, 3, 4, "KDDK", "KK"},
}};

// The value the user enters in array row `row` of `kind` in system slice `system`, in range for
// the row; the CPC's axis orientation is NS (2), its starting value being EW.
inline double enteredArrayValue(int system, int kind, int row) {
    static constexpr double base[5][7] = {
        {}, {0, 11, 21, 31}, {0, 12, 22, 32, 2, 1.5, 25}, {0, 13, 23, 33, 3}, {0, 14, 4}};
    if (kind == 2 && row == 4) return 2;
    return roundToReal48(base[kind][row] + 0.1 * (system - 1));
}

// What array place `row` (1..6) of system slice `system` held before the case was opened (the
// rows of some kind of an earlier session): no row may ever show it. Each is in range for every
// row sharing the place (2 reads as NS or as a concentration of 2).
inline double staleArrayValue(int system, int row) {
    static constexpr double stale[7] = {0, 55, 26, 17, 2, 3.5, 19};
    return row == 4 ? stale[row] : roundToReal48(stale[row] + 0.1 * (system - 1));
}

// The starting value of the row as a slice in `units` holds it.
inline double startingArrayValue(int kind, int row, UnitSystemType units) {
    RowDef def;
    tableRow(0, kind, row, def);
    const double si = arrayRowDefault(kind, row);
    const bool converted = units == Eng && !isChoiceCode(def.code) && !isSameInBothSystems(def.unit);
    return roundToReal48(converted ? toEng(def.unit, si) : si);
}

// What row `row` of the kind chosen must show by its letter (K, R or D), for a change from
// `left` (whose rows hold the values entered) to `kind`.
inline double expectedArrayValue(char letter, int system, int left, int kind, int row, UnitSystemType units) {
    if (letter == 'K') {
        RowDef def;
        tableRow(0, kind, row, def);
        for (int p = 1; p <= arrayRowCount(left); ++p) {
            RowDef l;
            tableRow(0, left, p, l);
            // the labels without their trailing blanks ("Array area (no. of panels X panel area) ")
            auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
            if (trimmed(l.label) == trimmed(def.label)) return enteredArrayValue(system, left, p);
        }
        return -1; // no such row: the table is wrong
    }
    if (letter == 'R') return enteredArrayValue(system, kind, row);
    return startingArrayValue(kind, row, units);
}

} // namespace pvz::testfix

#include "model/arraykind.h"

#include "model/casesetup.h"
#include "model/numfmt.h"
#include "model/rows.h"
#include "model/series.h"
#include "model/units.h"

#include <array>
#include <cmath>
#include <string>

namespace pvz {

namespace {

// [kind][row], SI; row 0 unused.
constexpr std::array<std::array<double, 7>, 5> ArrayRowDefaults = {{
    {},
    {0, 30, 40, 0},           // flat-plate: area, slope, azimuth
    {0, 30, 40, 0, 1, 2, 30}, // CPC: area, slope, azimuth, axis EW, concentration, half-angle
    {0, 30, 40, 0, 1},        // one-axis: area, axis slope, axis azimuth, concentration
    {0, 30, 1},               // two-axis: area, concentration
}};

bool validKind(int kind) {
    return kind >= 1 && kind <= 4;
}

// The label of array row `row` of a kind without its trailing blanks; empty when the kind has
// no such row.
std::string arrayRowLabel(int kind, int row) {
    RowDef def;
    if (!validKind(kind) || row < 1 || row > arrayRowCount(kind) || !tableRow(0, kind, row, def)) return {};
    std::string label = def.label;
    trimBlanks(label);
    return label;
}

// Whether the value held in a place may stand as the value of the row: a choice the row offers,
// a number within the row's range, or a monthly series the row's place owns.
bool validRowValue(const CaseData& cs, const RowDef& row, int key, double v) {
    if (isChoiceCode(row.code)) return v == std::floor(v) && v >= 1 && v <= choiceCount(row.code);
    if (isSeriesMarker(v)) {
        const int s = markerSeriesNo(v);
        const auto& slot = cs.monthlySeries[static_cast<std::size_t>(s)];
        return s > 0 && canBeMonthly(row.code) && slot && (*slot)[0] == key;
    }
    return std::isfinite(v) && rangeAccepts(rangeCheck(testTypeOf(row.code)), v);
}

} // namespace

double arrayRowDefault(int arrayKind, int row) {
    if (!validKind(arrayKind) || row < 1 || row > arrayRowCount(arrayKind)) return 0;
    return ArrayRowDefaults[static_cast<std::size_t>(arrayKind)][static_cast<std::size_t>(row)];
}

void changeArrayKind(CaseData& cs, int kind) {
    if (!validKind(kind)) return;
    const int previous = cs.arrayKind;
    for (int system = 1; system <= 3; ++system) {
        const int first = mainRowCount(1, system); // the item before the first array row
        const bool english = cs.params.get(1, system, 0) != 0;
        for (int r = 1; r <= arrayRowCount(kind); ++r) {
            RowDef row;
            if (!tableRow(0, kind, r, row)) continue;
            const std::string label = arrayRowLabel(kind, r);
            const std::string previousLabel = arrayRowLabel(previous, r);
            if (previousLabel == label) continue; // the same row: it keeps its value
            const int item = first + r;
            const int key = ownerKey(1, system, item);
            if (previousLabel.empty() && validRowValue(cs, row, key, cs.params.get(1, system, item)))
                continue;
            // The place meant something else: the new row starts from its own value.
            freeSlotsOfOwner(cs, key, 0);
            const double si = arrayRowDefault(kind, r);
            cs.params.set(1, system, item, english && !isChoiceCode(row.code) ? toEng(row.unit, si) : si);
        }
    }
    cs.arrayKind = static_cast<std::int16_t>(kind);
}

} // namespace pvz

#include "model/arraykind.h"

#include "model/casesetup.h"
#include "model/numfmt.h"
#include "model/rows.h"
#include "model/series.h"
#include "model/units.h"

#include <algorithm>
#include <array>
#include <stdexcept>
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

UnitSystemType unitsOfSlice(const CaseData& cs, int system) {
    return cs.params.get(1, system, 0) != 0 ? Eng : SI;
}

// An array row of a kind: its definition with the label's trailing blanks taken off.
struct ArrayRow {
    RowDef def;
    bool exists = false;
};
ArrayRow arrayRow(int kind, int row) {
    ArrayRow r;
    if (!validKind(kind) || row < 1 || row > arrayRowCount(kind)) return r;
    r.exists = tableRow(0, kind, row, r.def);
    trimBlanks(r.def.label);
    return r;
}

// The unit a row's values are converted with between the unit systems; 0 when they are the same
// numbers in both (a choice, a ratio, an angle).
int convertedUnit(const RowDef& row) {
    if (isChoiceCode(row.code) || row.unit <= 0 || isSameInBothSystems(row.unit)) return 0;
    return row.unit;
}

// v of the row, from one unit system into another, at six-byte precision, as the unit switch
// converts a slice (a single value must not become a series marker; a monthly value may be any
// number); a value that does not fit throws, naming the row.
double convertedValue(const RowDef& row, double v, UnitSystemType from, UnitSystemType to,
                      bool single = true) {
    const int unit = convertedUnit(row);
    if (from == to || unit == 0) return v;
    const std::optional<double> c = convertedRowValue(unit, v, to, single);
    if (!c)
        throw std::range_error("The unit conversion of \"" + row.label + "\" gives a value out of range.");
    return *c;
}

// The monthly slot that place `item` of the slice holds its months in: the slot its marker names,
// allocated and owned by the place; 0 when the place holds a single value or a marker naming no
// months of its own.
int monthlySlotOf(const CaseData& cs, const RowDef& row, int system, int item) {
    const int s = markerSeriesNo(cs.params.get(1, system, item));
    if (s == 0 || !canBeMonthly(row.code)) return 0;
    const auto& slot = cs.monthlySeries[static_cast<std::size_t>(s)];
    return slot && (*slot)[0] == ownerKey(1, system, item) ? s : 0;
}

// A row of the kind left, as the slice holds it.
struct HeldRow {
    std::optional<RememberedArrayRow> row; // nullopt: nothing to carry or remember
    int slot = 0;                          // its monthly slot, 0 without one
};

// One row of the new kind and where its value comes from.
struct Filled {
    RememberedArrayRow row;
    int preferredSlot = 0; // the monthly slot the months were in, when they stay in the slice
};

// Writes the row into place `item`: its single value, or its months into a monthly slot (the
// preferred one when it is free, else the first free one; without one, `fallback`).
void writeRow(CaseData& cs, int system, int item, const Filled& f, double fallback) {
    if (!f.row.months) {
        cs.params.set(1, system, item, f.row.value);
        return;
    }
    int k = f.preferredSlot > 0 && monthlySlotFree(cs, f.preferredSlot) ? f.preferredSlot : 0;
    if (k == 0) k = firstFreeMonthlySlot(cs);
    if (k == 0) {
        cs.params.set(1, system, item, fallback);
        return;
    }
    MonthArray months = *f.row.months;
    months[0] = ownerKey(1, system, item);
    cs.monthlySeries[static_cast<std::size_t>(k)] = months;
    cs.params.set(1, system, item, SeriesMarkerLimit - k);
}

void changeSlice(CaseData& cs, int system, int previous, int kind, ArrayRowMemory& memory) {
    const int first = mainRowCount(1, system); // the item before the first array row
    const UnitSystemType units = unitsOfSlice(cs, system);

    // The rows of the kind left, as shown; remembered for the next time the kind is chosen.
    std::array<HeldRow, 7> held{};
    const int previousRows = validKind(previous) ? arrayRowCount(previous) : 0;
    for (int r = 1; r <= previousRows; ++r) {
        const ArrayRow row = arrayRow(previous, r);
        if (!row.exists) continue;
        const int item = first + r;
        const double v = cs.params.get(1, system, item);
        HeldRow& h = held[static_cast<std::size_t>(r)];
        if (!isSeriesMarker(v)) {
            h.row = RememberedArrayRow{v, std::nullopt};
        } else if (const int k = monthlySlotOf(cs, row.def, system, item); k > 0) {
            h.row = RememberedArrayRow{v, cs.monthlySeries[static_cast<std::size_t>(k)]};
            h.slot = k;
        }
    }

    // Each row of the new kind: the row of the same label left, else the remembered row, else
    // the kind's own value; all worked out (and converted) before anything is written.
    const RememberedArrayRows& remembered = memory.of(system, kind);
    std::array<std::optional<Filled>, 7> filled{};
    std::array<double, 7> startingValue{};
    for (int r = 1; r <= arrayRowCount(kind); ++r) {
        const ArrayRow row = arrayRow(kind, r);
        if (!row.exists) continue;
        const std::size_t ri = static_cast<std::size_t>(r);
        const double si = arrayRowDefault(kind, r);
        startingValue[ri] = convertedValue(row.def, si, SI, units);
        for (int p = 1; p <= previousRows && !filled[ri]; ++p) {
            const HeldRow& h = held[static_cast<std::size_t>(p)];
            if (h.row && arrayRow(previous, p).def.label == row.def.label)
                filled[ri] = Filled{*h.row, h.slot};
        }
        if (!filled[ri] && remembered.remembered && remembered.rows[ri]) {
            RememberedArrayRow back = *remembered.rows[ri];
            if (back.months)
                for (std::size_t m = 1; m <= 12; ++m)
                    (*back.months)[m] =
                        convertedValue(row.def, (*back.months)[m], remembered.units, units, false);
            else
                back.value = convertedValue(row.def, back.value, remembered.units, units);
            filled[ri] = Filled{back, 0};
        }
        if (!filled[ri]) filled[ri] = Filled{RememberedArrayRow{startingValue[ri], std::nullopt}, 0};
    }

    if (validKind(previous)) {
        RememberedArrayRows& left =
            memory.slices[static_cast<std::size_t>(system)][static_cast<std::size_t>(previous)];
        left = RememberedArrayRows{true, units, {}};
        for (int r = 1; r <= previousRows; ++r)
            left.rows[static_cast<std::size_t>(r)] = held[static_cast<std::size_t>(r)].row;
    }

    // The months of the places left and written go with their rows (held above): their slots are
    // freed, and taken again by the rows that carry months.
    const int places = std::max(previousRows, arrayRowCount(kind));
    for (int r = 1; r <= places; ++r) freeSlotsOfOwner(cs, ownerKey(1, system, first + r), 0);
    // Months that stay in the slice first, into the slots they were in; then those that come back.
    for (const bool staying : {true, false})
        for (int r = 1; r <= arrayRowCount(kind); ++r) {
            const auto& f = filled[static_cast<std::size_t>(r)];
            if (f && (f->preferredSlot > 0) == staying)
                writeRow(cs, system, first + r, *f, startingValue[static_cast<std::size_t>(r)]);
        }
}

} // namespace

double arrayRowDefault(int arrayKind, int row) {
    if (!validKind(arrayKind) || row < 1 || row > arrayRowCount(arrayKind)) return 0;
    return ArrayRowDefaults[static_cast<std::size_t>(arrayKind)][static_cast<std::size_t>(row)];
}

void changeArrayKind(CaseData& cs, int kind, ArrayRowMemory& memory) {
    if (!validKind(kind) || cs.arrayKind == kind) return;
    // Worked on copies, so that a value that cannot be converted changes nothing.
    CaseData next = cs;
    ArrayRowMemory nextMemory = memory;
    for (int system = 1; system <= 3; ++system) changeSlice(next, system, cs.arrayKind, kind, nextMemory);
    next.arrayKind = static_cast<std::int16_t>(kind);
    cs = std::move(next);
    memory = std::move(nextMemory);
}

} // namespace pvz

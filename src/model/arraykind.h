#pragma once
// Choosing another array kind. The array rows of the four kinds follow the system rows in the
// same places of each system slice, so one place serves a row of each kind: the flat-plate slope
// sits where the two-axis concentration ratio sits, the CPC axis orientation where the one-axis
// concentration ratio sits. A case holds one value per place, so a value must never stay in its
// place when the kind changes and be read under another row's label. Instead, the rows of the
// kind left are remembered (ArrayRowMemory, kept while the case is open), and the rows of the
// new kind are filled, each from
//   1. the row of the same label in the kind left (area, slope, azimuth, the concentration ratio
//      of the two tracking kinds): the value shown stays;
//   2. else what the user last had in that row of the new kind while the case was open;
//   3. else the kind's own starting value (arrayRowDefault).
// Places the new kind does not use are read by nothing (neither the window, the calculation nor a
// later kind change) and keep what they hold.
#include "model/appstate.h"

#include <array>
#include <optional>

namespace pvz {

// The starting value of array row `row` (1..arrayRowCount(arrayKind)) of an array kind, in SI
// units; 0 for a row the kind does not have. These are the array rows of the shipped default
// case (data/defaults.txt): flat-plate 30 m², slope 40°, azimuth 0°; CPC the same with an
// east-west axis, concentration 2 and acceptance half-angle 30°; one-axis tracking about an
// axis at 40° facing south without concentration; two-axis tracking without concentration.
double arrayRowDefault(int arrayKind, int row);

// One remembered array row: its single value, or its twelve monthly values.
struct RememberedArrayRow {
    double value = 0;                 // in the units of its RememberedArrayRows
    std::optional<MonthArray> months; // [1..12] when the row was given per month
};

// The array rows of one array kind in one system slice, as they were when the kind was left.
struct RememberedArrayRows {
    bool remembered = false;
    UnitSystemType units = SI; // the units the slice held them in
    // [1..arrayRowCount]; nullopt for a row that held nothing it could give back (a series
    // marker whose monthly values are gone)
    std::array<std::optional<RememberedArrayRow>, 7> rows{};
};

// What the user last had in the array rows of each kind, per system slice, while a case is open.
// Opening a case (or starting a new one) begins with an empty memory.
struct ArrayRowMemory {
    // [system kind 1..3][array kind 1..4]
    std::array<std::array<RememberedArrayRows, 5>, 4> slices{};

    void clear() { *this = ArrayRowMemory{}; }
    const RememberedArrayRows& of(int systemKind, int arrayKind) const {
        return slices[static_cast<std::size_t>(systemKind)][static_cast<std::size_t>(arrayKind)];
    }
};

// Makes `kind` (1..4) the case's array kind, in every system slice (1, 1..3): the rows of the
// kind left are remembered in `memory`, and each row of the new kind is filled as the top of
// this header says, in the slice's units (a value remembered in the other unit system is
// converted as the unit switch converts it, monthly values included). A row given per month
// keeps its months: carried to its new place, or put into a free monthly slot when it comes back
// from memory (without a free slot it starts from the kind's own value). Monthly slots of the
// rows left and of the places written are freed unless a row of the new kind takes them.
// All or nothing: a remembered value that does not fit the slice's units throws std::range_error
// naming its row, and neither the case nor the memory changes. Does nothing for a kind outside
// 1..4 or the case's own kind; a previous kind outside 1..4 has no rows to keep or remember.
void changeArrayKind(CaseData& cs, int kind, ArrayRowMemory& memory);

} // namespace pvz

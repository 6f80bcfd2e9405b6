#pragma once
// Choosing another array kind. The array rows of the four kinds follow the system rows in the
// same places of each system slice, so one place can hold a row of each kind: the flat-plate
// slope sits where the two-axis concentration ratio sits, the CPC axis orientation where the
// one-axis concentration ratio sits. A case file holds one value per place, so each kind's own
// starting values are built into the program.
#include "model/appstate.h"

namespace pvz {

// The starting value of array row `row` (1..arrayRowCount(arrayKind)) of an array kind, in SI
// units; 0 for a row the kind does not have. These are the array rows of the shipped default
// case (data/defaults.txt): flat-plate 30 m², slope 40°, azimuth 0°; CPC the same with an
// east-west axis, concentration 2 and acceptance half-angle 30°; one-axis tracking about an
// axis at 40° facing south without concentration; two-axis tracking without concentration.
double arrayRowDefault(int arrayKind, int row);

// Makes `kind` (1..4) the case's array kind without changing what any stored value means. In
// every system slice (1, 1..3), for each array row of the new kind:
// - a place the previous kind used for a row of the same label (area, slope, azimuth) keeps
//   its value, a series included;
// - a place the previous kind used for a row of another label takes the new row's starting
//   value (arrayRowDefault, in the slice's units), and a monthly series of the old row is freed;
// - a place the previous kind did not use keeps what it holds when that is a valid value of the
//   new row (within the row's range, or a series this row owns), else it takes the starting
//   value, as above.
// Places the new kind does not use keep their values, so going back and forth between two kinds
// gives each its own values back. A previous kind outside 1..4 counts as using no place. Does
// nothing for a kind outside 1..4.
void changeArrayKind(CaseData& cs, int kind);

} // namespace pvz

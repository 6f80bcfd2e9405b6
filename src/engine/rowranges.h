#pragma once
// The range checks of the input rows, applied by the calculation to the values it is about to
// use. A case file can hold values that the input windows refuse; the calculation refuses them
// too, with the row's own message, so the user can mend the case.
#include "model/casedata.h"

#include <string>

namespace pvz {

// Checks a value of row `item` of input window `window` (built with kind `kind`; arrayKind names the
// array rows of window 1) exactly as the row's field checks an entry in the units `shown` the user
// sees: the value, held in SI, is converted to them first. month 1..12 names the month of a value
// given per month, 0 a single value. Rows without a range pass; a choice row passes when one of its
// items is chosen. On refusal error reads "<row label>: <the field's message> (it is <value as
// shown>[ in <month>])." or, for a choice row, "<row label>: choose EW or NS (nothing is chosen)."
bool checkRowRange(int window, int kind, int arrayKind, int item, double value, int month,
                   UnitSystemType shown, std::string& error);

} // namespace pvz

#pragma once
// Texts of the calculation's messages: numbers written the same way in every locale, and the
// labels of the input rows the messages name.
#include "model/casedata.h"

#include <functional>
#include <string>

namespace pvz::calcmsg {

// Up to six significant digits, like "%g" in the C locale.
std::string num(double v);

// A refused value and the limit it broke, as a message writes them: each with the fewest
// significant digits, six at the least, that tell them apart. The value's text is one the check
// (`refused`, given the value as written) still refuses, and it differs from the limit's text
// unless the value is the limit itself; the limit is rounded toward the side the check accepts
// (down when the value lies above it, up when below), so that the limit as written is allowed.
struct ValueAndLimit {
    std::string value, limit;
};
ValueAndLimit apart(double value, double limit, const std::function<bool(double)>& refused);

// A value of unit `unit` (model/units.h) held in SI, as the user sees it in units `shown`; a
// value without a unit (0) as it is.
double shownValue(int unit, double si, UnitSystemType shown);
// The name of unit `unit` in units `shown` ("°C", "ft^2"); empty for a dimensionless one.
std::string unitName(int unit, UnitSystemType shown);

// The label of item `item` of input window `window` built with kind `kind` (and the array kind for window 1),
// without trailing blanks; "item N" when the window has no such row.
std::string rowLabel(int window, int kind, int arrayKind, int item);

// "Jan" .. "Dec".
std::string monthName(int m);

// The row of the results a message names: "the year" (m 13), "Jan" (a month's total, h 0) or
// "Jan, hour 6 - 7" (h 7, named as the results and the load window name the hour).
std::string periodName(int m, int h);

// The name of column c (1..6) of the performance results, as messages use it: "solar energy",
// "array efficiency", "load", "fraction of the load met", "energy sold or left over",
// "energy bought".
const char* resultColumnName(int c);

} // namespace pvz::calcmsg

#pragma once
// The words of a number row's range check, one text for every place that checks a value: the
// input windows' fields, the monthly values dialog and the calculation.
#include "model/numfmt.h"

#include <string>

namespace pvz {

// The message for a value that the range check of testType (the row code's magnitude) refuses,
// with the bounds written in form; empty when the value passes. The value is compared with the
// bounds the message states as it stands.
std::string rangeRefusal(int testType, double value, NumberFormat form);

// The message for a number the six-byte format cannot hold: too large for it, or so close to 0
// that it would be stored as 0; empty when it holds it. The value is taken as typed, before any
// rounding to a double.
std::string real48Message(long double value);
// The message for a number that cannot be stored as a parameter: too large for the six-byte
// format, so close to 0 that it would be stored as 0, or one that would read back as a series
// marker (the limit written in form); empty when it can be stored. The value is taken as
// typed, before any rounding to a double.
std::string storageMessage(long double value, NumberFormat form);

} // namespace pvz

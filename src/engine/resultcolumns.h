#pragma once
// The performance results table as its readers present it: the headings of its six columns
// (solar energy, efficiency, load, solar fraction, energy sold or excess, energy bought), the name
// and the unit joined by '|', as the results grid shows them on two lines and the monthly plots
// name their curves; and, for a battery-storage system, the sum of a month's hours, which differs
// from the month's row by the storage correction.
#include "model/results.h"

#include <string>

namespace pvz {

// Heading of column col (1..6) for a calculation of system kind systemType: column 5 reads
// "Sell" for a utility-interface system (kind 1) and "Excess" for the others. Empty for any
// other column.
std::string performanceColumnHeading(int systemType, int col);

// Whether the month rows of a calculation of system kind systemType include the battery's
// storage correction (battery storage, kind 2). The correction is worked out once per month from
// the month's totals, so it changes the month's fraction, excess and energy bought but none of
// its hours: the hours of such a month no longer add up to the month's row.
bool monthIncludesStorage(int systemType);

// The hours 1..24 of month m (1..12) added up, as the hour rows hold them: solar energy, load,
// excess (or sold) and bought energy are their sums; the efficiency is the month's (the month's
// output over its solar energy, which no storage correction changes), and the fraction of the load
// met follows from the summed load and energy bought (100 % without load).
HourResult sumOfHours(const PerformanceResults& pr, int m);

} // namespace pvz

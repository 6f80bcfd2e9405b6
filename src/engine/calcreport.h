#pragma once
// The text report of a calculation that the command-line calculator prints, one result a line,
// TAB-separated, every number in "%.17g" whatever the locale:
//   hourly  m  h  c1 .. c6    m = 1..12 with h = 0..24, then m = 13 with h = 0
//                             (for battery storage, h = 0 includes the storage correction and
//                             h = 1..24 do not)
//   econ    NAME  VALUE       the 19 economics summary values, in the order of the summary rows
//   cashflow  y  c1 .. c6     y = 0..numYears + 1 (the last row holds the totals)
// Lines end in '\n'. Other tools and tests read this format: keep it stable.
#include "model/appstate.h"

#include <string>

namespace pvz {

// "%.17g" in the C locale.
std::string formatG17(double v);

// The performance lines, and the economics and cash-flow lines when withEconomics is set.
std::string formatCalcReport(const AppState& st, bool withEconomics);

} // namespace pvz

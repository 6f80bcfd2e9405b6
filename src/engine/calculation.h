#pragma once
// The one calculation of a case, as Calculate, the command-line tools, the benchmarks, the
// parametric study and the monthly plots run it:
//   1. prepare the case as building its input windows does (model/casesetup.h), and take the
//      system kind of the system window as the calculation's;
//   2. the calculation works in SI units: a case in English units is calculated switched to SI
//      by the Preferences unit switch (model/unitswitch.h) and then given back as it was, so
//      that a case gives the same results in either unit system; its results (kWh, %, W, $)
//      need no conversion;
//   3. the performance calculation (engine/performance.h);
//   4. when economics are on (economicsOn), the economics (engine/economics.h).
#include "model/appstate.h"

#include <functional>
#include <string>

namespace pvz {

// Runs the steps on st. Returns false with a message when the case cannot be calculated (the
// results must then not be shown); the run flags are left to the caller. The case itself stays
// in its units; the results, and the month totals of the load table, are the calculation's.
bool calculateCase(AppState& st, std::string& error);

// What a calculation runs on the case in SI after the set-up (steps 3 and 4 for calculateCase).
using CalculationSteps = std::function<bool(AppState& si, std::string& error)>;
// Steps 1 and 2 of calculateCase, then `steps` on the case in SI.
bool calculateCaseWith(AppState& st, std::string& error, const CalculationSteps& steps);

} // namespace pvz

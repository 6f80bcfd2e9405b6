#pragma once
// The one calculation of a case, as Calculate, the command-line calculator, the benchmarks and the
// parametric study run it:
//   1. prepare the case as building its input windows does (model/casesetup.h), and take the
//      system kind of the system window as the calculation's;
//   2. the performance calculation (engine/performance.h);
//   3. when economics are on (economicsOn), the economics (engine/economics.h).
#include "model/appstate.h"

#include <string>

namespace pvz {

// Runs the three steps on st. Returns false with a message when the case cannot be calculated
// (the results must then not be shown); the run flags are left to the caller.
bool calculateCase(AppState& st, std::string& error);

} // namespace pvz

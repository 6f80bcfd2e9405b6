#pragma once
// The program's state: the case being edited, the current location, the results of the last
// calculation and the run flags. One program-wide instance exists (state()); every routine
// takes the part it needs by reference, so tests build their own.
#include "model/casedata.h"
#include "model/results.h"

#include <string>

namespace pvz {

// The case document's flags: only it writes them.
struct RunFlags {
    bool fileChanged = false;         // the case differs from its file
    bool resultsValid = false;        // the results belong to the case as it stands
    bool economicsCalculated = false; // the calculation that made the results ran the economics
};

struct AppState {
    CaseData cs;
    LocationData loc;
    CalcSetup calc;
    PerformanceResults perf;
    EconomicsResults econ;
    RunFlags run;
    std::string programDir; // folder of the program, with a trailing '/'
};

// The program-wide instance.
AppState& state();

// The economics results belong to the case: the results are valid, economics are on, and the
// calculation that made the results ran the economics as well.
inline bool economicsResultsValid(const AppState& st) {
    return st.run.resultsValid && st.run.economicsCalculated && economicsOn(st.cs);
}

} // namespace pvz

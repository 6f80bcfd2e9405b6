#include "engine/calculation.h"

#include "engine/economics.h"
#include "engine/performance.h"
#include "model/casesetup.h"
#include "model/unitswitch.h"

#include <exception>
#include <memory>

namespace pvz {

namespace {

bool performanceAndEconomics(AppState& st, std::string& error) {
    if (!runPerformanceCalculation(st, error)) return false;
    return !economicsOn(st.cs) || runEconomicsCalculation(st, error);
}

// The results of a calculation of the SI copy si, taken over by the case st: the performance
// and economics results and the month totals the performance writes into the load table.
void takeResults(AppState& st, const AppState& si) {
    st.perf = si.perf;
    st.econ = si.econ;
    for (std::size_t m = 0; m <= 12; ++m) st.cs.load[m][0] = si.cs.load[m][0];
}

} // namespace

bool calculateCase(AppState& st, std::string& error) {
    return calculateCaseWith(st, error, performanceAndEconomics);
}

bool calculateCaseWith(AppState& st, std::string& error, const CalculationSteps& steps) {
    try {
        prepareCaseForCalculation(st);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (st.cs.unitSystem == SI) return steps(st, error);

    // The copy starts from the case's results too, as a calculation in place would.
    const auto si = std::make_unique<AppState>();
    si->cs = st.cs;
    si->loc = st.loc;
    si->calc = st.calc;
    si->perf = st.perf;
    si->econ = st.econ;
    try {
        switchUnitSystem(*si, SI);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    const bool ok = steps(*si, error);
    takeResults(st, *si);
    return ok;
}

} // namespace pvz

#include "engine/calculation.h"

#include "engine/economics.h"
#include "engine/performance.h"
#include "model/casesetup.h"
#include "model/unitswitch.h"

#include <exception>

namespace pvz {

namespace {

bool performanceAndEconomics(AppState& st, std::string& error) {
    if (!runPerformanceCalculation(st, error)) return false;
    return !economicsOn(st.cs) || runEconomicsCalculation(st, error);
}

// What the unit switch changes, as the user has it: kept while the calculation works on the case
// switched to SI, and given back when it ends however it ends, so that the switch's rounding
// never reaches the user's values. The results, and the month totals the calculation writes
// into the load table, stay. Kept for speed: the results are written once, in place, and only
// what the switch converts is copied (not the whole state, into a copy and back).
class UserUnitsKept {
public:
    explicit UserUnitsKept(AppState& st)
        : st_(st), unitSystem_(st.cs.unitSystem), params_(st.cs.params), series_(st.cs.monthlySeries),
          loc_(st.loc) {}
    ~UserUnitsKept() {
        st_.cs.unitSystem = unitSystem_;
        st_.cs.params = params_;
        st_.cs.monthlySeries = series_;
        st_.loc = loc_;
    }
    UserUnitsKept(const UserUnitsKept&) = delete;
    UserUnitsKept& operator=(const UserUnitsKept&) = delete;

private:
    AppState& st_;
    UnitSystemType unitSystem_;
    ParamBlock params_;
    decltype(CaseData::monthlySeries) series_;
    LocationData loc_;
};

} // namespace

bool calculateCase(AppState& st, std::string& error) {
    return calculateCaseWith(st, error, performanceAndEconomics);
}

bool calculateCaseWith(AppState& st, std::string& error, const CalculationSteps& steps) {
    try {
        prepareCaseForCalculation(st);
        if (st.cs.unitSystem == SI) return steps(st, error);
        const UserUnitsKept kept(st);
        switchUnitSystem(st, SI);
        return steps(st, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace pvz

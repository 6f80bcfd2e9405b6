#pragma once
// The PV performance calculation: month by month and hour by hour over each month's average
// day, the radiation on the array, its efficiency and output, the share of the load it meets,
// the energy sold or left over and the energy bought, with a storage correction for battery
// systems. Fills st.perf and the month totals of st.cs.load.
//
// Reads: st.calc.systemType (1 utility interface, 2 battery storage, 3 stand-alone),
// st.calc.mainRowCounts[1][systemType], st.cs.arrayKind (1 flat-plate, 2 CPC, 3 one-axis,
// 4 two-axis), the parameter slice (1, systemType), the monthly series, st.cs.load,
// and the location st.loc.weather, all in SI units (calculateCase converts a case in English
// units). prepareCaseForCalculation sets the first two up.
#include "model/appstate.h"

#include <string>

namespace pvz {

// True when every result of a run is a finite number; otherwise false with a message naming the
// first result that is not.
bool performanceResultsFinite(const AppState& st, std::string& error);

// True when no efficiency of the results (hour, month or year) is above 100 %; otherwise false
// with a message naming the first that is, and its cause where it is a concentrator's ratio
// below 1 in that month.
bool performanceEfficienciesPossible(const AppState& st, std::string& error);

// Checks the inputs of a run (the set-up of the system window, the location's latitude and monthly
// weather (engine/locationcheck.h), the hourly load (none negative), the monthly series the run
// uses, every value within its row's range, the parameters that would make a formula divide by
// zero, and a CPC's concentration ratio within idealConcentrationLimit of its half-angle; a refusal
// names the parameter, and the month, and what is wrong), runs, and checks that every result is a
// finite number and no efficiency is above 100 %. On failure returns false with the message: the
// results must then not be shown. The parameter block leaves every call byte for byte as it
// entered. Allocates nothing when it succeeds.
bool runPerformanceCalculation(AppState& st, std::string& error);

// The largest concentration ratio of an ideal two-dimensional concentrator (a CPC) of acceptance
// half-angle halfAngleDeg: 1/sin of the half-angle; 1 from 90° on (it takes in the whole sky), and
// no limit at 0° or below.
double idealConcentrationLimit(double halfAngleDeg);

// Item of the concentration ratio after the system rows, by array kind: 5 (CPC), 4 (one-axis),
// 2 (two-axis); 0 for a flat-plate array, whose ratio is 1.
int concentrationOffset(int arrayKind);

} // namespace pvz

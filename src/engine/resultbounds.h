#pragma once
// What energy balance demands of the results of a completed performance run, whatever its inputs:
// in every hour, month and the year the fraction of the load met lies within 0..100 %, the solar
// energy, the energy sold (or left over) and the energy bought are not negative, and every value is
// a finite number; no efficiency is above 100 %. For an array without concentration (ratio 1) the
// efficiency of an hour is no higher than the cell reaches at that hour's ambient temperature, the
// reference efficiency times the tracking efficiency corrected by the temperature coefficient, and
// a month's or the year's no higher than the highest of its hours (with a temperature coefficient
// of 0 or more, so that a cell warmed by the sunlight is not more efficient).
#include "model/appstate.h"

#include <string>

namespace pvz {

// False with a message naming the first result that breaks a bound. Reads the inputs of the
// run as runPerformanceCalculation read them (st must be unchanged since the run).
bool performanceResultsWithinBounds(const AppState& st, std::string& error);

} // namespace pvz

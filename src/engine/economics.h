#pragma once
// Life-cycle economics of the system: first-year electricity costs with and without the array,
// the investment and its financing, the present worths of every cost and credit over the
// period of analysis, the life-cycle savings and the year-by-year cash-flow table. Reads the
// economics slice (2, 1), the array area of the system slice and the energy results of the last
// performance run (which must have run with the same systemType); fills st.econ and the
// first-year dollar values in row 0 column 0 of Load, auxEnergy and soldEnergy. The run goes in
// named steps (economics.cpp): the terms of the analysis, the investment, the first-year
// electricity costs, the financing, the life-cycle costs and the cash-flow table.
#include "model/appstate.h"

#include <string>

namespace pvz {

// Present-worth factor of N yearly amounts that start at 1 at the end of year 1 and grow by
// i % a year, discounted at d % a year [years]. N / (1 + i/100) when i = d exactly.
double presentWorthFactor(double N, double i, double d);

// On-peak flags of the periods 1..count (hours 1..24 or months 1..12): start up to, not
// including, stop; through the end of the cycle when stop <= start (start = stop: all on-peak).
// flags[0] is left alone.
void onPeakFlags(double start, double stop, int count, int* flags);

// Rebate of two tiers [$]: rate r1 % on the investment up to x1, r2 % on the part between x1 and
// x2 (neither part below 0).
double rebateTaxCredit(double investment, double x1, double x2, double r1, double r2);

// Checks the economics inputs (the period, 1..39 years: the cash-flow table holds 41 rows; the
// mortgage term; series markers; every value within its row's range; a refusal names the
// parameter), runs, and checks that every
// result is a finite number; false with the message
// otherwise (the results must then not be shown). Allocates nothing when it succeeds.
bool runEconomicsCalculation(AppState& st, std::string& error);

} // namespace pvz

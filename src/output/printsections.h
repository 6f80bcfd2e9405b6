#pragma once
// The sections of a print run that this folder prints: an input window's table and the results
// tables. Each prints on the print job it is given, through the job's line model (see
// gui/printjob.h), and neither opens nor closes the job itself. The results tables come from
// the same cell functions the grids show, whatever the windows show at the time.
#include "gui/printjob.h"
#include "model/appstate.h"
#include "output/inputtable.h"

namespace pvz {

// An input window's table: its caption in bold, then per shown row the label, the value in a
// box and the unit (a '^' raises what follows it), and for a series row its values on the next
// lines.
void printInputTable(PrintJob& job, const InputTable& t);

// The performance results: the Summary (tab 0) or the hourly table of month `tab` (1..12).
void printPerformanceTable(PrintJob& job, const AppState& st, int tab);

// The economics results: the Summary (tab 0) or the cash-flow table (tab 1).
void printEconomicsTable(PrintJob& job, const EconomicsResults& econ, int tab);

} // namespace pvz

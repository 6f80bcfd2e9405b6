#pragma once
// Printing the current location's weather table as a section of the open print job: a title
// with the location's name and latitude, the column headings with the units of the current
// unit system (a unit's exponent printed with its caret, "[kJ/m^2]"), a rule, and one line per
// month with the texts the weather data editor shows. Sixteen lines; page breaks come from the
// job's line feed, and a table continued on the next page goes on under its headings again.
#include "model/appstate.h"

namespace pvz {

class PrintJob;

void printWeatherData(PrintJob& job, const AppState& st);

} // namespace pvz

#pragma once
// The weather of a location as the calculation accepts it: a latitude short of the poles, and in
// every month a radiation, a mean temperature and a ground reflectance that are given (not the
// no-value mark), a radiation neither negative nor above what reaches the top of the atmosphere
// there, a temperature not below absolute zero and a reflectance not negative. The calculation
// refuses any other location before it runs; the weather data dialog asks before it archives one.
#include "engine/solar.h"
#include "model/casedata.h"

#include <array>
#include <string>

namespace pvz {

// Checks the location record `si`, held in SI units. On refusal returns false with a message
// that names the location, the month and what is wrong, its values written in units `shown` (the
// units the user sees them in). When sun is given it receives the sun over each month at the
// location (for the calculation), as far as the check got. Allocates nothing when it accepts.
bool checkLocationWeather(const WeatherRecord& si, UnitSystemType shown, std::string& error,
                          std::array<solar::MonthSun, 13>* sun = nullptr);

} // namespace pvz

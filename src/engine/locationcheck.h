#pragma once
// The weather of a location as the calculation accepts it: a latitude short of the poles, and in
// every month a radiation, a mean temperature and a ground reflectance that are given (not the
// no-value mark), a radiation neither negative nor above what reaches the top of the atmosphere
// there, a mean temperature that a place on Earth can have (LowestMeanTemperature to
// HighestMeanTemperature) and a reflectance from 0 to 1. The calculation refuses any other
// location before it runs; the weather data dialog refuses to archive one that no place can have,
// and asks before it archives one with a month left without a value.
#include "engine/solar.h"
#include "model/casedata.h"

#include <array>
#include <string>

namespace pvz {

// The monthly mean temperatures, °C, that a place on Earth can have. No air temperature ever
// measured lies outside them (the lowest, -89.2 °C, at Vostok station; the highest, 56.7 °C, in
// Death Valley), and a month's mean lies between the month's extremes. In English units they are
// -130 °F and 140 °F.
inline constexpr double LowestMeanTemperature = -90;
inline constexpr double HighestMeanTemperature = 60;

// What makes the calculation refuse a location.
enum class LocationFault {
    None,
    Missing,   // a month holds the no-value mark where a value is needed
    Impossible // a value no place has
};

// Checks the location record `si`, held in SI units. On refusal returns false with a message
// that names the location, the month and what is wrong, its values written in units `shown` (the
// units the user sees them in). When sun is given it receives the sun over each month at the
// location (for the calculation), as far as the check got. Allocates nothing when it accepts.
// fault, when given, tells what kind of refusal it was.
bool checkLocationWeather(const WeatherRecord& si, UnitSystemType shown, std::string& error,
                          std::array<solar::MonthSun, 13>* sun = nullptr, LocationFault* fault = nullptr);

} // namespace pvz

#pragma once
// The switch of the case between SI and English units (Preferences), and the conversions it
// is made of: the location's record and the parameter slices in use. The calculation uses the
// same switch on an English case (and gives back what it converted), so both work with the very
// same numbers.
#include "model/appstate.h"

namespace pvz {

// Converts the location record loc (its monthly radiation and temperatures, the base
// temperature and the temperature statistics) from `from` to `to`: radiation Btu/ft^2 =
// 0.088 x kJ/m^2, temperature °F = 1.8 x °C + 32. Results are rounded to six-byte precision;
// a result beyond the six-byte range is held at the largest storable magnitude. A month without
// a weather value (NoWeatherValue) stays without one. Nothing happens when from equals to.
void convertLocationUnits(LocationData& loc, UnitSystemType from, UnitSystemType to);
// A radiation [kJ/m^2 per day] and a temperature [°C] of the location record in units `to`, as
// convertLocationUnits converts them (before the six-byte rounding).
long double weatherRadiationFromSI(double radiation, UnitSystemType to);
long double weatherTemperatureFromSI(double temperature, UnitSystemType to);

// The location follows the case's units once the system window has its kind (windowType[1] 1 or
// more); before that it stays as a weather file holds it, in English units.
inline bool locationInCaseUnits(const CaseData& cs) {
    return cs.windowType[1] >= 1;
}

// The same on st.loc, while locationInCaseUnits.
void convertWeatherUnits(AppState& st, UnitSystemType from, UnitSystemType to);

// Switches the case to `to`: the location (convertWeatherUnits), slice 1 and, with economics
// on, slice 2 (convertSliceUnits), then the case's unit system. It changes st.loc, and of the
// case the unit system, the parameter block and the monthly series alone. Nothing happens when
// the case is already in `to`. When a slice cannot be converted, std::range_error names the row
// and the state may be partly converted: callers switch a copy, or restore the state they kept.
void switchUnitSystem(AppState& st, UnitSystemType to);

} // namespace pvz
